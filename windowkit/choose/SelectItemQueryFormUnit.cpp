/*
 * Runs a modal choice among radio options. Each show calls PrepareChoice on the group, and OK asks
 * TakeChoice for the result. Only a nonzero answer is stored in Choice and closes the window with
 * mrOk. Closing any other way leaves Choice as it was, so a caller must look at the modal result
 * before reading it.
 */
#include "windowkit/choose/SelectItemQueryFormUnit.h"

#include "framework/QVModalResult.h"
#include "framework/QVPlaceWidget.h"
#include "windowkit/forms/QVRadioGroup.h"

#include <QKeyEvent>
#include <QPushButton>

TSelectItemQueryForm::TSelectItemQueryForm(QWidget* parent)
    : TQVDialog(parent) {
    setObjectName(QStringLiteral("SelectItemQueryForm"));
    setWindowTitle(QStringLiteral("打印选择窗口"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(260, 186);
    RadioGroup = PlaceWidget<TRadioGroup>(this, "RadioGroup", QRect(8, 8, 244, 128));
    Button_ok = PlaceWidget<QPushButton>(this, "Button_ok", QRect(44, 148, 75, 25));
    Button_ok->setText(QStringLiteral("确定"));
    Button_Close = PlaceWidget<QPushButton>(this, "Button_Close", QRect(141, 148, 75, 25));
    Button_Close->setText(QStringLiteral("关闭"));
    connect(Button_ok, &QPushButton::clicked, this, &TSelectItemQueryForm::Button_okClick);
    connect(Button_Close, &QPushButton::clicked, this, &QDialog::reject);
}

void TSelectItemQueryForm::Button_okClick() {
    const int choice = RadioGroup->TakeChoice();
    // Zero means no option is picked, so the window simply stays open.
    if (choice == 0)
        return;
    Choice = choice;
    done(mrOk);
}

void TSelectItemQueryForm::showEvent(QShowEvent* event) {
    TQVDialog::showEvent(event);
    RadioGroup->PrepareChoice();
}

void TSelectItemQueryForm::resizeEvent(QResizeEvent* event) {
    TQVDialog::resizeEvent(event);
    // 38 is the designed distance from the bottom: height 186 less the buttons' top at 148.
    Button_ok->move(Button_ok->x(), height() - 38);
    Button_Close->move(Button_Close->x(), height() - 38);
}

void TSelectItemQueryForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Button_ok->click();
        return;
    }
    TQVDialog::keyPressEvent(event);
}
