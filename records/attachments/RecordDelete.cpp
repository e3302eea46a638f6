#include "records/attachments/RecordDelete.h"

#include "framework/QVFun.h"
#include "platform/base/Exceptions.h"
#include "platform/db/TDatabase.h"
#include "records/attachments/OwnedRows.h"

void RemoveDependantsWithRecord(TDatabase& database,
                                const std::function<void(QStringList&)>& removeDependants) {
    QStringList files;
    try {
        removeDependants(files);
    } catch (const EOwnedRowsError& error) {
        ShowPrompt(error.message());
        Abort();
    }
    for (const QString& file : files)
        database.removeFileAfterCommit(file);
}
