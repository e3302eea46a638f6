#include "windowkit/forms/QVBasePopFormUnit.h"

#include "framework/QVDataSourceUnit.h"
#include "framework/QVQueryUnit.h"
#include "platform/db/TUpdateSQL.h"
#include "windowkit/forms/QVChildUnit.h"
#include "windowkit/forms/QVFormCommands.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TQVBasePopForm::TQVBasePopForm(QWidget* owner)
    : TQVBaseForm(owner)
    , m_updateSQL(std::make_unique<TUpdateSQL>())
    , m_query(std::make_unique<TQVQuery>(this)) {
    resize(610, 365);

    auto* formLayout = new QVBoxLayout(this);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->setSpacing(0);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    formLayout->addWidget(Panel1, 1);
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* buttons = new QHBoxLayout(Panel2);
    buttons->setContentsMargins(6, 6, 6, 6);
    buttons->setSpacing(2);
    formLayout->addWidget(Panel2);

    Button_add = AddCommandButton(Panel2, "Button_add", QStringLiteral("增加[F5]"));
    button_edit = AddCommandButton(Panel2, "button_edit", QStringLiteral("编辑[F6]"));
    button_delete = AddCommandButton(Panel2, "button_delete", QStringLiteral("删除[F7]"));
    button_find = AddCommandButton(Panel2, "button_find", QStringLiteral("查找[F10]"));
    button_save = AddCommandButton(Panel2, "button_save", QStringLiteral("保存[F8]"));
    button_cancel = AddCommandButton(Panel2, "button_cancel", QStringLiteral("取消[F9]"));
    Button_Print = AddCommandButton(Panel2, "Button_Print", QStringLiteral("打印[F11]"));
    button_Ok = AddCommandButton(Panel2, "button_Ok", QStringLiteral("确定[F3]"));
    button_close = AddCommandButton(Panel2, "button_close", QStringLiteral("关闭[F12]"));
    button_close->setDefault(true);
    button_save->setEnabled(false);
    button_cancel->setEnabled(false);

    UpdateSQL1 = m_updateSQL.get();
    Query = m_query.get();
    DS = AttachOwnQuery(this, QVChild, Query, UpdateSQL1);
    DS->Button_Add = Button_add;
    DS->Button_Edit = button_edit;
    DS->Button_Delete = button_delete;
    DS->Button_Find = button_find;
    DS->Button_Print = Button_Print;
    DS->Button_Save = button_save;
    DS->Button_Cancel = button_cancel;
    DS->Button_Close = button_close;
    DS->Button_Last = button_Ok;

    ConnectAskingCommand(this, Button_add, [this] { Button_addClick(); });
    ConnectAskingCommand(this, button_edit, [this] { button_editClick(); });
    ConnectAskingCommand(this, button_delete, [this] { button_deleteClick(); });
    ConnectAskingCommand(this, button_save, [this] { button_saveClick(); });
    ConnectAskingCommand(this, button_cancel, [this] { button_cancelClick(); });
    ConnectAskingCommand(this, button_find, [this] { button_findClick(); });
    ConnectAskingCommand(this, Button_Print, [this] { Button_PrintClick(); });
    connect(button_Ok, &QPushButton::clicked, this, [this] { button_OkClick(); });
    ConnectAskingCommand(this, button_close, [this] { button_closeClick(); });
}

TQVBasePopForm::~TQVBasePopForm() = default;

void TQVBasePopForm::FormCreate() {
    TQVBaseForm::FormCreate();
    Query->SetStatusEditValue(QStringLiteral("未审核"));
}

TCommandButtons TQVBasePopForm::CommandButtons() const {
    return {.Ok = button_Ok,
            .Add = Button_add,
            .Edit = button_edit,
            .Delete = button_delete,
            .Save = button_save,
            .Cancel = button_cancel,
            .Find = button_find,
            .Print = Button_Print,
            .Close = button_close};
}

void TQVBasePopForm::FormShow() {
    TQVBaseForm::FormShow();
    LookUpRights(QVChild, ComposeName, ProgramName, Rights);
    ApplyRights(Rights);
    SetupQuery(Query);
    SetupDataSource(DS);
    DS->UpdateControls();
}

bool TQVBasePopForm::FormKeyDown(QKeyEvent* event) {
    return PressCommandKey(event, CommandButtons());
}

void TQVBasePopForm::FormClose(TCloseAction& action) {
    TQVBaseForm::FormClose(action);
    action = caHide;
}

void TQVBasePopForm::Button_addClick() {
    AddRecordCommand(Query);
    Adding = true;
}

void TQVBasePopForm::button_editClick() {
    EditRecordCommand(Query);
}

void TQVBasePopForm::button_deleteClick() {
    DeleteRecordCommand(Query);
}

void TQVBasePopForm::button_saveClick() {
    Panel2->setFocus();
    SaveRecordCommand(Query);
}

void TQVBasePopForm::button_cancelClick() {
    CancelRecordCommand(Query);
}

void TQVBasePopForm::button_OkClick() {
    ConfirmChoice(this, Query->RecordCount() != 0);
}

void TQVBasePopForm::button_closeClick() {
    close();
}
