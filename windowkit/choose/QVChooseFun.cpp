/*
 * Puts small modal questions to the user and turns the answers into plain values, and reruns a
 * list's query behind a progress window. The choosers fill a radio group, run the window modally
 * and read its Choice, which counts from 1; leaving without OK gives 0, or an empty string for the
 * sort order. The window is a local object, so Choice is read before the function returns and
 * destroys it.
 */
#include "windowkit/choose/QVChooseFun.h"

#include "framework/QVDialogFrame.h"
#include "framework/QVFun.h"
#include "framework/QVModalResult.h"
#include "framework/QVQueryUnit.h"
#include "framework/QVThreadUnit.h"
#include "windowkit/choose/SelectItemFormUnit.h"
#include "windowkit/choose/SelectItemQueryFormUnit.h"
#include "windowkit/forms/QVRadioGroup.h"

namespace {

// Options are numbered in the order of the list, so the caller's argument order decides what each
// result means: with {A, B, C}, picking B returns 2.
int chooseOne(const QStringList& options, const QString& title) {
    TSelectItemQueryForm form(DialogOwner());
    for (const QString& option : options)
        form.RadioGroup->AddItem(option);
    form.setWindowTitle(title);
    ForceForegroundFocus(&form);
    return form.exec() == mrOk ? form.Choice : 0;
}

} // namespace

int ChooseOneOfTwo(const QString& option1, const QString& option2, const QString& title) {
    return chooseOne({option1, option2}, title);
}

int ChooseOneOfThree(const QString& option1, const QString& option2, const QString& option3,
                     const QString& title) {
    return chooseOne({option1, option2, option3}, title);
}

int ChooseOneOfFive(const QString& option1, const QString& option2, const QString& option3,
                    const QString& option4, const QString& option5, const QString& title) {
    return chooseOne({option1, option2, option3, option4, option5}, title);
}

int ChooseOneOfTwoDefault(int preselected, const QString& option1, const QString& option2,
                          const QString& title) {
    TSelectItemForm form(DialogOwner());
    form.RadioGroup->AddItem(option1);
    form.RadioGroup->AddItem(option2);
    // Callers count from 1 and the radio group from 0, so preselected 2 marks index 1, the second
    // option.
    form.RadioGroup->SetItemIndex(preselected - 1);
    form.setWindowTitle(title);
    ForceForegroundFocus(&form);
    return form.exec() == mrOk ? form.Choice : 0;
}

QString SelectOrderBy(const QStringList& captions, const QStringList& columns, const QString& alias,
                      const QString& title, QWidget* list) {
    TSelectItemForm form(DialogOwner(list));
    for (const QString& caption : captions.mid(0, 12))
        form.RadioGroup->AddItem(QStringLiteral("按") + caption + QStringLiteral("排序"));
    form.setWindowTitle(title);
    ForceForegroundFocus(&form);
    // OK is only reached with a Choice of 1 or more, so together with this bound the index below
    // stays inside columns. With five captions and four columns, choosing the fifth gives an empty
    // result.
    if (form.exec() != mrOk || form.Choice > columns.size())
        return {};
    const QString column = columns.at(form.Choice - 1);
    // Alias "a" and column "NAME" give " ORDER BY a.NAME"; the leading blank lets the clause be
    // appended directly to a statement.
    const QString qualified = alias.isEmpty() ? column : alias + QLatin1Char('.') + column;
    return QStringLiteral(" ORDER BY ") + qualified;
}

void OpenQueryWithCount(TQVQuery* query, const QString& sql) {
    SetScreenCursor(Qt::WaitCursor);
    TQVThread progress;
    progress.Caption = QStringLiteral("正在读取数据，请稍候.....");
    progress.Kind = crFind;
    // Also when the open fails: the window goes and the cursor comes back.
    struct Finish {
        TQVThread& progress;
        ~Finish() {
            progress.Stop();
            SetScreenCursor(Qt::ArrowCursor);
        }
    } finish{progress};
    progress.Start();
    query->CloseQuery();
    query->SetSQLText(sql);
    query->OpenQuery();
    // The progress window goes before the messages below, which wait for the user. The finish
    // object calls Stop again on return, so Stop has to bear a second call.
    progress.Stop();
    if (query->IsEmpty()) {
        ShowPromptFor(nullptr, QStringLiteral("没有找到符合条件的纪录"));
        return;
    }
    query->Next();
    query->Prior();
    ShowPromptFor(nullptr, QStringLiteral("共找到 ") + QString::number(query->RecordCount()) +
                               QStringLiteral(" 个符合条件的纪录"));
}
