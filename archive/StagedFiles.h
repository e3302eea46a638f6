#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QFile;

// Files that replace others all together or not at all. Each is written under a temporary
// name beside its target, the owner's alone (platform/files/OwnerOnly.h); commit() renames them
// over their targets in the order staged.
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

    // Makes the folder and the missing folders above it, the owner's alone as the files are,
    // remembering those it made.
    bool makeFolder(const QString& folder);

    // Renames every staged file over its target. False at the first rename that fails; the
    // files already renamed stay.
    bool commit();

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
    // Removes the recorded temporary files that are still there, then the ledger itself.
    // Only names of the form the stager makes are removed.
    static void SweepLedger(const QString& ledgerFile);

private:
    struct Entry {
        QString target;
        std::unique_ptr<QFile> file;
    };

    std::vector<Entry> m_entries;
    QStringList m_madeFolders;
    size_t m_committed = 0;
};
