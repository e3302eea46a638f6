#include "app/maintenance/DeleteFormUnit.h"

#include "app/maintenance/DataPurgeUnit.h"
#include "framework/QVFun.h"
#include "framework/QVGlobal.h"
#include "framework/QVThreadUnit.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSession.h"
#include "windowkit/forms/QVChildUnit.h"
#include "windowkit/forms/QVRadioGroup.h"
#include "windowkit/forms/QVWindowNames.h"

#include <QPushButton>

TDeleteDataForm::TDeleteDataForm(QWidget* owner)
    : TQVBaseForm(owner)
    , RadioGroup1(new TRadioGroup(this))
    , Button_ok(new QPushButton(QStringLiteral("确定"), this))
    , Button_Close(new QPushButton(QStringLiteral("关闭"), this))
    , QVThread(new TQVThread(this)) {
    setObjectName(QVWindowNames::DeleteDataForm);
    setWindowTitle(QStringLiteral("数据删除选择窗口"));
    setFixedSize(392, 196);

    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setGeometry(40, 20, 312, 105);
    RadioGroup1->AddItem(QStringLiteral("删除全部学生资料"));
    RadioGroup1->AddItem(QStringLiteral("删除全部教师资料"));
    Button_ok->setObjectName(QStringLiteral("Button_ok"));
    Button_ok->setGeometry(104, 148, 75, 25);
    Button_Close->setObjectName(QStringLiteral("Button_Close"));
    Button_Close->setGeometry(213, 148, 75, 25);
    for (QPushButton* button : {Button_ok, Button_Close})
        button->setAutoDefault(false);
    // The choice of what to delete goes with the add right.
    GiveRight(RadioGroup1, rcAdd);

    QVThread->setObjectName(QStringLiteral("QVThread"));
    QVThread->Caption = QStringLiteral("正在处理数据.....");
    QVThread->Kind = crDelete;

    connect(Button_ok, &QPushButton::clicked, this, [this] { Button_okClick(); });
    connect(Button_Close, &QPushButton::clicked, this, [this] { Button_CloseClick(); });
    Create();
}

void TDeleteDataForm::FormCreate() {
    TQVBaseForm::FormCreate();
    ComposeName = QStringLiteral("系统管理");
    ProgramName = QStringLiteral("过时数据删除");
}

void TDeleteDataForm::FormShow() {
    TQVBaseForm::FormShow();
    ApplyRights(QVChild->GetRights(ComposeName, ProgramName, GUserId));
    if (TDatabase* db = TDatabase::find(TSession::MainDatabaseName))
        db->closeDataSets();
}

void TDeleteDataForm::Button_okClick() {
    const int choice = RadioGroup1->ItemIndex();
    if (choice < 0) {
        ShowPrompt(QStringLiteral("必须选择删除选项"));
        return;
    }
    // The choice goes with the add right, which the administrator may have withdrawn since.
    if (!MayUseCommand(RadioGroup1))
        return;
    QVThread->Caption = QStringLiteral("正在删除数据.....");
    if (!AskDeleteYesNo(choice == 0 ? QStringLiteral("删除全部学生资料")
                                    : QStringLiteral("删除全部教师资料")))
        return;
    try {
        QVThread->Start();
        TDataPurge::Run(choice == 0 ? TDataPurge::TKind::Students : TDataPurge::TKind::Staff);
    } catch (const std::exception& error) {
        QVThread->Stop();
        ShowErrorFor(nullptr, FailureText(QStringLiteral("数据删除过程发生错误，没有删除任何数据"), error));
        return;
    }
    // The data is gone whatever the pack does: a pack the disk refuses only leaves the file as
    // large as it was.
    try {
        QVPackTable.PackAllTables();
    } catch (const std::exception& error) {
        QVThread->Stop();
        ShowErrorFor(
            nullptr,
            FailureText(QStringLiteral("数据成功删除，但数据库整理过程发生错误，数据库文件没有变小"), error));
        return;
    }
    QVThread->Stop();
    ShowSuccessFor(nullptr, QStringLiteral("数据成功删除"));
}

void TDeleteDataForm::Button_CloseClick() {
    close();
}
