#include "windowkit/forms/QVAppFormUnit.h"

#include "framework/QVValueFun.h"
#include "windowkit/forms/QVFormCommands.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton* toolButton(QWidget* toolBar, const char* name, const QString& caption,
                        QStyle::StandardPixmap picture, bool visible, int tag) {
    auto* button = new QToolButton(toolBar);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setIcon(toolBar->style()->standardIcon(picture));
    button->setIconSize(QSize(24, 24));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setFixedSize(49, 51);
    button->setFocusPolicy(Qt::NoFocus);
    button->setProperty(TagProperty, tag);
    toolBar->layout()->addWidget(button);
    button->setVisible(visible);
    return button;
}

} // namespace

TQVAppForm::TQVAppForm(QWidget* owner)
    : TQVBaseForm(owner) {
    auto* formLayout = new QVBoxLayout(this);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->setSpacing(0);

    CoolBar1 = new QFrame(this);
    CoolBar1->setObjectName(QStringLiteral("CoolBar1"));
    CoolBar1->setFrameShape(QFrame::StyledPanel);
    CoolBar1->setFrameShadow(QFrame::Raised);
    auto* coolLayout = new QHBoxLayout(CoolBar1);
    coolLayout->setContentsMargins(2, 2, 2, 2);
    formLayout->addWidget(CoolBar1);

    ToolBar1 = new QWidget(CoolBar1);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    // It takes the focus from the control being edited, which then writes its text.
    ToolBar1->setFocusPolicy(Qt::ClickFocus);
    auto* toolLayout = new QHBoxLayout(ToolBar1);
    toolLayout->setContentsMargins(0, 0, 0, 0);
    toolLayout->setSpacing(0);
    coolLayout->addWidget(ToolBar1);
    coolLayout->addStretch(1);

    button_add = toolButton(ToolBar1, "button_add", QStringLiteral("增加F5"), QStyle::SP_FileIcon, true, 0);
    button_edit = toolButton(ToolBar1, "button_edit", QStringLiteral("编辑F6"),
                             QStyle::SP_FileDialogDetailedView, true, 0);
    button_delete =
        toolButton(ToolBar1, "button_delete", QStringLiteral("删除F7"), QStyle::SP_TrashIcon, true, 0);
    button_save =
        toolButton(ToolBar1, "button_save", QStringLiteral("保存F8"), QStyle::SP_DialogSaveButton, true, 0);
    button_cancel = toolButton(ToolBar1, "button_cancel", QStringLiteral("取消F9"),
                               QStyle::SP_DialogCancelButton, true, 0);
    button_find = toolButton(ToolBar1, "button_find", QStringLiteral("查找F10"),
                             QStyle::SP_FileDialogContentsView, true, 0);
    button_First = toolButton(ToolBar1, "button_First", QStringLiteral("头一条"),
                              QStyle::SP_MediaSkipBackward, false, 0);
    button_Prior = toolButton(ToolBar1, "button_Prior", QStringLiteral("前一条 "),
                              QStyle::SP_MediaSeekBackward, false, 0);
    button_next =
        toolButton(ToolBar1, "button_next", QStringLiteral("下一条"), QStyle::SP_MediaSeekForward, false, 0);
    button_Last =
        toolButton(ToolBar1, "button_Last", QStringLiteral("末一条"), QStyle::SP_MediaSkipForward, false, 0);
    Button_Other = toolButton(ToolBar1, "Button_Other", QStringLiteral("补充"),
                              QStyle::SP_FileDialogNewFolder, false, 0);
    button_check =
        toolButton(ToolBar1, "button_check", QStringLiteral("确认"), QStyle::SP_DialogApplyButton, true, 1);
    button_print = toolButton(ToolBar1, "button_print", QStringLiteral("打印F11"),
                              QStyle::SP_FileDialogListView, true, 0);
    button_close = toolButton(ToolBar1, "button_close", QStringLiteral("关闭F12"),
                              QStyle::SP_DialogCloseButton, true, 1);

    // The commands that go with a right ask it again at the click; a window that gives the close
    // button a command of its own gives it its right (GiveRight), asked the same way.
    ConnectAskingCommand(this, button_save, [this] { button_saveClick(); });
    ConnectAskingCommand(this, button_check, [this] { button_checkClick(); });
    ConnectAskingCommand(this, button_close, [this] { button_closeClick(); });
}

void TQVAppForm::FormShow() {
    TQVBaseForm::FormShow();
    // A caption a window gives its button ("导入Excel") may be wider than the button: the
    // button grows to show it whole, in the font the window shows it in.
    for (QToolButton* button : ToolBar1->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
        button->setFixedWidth(std::max(button->width(), button->sizeHint().width()));
    if (CoolBar1->isVisibleTo(this))
        ToolBar1->setFocus();
}

TCommandButtons TQVAppForm::CommandButtons() const {
    return {.Add = button_add,
            .Edit = button_edit,
            .Delete = button_delete,
            .Save = button_save,
            .Cancel = button_cancel,
            .Find = button_find,
            .Print = button_print,
            .Close = button_close,
            .Check = button_check};
}

bool TQVAppForm::FormKeyDown(QKeyEvent* event) {
    return PressCommandKey(event, CommandButtons());
}

void TQVAppForm::button_saveClick() {
    Checking = false;
    ToolBar1->setFocus();
}

void TQVAppForm::button_checkClick() {
    Checking = true;
}

void TQVAppForm::button_closeClick() {
    close();
}

QToolButton* TQVAppForm::AddToolButton(const char* name, const QString& caption,
                                       QStyle::StandardPixmap picture) {
    return toolButton(ToolBar1, name, caption, picture, true, 0);
}
