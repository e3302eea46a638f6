#include "windowkit/forms/QVDFormUnit.h"

#include "framework/QVDataSourceUnit.h"
#include "framework/QVFun.h"
#include "framework/QVQueryUnit.h"
#include "platform/db/TSession.h"
#include "platform/db/TUpdateSQL.h"
#include "windowkit/forms/QVChildUnit.h"
#include "windowkit/forms/QVFormCommands.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The moves say so when there is no record to move to.
bool hasRecords(const TDataSet* dataSet) {
    if (!dataSet->IsEmpty())
        return true;
    ShowPrompt(QStringLiteral("没有数据记录"));
    return false;
}

} // namespace

TQVDForm::TQVDForm(QWidget* owner)
    : TQVAppForm(owner)
    , m_updateSQL(std::make_unique<TUpdateSQL>())
    , m_query(std::make_unique<TQVQuery>(this)) {
    resize(754, 473);
    setMinimumSize(754, 473);
    setMaximumSize(756, 478);

    UpdateSQL1 = m_updateSQL.get();
    Query = m_query.get();
    Query->SetSQLText(QStringLiteral("SELECT  *  FROM  "));
    DS = AttachOwnQuery(this, QVChild, Query, UpdateSQL1);
    DS->ButtonAdd = button_add;
    DS->ButtonEdit = button_edit;
    DS->ButtonDelete = button_delete;
    DS->ButtonSave = button_save;
    DS->ButtonCancel = button_cancel;
    DS->ButtonFind = button_find;
    DS->ButtonPrint = button_print;
    DS->ButtonCheck = button_check;
    DS->ButtonFirst = button_First;
    DS->ButtonPrior = button_Prior;
    DS->ButtonNext = button_next;
    DS->ButtonLast = button_Last;

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    layout()->addWidget(Panel1);
    static_cast<QVBoxLayout*>(layout())->setStretchFactor(Panel1, 1);

    button_save->setEnabled(false);
    button_cancel->setEnabled(false);
    button_check->setVisible(false);

    CurrentQuery = Query;
    CurrentDataSet = Query;

    // The commands that go with a right ask it again at the click.
    ConnectAskingCommand(this, button_add, [this] { button_addClick(); });
    ConnectAskingCommand(this, button_edit, [this] { button_editClick(); });
    ConnectAskingCommand(this, button_delete, [this] { button_deleteClick(); });
    ConnectAskingCommand(this, button_cancel, [this] { button_cancelClick(); });
    ConnectAskingCommand(this, button_find, [this] { button_findClick(); });
    ConnectAskingCommand(this, button_print, [this] { button_printClick(); });
    connect(button_First, &QToolButton::clicked, this, [this] { button_FirstClick(); });
    connect(button_Last, &QToolButton::clicked, this, [this] { button_LastClick(); });
    connect(button_Prior, &QToolButton::clicked, this, [this] { Button_PriorClick(); });
    connect(button_next, &QToolButton::clicked, this, [this] { Button_NextClick(); });
}

TQVDForm::~TQVDForm() = default;

void TQVDForm::FormCreate() {
    TQVAppForm::FormCreate();
    Query->SetStatusEditValue(QStringLiteral("未审核"));
    Query->SqlType = GSqlType;
    Query->DatabaseName = TSession::MainDatabaseName;
}

void TQVDForm::FormShow() {
    TQVAppForm::FormShow();
    TRights rights = Rights;
    // A window of no program may add, edit and delete.
    if (!LookUpRights(QVChild, ComposeName, ProgramName, rights))
        rights.Add = true;
    ApplyRights(rights);
    SetupQuery(Query);
    SetupDataSource(DS);
    DS->UpdateControls();
}

void TQVDForm::button_addClick() {
    AddRecordCommand(CurrentQuery);
    Adding = true;
    Editing = false;
    Checking = false;
}

void TQVDForm::button_editClick() {
    if (!EditRecordCommand(CurrentQuery))
        return;
    Adding = false;
    Editing = true;
    Checking = false;
}

void TQVDForm::button_deleteClick() {
    DeleteRecordCommand(CurrentQuery);
}

void TQVDForm::button_saveClick() {
    TQVAppForm::button_saveClick();
    SaveRecordCommand(CurrentQuery);
}

void TQVDForm::button_cancelClick() {
    CancelRecordCommand(CurrentQuery);
}

void TQVDForm::button_checkClick() {
    if (Query->IsEmpty())
        return;
    Adding = false;
    Editing = false;
    TQVAppForm::button_checkClick();
}

void TQVDForm::button_FirstClick() {
    if (hasRecords(CurrentDataSet))
        CurrentDataSet->First();
}

void TQVDForm::button_LastClick() {
    if (hasRecords(CurrentDataSet))
        CurrentDataSet->Last();
}

void TQVDForm::Button_PriorClick() {
    if (hasRecords(CurrentDataSet))
        StepPrior(CurrentDataSet);
}

void TQVDForm::Button_NextClick() {
    if (hasRecords(CurrentDataSet))
        StepNext(CurrentDataSet);
}
