#pragma once

#include <QString>
#include <QStringList>

class TQVBackupFile;

// Restores an archive over a database folder without ever leaving it half-written. The archive
// is unpacked into a temporary folder beside the database folder; the database found there
// must pass SQLite's integrity check and hold the program's tables; only then do the unpacked
// files take the places of the old ones, which stay aside until every file is in place and
// come back when any move fails. Files of the folder that the archive does not hold are kept.
//
// The database must be closed (every connection to the file) before Restore.
class TDatabaseRestore {
public:
    enum class TResult {
        Restored,
        ArchiveFailed, // the archive could not be unpacked (its errors are reported by the archive)
        NotADatabase,  // no database of this program in the archive, or a damaged one
        SwapFailed     // the unpacked files could not be put in place; the old ones are back
    };

    TDatabaseRestore(TQVBackupFile& archive, QString databaseFolder);

    // Exceptions of the archive (an unreadable or invalid archive) pass on to the caller, with
    // the database folder unchanged.
    TResult Restore(const QString& archiveFile);

    // True when the file is a sound database holding the program's tables, of a schema version
    // this program knows.
    static bool IsProgramDatabase(const QString& file);
    static const QStringList& ProgramTables();

private:
    bool swapIn(const QString& unpackedFolder);

    TQVBackupFile& m_archive;
    QString m_databaseFolder;
};
