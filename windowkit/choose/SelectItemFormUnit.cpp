/*
 * Asks for one of several radio options and stores its number in Choice before closing with mrOk.
 * The caller adds the options before showing the window, since showEvent measures them to set the
 * height. The resize event then keeps the button at the bottom edge.
 */
#include "windowkit/choose/SelectItemFormUnit.h"

#include "framework/QVModalResult.h"
#include "framework/QVPlaceWidget.h"
#include "windowkit/forms/QVRadioGroup.h"

#include <QKeyEvent>
#include <QPushButton>

TSelectItemForm::TSelectItemForm(QWidget* parent)
    : TQVDialog(parent) {
    setObjectName(QStringLiteral("SelectItemForm"));
    setWindowTitle(QStringLiteral("打印选择窗口"));
    resize(260, 186);
    RadioGroup = PlaceWidget<TRadioGroup>(this, "RadioGroup", QRect(8, 8, 244, 128));
    Button_ok = PlaceWidget<QPushButton>(this, "Button_ok", QRect(92, 148, 75, 25));
    Button_ok->setText(QStringLiteral("确定"));
    connect(Button_ok, &QPushButton::clicked, this, &TSelectItemForm::Button_okClick);
}

void TSelectItemForm::Button_okClick() {
    const int choice = RadioGroup->TakeChoice();
    // With 0 nothing is chosen: the window stays open and Choice keeps its value.
    if (choice == 0)
        return;
    Choice = choice;
    done(mrOk);
}

void TSelectItemForm::showEvent(QShowEvent* event) {
    // A long list of options makes the window taller, so that each has the room it needs.
    const int growth = RadioGroup->FittingHeight() - RadioGroup->height();
    if (growth > 0) {
        resize(width(), height() + growth);
        RadioGroup->resize(RadioGroup->width(), RadioGroup->height() + growth);
    }
    TQVDialog::showEvent(event);
    RadioGroup->PrepareChoice();
}

void TSelectItemForm::resizeEvent(QResizeEvent* event) {
    TQVDialog::resizeEvent(event);
    // 38 is the button's distance from the bottom in the initial layout: 186 - 38 = 148. At height
    // 218 it moves to 180.
    Button_ok->move(Button_ok->x(), height() - 38);
}

void TSelectItemForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Button_ok->click();
        return;
    }
    TQVDialog::keyPressEvent(event);
}
