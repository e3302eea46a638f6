#include "app/PasswordChangeUnit.h"

#include "framework/QVEditUnit.h"
#include "framework/QVFun.h"
#include "framework/QVGlobal.h"
#include "framework/QVPlaceWidget.h"
#include "windowkit/forms/QVChildUnit.h"
#include "windowkit/forms/QVWindowNames.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

TQVEdit* placePasswordEdit(QWidget* parent, const char* name, int top) {
    auto* edit = PlaceWidget<TQVEdit>(parent, name, QRect(112, top, 150, 21));
    edit->EditType = etString;
    edit->SetMaxLength(10);
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    return edit;
}

QLabel* placeLabel(QWidget* parent, const char* name, const QString& caption, int top) {
    auto* label = PlaceWidget<QLabel>(parent, name, QRect(30, top + 3, 76, 14));
    label->setText(caption);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

bool isEnter(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

TPasswordChangeForm::TPasswordChangeForm(QWidget* owner)
    : TQVBaseForm(owner) {
    setObjectName(QVWindowNames::PasswordChangeForm);
    setWindowTitle(QStringLiteral("用户口令修改窗口"));
    setFixedSize(300, 164);

    Label1 = placeLabel(this, "Label1", QStringLiteral("老口令"), 20);
    QVEdit3 = placePasswordEdit(this, "QVEdit3", 20);
    Label2 = placeLabel(this, "Label2", QStringLiteral("新口令"), 50);
    QVEdit1 = placePasswordEdit(this, "QVEdit1", 50);
    Label3 = placeLabel(this, "Label3", QStringLiteral("确认新口令"), 80);
    QVEdit2 = placePasswordEdit(this, "QVEdit2", 80);
    Button_ok = PlaceWidget<QPushButton>(this, "Button_ok", QRect(56, 122, 80, 27));
    Button_ok->setText(QStringLiteral("确定[F3]"));
    Button_Close = PlaceWidget<QPushButton>(this, "Button_Close", QRect(164, 122, 80, 27));
    Button_Close->setText(QStringLiteral("关闭[F4]"));
    // Enter is the window's own key here (below), never the dialog's default button.
    for (QPushButton* button : {Button_ok, Button_Close})
        button->setAutoDefault(false);

    // The window moves the focus itself, so that Enter on the OK button presses it.
    QVChild->EnterMove = false;

    connect(Button_ok, &QPushButton::clicked, this, [this] { Button_okClick(); });
    connect(Button_Close, &QPushButton::clicked, this, [this] { Button_CloseClick(); });
    Create();
}

void TPasswordChangeForm::FormShow() {
    TQVBaseForm::FormShow();
    for (TQVEdit* edit : {QVEdit3, QVEdit1, QVEdit2}) {
        edit->NormalColor = GEditColor;
        edit->SetColor(GEditColor);
        edit->ColorOnFocus = GColorOnFocus;
    }
    QVEdit3->setFocus();
}

bool TPasswordChangeForm::FormKeyDown(QKeyEvent* event) {
    if (event->key() == Qt::Key_F3) {
        Button_ok->click();
        return true;
    }
    if (event->key() == Qt::Key_F4) {
        Button_Close->click();
        return true;
    }
    QWidget* focused = QApplication::focusWidget();
    if (focused == Button_ok)
        return Button_okKeyDown(event);
    if (focused == QVEdit3 || focused == QVEdit1 || focused == QVEdit2 || focused == Button_Close)
        return QVEdit1KeyDown(event);
    return false;
}

bool TPasswordChangeForm::QVEdit1KeyDown(QKeyEvent* event) {
    if (!isEnter(event))
        return false;
    focusNextChild();
    return true;
}

bool TPasswordChangeForm::Button_okKeyDown(QKeyEvent* event) {
    if (!isEnter(event))
        return false;
    Button_ok->click();
    return true;
}

void TPasswordChangeForm::Button_okClick() {
    const QString oldPassword = QVEdit3->text().trimmed();
    if (oldPassword.isEmpty()) {
        ShowPrompt(QStringLiteral("必须输入新口令"));
        QVEdit1->setFocus();
        return;
    }
    const QVariant user =
        GetSqlRowValues(QVChild->DataBaseName,
                        QStringLiteral("SELECT  USE_ID,USE_NAME,SYS_USER,STOP_RIGHT from SYS_USER_TABLE "
                                       "where USE_ID = ? and USE_PASSWORD = ?"),
                        {GUserId, oldPassword});
    if (user.isNull()) {
        ShowPrompt(QStringLiteral("错误的老口令"));
        QVEdit3->setFocus();
        return;
    }
    // The logon compares the password without the blanks round it; stored with them, the
    // new password could never log on.
    const QString newPassword = QVEdit1->text().trimmed();
    const QString confirmation = QVEdit2->text().trimmed();
    if (newPassword.isEmpty()) {
        ShowPrompt(QStringLiteral("必须输入新口令"));
        QVEdit1->setFocus();
        return;
    }
    if (confirmation.isEmpty()) {
        ShowPrompt(QStringLiteral("必须输入新口令"));
        QVEdit2->setFocus();
        return;
    }
    if (newPassword != confirmation) {
        ShowPrompt(QStringLiteral("新口令与确认的新口令不一致"));
        QVEdit1->setFocus();
        return;
    }
    if (!ExecSql(QVChild->DataBaseName,
                 QStringLiteral("Update SYS_USER_TABLE set USE_PASSWORD  = ? where  USE_ID  = ?"),
                 {newPassword, GUserId})) {
        ShowExecSqlFailure(QStringLiteral("口令改变过程发生错误"));
        QVEdit1->setFocus();
        return;
    }
    ShowSuccess(QStringLiteral("口令改变成功"));
    QVEdit1->clear();
    QVEdit2->clear();
    close();
}

void TPasswordChangeForm::Button_CloseClick() {
    QVEdit1->clear();
    QVEdit2->clear();
    close();
}
