#include "framework/QVStoredLayouts.h"

#include "platform/db/TDatabase.h"

#include <QHash>

namespace {

struct Removals {
    quint64 Count = 0;
    QHash<QString, quint64> Last;
};

Removals& removals() {
    static Removals shared;
    return shared;
}

QString removalKey(const QString& table, const QString& formName) {
    return table.toUpper() + QLatin1Char('\n') + formName;
}

} // namespace

void StoredLayouts::Remove(const TDatabase& database, const QString& table, const QString& formName) {
    Removals& all = removals();
    all.Last.insert(removalKey(table, formName), ++all.Count);
    database.exec(QStringLiteral("DELETE FROM %1 WHERE FORM_NAME = ?").arg(table), {formName});
}

void StoredLayouts::RemoveForUser(const TDatabase& database, const QString& table, const QString& formName,
                                  const QString& gridName, const QString& userId) {
    database.exec(
        QStringLiteral("DELETE FROM %1 WHERE USE_ID = ? AND FORM_NAME = ? AND DBGRID_NAME = ?").arg(table),
        {userId, formName, gridName});
}

quint64 StoredLayouts::Generation(const QString& table, const QString& formName) {
    return removals().Last.value(removalKey(table, formName));
}
