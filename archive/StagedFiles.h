#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include <memory>
#include <vector>

class QFile;

// Files and folders that replace others all together or not at all. Each is written under a
// temporary name beside its target, the owner's alone (platform/files/OwnerOnly.h); commit()
// renames them over their targets in the order staged.
// Whatever was not committed is removed with this object, together with the folders it made,
// so a run that fails or is stopped leaves every target as it was.
//
// A process killed while files are staged cannot remove them. With a ledger set, every
// temporary name is written to it before the file is made, so that the next start removes
// exactly those leftovers (SweepLedger) and nothing else of the folders they lie in.
class StagedFiles {
public:
    StagedFiles() = default;
    ~StagedFiles();
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;

    // Opens a new, empty file for writing that will replace `target`; nullptr when it cannot
    // be created. The object keeps it; the caller may close it once it is written.
    QFile* stage(const QString& target);

    // Makes a new, empty folder beside `target`, the owner's alone, that takes the target's name at
    // commit(): the free name, or the place of the folder there (an earlier copy of that name),
    // which then goes. A file or a link at the name is left, and the commit refused. Empty when it
    // cannot be made. The object keeps it; uncommitted, it goes with all it holds.
    QString stageFolder(const QString& target);

    // A copy of the source folder under the target's name, whole or not at all: staged beside the
    // target, the owner's alone, and committed once every file is copied. afterEachFile runs after
    // each file copied. True when the copy is in place; else reason, when given, names the first
    // file or folder that could not be written and the system's reason.
    static bool CopyFolderWhole(const QString& source, const QString& target,
                                const std::function<void()>& afterEachFile = {}, QString* reason = nullptr);

    // Makes the folder and the missing folders above it, the owner's alone as the files are,
    // remembering those it made.
    bool makeFolder(const QString& folder);

    // Renames every staged file over its target. False at the first rename that fails; the
    // files already renamed stay.
    bool commit();

    // Why the last stage, stageFolder, makeFolder or commit that failed did: the file or folder
    // (the ledger, where the name could not be recorded) and the system's reason (FileFailure.h).
    const QString& Failure() const { return m_failure; }

    // While one lives, the temporary names of this process are recorded in the ledger file
    // (none when it is empty); a name that cannot be recorded is not made.
    class LedgerScope {
    public:
        explicit LedgerScope(const QString& ledgerFile);
        ~LedgerScope();
        LedgerScope(const LedgerScope&) = delete;
        LedgerScope& operator=(const LedgerScope&) = delete;

    private:
        QString m_previous;
    };
    // The program's folder for unfinished work inside a database folder (".qvwork"), which
    // backups, taking no sub-folders, leave out of an archive.
    static QString WorkFolder(const QString& databaseFolder);
    // The work folder, made when missing (owner-only); empty when it cannot be made.
    static QString MakeWorkFolder(const QString& databaseFolder);
    // The ledger of a database folder, in its work folder (made when missing): every run that
    // stages beside the database, the program's and the installer's alike, records there, and
    // the next start sweeps it. Empty when the work folder cannot be made.
    static QString DatabaseLedger(const QString& databaseFolder);
    // The ledger's file in the work folder, made or not.
    static QString DatabaseLedgerFile(const QString& databaseFolder);

    // Removes the recorded temporary files and folders that are still there, then the ledger
    // itself. Only names of the form the stager makes are removed, and nothing through a link.
    static void SweepLedger(const QString& ledgerFile);

private:
    // A staged file, or a staged folder (the file none).
    struct Entry {
        QString target;
        std::unique_ptr<QFile> file;
        QString folder;
    };

    // A free temporary name beside the target, recorded; empty when none can be recorded.
    QString freshName(const QString& target);
    bool commitFolder(const Entry& entry);
    // Keeps why the step failed; false.
    bool failed(const QString& failure);

    std::vector<Entry> m_entries;
    QStringList m_madeFolders;
    size_t m_committed = 0;
    QString m_failure;
};
