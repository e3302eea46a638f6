#pragma once

#include <QStringList>

#include <functional>

class TDatabase;

// For a window's delete, inside the row's transaction: `removeDependants` removes what hangs on
// the record (through DeleteOwnedRows) and names the content files it took. A failing step is
// shown to the user and the delete abandoned, so that the transaction keeps everything; the
// files are removed only once the transaction has committed.
void RemoveDependantsWithRecord(TDatabase& database,
                                const std::function<void(QStringList&)>& removeDependants);
