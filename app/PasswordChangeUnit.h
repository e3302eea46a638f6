#pragma once

#include "windowkit/forms/QVBaseFormUnit.h"

class QLabel;
class QPushButton;
class TQVEdit;

// The password change window "用户口令修改窗口": the logged-on user gives the old password
// and the new one twice. The new password is stored as the logon compares it, without the
// blanks round it, so that a changed password always logs on.
class TPasswordChangeForm : public TQVBaseForm {
    Q_OBJECT

public:
    explicit TPasswordChangeForm(QWidget* owner = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    TQVEdit* QVEdit3; // old password
    TQVEdit* QVEdit1; // new password
    TQVEdit* QVEdit2; // the new password again
    QPushButton* Button_ok;
    QPushButton* Button_Close;

    void Button_okClick();
    void Button_CloseClick();

protected:
    void FormShow() override;
    // F3 presses OK and F4 Close from anywhere in the window.
    bool FormKeyDown(QKeyEvent* event) override;

private:
    // Enter in an edit or on the close button moves to the next control.
    bool QVEdit1KeyDown(QKeyEvent* event);
    // Enter on the OK button presses it.
    bool Button_okKeyDown(QKeyEvent* event);
};
