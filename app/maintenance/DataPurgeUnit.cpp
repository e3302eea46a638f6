#include "app/maintenance/DataPurgeUnit.h"

#include "app/maintenance/StartupRecoveryUnit.h"
#include "framework/StepPoint.h"
#include "platform/base/Exceptions.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSession.h"
#include "platform/db/TTransaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// One purge: the queries that list the attachment files (their first column is the file's
// identifier) and the statements that delete the rows, in order.
struct TPurge {
    QStringList fileQueries;
    QStringList deletes;
};

// All student data. The classes go with it, and with them the classes' documents and pictures,
// which would otherwise turn up again under a class that reuses the code.
const TPurge StudentPurge{
    {
        QStringLiteral("SELECT FILE_RECORD_ID,FILE_TITLE_NAME FROM QV_STUDENTS_MASTER_FILE_TABLE"),
        QStringLiteral("SELECT PICTURE_RECORD_ID,PICTURE_TITLE_NAME FROM QV_STUDENTS_MASTER_PICTURE_TABLE"),
        QStringLiteral("SELECT FILE_RECORD_ID,FILE_TITLE_NAME FROM QV_STUDENTS_SUBJECT_MASTER_FILE_TABLE"),
        QStringLiteral(
            "SELECT PICTURE_RECORD_ID,PICTURE_TITLE_NAME FROM QV_STUDENTS_SUBJECT_MASTER_PICTURE_TABLE"),
        QStringLiteral("SELECT FILE_RECORD_ID,FILE_TITLE_NAME FROM QV_STUDENTS_EMPLOYEE_MASTER_FILE_TABLE"),
        QStringLiteral(
            "SELECT PICTURE_RECORD_ID,PICTURE_TITLE_NAME FROM QV_STUDENTS_EMPLOYEE_MASTER_PICTURE_TABLE"),
        QStringLiteral("SELECT FILE_RECORD_ID,FILE_TITLE_NAME FROM QV_CLASS_MASTER_FILE_TABLE"),
        QStringLiteral("SELECT PICTURE_RECORD_ID,PICTURE_TITLE_NAME FROM QV_CLASS_MASTER_PICTURE_TABLE"),
    },
    {
        QStringLiteral("DELETE FROM QV_STUDENTS_PRINT_TABLE"),
        QStringLiteral("DELETE FROM QV_SHOW_STUDENTS_TABLE"),
        QStringLiteral("DELETE FROM QV_YEAR_CLASS_TABLE"),
        QStringLiteral("DELETE FROM QV_STUDENTS_SUBJECT_TABLE"),
        QStringLiteral("DELETE FROM QV_STUDENTS_SUBJECT_MASTER_FILE_TABLE"),
        QStringLiteral("DELETE FROM QV_STUDENTS_SUBJECT_MASTER_PICTURE_TABLE"),
        QStringLiteral("DELETE FROM QV_CLASS_NOTE_TABLE"),
        QStringLiteral("DELETE FROM QV_STUDENTS_EMPLOYEE_TABLE"),
        QStringLiteral("DELETE FROM QV_STUDENTS_EMPLOYEE_MASTER_FILE_TABLE"),
        QStringLiteral("DELETE FROM QV_STUDENTS_EMPLOYEE_MASTER_PICTURE_TABLE"),
        QStringLiteral("DELETE FROM QV_STUDENTS_SUBJECT_NOTE_TABLE"),
        QStringLiteral("DELETE FROM QV_SUBJECT_TEST_SCORES_TABLE"),
        QStringLiteral("DELETE FROM QV_STUDENTS_TABLE"),
        QStringLiteral("DELETE FROM QV_STUDENTS_MASTER_FILE_TABLE"),
        QStringLiteral("DELETE FROM QV_STUDENTS_MASTER_PICTURE_TABLE"),
        QStringLiteral("DELETE FROM QV_STUDENTS_NOTE_TABLE"),
        QStringLiteral("DELETE FROM QV_CLASS_MASTER_FILE_TABLE"),
        QStringLiteral("DELETE FROM QV_CLASS_MASTER_PICTURE_TABLE"),
    },
};

const TPurge StaffPurge{
    {
        QStringLiteral("SELECT FILE_RECORD_ID,FILE_TITLE_NAME FROM QV_EMPLOYEE_MASTER_FILE_TABLE"),
        QStringLiteral("SELECT PICTURE_RECORD_ID,PICTURE_TITLE_NAME FROM QV_EMPLOYEE_MASTER_PICTURE_TABLE"),
    },
    {
        QStringLiteral("DELETE FROM QV_EMPLOYEE_TABLE"),
        QStringLiteral("DELETE FROM QV_EMPLOYEE_MASTER_FILE_TABLE"),
        QStringLiteral("DELETE FROM QV_EMPLOYEE_MASTER_PICTURE_TABLE"),
        QStringLiteral("DELETE FROM QV_EMPLOYEE_NOTE_TABLE"),
    },
};

// An identifier names a file directly in the attachment folder; anything that would lead out
// of it is no attachment of this program.
bool isFileName(const QString& id) {
    return !id.isEmpty() && id != QLatin1String(".") && id != QLatin1String("..") &&
           !id.contains(QLatin1Char('/')) && !id.contains(QLatin1Char('\\'));
}

// The purge's list in the work folder: the first line names the folder in DataFile that the
// attachment files are moved into, the others name the files.
QString pendingList(const QString& databaseFolder) {
    return QDir(TStartupRecovery::WorkFolder(databaseFolder)).filePath(QStringLiteral("purge"));
}

const QRegularExpression& asideName() {
    static const QRegularExpression pattern(QStringLiteral("^\\.qvpurge-[A-Za-z0-9]{6}$"));
    return pattern;
}

// The column of the identifier that a file query lists first.
QString idColumn(const QString& fileQuery) {
    const qsizetype from = fileQuery.indexOf(QLatin1Char(' ')) + 1;
    return fileQuery.mid(from, fileQuery.indexOf(QLatin1Char(','), from) - from);
}

// True when some attachment row of either purge still names the file.
bool isNamed(TDatabase& db, const QString& id) {
    for (const TPurge* purge : {&StudentPurge, &StaffPurge}) {
        for (const QString& sql : purge->fileQueries) {
            if (db.exec(sql + QStringLiteral(" WHERE ") + idColumn(sql) + QStringLiteral(" = ?"), {id})
                    .next())
                return true;
        }
    }
    return false;
}

bool move(const QString& from, const QString& to) {
    // rename(2) in one step; the file is never half in one place.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

void TDataPurge::Run(TKind kind) {
    const TPurge& purge = kind == TKind::Students ? StudentPurge : StaffPurge;
    TDatabase& db = TDatabase::byName(TSession::MainDatabaseName);
    db.closeDataSets();
    const QString databaseFolder = QDir::cleanPath(db.folder());
    if (TStartupRecovery::MakeWorkFolder(databaseFolder).isEmpty())
        throw Exception(QStringLiteral("Cannot make the work folder in ") + databaseFolder);
    const QDir attachments(TStartupRecovery::AttachmentFolder(databaseFolder));
    const QString pending = pendingList(databaseFolder);
    // Moving the files aside before the commit proves that each can go; they are removed only
    // once the rows are committed.
    QTemporaryDir aside(attachments.filePath(QStringLiteral(".qvpurge-XXXXXX")));
    if (!aside.isValid())
        throw Exception(QStringLiteral("Cannot make a folder in ") + attachments.path());
    // A file that cannot be brought back must not go with the folder.
    aside.setAutoRemove(false);
    const QDir asideDir(aside.path());

    QStringList movedAside;
    try {
        TTransaction transaction(db);
        QSet<QString> ids;
        for (const QString& sql : purge.fileQueries) {
            QSqlQuery rows = db.exec(sql);
            while (rows.next()) {
                const QString id = rows.value(0).toString();
                if (isFileName(id) && QFileInfo::exists(attachments.filePath(id)))
                    ids.insert(id);
            }
        }
        const QStringList files = ids.values();
        QSaveFile list(pending);
        if (!list.open(QIODevice::WriteOnly) ||
            list.write((QStringList{asideDir.dirName()} + files).join(QLatin1Char('\n')).toUtf8()) < 0 ||
            !list.commit())
            throw Exception(QStringLiteral("Cannot write ") + pending);
        StepPoint::Reached();
        for (const QString& id : files) {
            if (!move(attachments.filePath(id), asideDir.filePath(id)))
                throw Exception(QStringLiteral("Cannot remove ") + attachments.filePath(id));
            movedAside << id;
            StepPoint::Reached();
        }
        for (const QString& sql : purge.deletes) {
            db.exec(sql);
            StepPoint::Reached();
        }
        transaction.commit();
    } catch (...) {
        // Rolled back: every row gets its file back. A file that cannot come back now keeps the
        // list, from which the next start brings it back.
        bool allBack = true;
        for (const QString& id : std::as_const(movedAside))
            allBack = move(asideDir.filePath(id), attachments.filePath(id)) && allBack;
        if (allBack) {
            QDir().rmdir(aside.path());
            QFile::remove(pending);
        }
        throw;
    }
    StepPoint::Reached();
    aside.remove();
    StepPoint::Reached();
    QFile::remove(pending);
}

void TDataPurge::Finish(TDatabase& db) {
    const QString databaseFolder = QDir::cleanPath(db.folder());
    const QDir attachments(TStartupRecovery::AttachmentFolder(databaseFolder));
    QFile list(pendingList(databaseFolder));
    if (list.open(QIODevice::ReadOnly)) {
        const QStringList lines = QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'));
        const QString asideFolder = lines.value(0);
        if (asideName().match(asideFolder).hasMatch()) {
            // A file whose row is still there goes back: the purge did not commit. The others'
            // rows are gone with the commit, and so are they.
            const QDir aside(attachments.filePath(asideFolder));
            for (const QString& id : lines.mid(1)) {
                if (isFileName(id) && QFileInfo::exists(aside.filePath(id)) && isNamed(db, id))
                    move(aside.filePath(id), attachments.filePath(id));
            }
        }
        list.close();
        list.remove();
    }
    // A folder made just before the list was written is still empty; with the list read, every
    // other one holds nothing that belongs anywhere.
    for (const QFileInfo& entry :
         attachments.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (!entry.isSymLink() && asideName().match(entry.fileName()).hasMatch())
            QDir(entry.absoluteFilePath()).removeRecursively();
    }
}
