/*
 * Lets the user confirm a status from a list that the caller fills before the show. The show
 * preselects an entry other than CurrentStatus, OK refuses an empty choice, and the result stays
 * in the controls for the caller to read after mrOk. The list and CurrentStatus must therefore be
 * set before the window is shown.
 */
#include "windowkit/choose/SetStatusFormUnit.h"

#include "framework/QVEditUnit.h"
#include "framework/QVFun.h"
#include "framework/QVGlobal.h"
#include "framework/QVModalResult.h"
#include "framework/QVPlaceWidget.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

TSetStatusForm::TSetStatusForm(QWidget* parent)
    : TQVDialog(parent) {
    setObjectName(QStringLiteral("SetStatusForm"));
    setWindowTitle(QStringLiteral("状态选择窗口"));
    setFixedSize(257, 128);
    Label1 = PlaceWidget<QLabel>(this, "Label1", QRect(24, 22, 36, 16));
    Label1->setText(QStringLiteral("状态"));
    QVComboBox1 = PlaceWidget<TQVComboBox>(this, "QVComboBox1", QRect(64, 18, 160, 22));
    QVComboBox1->setEditable(false);
    QVComboBox1->ColorOnFocus = GColorOnFocus;
    CheckBox1 = PlaceWidget<QCheckBox>(this, "CheckBox1", QRect(64, 48, 120, 20));
    CheckBox1->setText(QStringLiteral("全部审核"));
    CheckBox1->setVisible(false);
    Button_ok = PlaceWidget<QPushButton>(this, "Button_ok", QRect(40, 86, 75, 25));
    Button_ok->setText(QStringLiteral("确定"));
    Button_Close = PlaceWidget<QPushButton>(this, "Button_Close", QRect(142, 86, 75, 25));
    Button_Close->setText(QStringLiteral("关闭"));
    connect(Button_ok, &QPushButton::clicked, this, &TSetStatusForm::Button_okClick);
    connect(Button_Close, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

void TSetStatusForm::showEvent(QShowEvent* event) {
    TQVDialog::showEvent(event);
    // Relies on a list of two. A current status at index 0 selects index 1; one at index 1, or one
    // not in the list (findText gives -1), selects index 0. An empty status leaves the selection
    // alone.
    if (!CurrentStatus.isEmpty())
        QVComboBox1->setCurrentIndex(QVComboBox1->findText(CurrentStatus) == 0 ? 1 : 0);
    QVComboBox1->setFocus();
}

void TSetStatusForm::Button_okClick() {
    if (QVComboBox1->currentText().trimmed().isEmpty()) {
        ShowPrompt(QStringLiteral("必须选择状态"));
        QVComboBox1->setFocus();
        return;
    }
    done(mrOk);
}

void TSetStatusForm::keyPressEvent(QKeyEvent* event) {
    // Going through the button keeps the check for an empty status in force, so Esc may leave the
    // window open.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Button_ok->click();
        return;
    }
    TQVDialog::keyPressEvent(event);
}
