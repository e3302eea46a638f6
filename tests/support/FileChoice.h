#pragma once

#include "framework/SelectReportFormUnit.h"
#include "tests/support/TestInput.h"
#include "tests/support/WhenModal.h"

#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QTest>

// The choice a list of documents or pictures asks before it shows or exports a file (header only;
// the tests that include it link the attachment windows).
namespace FileChoice {

// The next "操作选择窗口" answered with the option of that caption ("浏览电子文档", "导出图片",
// ...); an export goes to the file given, typed into the save dialog that follows.
inline void whenChoice(const QString& option, const QString& exportTo = QString()) {
    WhenModal<TSelectReportForm>([option, exportTo](TSelectReportForm* choice) {
        QCOMPARE(choice->windowTitle(), QString("操作选择窗口"));
        QRadioButton* chosen =
            choice->RadioButton1->text() == option ? choice->RadioButton1 : choice->RadioButton2;
        QCOMPARE(chosen->text(), option);
        chosen->setChecked(true);
        if (!exportTo.isEmpty())
            ChooseFileWhenAsked(exportTo);
        TestInput::click(choice->Button_ok);
    });
}

} // namespace FileChoice
