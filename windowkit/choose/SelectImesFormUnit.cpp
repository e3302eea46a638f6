/*
 * Lets the user pick an input method by name, and sets a chosen name on the controls of a window.
 * The two halves are joined only by the caller, who runs the dialog, reads the combo box text
 * after mrOk and can pass it to SetFormImeName. The names come from the system's input method
 * service when the dialog is built, so a later change in the installed methods is not seen.
 */
#include "windowkit/choose/SelectImesFormUnit.h"

#include "framework/QVControl.h"
#include "framework/QVEditUnit.h"
#include "framework/QVGlobal.h"
#include "framework/QVModalResult.h"
#include "framework/QVPlaceWidget.h"
#include "platform/shell/TImeService.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

TSelectImesForm::TSelectImesForm(QWidget* parent)
    : TQVDialog(parent) {
    setObjectName(QStringLiteral("SelectImesForm"));
    setWindowTitle(QStringLiteral("输入法选择窗口"));
    setFixedSize(297, 112);
    Label1 = PlaceWidget<QLabel>(this, "Label1", QRect(16, 22, 48, 16));
    Label1->setText(QStringLiteral("输入法"));
    QVComboBox1 = PlaceWidget<TQVComboBox>(this, "QVComboBox1", QRect(68, 18, 210, 22));
    // Not editable, so the text can only be one of the entries added below.
    QVComboBox1->setEditable(false);
    QVComboBox1->ColorOnFocus = GColorOnFocus;
    for (const TImeInfo& ime : TImeService::Current().Installed())
        QVComboBox1->addItem(ime.Name);
    for (int i = 0; i < 3; ++i)
        QVComboBox1->addItem(QString());
    Button_ok = PlaceWidget<QPushButton>(this, "Button_ok", QRect(60, 66, 75, 25));
    Button_ok->setText(QStringLiteral("确定"));
    Button_Close = PlaceWidget<QPushButton>(this, "Button_Close", QRect(162, 66, 75, 25));
    Button_Close->setText(QStringLiteral("关闭"));
    connect(Button_ok, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(Button_Close, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

void TSelectImesForm::keyPressEvent(QKeyEvent* event) {
    // Only a plain Esc is taken, and it returns at once: passed on, it would reach the dialog's
    // usual handling of Esc, which is to reject.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Button_ok->click();
        return;
    }
    TQVDialog::keyPressEvent(event);
}

// Writes the name only to the listed kinds of control; the others keep their ImeName. An empty
// name is stored like any other, so it replaces an earlier choice. A new kind of input control has
// to be added to the cases to be reached.
void SetFormImeName(QWidget* window, const QString& imeName) {
    for (TQVControl* control : WindowControls(window)) {
        switch (control->Kind()) {
        case TQVControlKind::ckDBGrid:
        case TQVControlKind::ckEdit:
        case TQVControlKind::ckListBox:
        case TQVControlKind::ckComboBox:
        case TQVControlKind::ckDBComboEdit:
        case TQVControlKind::ckComboEdit:
        case TQVControlKind::ckDBEdit:
        case TQVControlKind::ckDBComboBox:
        case TQVControlKind::ckDBMemo:
        case TQVControlKind::ckDBLookupListBox:
        case TQVControlKind::ckDBLookupComboBox:
            control->ImeName = imeName;
            break;
        default:
            break;
        }
    }
}
