#pragma once

#include "reports/designer/TReportRegister.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableWidget;

// The registered templates of the designer's screen and kind: pick one to open, rename one,
// or delete one together with its stored template.
class TSavePrintTableEditForm : public QDialog {
    Q_OBJECT

public:
    explicit TSavePrintTableEditForm(QWidget* owner = nullptr);

    QString PrintIndex;
    QString PrintType;
    QString PrintFilePath;
    QString PrintDataTable;
    QString DataBaseName;
    QString UserName;

    QLineEdit* TitleEdit;
    QTableWidget* Grid;

    // The chosen row after OK.
    QString SelectedId() const;
    QString SelectedTitle() const;

    void Reload();
    // Refused while a title is being edited.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setEditing(bool on);
    void edit();
    void remove();
    void save();
    void cancelEdit();
    void confirm();

    QList<TReportRegister::Row> m_rows;
    bool m_editing = false;
    QPushButton* m_ok = nullptr;
};
