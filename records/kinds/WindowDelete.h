#pragma once

#include <QString>

class TDatabase;

// The window's step of a delete, inside the row's transaction: what hangs on the record of the
// registered kind goes (the data's step, DeleteDependantRows). A failing step is shown to the
// user and the delete aborted, so that the transaction keeps everything; the files are removed
// only once the transaction has committed.
void DeleteDependantsOrAbort(TDatabase& database, const QString& kind, const QString& key);
