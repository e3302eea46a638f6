#pragma once

#include "framework/QVDialog.h"

#include <QList>
#include <QString>

class QKeyEvent;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The title list of one screen's templates of one kind ("报表模板资料录入编辑窗口"), opened by
// the template designer: pick a template to open, rename one, or delete one together with its
// stored template. On OK the chosen row's identifier and title are in PrintId and PrintName.
//
// A delete removes the register row first and the template after it, in one transaction, so a
// failed delete loses nothing.
class TSavePrintTableEditForm : public TQVDialog {
    Q_OBJECT

public:
    explicit TSavePrintTableEditForm(QWidget* owner = nullptr);

    QString PrintIndex;
    QString PrintType;
    QString PrintFilePath;
    QString PrintDataTable;

    // The chosen row after OK.
    QString PrintId;
    QString PrintName;

    QLineEdit* QVDBEdit_PRINT_NAME = nullptr;
    QTableWidget* DBGrid = nullptr;
    QPushButton* Button_Edit = nullptr;
    QPushButton* Button_Delete = nullptr;
    QPushButton* Button_Save = nullptr;
    QPushButton* Button_Cancel = nullptr;
    QPushButton* Button_Ok = nullptr;
    QPushButton* Button_Close = nullptr;

    struct TRow {
        QString PrintId;
        QString PrintName;
        QString EditName;
        QString EditDate;
    };
    const QList<TRow>& Rows() const { return m_rows; }
    bool Editing() const { return m_editing; }

    void Refresh();
    void Button_EditClick();
    void Button_DeleteClick();
    void Button_SaveClick();
    void Button_CancelClick();
    void Button_OkClick();
    // Refused while a title is being edited.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int currentRow() const;
    void setEditing(bool editing);
    void showCurrent();

    QList<TRow> m_rows;
    bool m_editing = false;
};
