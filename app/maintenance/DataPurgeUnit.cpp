#include "app/maintenance/DataPurgeUnit.h"
#include "archive/StagedFiles.h"

#include "app/maintenance/StartupRecoveryUnit.h"
#include "framework/StepPoint.h"
#include "platform/base/Exceptions.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSession.h"
#include "platform/db/TTransaction.h"
#include "platform/files/FileFailure.h"
#include "platform/files/FileRoutines.h"
#include "records/kinds/RecordKinds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

#include <cerrno>

#include <sys/stat.h>

namespace {

// An identifier names a file directly in the attachment folder; anything that would lead out
// of it is no attachment of this program.
bool isFileName(const QString& id) {
    return !id.isEmpty() && id != QLatin1String(".") && id != QLatin1String("..") &&
           !id.contains(QLatin1Char('/')) && !id.contains(QLatin1Char('\\'));
}

// The purge's list in the work folder: the first line names the folder in DataFile that the
// attachment files are moved into, the others name the files.
QString pendingList(const QString& databaseFolder) {
    return QDir(StagedFiles::WorkFolder(databaseFolder)).filePath(QStringLiteral("purge"));
}

const QRegularExpression& asideName() {
    static const QRegularExpression pattern(QStringLiteral("^\\.qvpurge-[A-Za-z0-9]{6}$"));
    return pattern;
}

// A name for the folder the files are moved aside into that nothing in DataFile has yet.
QString freshAsideName(const QDir& attachments) {
    static const QLatin1String letters("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    for (;;) {
        QString name = QStringLiteral(".qvpurge-");
        for (int i = 0; i < 6; ++i)
            name += letters.at(QRandomGenerator::global()->bounded(int(letters.size())));
        if (!QFileInfo::exists(attachments.filePath(name)))
            return name;
    }
}

// True when some attachment row still names the file.
bool isNamed(TDatabase& db, const QString& id) {
    for (const TAttachmentTable& table : AllAttachmentTables()) {
        if (db.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(table.IdColumn, table.Table), {id})
                .next())
            return true;
    }
    return false;
}

} // namespace

void TDataPurge::Run(TKind kind) {
    const TPurgeTables purge = PurgeTables(kind);
    // A program that registered none of the group's kinds would empty nothing and say it purged.
    if (purge.Tables.isEmpty())
        throw Exception(QStringLiteral("No kind of record is registered for the purge"));
    TDatabase& db = TDatabase::byName(TSession::MainDatabaseName);
    // The work folder and the attachments are found by the folder's path.
    db.checkFolder();
    db.closeDataSets();
    const QString databaseFolder = QDir::cleanPath(db.folder());
    if (StagedFiles::MakeWorkFolder(databaseFolder).isEmpty())
        throw Exception(QStringLiteral("Cannot make the work folder in ") + databaseFolder,
                        CannotWrite(StagedFiles::WorkFolder(databaseFolder), errno));
    const QDir attachments(TStartupRecovery::AttachmentFolder(databaseFolder));
    const QString pending = pendingList(databaseFolder);
    // Moving the files aside before the commit proves that each can go; they are removed only
    // once the rows are committed. DataFile is shared by the databases of one folder, whose
    // copies of the program may run side by side: the folder is named in this database's list
    // before it is made, so that a start takes only the folders its own database's purges made.
    const QDir asideDir(attachments.filePath(freshAsideName(attachments)));
    bool asideMade = false;

    QStringList movedAside;
    try {
        TTransaction transaction(db);
        QSet<QString> ids;
        for (const TAttachmentTable& table : purge.Attachments) {
            QSqlQuery rows = db.exec(QStringLiteral("SELECT %1 FROM %2").arg(table.IdColumn, table.Table));
            while (rows.next()) {
                const QString id = rows.value(0).toString();
                if (isFileName(id) && QFileInfo::exists(attachments.filePath(id)))
                    ids.insert(id);
            }
        }
        const QStringList files = ids.values();
        QString unwritten;
        if (!WriteFileWhole(pending,
                            (QStringList{asideDir.dirName()} + files).join(QLatin1Char('\n')).toUtf8(),
                            &unwritten))
            throw Exception(QStringLiteral("Cannot write ") + pending, unwritten);
        StepPoint::Reached();
        if (::mkdir(QFile::encodeName(asideDir.path()).constData(), S_IRWXU) != 0)
            throw Exception(QStringLiteral("Cannot make a folder in ") + attachments.path(),
                            CannotWrite(attachments.path(), errno));
        asideMade = true;
        for (const QString& id : files) {
            if (!RenameOver(attachments.filePath(id), asideDir.filePath(id)))
                throw Exception(QStringLiteral("Cannot remove ") + attachments.filePath(id),
                                CannotWrite(attachments.filePath(id), errno));
            movedAside << id;
            StepPoint::Reached();
        }
        for (const QString& table : purge.Tables) {
            db.exec(QStringLiteral("DELETE FROM ") + table);
            StepPoint::Reached();
        }
        transaction.commit();
    } catch (...) {
        // Rolled back: every row gets its file back. A file that cannot come back now keeps the
        // list, from which the next start brings it back.
        bool allBack = true;
        for (const QString& id : std::as_const(movedAside))
            allBack = RenameOver(asideDir.filePath(id), attachments.filePath(id)) && allBack;
        if (allBack) {
            if (asideMade)
                QDir().rmdir(asideDir.path());
            QFile::remove(pending);
        }
        throw;
    }
    StepPoint::Reached();
    QDir(asideDir.path()).removeRecursively();
    StepPoint::Reached();
    QFile::remove(pending);
}

void TDataPurge::Finish(TDatabase& db) {
    const QString databaseFolder = QDir::cleanPath(db.folder());
    const QDir attachments(TStartupRecovery::AttachmentFolder(databaseFolder));
    QFile list(pendingList(databaseFolder));
    // Without a table to tell them by, every file would pass for one whose row is gone.
    if (list.exists() && AllAttachmentTables().isEmpty())
        throw Exception(
            QStringLiteral("An unfinished purge waits, and no kind of record is registered to tell its "
                           "files by"));
    if (!list.open(QIODevice::ReadOnly))
        return;
    const QStringList lines = QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'));
    list.close();
    // Only the folder the list names is this database's: another database of the folder may share
    // DataFile, and the folders of its purges, running or killed, stay.
    const QString asideFolder = lines.value(0);
    if (asideName().match(asideFolder).hasMatch()) {
        // A file whose row is still there goes back: the purge did not commit. The others' rows
        // are gone with the commit, and so are they, with the folder; the list goes last, so that
        // a start killed meanwhile finds the folder again.
        const QDir aside(attachments.filePath(asideFolder));
        for (const QString& id : lines.mid(1)) {
            if (isFileName(id) && QFileInfo::exists(aside.filePath(id)) && isNamed(db, id))
                RenameOver(aside.filePath(id), attachments.filePath(id));
        }
        if (!QFileInfo(aside.path()).isSymLink())
            QDir(aside.path()).removeRecursively();
    }
    list.remove();
}
