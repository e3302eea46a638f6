#include "app/QVBasePopFormUnit.h"

#include "app/QVAppFun.h"
#include "app/QVChildUnit.h"
#include "framework/QVDataSourceUnit.h"
#include "framework/QVFun.h"
#include "framework/QVModalResult.h"
#include "framework/QVQueryUnit.h"
#include "platform/base/Exceptions.h"
#include "platform/db/TUpdateSQL.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton* commandButton(QWidget* panel, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, panel);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    panel->layout()->addWidget(button);
    return button;
}

void requireActive(const TQVQuery* query) {
    if (!query->Active())
        Abort();
}

} // namespace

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

    Button_add = commandButton(Panel2, "Button_add", QStringLiteral("增加[F5]"));
    button_edit = commandButton(Panel2, "button_edit", QStringLiteral("编辑[F6]"));
    button_delete = commandButton(Panel2, "button_delete", QStringLiteral("删除[F7]"));
    button_find = commandButton(Panel2, "button_find", QStringLiteral("查找[F10]"));
    button_save = commandButton(Panel2, "button_save", QStringLiteral("保存[F8]"));
    button_cancel = commandButton(Panel2, "button_cancel", QStringLiteral("取消[F9]"));
    Button_Print = commandButton(Panel2, "Button_Print", QStringLiteral("打印[F11]"));
    button_Ok = commandButton(Panel2, "button_Ok", QStringLiteral("确定[F3]"));
    button_close = commandButton(Panel2, "button_close", QStringLiteral("关闭[F12]"));
    button_close->setDefault(true);
    button_save->setEnabled(false);
    button_cancel->setEnabled(false);

    UpdateSQL1 = m_updateSQL.get();
    Query = m_query.get();
    Query->Name = QStringLiteral("Query");
    Query->SetCachedUpdates(true);
    Query->UpdateObject = UpdateSQL1;
    QVChild->AddDataSet(Query);

    DS = new TQVDataSource(this);
    DS->setObjectName(QStringLiteral("DS"));
    DS->SetDataSet(Query);
    DS->AutoEdit = false;
    DS->ActiveColor = true;
    DS->Button_Add = Button_add;
    DS->Button_Edit = button_edit;
    DS->Button_Delete = button_delete;
    DS->Button_Find = button_find;
    DS->Button_Print = Button_Print;
    DS->Button_Save = button_save;
    DS->Button_Cancel = button_cancel;
    DS->Button_Close = button_close;
    DS->Button_Last = button_Ok;
    Query->QVDS = DS;

    connect(Button_add, &QPushButton::clicked, this, [this] { Button_addClick(); });
    connect(button_edit, &QPushButton::clicked, this, [this] { button_editClick(); });
    connect(button_delete, &QPushButton::clicked, this, [this] { button_deleteClick(); });
    connect(button_save, &QPushButton::clicked, this, [this] { button_saveClick(); });
    connect(button_cancel, &QPushButton::clicked, this, [this] { button_cancelClick(); });
    connect(button_Ok, &QPushButton::clicked, this, [this] { button_OkClick(); });
    connect(button_close, &QPushButton::clicked, this, [this] { button_closeClick(); });
}

TQVBasePopForm::~TQVBasePopForm() {
    QVChild->FormDestroy();
}

void TQVBasePopForm::FormCreate() {
    TQVBaseForm::FormCreate();
    Query->SetStatusEditValue(QStringLiteral("未审核"));
}

void TQVBasePopForm::FormShow() {
    TQVBaseForm::FormShow();
    if (!ComposeName.isEmpty() && !ProgramName.isEmpty())
        Rights = QVChild->GetRights(ComposeName, ProgramName, GUserId);
    Button_add->setEnabled(Rights.Add);
    button_edit->setEnabled(Rights.Add);
    button_delete->setEnabled(Rights.Add);
    Button_Print->setEnabled(Rights.Print);
    SetupQuery(Query);
    SetupDataSource(DS);
    DS->UpdateControls();
}

bool TQVBasePopForm::FormKeyDown(QKeyEvent* event) {
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_F3:
        return PressButton(button_Ok);
    case Qt::Key_F5:
        return PressButton(Button_add);
    case Qt::Key_F6:
        return PressButton(button_edit);
    case Qt::Key_F7:
        return PressButton(button_delete);
    case Qt::Key_F8:
        return PressButton(button_save);
    case Qt::Key_F9:
        return PressButton(button_cancel);
    case Qt::Key_F10:
        return PressButton(button_find);
    case Qt::Key_F11:
        return PressButton(Button_Print);
    case Qt::Key_F12:
        return PressButton(button_close);
    default:
        return false;
    }
}

void TQVBasePopForm::FormClose(TCloseAction& action) {
    TQVBaseForm::FormClose(action);
    action = caHide;
}

void TQVBasePopForm::Button_addClick() {
    requireActive(Query);
    RefreshTodayAndNow();
    Query->AddRecord();
    Adding = true;
}

void TQVBasePopForm::button_editClick() {
    requireActive(Query);
    if (Query->IsEmpty())
        return;
    RefreshTodayAndNow();
    Query->EditRecord();
}

void TQVBasePopForm::button_deleteClick() {
    requireActive(Query);
    if (!Query->IsEmpty())
        Query->DeleteRecord();
}

void TQVBasePopForm::button_saveClick() {
    Panel2->setFocus();
    requireActive(Query);
    if (Query->Editing())
        Query->SaveRecord();
}

void TQVBasePopForm::button_cancelClick() {
    requireActive(Query);
    Query->CancelRecord();
}

void TQVBasePopForm::button_OkClick() {
    if (Query->RecordCount() == 0) {
        ShowPrompt(QStringLiteral("必须选择一个记录"));
        return;
    }
    done(mrOk);
}

void TQVBasePopForm::button_closeClick() {
    close();
}
