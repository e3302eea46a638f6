#include "records/attachments/OwnedRows.h"

#include "platform/db/TDatabase.h"
#include "records/attachments/AttachmentFiles.h"

#include <QSqlQuery>

void DeleteOwnedRows(const TDatabase& database, const QList<TOwnedRows>& steps, const QString& key,
                     QStringList& files) {
    QStringList removed;
    for (const TOwnedRows& step : steps) {
        const QVariantList values = step.ByOwner ? QVariantList{key} : QVariantList{};
        try {
            if (!step.IdColumn.isEmpty()) {
                QSqlQuery rows = database.exec(
                    QStringLiteral("SELECT %1,%2 FROM %3").arg(step.IdColumn, step.TitleColumn, step.Table) +
                        step.Where,
                    values);
                while (rows.next()) {
                    if (!rows.value(1).toString().isEmpty())
                        removed << AttachmentFiles::ContentFile(rows.value(0).toString());
                }
            }
            database.exec(QStringLiteral("DELETE FROM ") + step.Table + step.Where, values);
        } catch (const std::exception&) {
            throw EOwnedRowsError(step.Failure);
        }
    }
    files << removed;
}
