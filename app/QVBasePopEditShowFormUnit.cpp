#include "app/QVBasePopEditShowFormUnit.h"

#include "app/QVAppFun.h"
#include "app/QVChildUnit.h"
#include "framework/QVDataSourceUnit.h"
#include "framework/QVFun.h"
#include "framework/QVModalResult.h"
#include "framework/QVQueryUnit.h"
#include "platform/base/Exceptions.h"

#include <QEvent>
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

} // namespace

TQVBasePopEditShowForm::TQVBasePopEditShowForm(QWidget* owner)
    : TQVBaseForm(owner) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(726, 365);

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
    buttons->setSpacing(3);
    formLayout->addWidget(Panel2);

    button1_first = commandButton(Panel2, "button1_first", QStringLiteral("首条"));
    button1_prior = commandButton(Panel2, "button1_prior", QStringLiteral("前条"));
    button1_next = commandButton(Panel2, "button1_next", QStringLiteral("下条"));
    button1_last = commandButton(Panel2, "button1_last", QStringLiteral("末条"));
    buttons->addStretch(1);
    Button_add = commandButton(Panel2, "Button_add", QStringLiteral("增加[F5]"));
    button_edit = commandButton(Panel2, "button_edit", QStringLiteral("编辑[F6]"));
    button_delete = commandButton(Panel2, "button_delete", QStringLiteral("删除[F7]"));
    button_save = commandButton(Panel2, "button_save", QStringLiteral("保存[F8]"));
    button_cancel = commandButton(Panel2, "button_cancel", QStringLiteral("取消[F9]"));
    Button_Print = commandButton(Panel2, "Button_Print", QStringLiteral("打印[F11]"));
    button_Ok = commandButton(Panel2, "button_Ok", QStringLiteral("确定[F3]"));
    button_close = commandButton(Panel2, "button_close", QStringLiteral("关闭[F12]"));
    button_save->setEnabled(false);
    button_cancel->setEnabled(false);
    for (QPushButton* button : {button1_first, button1_prior, button1_next, button1_last})
        button->setFixedWidth(44);

    DS = new TQVDataSource(this);
    DS->setObjectName(QStringLiteral("DS"));
    DS->AutoEdit = false;
    DS->ActiveColor = true;
    DS->Button_Add = Button_add;
    DS->Button_Edit = button_edit;
    DS->Button_Delete = button_delete;
    DS->Button_Find = Button_add;
    DS->Button_Print = Button_Print;
    DS->Button_Save = button_save;
    DS->Button_Cancel = button_cancel;
    DS->Button_Close = button_close;
    DS->Button_First = button1_first;
    DS->Button_Prior = button1_prior;
    DS->Button_Next = button1_next;
    DS->Button_Last = button1_last;

    connect(Button_add, &QPushButton::clicked, this, [this] { Button_addClick(); });
    connect(button_edit, &QPushButton::clicked, this, [this] { button_editClick(); });
    connect(button_delete, &QPushButton::clicked, this, [this] { button_deleteClick(); });
    connect(button_save, &QPushButton::clicked, this, [this] { button_saveClick(); });
    connect(button_cancel, &QPushButton::clicked, this, [this] { button_cancelClick(); });
    connect(button_Ok, &QPushButton::clicked, this, [this] { button_OkClick(); });
    connect(button_close, &QPushButton::clicked, this, [this] { button_closeClick(); });
    connect(button1_first, &QPushButton::clicked, this, [this] { button1_firstClick(); });
    connect(button1_prior, &QPushButton::clicked, this, [this] { button1_priorClick(); });
    connect(button1_next, &QPushButton::clicked, this, [this] { button1_nextClick(); });
    connect(button1_last, &QPushButton::clicked, this, [this] { button1_lastClick(); });
}

void TQVBasePopEditShowForm::FormShow() {
    TQVBaseForm::FormShow();
    if (!ComposeName.isEmpty() && !ProgramName.isEmpty())
        Rights = QVChild->GetRights(ComposeName, ProgramName, GUserId);
    Button_add->setEnabled(Rights.Add);
    button_edit->setEnabled(Rights.Add);
    button_delete->setEnabled(Rights.Add);
    Button_Print->setEnabled(Rights.Print);
    DS->SetDataSet(ShowDataSet);
    SetupDataSource(DS);
    DS->UpdateControls();
}

bool TQVBasePopEditShowForm::FormKeyDown(QKeyEvent* event) {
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
    case Qt::Key_F11:
        return PressButton(Button_Print);
    case Qt::Key_F12:
        return PressButton(button_close);
    default:
        return false;
    }
}

void TQVBasePopEditShowForm::FormCloseQuery(bool& canClose) {
    if (ShowDataSet && ShowDataSet->Editing()) {
        ShowPrompt(QStringLiteral("必须先按“保存”或“取消”按钮后才能关闭窗口"));
        canClose = false;
    }
}

void TQVBasePopEditShowForm::FormClose(TCloseAction& action) {
    TQVBaseForm::FormClose(action);
    action = caHide;
}

void TQVBasePopEditShowForm::FormActivate() {
    if (ShowDataSet && ShowDataSet->Editing() && !button_save->isEnabled())
        ShowDataSet->CancelRecord();
}

void TQVBasePopEditShowForm::changeEvent(QEvent* event) {
    TQVBaseForm::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TQVBasePopEditShowForm::Button_addClick() {
    if (!ShowDataSet || !ShowDataSet->Active())
        Abort();
    RefreshTodayAndNow();
    ShowDataSet->AddRecord();
    Adding = true;
}

void TQVBasePopEditShowForm::button_editClick() {
    if (!ShowDataSet || !ShowDataSet->Active())
        Abort();
    if (ShowDataSet->IsEmpty())
        return;
    RefreshTodayAndNow();
    ShowDataSet->EditRecord();
}

void TQVBasePopEditShowForm::button_deleteClick() {
    if (!ShowDataSet || !ShowDataSet->Active())
        Abort();
    if (!ShowDataSet->IsEmpty())
        ShowDataSet->DeleteRecord();
}

void TQVBasePopEditShowForm::button_saveClick() {
    Panel2->setFocus();
    if (!ShowDataSet || !ShowDataSet->Active())
        Abort();
    if (ShowDataSet->Editing())
        ShowDataSet->SaveRecord();
}

void TQVBasePopEditShowForm::button_cancelClick() {
    if (!ShowDataSet || !ShowDataSet->Active())
        Abort();
    ShowDataSet->CancelRecord();
}

void TQVBasePopEditShowForm::button_OkClick() {
    if (!ShowDataSet || ShowDataSet->IsEmpty()) {
        ShowPrompt(QStringLiteral("必须选择一个记录"));
        return;
    }
    done(mrOk);
}

void TQVBasePopEditShowForm::button_closeClick() {
    close();
}

void TQVBasePopEditShowForm::button1_firstClick() {
    if (ShowDataSet && !ShowDataSet->IsEmpty())
        ShowDataSet->First();
}

void TQVBasePopEditShowForm::button1_priorClick() {
    if (!ShowDataSet || ShowDataSet->IsEmpty())
        return;
    ShowDataSet->Prior();
    if (ShowDataSet->Bof())
        ShowPrompt(QStringLiteral("已到第一个纪录"));
}

void TQVBasePopEditShowForm::button1_nextClick() {
    if (!ShowDataSet || ShowDataSet->IsEmpty())
        return;
    ShowDataSet->Next();
    if (ShowDataSet->Eof())
        ShowPrompt(QStringLiteral("已到最后一个纪录"));
}

void TQVBasePopEditShowForm::button1_lastClick() {
    if (ShowDataSet && !ShowDataSet->IsEmpty())
        ShowDataSet->Last();
}
