#include "app/maintenance/BackupCommandsUnit.h"

#include "app/maintenance/BackupPathUnit.h"
#include "app/maintenance/DataRebuildFormUnit.h"
#include "app/maintenance/DatabaseCopy.h"
#include "app/maintenance/DatabaseRestoreUnit.h"
#include "app/maintenance/DeleteFormUnit.h"
#include "app/maintenance/HeldDatabaseFolder.h"
#include "app/maintenance/StartupRecoveryUnit.h"
#include "archive/StagedFiles.h"
#include "framework/QVClock.h"
#include "framework/QVFun.h"
#include "framework/QVGlobal.h"
#include "framework/QVMessageSink.h"
#include "framework/QVThreadUnit.h"
#include "framework/StepPoint.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSession.h"
#include "platform/filedialog/FileDialogs.h"
#include "windowkit/forms/QVChildUnit.h"
#include "windowkit/forms/QVGuards.h"
#include "windowkit/forms/QVProductTitle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <memory>
#include <optional>

namespace {

const QString BackupFolderValue = QStringLiteral("QVStudentsData");
const QString CloseOthersPrompt = QStringLiteral("请先关闭其它的窗口");

QString databaseFolder() {
    return QDir::cleanPath(TSession::aliasPath(TSession::MainAlias));
}

QString dataFolder() {
    return QFileInfo(databaseFolder()).absolutePath();
}

// The database keeps no dataset open while its file is archived or replaced.
void closeDataSets() {
    if (TDatabase* db = TDatabase::find(TSession::MainDatabaseName))
        db->closeDataSets();
}

// The progress dialog is down whenever a step leaves, by return or by exception.
class ProgressShown {
public:
    ProgressShown(TQVThread& thread, const QString& caption)
        : m_thread(thread) {
        m_thread.Caption = caption;
        m_thread.Start();
    }
    ~ProgressShown() { m_thread.Stop(); }
    ProgressShown(const ProgressShown&) = delete;
    ProgressShown& operator=(const ProgressShown&) = delete;

private:
    TQVThread& m_thread;
};

// The stored folder names the database folder itself: the backups go to the folder above it.
QString awayFromDatabase(const QString& folder) {
    if (QDir::cleanPath(folder) == databaseFolder())
        return dataFolder() + QLatin1Char('/');
    return folder;
}

// The school's name as a part of a file name: a separator in it would lead into a folder that
// does not exist.
QString schoolNamePart() {
    QString name = GCompanyName;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.replace(QLatin1Char('\\'), QLatin1Char('_'));
    return name;
}

} // namespace

TBackupCommands::TBackupCommands(std::function<bool()> anyChildOpen, QObject* owner)
    : QObject(owner)
    , QVThread(new TQVThread(this))
    , m_anyChildOpen(std::move(anyChildOpen)) {
    // Windows repaint between blocks; the user's clicks and keys wait until the step is done,
    // so that no other command runs on a database that is closed or being replaced.
    QVbackupFile.OnIdle = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    QVbackupFile.OnMessage = [](TBackupMessageKind kind, const QString& text) {
        switch (kind) {
        case TBackupMessageKind::Prompt:
            ShowPrompt(text);
            return true;
        case TBackupMessageKind::Error:
            ShowError(text);
            return true;
        case TBackupMessageKind::Information:
            break;
        }
        return MessageSink().Show(TMessageKind::Information, QStringLiteral("提示信息"), text, nullptr);
    };
}

TBackupCommands::~TBackupCommands() = default;

bool TBackupCommands::BackupDatabase() {
    if (m_anyChildOpen()) {
        ShowPrompt(CloseOthersPrompt);
        return false;
    }
    if (!DatabaseFolderStillHeld())
        return false;
    closeDataSets();
    QString folder = GetBackupPath(BackupFolderValue, true);
    if (folder.isEmpty()) {
        ShowPrompt(QStringLiteral("没有指定保存备份文件的位置,不能备份数据"));
        return false;
    }
    folder = CheckBackupPath(BackupFolderValue, awayFromDatabase(folder), false);
    if (folder.isEmpty())
        return false;
    return backupInto(folder);
}

void TBackupCommands::StartupBackup() {
    QString folder = GetBackupPath(BackupFolderValue, false);
    if (folder.isEmpty()) {
        ShowPrompt(QStringLiteral("没有指定保存备份文件的位置,不能备份数据"));
        return;
    }
    folder = CheckBackupPath(BackupFolderValue, awayFromDatabase(folder), true);
    if (folder.isEmpty())
        return;
    backupInto(folder);
}

bool TBackupCommands::backupInto(const QString& folder) {
    if (!DatabaseFolderStillHeld())
        return false;
    // Asked before the moment is taken: the backup answers for DataFile's files only when it
    // holds them, and a document lost there does not stop a backup that leaves them out.
    const QString documents = TStartupRecovery::AttachmentFolder(databaseFolder());
    const bool withDocuments = IsDirectory(documents) && AskYesNo(QStringLiteral("是否备份电子文件"));
    std::optional<ProgressShown> progress;
    progress.emplace(*QVThread, QStringLiteral("正在备份数据....."));
    closeDataSets();
    // What failed, and what did not happen: no archive is written, and the database stays as it
    // was (a pack that fails changes nothing).
    const QString failed = QStringLiteral("数据备份失败，没有写入备份文件，数据库没有改动");
    try {
        QVPackTable.PackAllTables();
    } catch (const std::exception& error) {
        progress.reset();
        ShowPrompt(FailureText(failed + QStringLiteral("\r\n数据库整理过程发生错误"), error));
        return false;
    }
    // The archive hands out every record, the users' passwords among them: the right is asked as
    // the user holds it now, the questions answered.
    try {
        if (!HoldsCommandRightNow(BackupRight)) {
            progress.reset();
            ShowPrompt(NoRightPrompt(BackupRight.Program));
            return false;
        }
    } catch (const std::exception& error) {
        progress.reset();
        ShowPrompt(FailureText(failed, error));
        return false;
    }

    const QString stamp = schoolNamePart() + QVProductTitle::ProductEditionTitle +
                          QVClock::now().toString(QStringLiteral("yyyy-MM-dd hh.mm"));
    // An older archive of the same name is replaced only once the new one is whole.
    const QString archive = folder + stamp + QStringLiteral("备份文件");
    bool written = false;
    QString why;
    {
        // No window of this copy works on the database while its moment is taken and archived.
        const TDatabase::TUnavailable unavailable;
        // The files are taken by the folder's path: asked again as they are.
        if (!DatabaseFolderStillHeld())
            return false;
        const StagedFiles::LedgerScope ledger(StagedFiles::DatabaseLedger(databaseFolder()));
        // The archive holds one moment of the folder, taken into the work folder while another
        // copy may go on committing; the moment goes with this scope, archived or not.
        StagedFiles moment;
        const QString copy = moment.stageFolder(
            QDir(StagedFiles::WorkFolder(databaseFolder())).filePath(QStringLiteral("backup")));
        if (copy.isEmpty())
            why = moment.Failure();
        else if (CopyDatabaseFolder(databaseFolder(), copy,
                                    withDocuments ? TNamedFiles::Required : TNamedFiles::InDatabaseFolder,
                                    why))
            written = QVbackupFile.Backup(copy + QLatin1Char('/'), archive, true, databaseFolder());
        if (why.isEmpty())
            why = QVbackupFile.ErrorMessage();
    }
    if (!written) {
        progress.reset();
        ShowPrompt(why.isEmpty() ? failed : failed + QStringLiteral("\r\n") + why);
        return false;
    }

    why.clear();
    const bool copied =
        !withDocuments ||
        CopyDocuments(databaseFolder(), folder + stamp + QStringLiteral("电子文档备份文件"), &why);
    progress.reset();
    const QString done = QStringLiteral("数据库成功备份到：") + archive;
    if (copied)
        ShowSuccess(done);
    else
        ShowPrompt(done + QStringLiteral("\r\n") + QVProductTitle::ProductEditionTitle +
                   QStringLiteral("电子文档需要手工备份,如果要备份电子文档请将") +
                   QDir::toNativeSeparators(documents) +
                   QStringLiteral("目录下的文件复制到其他地方保存起来") +
                   (why.isEmpty() ? QString() : QStringLiteral("\r\n电子文档没有备份：") + why));
    return true;
}

bool TBackupCommands::CopyDocuments(const QString& databaseFolder, const QString& target, QString* reason) {
    const StagedFiles::LedgerScope ledger(StagedFiles::DatabaseLedger(databaseFolder));
    return StagedFiles::CopyFolderWhole(TStartupRecovery::AttachmentFolder(databaseFolder), target,
                                        StepPoint::Reached, reason);
}

bool TBackupCommands::RestoreDatabase() {
    if (!GIsSysUser) {
        ShowPrompt(QStringLiteral("只有系统管理员才能有恢复数据库的权限"));
        return false;
    }
    if (m_anyChildOpen()) {
        ShowPrompt(CloseOthersPrompt);
        return false;
    }
    if (!DatabaseFolderStillHeld())
        return false;
    TDatabase::closeAll();
    const QString file =
        ChooseOpenFile(TQVChild::MainForm(), QString(), BackupStartFolder(BackupFolderValue));
    if (file.isEmpty())
        return false;
    if (!AskDeleteYesNo(
            QStringLiteral("如果进行恢复操作，备份文件以后进行的数据库操作的数据会丢失，\r\n是否用文件：\"") +
            file + QStringLiteral("\" 恢复数据库")))
        return false;

    TDatabaseRestore::TResult result;
    QString reason;
    {
        ProgressShown progress(*QVThread, QStringLiteral("正在恢复数据....."));
        // Nothing opens the database while its files are replaced.
        const TDatabase::TUnavailable unavailable;
        // The files are replaced by the folder's path: asked again as they are.
        if (!DatabaseFolderStillHeld())
            return false;
        // Another copy's import must not commit into the file being replaced: no other copy
        // writes until the restored file is in place, and one at work is waited for, then refused.
        std::unique_ptr<TDatabase> writersHeld;
        try {
            writersHeld = TDatabase::holdWriters(databaseFolder());
        } catch (const std::exception& error) {
            result = TDatabaseRestore::TResult::SwapFailed;
            reason = FailureText(QStringLiteral("数据库没有改动。"), error);
        }
        if (writersHeld) {
            TDatabaseRestore restore(QVbackupFile, databaseFolder());
            result = restore.Restore(file);
            reason = restore.Reason();
        }
    }
    if (result != TDatabaseRestore::TResult::Restored) {
        // Named and told why: an archive of a newer program is sound, and must not be taken
        // for another program's and thrown away.
        ShowPrompt(QStringLiteral("备份的数据库文件恢复失败\r\n备份文件：") + QDir::toNativeSeparators(file) +
                   QStringLiteral("\r\n") + reason);
        return false;
    }
    // The documents live beside the database folder, wherever the alias puts it.
    ShowSuccess(QStringLiteral("备份的数据库文件已成功恢复,必须重新启动本程序\r\n档案电子文档需要手工恢复,"
                               "如果要恢复档案电子文档请将备份的档案电子文档复制到") +
                QDir::toNativeSeparators(TStartupRecovery::AttachmentFolder(databaseFolder())) +
                QStringLiteral("目录里"));
    // The restored users may differ from the one logged on: nobody is logged on until the next
    // start, and no rights row names this user.
    GUserId = QStringLiteral("GQVThread.Close");
    GUserName = QStringLiteral("GQVThread.Close");
    GIsSysUser = false;
    return true;
}

void TBackupCommands::DataRebuild() {
    if (m_anyChildOpen()) {
        ShowPromptFor(nullptr, CloseOthersPrompt);
        return;
    }
    if (!GIsSysUser) {
        ShowPromptFor(nullptr, QStringLiteral("您没有在程序\"数据修复\"中的权限"));
        return;
    }
    if (!DatabaseFolderStillHeld())
        return;
    TDataRebuildForm form(TQVChild::MainForm());
    form.exec();
}
