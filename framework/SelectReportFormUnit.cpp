#include "framework/SelectReportFormUnit.h"

#include "framework/QVFun.h"
#include "framework/QVModalResult.h"
#include "framework/QVPlaceWidget.h"

#include <QFrame>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

TSelectReportForm::TSelectReportForm(QWidget* parent)
    : TQVDialog(parent) {
    setObjectName(QStringLiteral("SelectReportForm"));
    setWindowTitle(QStringLiteral("打印选择窗口"));
    setFixedSize(371, 154);

    Panel1 = PlaceWidget<QFrame>(this, "Panel1", QRect(0, 0, 371, 154));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    Panel2 = PlaceWidget<QFrame>(Panel1, "Panel2", QRect(8, 8, 355, 100));
    Panel2->setFrameShape(QFrame::Panel);
    Panel2->setFrameShadow(QFrame::Sunken);

    const QString otherOrders = QStringLiteral("打印该员工的全部工作凋令单");
    RadioButton1 = PlaceWidget<QRadioButton>(Panel2, "RadioButton1", QRect(24, 12, 310, 20));
    RadioButton1->setText(QStringLiteral("打印当前选中的工作凋令单"));
    RadioButton1->setChecked(true);
    RadioButton2 = PlaceWidget<QRadioButton>(Panel2, "RadioButton2", QRect(24, 40, 310, 20));
    RadioButton2->setText(otherOrders);
    RadioButton3 = PlaceWidget<QRadioButton>(Panel2, "RadioButton3", QRect(24, 68, 310, 20));
    RadioButton3->setText(otherOrders);
    RadioButton3->hide();

    Button_ok = PlaceWidget<QPushButton>(Panel1, "Button_ok", QRect(148, 118, 75, 25));
    Button_ok->setText(QStringLiteral("确定"));
    Button_ok->setDefault(true);
    connect(Button_ok, &QPushButton::clicked, this, &TSelectReportForm::Button_okClick);
}

void TSelectReportForm::Button_okClick() {
    const bool chosen =
        RadioButton1->isVisibleTo(this)
            ? RadioButton1->isChecked() || RadioButton2->isChecked() || RadioButton3->isChecked()
            : RadioButton1->isChecked() || RadioButton2->isChecked();
    if (chosen)
        done(mrOk);
    else
        ShowPrompt(QStringLiteral("必须选择一个选项"));
}

void TSelectReportForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        Button_ok->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
