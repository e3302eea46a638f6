/*
 * Turns function keys into button presses, fits buttons and data sources to the user's rights,
 * runs the record commands on an editing query, and wires a window to its child component and
 * query. Rights go from LookUpRights through ApplyWindowRights to the buttons, and CommandRight
 * reads the same table of buttons backwards. The record commands pass RequireActive first, which
 * cuts them off when there is no open query. StampWhenWritten wraps the handlers a query has at
 * that moment, so the order of setting them matters.
 */
#include "windowkit/forms/QVFormCommands.h"

#include "framework/QVAuditColumns.h"
#include "framework/QVDataSourceUnit.h"
#include "framework/QVFun.h"
#include "framework/QVGlobal.h"
#include "framework/QVModalResult.h"
#include "framework/QVQueryUnit.h"
#include "platform/base/Exceptions.h"
#include "platform/db/TField.h"
#include "platform/db/TSession.h"
#include "windowkit/forms/QVAppFun.h"
#include "windowkit/forms/QVChildUnit.h"
#include "windowkit/forms/QVForm.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <array>
#include <memory>
#include <utility>

bool PressCommandKey(const QKeyEvent* event, const TCommandButtons& buttons) {
    // The keypad flag does not count as a modifier, but Shift, Ctrl or Alt does: Shift+F5 adds
    // nothing and stays unhandled.
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    const std::pair<int, QAbstractButton*> keys[] = {
        {Qt::Key_F3, buttons.Ok},     {Qt::Key_F5, buttons.Add},    {Qt::Key_F6, buttons.Edit},
        {Qt::Key_F7, buttons.Delete}, {Qt::Key_F8, buttons.Save},   {Qt::Key_F9, buttons.Cancel},
        {Qt::Key_F10, buttons.Find},  {Qt::Key_F11, buttons.Print}, {Qt::Key_F12, buttons.Close}};
    for (const auto& [key, button] : keys) {
        if (event->key() != key || !button)
            continue;
        // PressButton refuses a hidden button. One listed in KeyedWhileHidden skips only that test
        // and must still be enabled.
        if (!buttons.KeyedWhileHidden.contains(button))
            return PressButton(button);
        if (!button->isEnabled())
            return false;
        button->click();
        return true;
    }
    return false;
}

namespace {

// The command buttons the rights enable, each with its right: add, edit and delete go with the
// right to add.
std::array<std::pair<QAbstractButton*, TRightColumn>, 5> rightedButtons(const TCommandButtons& buttons) {
    return {{{buttons.Add, rcAdd},
             {buttons.Edit, rcAdd},
             {buttons.Delete, rcAdd},
             {buttons.Print, rcPrint},
             {buttons.Check, rcVerify}}};
}

} // namespace

std::optional<TRightColumn> CommandRight(const TCommandButtons& buttons, const QObject* button) {
    // The null test keeps a missing button from matching a null argument: without it, a window
    // with no Add button would answer rcAdd for nullptr.
    for (const auto& [righted, right] : rightedButtons(buttons))
        if (righted && righted == button)
            return right;
    // A find reads the list again: it shows what the right to browse guards.
    if (buttons.Find && buttons.Find == button)
        return rcBrowse;
    // No right means no question: MayUseCommand lets such a button through without reading the
    // rights.
    return std::nullopt;
}

void ApplyWindowRights(const TCommandButtons& buttons, const QList<TQVDataSource*>& dataSources,
                       const TRights& rights) {
    for (const auto& [button, right] : rightedButtons(buttons))
        if (button)
            button->setEnabled(rights.Holds(right));
    // Edit and delete follow rights.Add here as they do on the buttons, so rights with Edit set
    // and Add clear allow no editing. The fields are filled before ApplyRights is called, so that
    // it finds the new values.
    for (TQVDataSource* dataSource : dataSources) {
        dataSource->RightAdd = rights.Add;
        dataSource->RightEdit = rights.Add;
        dataSource->RightDelete = rights.Add;
        dataSource->RightPrint = rights.Print;
        dataSource->RightCheck = rights.Verify;
        dataSource->ApplyRights();
    }
}

bool LookUpRights(TQVChild* child, const QString& composeName, const QString& programName, TRights& rights) {
    // On this way out rights is left untouched, so the caller goes on with what it had.
    if (composeName.isEmpty() || programName.isEmpty())
        return false;
    rights = child->GetRights(composeName, programName, GUserId);
    return true;
}

QPushButton* AddCommandButton(QWidget* panel, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, panel);
    button->setObjectName(QLatin1String(name));
    // A push button in a QDialog is auto-default unless told otherwise, and Enter could then press
    // it. The panel must already have a layout for the next step.
    button->setAutoDefault(false);
    panel->layout()->addWidget(button);
    return button;
}

void RequireActive(const TDataSet* dataSet) {
    // The record commands use the query right after this check without testing it again, so they
    // rely on Abort not returning.
    if (!dataSet || !dataSet->Active())
        Abort();
}

void AddRecordCommand(TQVQuery* query) {
    RequireActive(query);
    RefreshTodayAndNow();
    query->AddRecord();
}

bool EditRecordCommand(TQVQuery* query) {
    RequireActive(query);
    // An empty query gives false before the clock is read or an edit begun; a closed one never
    // gets this far.
    if (query->IsEmpty())
        return false;
    RefreshTodayAndNow();
    query->EditRecord();
    return true;
}

void DeleteRecordCommand(TQVQuery* query) {
    RequireActive(query);
    if (!query->IsEmpty())
        query->DeleteRecord();
}

void SaveRecordCommand(TQVQuery* query) {
    RequireActive(query);
    // Saving while nothing is being edited does nothing, whereas CancelRecordCommand passes the
    // cancel on whatever the state.
    if (query->Editing())
        query->SaveRecord();
}

void CancelRecordCommand(TQVQuery* query) {
    RequireActive(query);
    query->CancelRecord();
}

void StampWhenWritten(TQVQuery* query, std::function<QList<TInsertData>()> ownRules) {
    // Puts a step behind the handler an event already has, by keeping a copy of that handler
    // inside the new one. A handler assigned to the event later replaces both, and a second
    // StampWhenWritten on the same query would run the steps twice.
    const auto chain = [](TDataSet::Event& event, std::function<void()> step) {
        event = [own = event, step = std::move(step)](TDataSet& dataSet) {
            // The event may have had no handler, and calling an empty std::function throws.
            if (own)
                own(dataSet);
            step();
        };
    };
    // An edit takes the insert rules of the moment too: a number a sibling holds is drawn
    // again by them when the edited row is posted. Their stamps are what a new row shows while
    // it is typed; the write takes them again.
    const auto insertRules = [query, ownRules = std::move(ownRules)] {
        RefreshTodayAndNow();
        QList<TInsertData> rules = ownRules ? ownRules() : QList<TInsertData>();
        rules << TInsertData{.FieldName = AuditColumn::CreateName,
                             .Value = GUserName,
                             .Kind = QStringLiteral("A")}
              << TInsertData{
                     .FieldName = AuditColumn::CreateDate, .Value = GToday, .Kind = QStringLiteral("A")};
        // The window's own rules keep their order in front: two of them give a length of 4, with
        // the creator at index 2 and the creation date at 3.
        TInsertDataArray insert;
        insert.setLength(int(rules.size()));
        for (int i = 0; i < rules.size(); ++i)
            insert[i] = rules.at(i);
        query->SetInsertData(insert);
    };
    // Whether the edit being written is the user's: the program's own silent changes take no
    // edit stamp, and an edit taken up again after a refused save stays what it was.
    auto userEdit = std::make_shared<bool>(false);
    // The flag lives on the heap because the three handlers share it and outlast this call.
    chain(query->BeforeInsert, [insertRules, userEdit] {
        *userEdit = false;
        insertRules();
    });
    chain(query->BeforeEdit, [query, insertRules, userEdit] {
        // With NotEdit set the flag keeps its last value: after a user's edit it stays true, and
        // the next post still stamps the row.
        if (!query->NotEdit)
            *userEdit = !query->Silent;
        insertRules();
        query->SetEditData(TEditDataArray{TEditData{.FieldName = AuditColumn::EditName, .Value = GUserName},
                                          TEditData{.FieldName = AuditColumn::EditDate, .Value = GToday}});
    });
    chain(query->BeforePost, [query, userEdit] {
        const bool inserting = query->State() == TDataSetState::dsInsert;
        // The flag holds back edits only. A new row is stamped even though BeforeInsert has just
        // cleared the flag.
        if (!inserting && !*userEdit)
            return;
        // The row may have been open for a long time, so the date set when it was begun can be out
        // of date by now.
        RefreshTodayAndNow();
        const QLatin1String nameColumn = inserting ? AuditColumn::CreateName : AuditColumn::EditName;
        const QLatin1String dateColumn = inserting ? AuditColumn::CreateDate : AuditColumn::EditDate;
        for (const auto& [column, value] : {std::pair{nameColumn, GUserName}, std::pair{dateColumn, GToday}})
            if (TField* field = query->FindField(column))
                field->SetAsString(value);
    });
}

void StepPrior(TDataSet* dataSet) {
    // The caller must pass a dataset: unlike the record commands, the two steps do not go through
    // RequireActive.
    dataSet->Prior();
    if (dataSet->Bof())
        ShowPrompt(QStringLiteral("已到第一个纪录"));
}

void StepNext(TDataSet* dataSet) {
    dataSet->Next();
    if (dataSet->Eof())
        ShowPrompt(QStringLiteral("已到最后一个纪录"));
}

void WithButtonDisabled(QAbstractButton* button, const std::function<void()>& open) {
    button->setEnabled(false);
    // The guard also runs when open leaves by an exception. It holds a plain pointer, so the
    // button must still exist when open ends.
    const auto enable = qScopeGuard([button] { button->setEnabled(true); });
    open();
}

void ConfirmChoice(TQVForm* form, bool hasRecord) {
    if (!hasRecord) {
        ShowPrompt(QStringLiteral("必须选择一个记录"));
        return;
    }
    // This still goes through the form's close question and FormClose, so either can keep the
    // window open after OK.
    form->done(mrOk);
}

void AttachChildComponent(TQVChild* child, TChildHandlers handlers) {
    child->DataBaseName = TSession::MainDatabaseName;
    child->Language = GLanguage;
    child->Color = GBrowseColor;
    child->LabelColor = GLabelColor;
    child->EditColor = GEditColor;
    child->ColorOnFocus = GColorOnFocus;
    child->SqlType = GSqlType;
    child->OnKeyDown = std::move(handlers.KeyDown);
    child->OnCloseQuery = std::move(handlers.CloseQuery);
    child->OnShow = std::move(handlers.Show);
    // Attaching comes last, so that the component has its database, colours and handlers when it
    // meets the window.
    child->AttachToForm();
}

TQVDataSource* AttachOwnQuery(QWidget* form, TQVChild* child, TQVQuery* query, TUpdateSQL* updateSQL) {
    query->Name = QStringLiteral("Query");
    query->SetCachedUpdates(true);
    query->UpdateObject = updateSQL;
    child->AddDataSet(query);

    auto* dataSource = new TQVDataSource(form);
    dataSource->setObjectName(QStringLiteral("DS"));
    dataSource->SetDataSet(query);
    dataSource->AutoEdit = false;
    dataSource->ActiveColor = true;
    // The link has to run both ways: SetDataSet leads from the data source to the query, and QVDS
    // leads back.
    query->QVDS = dataSource;
    return dataSource;
}
