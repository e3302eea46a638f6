#include "app/DatabaseRestoreUnit.h"

#include "app/backup/QVbackupUnit.h"
#include "install/TSchemaUpgrade.h"
#include "platform/db/TSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

// A folder in the data folder, beside the database folder: on the same file system, so that
// the files move into place by renaming.
QString besideTemplate(const QString& databaseFolder, const QString& kind) {
    const QString parent = QFileInfo(QDir::cleanPath(databaseFolder)).absolutePath();
    return parent + QStringLiteral("/.qv") + kind + QStringLiteral("-XXXXXX");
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

bool TDatabaseRestore::IsProgramDatabase(const QString& file) {
    if (!QFileInfo(file).isFile())
        return false;
    static int counter = 0;
    const QString connection = QStringLiteral("qv_restore_check_%1").arg(++counter);
    bool sound = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(file);
        // Opened for writing: a journal that came with the file is played back here, in the
        // unpacked copy, before the file is judged.
        if (db.open()) {
            QSqlQuery check(db);
            QStringList findings;
            if (check.exec(QStringLiteral("PRAGMA integrity_check"))) {
                while (check.next())
                    findings << check.value(0).toString();
            }
            QSet<QString> tables;
            QSqlQuery names(db);
            if (names.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
                while (names.next())
                    tables.insert(names.value(0).toString().toUpper());
            }
            // A database a newer program upgraded would be refused at the next start, with the
            // data it replaced gone; an older one is upgraded then.
            QSqlQuery version(db);
            const bool known = version.exec(QStringLiteral("PRAGMA user_version")) && version.next() &&
                               version.value(0).toInt() <= TSchemaUpgrade().CurrentVersion();
            sound = known && findings == QStringList{QStringLiteral("ok")};
            for (const QString& table : ProgramTables())
                sound = sound && tables.contains(table);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return sound;
}

TDatabaseRestore::TResult TDatabaseRestore::Restore(const QString& archiveFile) {
    QTemporaryDir unpacked(besideTemplate(m_databaseFolder, QStringLiteral("restore")));
    if (!unpacked.isValid())
        return TResult::ArchiveFailed;
    m_archive.RestoreMode = rmAll;
    if (!m_archive.Restore(archiveFile, unpacked.path() + QLatin1Char('/')))
        return TResult::ArchiveFailed;
    if (!IsProgramDatabase(unpacked.filePath(TSession::DatabaseFileName)))
        return TResult::NotADatabase;
    return swapIn(unpacked.path()) ? TResult::Restored : TResult::SwapFailed;
}

bool TDatabaseRestore::swapIn(const QString& unpackedFolder) {
    QTemporaryDir aside(besideTemplate(m_databaseFolder, QStringLiteral("replaced")));
    if (!aside.isValid())
        return false;
    const QDir source(unpackedFolder);
    const QDir target(m_databaseFolder);

    // The old files to move aside: those the archive replaces, and the journal files of the
    // database, which belong to the old database and must not be played into the restored one.
    QStringList incoming = source.entryList(QDir::Files | QDir::Hidden);
    QStringList outgoing;
    for (const QString& name : incoming) {
        if (target.exists(name))
            outgoing << name;
    }
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const QString sidecar = TSession::DatabaseFileName + QLatin1String(suffix);
        if (target.exists(sidecar) && !outgoing.contains(sidecar))
            outgoing << sidecar;
    }

    QStringList movedAside;
    QStringList movedIn;
    const auto undo = [&] {
        for (const QString& name : movedIn)
            QFile::remove(target.filePath(name));
        for (const QString& name : movedAside)
            QFile::rename(QDir(aside.path()).filePath(name), target.filePath(name));
    };
    for (const QString& name : outgoing) {
        if (!QFile::rename(target.filePath(name), QDir(aside.path()).filePath(name))) {
            undo();
            return false;
        }
        movedAside << name;
    }
    for (const QString& name : incoming) {
        if (!QFile::rename(source.filePath(name), target.filePath(name))) {
            undo();
            return false;
        }
        movedIn << name;
    }
    return true;
}
