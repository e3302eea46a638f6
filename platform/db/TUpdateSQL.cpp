#include "platform/db/TUpdateSQL.h"

#include "platform/db/DbErrors.h"
#include "platform/db/DeclaredNames.h"
#include "platform/db/SqlRewrite.h"
#include "platform/db/TDatabase.h"

QStringList& TUpdateSQL::SQL(TUpdateKind kind) {
    return kind == TUpdateKind::ukModify ? ModifySQL : kind == TUpdateKind::ukInsert ? InsertSQL : DeleteSQL;
}

const QStringList& TUpdateSQL::SQL(TUpdateKind kind) const {
    return kind == TUpdateKind::ukModify ? ModifySQL : kind == TUpdateKind::ukInsert ? InsertSQL : DeleteSQL;
}

QStringList TUpdateSQL::BuildForTable(TDatabase& database, const QString& table,
                                      const QStringList& keyColumns) {
    const QStringList columns = database.tableColumns(table);
    if (const QString undeclared = UndeclaredNames(table, columns, keyColumns); !undeclared.isEmpty())
        throw EUndeclaredName(undeclared);
    QStringList assignments;
    QStringList parameters;
    for (const QString& column : columns) {
        assignments << column + QStringLiteral(" = :") + column;
        parameters << QLatin1Char(':') + column;
    }
    QStringList found;
    for (const QString& key : keyColumns)
        found << key + QStringLiteral(" = :OLD_") + key;
    const QString where = QStringLiteral("where ") + found.join(QStringLiteral(" and "));
    ModifySQL = {QStringLiteral("update ") + table,
                 QStringLiteral("set ") + assignments.join(QStringLiteral(", ")), where};
    InsertSQL = {QStringLiteral("insert into ") + table,
                 QLatin1Char('(') + columns.join(QStringLiteral(", ")) + QLatin1Char(')'),
                 QStringLiteral("values (") + parameters.join(QStringLiteral(", ")) + QLatin1Char(')')};
    DeleteSQL = {QStringLiteral("delete from ") + table, where};
    return columns;
}

void TUpdateSQL::Apply(TDatabase& database, TUpdateKind kind, const QStringList& columns,
                       const QVector<QVariant>& values, const QVector<QVariant>& oldValues) const {
    const QString text = SQL(kind).join(QLatin1Char('\n'));
    if (text.trimmed().isEmpty())
        return;
    QSqlQuery query = database.prepare(text);
    for (const QString& name : SqlParamNames(text)) {
        const bool old = name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive);
        const qsizetype column = columns.indexOf(old ? name.mid(4) : name, 0);
        qsizetype found = column;
        if (found < 0) {
            const QString wanted = old ? name.mid(4) : name;
            for (qsizetype i = 0; i < columns.size() && found < 0; ++i)
                if (columns[i].compare(wanted, Qt::CaseInsensitive) == 0)
                    found = i;
        }
        const QVariant v = found < 0 ? QVariant() : (old ? oldValues.value(found) : values.value(found));
        query.bindValue(QLatin1Char(':') + name, v);
    }
    TDatabase::execPrepared(query);
    if (kind != TUpdateKind::ukInsert && query.numRowsAffected() == 0)
        throw EDatabaseError(QStringLiteral("Update failed"));
}
