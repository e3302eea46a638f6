#pragma once

#include <QDialog>

class QLineEdit;

// The title under which the designer registers a template.
class TSavePrintTableForm : public QDialog {
    Q_OBJECT

public:
    explicit TSavePrintTableForm(QWidget* owner = nullptr);

    QLineEdit* TitleEdit;
    // The title as typed.
    QString Title() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void confirm();
};
