/*
 * Runs a find window that takes a single condition. OK has the base form build the SQL fragment,
 * stores it in ResultSQL and closes with mrOk; all data also closes with mrOk but sets AllData, so
 * a caller has to look at AllData before using ResultSQL. Keys arrive through FormKeyDown, which
 * returns true for those it has dealt with.
 */
#include "windowkit/find/QVFindSimpleFormUnit.h"

#include "framework/QVEditUnit.h"
#include "framework/QVModalResult.h"

#include <QFont>
#include <QFrame>
#include <QKeyEvent>
#include <QPushButton>

TQVFindSimpleForm::TQVFindSimpleForm()
    : TQVFindBaseForm(TFindWindow::Simple, QSize(427, 137)) {
    setObjectName(QStringLiteral("QVFindSimpleForm"));
    // A bold window font; the controls of Panel1 keep their plain one.
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(13);
    font.setBold(true);
    setFont(font);

    Panel2->setGeometry(4, 4, 419, 63);
    SureButton->setGeometry(85, 90, 75, 25);
    AllDataButton->setGeometry(176, 90, 75, 25);
    CloseButton->setGeometry(267, 90, 75, 25);

    // Each call places its second widget right after its first, so the pairs must stay in this
    // chained order.
    setTabOrder(CloseButton, ComboBox1);
    setTabOrder(ComboBox1, ComboBox2);
    setTabOrder(ComboBox2, YearEdit);
    setTabOrder(YearEdit, MonthEdit);
    setTabOrder(MonthEdit, ComboBox3);
    setTabOrder(ComboBox3, TextEdit);
    setTabOrder(TextEdit, DateEdit);
    setTabOrder(DateEdit, SureButton);
    setTabOrder(SureButton, AllDataButton);

    connect(SureButton, &QPushButton::clicked, this, [this] { SureButtonClick(); });
    connect(AllDataButton, &QPushButton::clicked, this, [this] { AllDataButtonClick(); });
    connect(CloseButton, &QPushButton::clicked, this, [this] { CloseButtonClick(); });

    InstallKeyPreview();
}

void TQVFindSimpleForm::SureButtonClick() {
    AllData = false;
    // If no condition can be built, the window stays open and ResultSQL keeps its former content.
    const TFindCondition condition = BuildCondition();
    if (!condition.Ok)
        return;
    ResultSQL = condition.Fragment;
    done(mrOk);
}

void TQVFindSimpleForm::AllDataButtonClick() {
    // ResultSQL is not cleared here and may still hold an earlier condition.
    AllData = true;
    done(mrOk);
}

void TQVFindSimpleForm::CloseButtonClick() {
    done(mrCancel);
}

bool TQVFindSimpleForm::FormKeyDown(QWidget* control, QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_F3) {
        // Going through click() means F3 does nothing while the button is disabled.
        SureButton->click();
        return true;
    }
    if (key == Qt::Key_F12) {
        CloseButtonClick();
        return true;
    }
    // The date box gets Return and the arrow keys itself, but only after F3 and F12 were tested.
    if (control == DateEdit)
        return DateEditKeyDown(event);
    const bool moves = control == ComboBox1 || control == ComboBox2 || control == YearEdit ||
                       control == MonthEdit || control == ComboBox3 || control == TextEdit;
    if (!moves)
        return false;
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Right) {
        MoveFocus(true);
        return true;
    }
    if (key == Qt::Key_Left) {
        MoveFocus(false);
        return true;
    }
    return false;
}
