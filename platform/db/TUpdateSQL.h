#pragma once

#include "platform/db/TDataSet.h"

#include <QStringList>

class TDatabase;

// The statements that write a cached dataset's changes: :COL stands for the new value of
// column COL, :OLD_COL for the value the row had when it was read.
class TUpdateSQL {
public:
    QStringList ModifySQL;
    QStringList InsertSQL;
    QStringList DeleteSQL;

    QStringList& SQL(TUpdateKind kind);
    const QStringList& SQL(TUpdateKind kind) const;

    // Builds the three statements that write a record table through every column the database
    // declares for it, the row to change or delete found by its key columns as they were. Returns
    // the columns, in the table's order. Throws EUndeclaredName when the database declares no such table or
    // not every key column. The modify statement so built sets only the columns whose values
    // differ from those the row had when it was read: a column the window neither shows nor
    // changed keeps what another window stored in it meanwhile.
    QStringList BuildForTable(TDatabase& database, const QString& table, const QStringList& keyColumns);

    // Runs the statement of that kind. Throws EDBEngineError on a database error and
    // EDatabaseError when a modify or delete finds no row.
    void Apply(TDatabase& database, TUpdateKind kind, const QStringList& columns,
               const QVector<QVariant>& values, const QVector<QVariant>& oldValues) const;

    // Whether a value as written differs from the value as read: null and null are the same.
    static bool Changed(const QVariant& value, const QVariant& oldValue);

private:
    QString statement(TUpdateKind kind, const QStringList& columns, const QVector<QVariant>& values,
                      const QVector<QVariant>& oldValues) const;

    // The set clause of the built modify statement, every column in it: while the statement has
    // it, a modify sets only the changed columns.
    QString m_builtAssignments;
};
