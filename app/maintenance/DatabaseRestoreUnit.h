#pragma once

#include <QString>
#include <QStringList>

class TQVBackupFile;

// Restores an archive over a database folder so that, at every instant, the folder holds the
// old files or the new ones, or a state the next start completes (Finish).
//
// The archive is unpacked into a folder of the program's work folder, inside the database
// folder; the database found there must pass SQLite's integrity check and hold the program's
// tables. Only then is the restore decided: a marker naming the unpacked folder is written, and
// each unpacked file is renamed over its old one in one step, with the mode of the file it
// replaces (owner-only where it is new). A process killed after the marker leaves the rest to
// Finish; a move that fails in this run brings the old files back. Files of the folder that the
// archive does not hold are kept.
//
// The database must be closed (every connection to the file) before Restore.
class TDatabaseRestore {
public:
    enum class TResult {
        Restored,
        ArchiveFailed, // the archive could not be unpacked (its errors are reported by the archive)
        NotADatabase,  // no database of this program in the archive, or a damaged one
        TooNew,        // the database of a newer version of the program
        SwapFailed     // the unpacked files could not be put in place; the old ones are back
    };

    TDatabaseRestore(TQVBackupFile& archive, QString databaseFolder);

    // Exceptions of the archive (an unreadable or invalid archive) pass on to the caller, with
    // the database folder unchanged.
    TResult Restore(const QString& archiveFile);
    // Why the last Restore did not restore, in the user's words; empty when it did.
    const QString& Reason() const { return m_reason; }

    // At start, before the database opens: completes a restore that was decided but not done.
    static void Finish(const QString& databaseFolder);

    static const QStringList& ProgramTables();

private:
    // False with the old files back; reason then names what could not be written, where known.
    bool swapIn(const QString& workFolder, const QString& unpackedFolder, QString& reason);

    // Judges the unpacked database: a sound one holding the program's tables, of a schema
    // version this program knows.
    TResult judge(const QString& file);

    TQVBackupFile& m_archive;
    QString m_databaseFolder;
    QString m_reason;
};
