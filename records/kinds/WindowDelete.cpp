#include "records/kinds/WindowDelete.h"

#include "framework/QVFun.h"
#include "platform/base/Exceptions.h"
#include "platform/db/TDatabase.h"
#include "records/kinds/KindDelete.h"

void DeleteDependantsOrAbort(TDatabase& database, const QString& kind, const QString& key) {
    QStringList files;
    try {
        DeleteDependantRows(database, kind, key, files);
    } catch (const EDependantsDeleteError& error) {
        ShowFailure(error.message(), error);
        Abort();
    }
    for (const QString& file : files)
        database.removeFileAfterCommit(file);
}
