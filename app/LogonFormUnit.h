#pragma once

#include "framework/QVDialog.h"

class QFrame;
class QLabel;
class QPushButton;
class TQVComboBox;
class TQVEdit;

// The logon dialog "用户登陆窗口": a user number or name and a password, checked against the
// active users of SYS_USER_TABLE. The fourth wrong attempt closes it, and the program ends.
class TLogonForm : public TQVDialog {
    Q_OBJECT

public:
    explicit TLogonForm(QWidget* parent = nullptr);

    QFrame* Panel1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* LongNameLabel = nullptr;
    QLabel* LongPasswordLabel = nullptr;
    TQVComboBox* UserIDBox = nullptr;
    TQVEdit* PasswordEdit = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;

    void FormCreate();
    void ButtonOKClick();
    void ButtonCancelClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_failures = 0;
};
