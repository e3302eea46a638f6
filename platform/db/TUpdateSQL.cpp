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
    m_builtAssignments = QStringLiteral("set ") + assignments.join(QStringLiteral(", "));
    ModifySQL = {QStringLiteral("update ") + table, m_builtAssignments, where};
    InsertSQL = {QStringLiteral("insert into ") + table,
                 QLatin1Char('(') + columns.join(QStringLiteral(", ")) + QLatin1Char(')'),
                 QStringLiteral("values (") + parameters.join(QStringLiteral(", ")) + QLatin1Char(')')};
    DeleteSQL = {QStringLiteral("delete from ") + table, where};
    return columns;
}

namespace {

// The dataset's column a statement's parameter names, the OLD_ prefix taken off; -1: none.
qsizetype columnOf(const QStringList& columns, const QString& parameter) {
    const bool old = parameter.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive);
    const QString wanted = old ? parameter.mid(4) : parameter;
    const qsizetype exact = columns.indexOf(wanted, 0);
    if (exact >= 0)
        return exact;
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns[i].compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

bool TUpdateSQL::Changed(const QVariant& value, const QVariant& oldValue) {
    if (value.isNull() || oldValue.isNull())
        return value.isNull() != oldValue.isNull();
    return value != oldValue;
}

QString TUpdateSQL::statement(TUpdateKind kind, const QStringList& columns, const QVector<QVariant>& values,
                              const QVector<QVariant>& oldValues) const {
    QStringList lines = SQL(kind);
    if (kind != TUpdateKind::ukModify || m_builtAssignments.isEmpty() || lines.size() < 3 ||
        lines.at(1) != m_builtAssignments)
        return lines.join(QLatin1Char('\n'));
    const QStringList assignments = m_builtAssignments.mid(4).split(QStringLiteral(", "));
    QStringList changed;
    for (const QString& assignment : assignments) {
        const qsizetype column = columnOf(columns, assignment.section(QStringLiteral(" = :"), 1));
        if (column >= 0 && Changed(values.value(column), oldValues.value(column)))
            changed << assignment;
    }
    // Nothing changed: the row is still looked for, so that a record gone meanwhile is told.
    if (changed.isEmpty()) {
        const QString first = assignments.constFirst().section(QStringLiteral(" = :"), 0, 0);
        changed << first + QStringLiteral(" = ") + first;
    }
    lines[1] = QStringLiteral("set ") + changed.join(QStringLiteral(", "));
    return lines.join(QLatin1Char('\n'));
}

void TUpdateSQL::Apply(TDatabase& database, TUpdateKind kind, const QStringList& columns,
                       const QVector<QVariant>& values, const QVector<QVariant>& oldValues) const {
    const QString text = statement(kind, columns, values, oldValues);
    if (text.trimmed().isEmpty())
        return;
    QSqlQuery query = database.prepare(text);
    for (const QString& name : SqlParamNames(text)) {
        const bool old = name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive);
        const qsizetype found = columnOf(columns, name);
        const QVariant v = found < 0 ? QVariant() : (old ? oldValues.value(found) : values.value(found));
        query.bindValue(QLatin1Char(':') + name, v);
    }
    TDatabase::execPrepared(query);
    if (kind != TUpdateKind::ukInsert && query.numRowsAffected() == 0)
        throw EDatabaseError(QStringLiteral("Update failed"));
}
