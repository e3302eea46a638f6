#include "app/maintenance/DatabaseRestoreUnit.h"

#include "app/maintenance/StartupRecoveryUnit.h"
#include "archive/QVbackupUnit.h"
#include "archive/StagedFiles.h"
#include "framework/StepPoint.h"
#include "install/TSchemaUpgrade.h"
#include "platform/db/DatabaseCheck.h"
#include "platform/db/TSession.h"
#include "platform/files/FileFailure.h"
#include "platform/files/FileRoutines.h"
#include "platform/files/OwnerOnly.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <functional>
#include <unistd.h>

namespace {

// The marker in the work folder: the name of the unpacked folder whose files are moving in.
const QString MarkerName = QStringLiteral("restore");

QString markerFile(const QString& workFolder) {
    return QDir(workFolder).filePath(MarkerName);
}

bool writeMarker(const QString& workFolder, const QString& unpackedName, QString& reason) {
    return WriteFileWhole(markerFile(workFolder), unpackedName.toUtf8(), &reason);
}

// Moves the unpacked files over the database folder's, each in one step. Run again on what is
// left, it completes the move. `replaced` is told each target as it is about to go, so that a
// caller can keep the old file.
bool moveIn(const QString& unpackedFolder, const QString& databaseFolder,
            const std::function<bool(const QString&)>& replaced, QStringList* moved) {
    const QDir source(unpackedFolder);
    const QDir target(databaseFolder);
    const QStringList incoming = source.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    // A journal left beside the old database belongs to it and must never be played into the
    // restored one. The old database was closed cleanly, so none is hot.
    if (incoming.contains(TSession::DatabaseFileName)) {
        for (const char* suffix : {"-journal", "-wal", "-shm"})
            QFile::remove(target.filePath(TSession::DatabaseFileName + QLatin1String(suffix)));
        StepPoint::Reached();
    }
    for (const QString& name : incoming) {
        const QString to = target.filePath(name);
        const bool exists = QFileInfo::exists(to);
        // The restored file is as private as the one it replaces; a new one is the owner's alone.
        QFile::setPermissions(source.filePath(name), exists ? QFile::permissions(to) : OwnerOnlyFile);
        if (exists && replaced && !replaced(name))
            return false;
        if (!RenameOver(source.filePath(name), to))
            return false;
        if (moved)
            *moved << name;
        StepPoint::Reached();
    }
    return true;
}

} // namespace

TDatabaseRestore::TDatabaseRestore(TQVBackupFile& archive, QString databaseFolder)
    : m_archive(archive)
    , m_databaseFolder(QDir::cleanPath(std::move(databaseFolder))) {}

const QStringList& TDatabaseRestore::ProgramTables() {
    // Tables every installation has and every window of the program relies on; an archive
    // whose database lacks one of them is not this program's.
    static const QStringList tables{
        QStringLiteral("SYS_USER_TABLE"),      QStringLiteral("SYS_COMPOSE_TABLE"),
        QStringLiteral("SYS_PROGRAM_TABLE"),   QStringLiteral("SYS_RIGHT_TABLE"),
        QStringLiteral("SYS_ID_TABLE"),        QStringLiteral("SYS_COMPANY_TABLE"),
        QStringLiteral("QV_YEAR_CLASS_TABLE"), QStringLiteral("QV_STUDENTS_TABLE"),
        QStringLiteral("QV_EMPLOYEE_TABLE"),
    };
    return tables;
}

TDatabaseRestore::TResult TDatabaseRestore::judge(const QString& file) {
    if (!QFileInfo::exists(file)) {
        m_reason = QStringLiteral("备份文件里没有数据库文件 ") + TSession::DatabaseFileName +
                   QStringLiteral("，它不是本程序的备份。数据库没有改动。");
        return TResult::NotADatabase;
    }
    // A database a newer program upgraded would be refused at the next start, with the data it
    // replaced gone; an older one is upgraded then.
    const int version = StoredSchemaVersion(file);
    const int known = TSchemaUpgrade().CurrentVersion();
    if (version > known) {
        m_reason = QStringLiteral("备份文件里的") + TSchemaUpgrade::NewerVersionText(version, known) +
                   QStringLiteral("，本程序不能恢复它，请安装新版本的程序后再恢复。数据库没有改动。");
        return TResult::TooNew;
    }
    if (!IsSoundDatabase(file, ProgramTables())) {
        m_reason = QStringLiteral("备份文件里的数据库已损坏，或者不是本程序的数据库。数据库没有改动。");
        return TResult::NotADatabase;
    }
    return TResult::Restored;
}

TDatabaseRestore::TResult TDatabaseRestore::Restore(const QString& archiveFile) {
    m_reason.clear();
    const auto failed = [this](TResult result, const QString& reason) {
        m_reason = reason;
        return result;
    };
    // The archive is sound unless it proves otherwise: a disk that cannot take its files is
    // said as such, so that nobody throws a good backup away.
    const QString archiveSound = QStringLiteral("备份文件没有损坏，磁盘有足够的空间后可以再恢复。");
    const QString work = StagedFiles::MakeWorkFolder(m_databaseFolder);
    if (work.isEmpty())
        return failed(TResult::ArchiveFailed,
                      QStringLiteral("不能在数据库文件夹 ") + QDir::toNativeSeparators(m_databaseFolder) +
                          QStringLiteral(" 里建立恢复用的工作文件夹。数据库没有改动。"));
    const StagedFiles::LedgerScope ledger(StagedFiles::DatabaseLedger(m_databaseFolder));
    // A temporary folder is made 0700 less what the umask takes, which may be the owner's bits.
    QTemporaryDir unpacked(QDir(work).filePath(QStringLiteral("restore-XXXXXX")));
    if (!unpacked.isValid() || !SetOwnerOnly(unpacked.path()))
        return failed(TResult::ArchiveFailed, CannotWrite(work, errno) + QStringLiteral("\r\n") +
                                                  archiveSound + QStringLiteral("数据库没有改动。"));
    m_archive.RestoreMode = rmAll;
    if (!m_archive.Restore(archiveFile, unpacked.path() + QLatin1Char('/'))) {
        const QString said = m_archive.ErrorMessage();
        if (said.isEmpty() || m_archive.ArchiveAtFault())
            return failed(TResult::ArchiveFailed,
                          QStringLiteral("备份文件不能解开") +
                              (said.isEmpty() ? QString() : QStringLiteral("：") + said) +
                              QStringLiteral("。数据库没有改动。"));
        return failed(TResult::ArchiveFailed,
                      said + QStringLiteral("\r\n") + archiveSound + QStringLiteral("数据库没有改动。"));
    }
    const TResult judged = judge(unpacked.filePath(TSession::DatabaseFileName));
    if (judged != TResult::Restored)
        return judged;
    StepPoint::Reached();
    QString why;
    if (!swapIn(work, unpacked.path(), why))
        return failed(TResult::SwapFailed, QStringLiteral("恢复的文件不能放进数据库文件夹 ") +
                                               QDir::toNativeSeparators(m_databaseFolder) +
                                               (why.isEmpty() ? QString() : QStringLiteral("\r\n") + why) +
                                               QStringLiteral("\r\n") + archiveSound +
                                               QStringLiteral("数据库没有改动。"));
    return TResult::Restored;
}

bool TDatabaseRestore::swapIn(const QString& workFolder, const QString& unpackedFolder, QString& reason) {
    const QDir source(unpackedFolder);
    const QDir target(m_databaseFolder);
    // A name the database folder holds as anything but a file cannot be replaced in one step.
    for (const QString& name : source.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QFileInfo old(target.filePath(name));
        if (old.exists() && (!old.isFile() || old.isSymLink()))
            return false;
    }
    // The old files stay reachable under a second name until every new one is in place.
    QTemporaryDir aside(QDir(workFolder).filePath(QStringLiteral("replaced-XXXXXX")));
    if (!aside.isValid() || !SetOwnerOnly(aside.path()))
        return false;
    const auto keepOld = [&](const QString& name) {
        return ::link(QFile::encodeName(target.filePath(name)).constData(),
                      QFile::encodeName(QDir(aside.path()).filePath(name)).constData()) == 0;
    };

    // From here on the restore is decided: a kill leaves its completion to the next start.
    if (!writeMarker(workFolder, QFileInfo(unpackedFolder).fileName(), reason))
        return false;
    StepPoint::Reached();
    QStringList moved;
    if (!moveIn(unpackedFolder, m_databaseFolder, keepOld, &moved)) {
        for (const QString& name : std::as_const(moved)) {
            const QString old = QDir(aside.path()).filePath(name);
            if (QFileInfo::exists(old))
                RenameOver(old, target.filePath(name));
            else
                QFile::remove(target.filePath(name));
        }
        QFile::remove(markerFile(workFolder));
        return false;
    }
    QFile::remove(markerFile(workFolder));
    StepPoint::Reached();
    return true;
}

void TDatabaseRestore::Finish(const QString& databaseFolder) {
    const QString work = StagedFiles::WorkFolder(databaseFolder);
    QFile marker(markerFile(work));
    if (!marker.open(QIODevice::ReadOnly))
        return;
    const QString unpackedName = QString::fromUtf8(marker.readAll());
    marker.close();
    static const QRegularExpression staging(QStringLiteral("^restore-[A-Za-z0-9]{6}$"));
    const QString unpacked = QDir(work).filePath(unpackedName);
    const bool usable = staging.match(unpackedName).hasMatch() && QFileInfo(unpacked).isDir() &&
                        !QFileInfo(unpacked).isSymLink();
    // A move that fails now is tried again at the next start.
    if (!usable || moveIn(unpacked, databaseFolder, {}, nullptr))
        marker.remove();
}
