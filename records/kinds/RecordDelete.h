#pragma once

#include <QString>

class TDatabase;

// For a window's delete, inside the row's transaction: what hangs on the record of the
// registered kind goes (DeleteRecordDependants). A failing step is shown to the user and the
// delete abandoned, so that the transaction keeps everything; the files are removed only once
// the transaction has committed.
void RemoveDependantsWithRecord(TDatabase& database, const QString& kind, const QString& key);
