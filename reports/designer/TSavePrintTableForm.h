#pragma once

#include "framework/QVDialog.h"

class QLineEdit;

// The title under which the designer registers a template.
class TSavePrintTableForm : public TQVDialog {
    Q_OBJECT

public:
    explicit TSavePrintTableForm(QWidget* owner = nullptr);

    QLineEdit* TitleEdit;
    // The title as typed.
    QString Title() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void FormShow() override;

private:
    void confirm();
};
