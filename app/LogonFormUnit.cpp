/*
 * Asks for a user and a password and checks both with one query on SYS_USER_TABLE. The constructor
 * builds the controls, and FormCreate fills the list with the users in force. A match fills the
 * session globals and ends with mrOk; cancelling, or one failure too many, ends with mrCancel and
 * leaves the globals as they were. The caller has to test that result before it uses them.
 */
#include "app/LogonFormUnit.h"

#include "framework/QVBareValue.h"
#include "framework/QVEditUnit.h"
#include "framework/QVFun.h"
#include "framework/QVGlobal.h"
#include "framework/QVModalResult.h"
#include "framework/QVTypes.h"
#include "platform/db/TSession.h"
#include "windowkit/forms/QVAppFun.h"
#include "windowkit/forms/QVPictures.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

TLogonForm::TLogonForm(QWidget* parent)
    : TQVDialog(parent) {
    setObjectName(QStringLiteral("LogonForm"));
    setWindowTitle(QStringLiteral("用户登陆窗口"));
    setFixedSize(247, 121);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setGeometry(4, 4, 239, 78);

    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(6, 14, 48, 48);
    Image1->setPixmap(QVPictures::Keys(48));

    LongNameLabel = new QLabel(Panel1);
    LongNameLabel->setObjectName(QStringLiteral("LongNameLabel"));
    LongNameLabel->setGeometry(60, 14, 52, 20);
    // Created before the password edit and the buttons, which gives the order Enter follows: user,
    // password, then ButtonOK. Enter in the password field therefore moves to the button and does
    // not log on yet.
    UserIDBox = new TQVComboBox(Panel1);
    UserIDBox->setObjectName(QStringLiteral("UserIDBox"));
    UserIDBox->setGeometry(112, 12, 118, 22);
    UserIDBox->EditType = etString;

    LongPasswordLabel = new QLabel(Panel1);
    LongPasswordLabel->setObjectName(QStringLiteral("LongPasswordLabel"));
    LongPasswordLabel->setGeometry(60, 44, 52, 20);
    PasswordEdit = new TQVEdit(Panel1);
    PasswordEdit->setObjectName(QStringLiteral("PasswordEdit"));
    PasswordEdit->setGeometry(112, 42, 118, 22);
    PasswordEdit->EditType = etString;
    PasswordEdit->setEchoMode(QLineEdit::Password);
    PasswordEdit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));

    ButtonOK = new QPushButton(QStringLiteral("确定[F3]"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setGeometry(36, 88, 80, 27);
    ButtonCancel = new QPushButton(QStringLiteral("取消[F4]"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonCancel->setGeometry(131, 88, 80, 27);
    connect(ButtonOK, &QPushButton::clicked, this, &TLogonForm::ButtonOKClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &TLogonForm::ButtonCancelClick);

    // The dialog sees the keys before its controls (F4 would open the combo box's list).
    for (QWidget* control : {static_cast<QWidget*>(UserIDBox), static_cast<QWidget*>(UserIDBox->lineEdit()),
                             static_cast<QWidget*>(PasswordEdit), static_cast<QWidget*>(ButtonOK),
                             static_cast<QWidget*>(ButtonCancel)})
        control->installEventFilter(this);

    // Comes last because it uses the finished controls. It also queries the database, which must
    // be usable before this window is constructed.
    FormCreate();
}

// Sets colours and label texts, then loads the names. The list is read once, so a user added while
// the window is open does not appear in it.
void TLogonForm::FormCreate() {
    for (TQVControl* control :
         {static_cast<TQVControl*>(UserIDBox), static_cast<TQVControl*>(PasswordEdit)}) {
        control->SetColor(GEditColor);
        control->NormalColor = GEditColor;
        control->ColorOnFocus = GColorOnFocus;
    }
    LongNameLabel->setText(QStringLiteral("用户名称"));
    LongPasswordLabel->setText(QStringLiteral("用户口令"));
    QSqlQuery users =
        OpenSqlQuery(TSession::MainDatabaseName,
                     QStringLiteral("SELECT  USE_NAME from SYS_USER_TABLE WHERE STOP_RIGHT ='有效'"));
    FillComboFromField(UserIDBox, users, QStringLiteral("USE_NAME"));
    // Clears the selection that filling the list may leave, so the window does not open with some
    // other user's name already entered.
    UserIDBox->setCurrentIndex(-1);
    UserIDBox->setEditText(QString());
}

void TLogonForm::showEvent(QShowEvent* event) {
    TQVDialog::showEvent(event);
    UserIDBox->setFocus();
}

// Takes the keys of the controls it was installed on; other events go to the base class.
bool TLogonForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return TQVDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_F3:
        ButtonOK->click();
        return true;
    case Qt::Key_F4:
        ButtonCancel->click();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The editable combo box passes its typing to an inner line edit, so the key may arrive
        // from either object; testing the box alone could miss it.
        if (watched == PasswordEdit || watched == UserIDBox || watched == UserIDBox->lineEdit()) {
            focusNextChild();
            return true;
        }
        break;
    default:
        break;
    }
    return TQVDialog::eventFilter(watched, event);
}

// The user may give a number or a name, so the same text is bound to both conditions, and the
// password to the third ? mark.
void TLogonForm::ButtonOKClick() {
    const QString user = BareValue(UserIDBox->currentText());
    const QString password = PasswordEdit->text().trimmed();
    // The typed texts are values, never SQL: a password such as ' OR ''=' is a wrong password.
    // The number and the name are kept apart from the other users', as stored or not.
    const QVariant row = GetSqlRowValues(
        TSession::MainDatabaseName,
        QStringLiteral("SELECT  USE_ID,USE_NAME,SYS_USER,STOP_RIGHT from SYS_USER_TABLE where ((%1) OR "
                       "(%2))  and USE_PASSWORD = ? and STOP_RIGHT ='有效'")
            .arg(BareValueEquals(QStringLiteral("USE_ID")), BareValueEquals(QStringLiteral("USE_NAME"))),
        {user, user, password});
    // A null result means that no row matched. A wrong user, a wrong password and an account not
    // in force look alike here and get the same message.
    if (!row.isNull()) {
        // The positions follow the SELECT list: 0 USE_ID, 1 USE_NAME, 2 SYS_USER. Changing the
        // columns means changing these too.
        const QVariantList values = row.toList();
        GUserId = values.at(0).toString();
        GUserName = values.at(1).toString();
        GIsSysUser = values.at(2).toString() == YesText;
        // The setting the registration window writes when a setup succeeds.
        GImeName = ReadRegString(QStringLiteral("QVStudentsImes"));
        done(mrOk);
        return;
    }
    // Counted from 0, the first three failures raise m_failures to 1, 2 and 3 and leave the window
    // open for another try. The fourth finds 3 and closes it with mrCancel.
    if (m_failures < 3) {
        ++m_failures;
        ShowPrompt(QStringLiteral("错误的用户编号或错误的口令"));
        UserIDBox->setFocus();
        return;
    }
    ShowPrompt(QStringLiteral("您可能是非法的用户,不能登陆系统"));
    done(mrCancel);
}

void TLogonForm::ButtonCancelClick() {
    done(mrCancel);
}
