#pragma once

#include "records/kinds/RecordKind.h"

#include <QString>
#include <QStringList>

class TDatabase;

// The two purges of the data-purge window: all student data or all staff data, their
// attachment files included. What each empties is the registered kinds of record of its group,
// with what hangs on them.
//
// The rows go in one transaction; the files go only once it has committed. Before the commit
// the files are moved into a folder of their own inside DataFile (proving that each can go),
// once a list naming that folder and the files has been written to the program's work folder.
// A purge that fails brings the files back; a process killed anywhere leaves the list, from
// which the next start (Finish) puts back the files whose rows are still there (the purge did
// not commit) and removes the others with the folder. The databases of one folder share
// DataFile, and copies of the program may run on them side by side: a start takes only the
// folder its own database's list names.
class TDataPurge {
public:
    using TKind = TPurgeGroup;

    // Purges the main database and its attachment folder. Throws when a query or a statement
    // fails, or when no registered kind of record belongs to the group, with every row and file
    // as it was.
    static void Run(TKind kind);

    // At start: removes the files of an unfinished purge that no attachment row names any more.
    // Throws, touching nothing, when a purge waits and no kind of record is registered.
    static void Finish(TDatabase& db);
};
