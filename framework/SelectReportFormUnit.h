#pragma once

#include "framework/QVDialog.h"

class QFrame;
class QKeyEvent;
class QPushButton;
class QRadioButton;

// A two-choice option dialog. The caller sets its captions, shows it and, after OK, reads which
// button is checked.
class TSelectReportForm : public TQVDialog {
    Q_OBJECT

public:
    explicit TSelectReportForm(QWidget* parent = nullptr);

    QFrame* Panel1 = nullptr;
    QFrame* Panel2 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QPushButton* Button_ok = nullptr;

    void Button_okClick();

protected:
    // The OK button is the cancel button too: Esc presses it.
    void keyPressEvent(QKeyEvent* event) override;
};
