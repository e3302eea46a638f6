#include "platform/db/TQuery.h"

#include "platform/db/DbErrors.h"
#include "platform/db/RowCodec.h"
#include "platform/db/SqlRewrite.h"
#include "platform/db/SqliteStatement.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUpdateSQL.h"

#include <QRegularExpression>
#include <QScopeGuard>

TQuery::TQuery() = default;

TQuery::~TQuery() {
    if (m_openOn)
        m_openOn->unregisterDataSet(this);
}

void TQuery::SetSQLText(const QString& text) {
    SQL = text.split(QLatin1Char('\n'));
}

TDatabase& TQuery::Database() const {
    return TDatabase::byName(DatabaseName);
}

QString TQuery::WrittenTable() const {
    if (!UpdateTableName.isEmpty())
        return UpdateTableName;
    static const QRegularExpression single(
        QStringLiteral(R"(\bFROM\s+([A-Za-z_]\w*)\s*(?:$|WHERE\b|ORDER\b|GROUP\b))"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = single.match(SQLText().simplified());
    return m.hasMatch() ? m.captured(1) : QString();
}

void TQuery::OpenWith(const QVector<ColumnDef>& columns, const std::vector<QByteArray>& rows) {
    m_handed = Handed{columns, rows};
    const auto handedOver = qScopeGuard([this] { m_handed.reset(); });
    Open();
}

void TQuery::InternalOpen(QVector<ColumnDef>& columns, std::vector<QByteArray>& rows) {
    TDatabase& db = Database();
    if (m_handed) {
        columns = std::move(m_handed->columns);
        rows = std::move(m_handed->rows);
        m_handed.reset();
        db.registerDataSet(this);
        m_openOn = &db;
        return;
    }
    const QString sql = SQLText();
    SqliteStatement statement(db, RewriteSql(sql));
    for (const QString& name : SqlParamNames(sql))
        statement.bind(name, m_params.value(name.toUpper()));

    const int n = statement.columnCount();
    const QString table = WrittenTable();
    columns.reserve(n);
    for (int i = 0; i < n; ++i) {
        ColumnDef c;
        c.name = statement.columnName(i);
        c.type = db.columnType(c.name, table);
        if (c.type.type == TFieldType::ftUnknown)
            c.type = ParseDeclaredType(statement.columnDeclaredType(i));
        columns.append(c);
    }
    while (statement.step())
        rows.push_back(statement.row());
    // Expressions declare no type: a column of them takes the kind of its first value.
    for (ColumnDef& c : columns) {
        if (c.type.type != TFieldType::ftUnknown)
            continue;
        const int slot = int(&c - columns.data());
        c.type = {TFieldType::ftString, 0};
        for (const QByteArray& r : rows) {
            const QVariant v = RowCodec::value(r, n, slot);
            if (v.isNull())
                continue;
            if (v.typeId() == QMetaType::LongLong)
                c.type = {TFieldType::ftInteger, 0};
            else if (v.typeId() == QMetaType::Double)
                c.type = {TFieldType::ftFloat, 0};
            else if (v.typeId() == QMetaType::QByteArray)
                c.type = {TFieldType::ftBlob, 0};
            break;
        }
    }
    db.registerDataSet(this);
    m_openOn = &db;
}

void TQuery::InternalClose() {
    if (m_openOn)
        m_openOn->unregisterDataSet(this);
    m_openOn = nullptr;
}

void TQuery::ApplyChange(TUpdateKind kind, const QVector<QVariant>& values,
                         const QVector<QVariant>& oldValues) {
    if (UpdateObject) {
        QStringList names;
        for (const ColumnDef& c : Columns())
            names << c.name;
        UpdateObject->Apply(Database(), kind, names, values, oldValues);
        return;
    }
    writeLive(kind, values, oldValues);
}

void TQuery::writeLive(TUpdateKind kind, const QVector<QVariant>& values,
                       const QVector<QVariant>& oldValues) {
    const QString table = WrittenTable();
    if (table.isEmpty())
        throw EDatabaseError(QStringLiteral("%1: Cannot modify a read-only dataset").arg(Name));
    TDatabase& db = Database();

    // The table's own columns among the dataset's, and its key.
    QSqlQuery info = db.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
    QStringList tableColumns, keyColumns;
    while (info.next()) {
        tableColumns << info.value(1).toString();
        if (info.value(5).toInt() > 0)
            keyColumns << info.value(1).toString();
    }
    QList<int> slots;
    QStringList names;
    for (int i = 0; i < Columns().size(); ++i) {
        for (const QString& t : tableColumns) {
            if (t.compare(Columns()[i].name, Qt::CaseInsensitive) == 0) {
                slots << i;
                names << t;
            }
        }
    }
    if (slots.isEmpty())
        throw EDatabaseError(QStringLiteral("%1: Cannot modify a read-only dataset").arg(Name));

    QStringList where;
    QVariantList whereValues;
    for (int k = 0; k < names.size(); ++k) {
        if (!keyColumns.isEmpty() && !keyColumns.contains(names[k], Qt::CaseInsensitive))
            continue;
        const QVariant& v = oldValues.value(slots[k]);
        if (v.isNull()) {
            where << names[k] + QStringLiteral(" IS NULL");
        } else {
            where << names[k] + QStringLiteral(" = ?");
            whereValues << v;
        }
    }

    QString sql;
    QVariantList bind;
    if (kind == TUpdateKind::ukInsert) {
        QStringList marks;
        for (int k = 0; k < names.size(); ++k) {
            marks << QStringLiteral("?");
            bind << values.value(slots[k]);
        }
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    } else if (kind == TUpdateKind::ukModify) {
        // Only what this dataset changed: another window's value of any other column stays.
        QStringList sets;
        for (int k = 0; k < names.size(); ++k) {
            if (!TUpdateSQL::Changed(values.value(slots[k]), oldValues.value(slots[k])))
                continue;
            sets << names[k] + QStringLiteral(" = ?");
            bind << values.value(slots[k]);
        }
        // Nothing changed: the row is still looked for, so that a record gone meanwhile is told.
        if (sets.isEmpty())
            sets << names.first() + QStringLiteral(" = ") + names.first();
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                  .arg(table, sets.join(QLatin1Char(',')), where.join(QLatin1String(" AND ")));
        bind += whereValues;
    } else {
        sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, where.join(QLatin1String(" AND ")));
        bind = whereValues;
    }
    QSqlQuery q = db.exec(sql, bind);
    if (kind != TUpdateKind::ukInsert && q.numRowsAffected() == 0) {
        DbEngineErrorEntry e;
        e.errorCode = EDBEngineError::RecordChanged;
        e.category = int(e.errorCode >> 8);
        e.subCode = int(e.errorCode & 0xFF);
        e.message = QStringLiteral("Record changed by another user");
        throw EDBEngineError(e.message, {e});
    }
}

void TQuery::BeginApply() {
    Database().beginTransaction();
}

void TQuery::EndApply(bool commit) {
    if (commit) {
        Database().commitTransaction();
        return;
    }
    try {
        Database().rollbackTransaction();
    } catch (...) {
        // The apply's own error is the one to report.
    }
}
