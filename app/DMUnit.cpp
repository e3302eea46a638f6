#include "app/DMUnit.h"

#include "framework/QVFun.h"
#include "framework/QVGlobal.h"
#include "platform/base/Exceptions.h"
#include "platform/db/TSession.h"

TDM::TDM()
    : AliasName(TSession::MainAlias)
    , DatabaseName(TSession::MainDatabaseName) {
    DataModuleCreate();
}

QString TDM::RepairHint() {
    return QStringLiteral(
               "1.没有找到软件设置的数据库连接参数(数据库别名 QVStudentsLink)。请用命令 qvinstall 安装数据库,"
               "例如 qvinstall ~/.local/share/qvstudents/data/db ,或者用 scripts/run "
               "启动软件,它会自动安装数据库。") +
           QStringLiteral("\n\r") +
           QStringLiteral("2.如果以前安装过数据库并录入了数据,不要用 qvinstall --force "
                          "覆盖以前的数据库,换个目录重新安装,"
                          "安装好后用最新的数据备份恢复数据");
}

void TDM::DataModuleCreate() {
    // The connection itself is opened by the main window's creation. From here on the program
    // keeps to the folder the alias names now, however the alias is registered while it runs.
    if (TSession::holdAlias(AliasName).isEmpty()) {
        ShowPrompt(RepairHint());
        GDataBaseMissing = true;
        return;
    }
    // A registered school that cannot be reached (a disk not yet mounted, a folder renamed, one
    // the account may not enter) is said as such, and the start ends: it is no missing
    // installation to be made anew.
    if (const QString failure = TSession::aliasFailure(AliasName); !failure.isEmpty())
        throw Exception(failure);
}
