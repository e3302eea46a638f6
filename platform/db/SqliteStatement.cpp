#include "platform/db/SqliteStatement.h"

#include "platform/db/DbErrors.h"
#include "platform/db/RowCodec.h"
#include "platform/db/TDatabase.h"

#include <QDate>
#include <QSqlDriver>
#include <sqlite3.h>

SqliteStatement::SqliteStatement(const TDatabase& database, const QString& sql) {
    database.checkStatement();
    const QVariant handle = database.connection().driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw EDatabaseError(QStringLiteral("No SQLite connection for ") + database.name());
    m_db = *static_cast<sqlite3* const*>(handle.constData());
    const int rc = sqlite3_prepare16_v2(m_db, sql.utf16(), int(sql.size() * qsizetype(sizeof(char16_t))),
                                        &m_stmt, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(m_stmt);
}

void SqliteStatement::fail(int code) const {
    const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
    throw EDBEngineError::fromSqlite(sqlite3_extended_errcode(m_db) ? sqlite3_extended_errcode(m_db) : code,
                                     message, m_db);
}

void SqliteStatement::bind(const QString& name, const QVariant& value) {
    const int index = sqlite3_bind_parameter_index(m_stmt, (QLatin1Char(':') + name).toUtf8().constData());
    if (index != 0)
        bind(index, value);
}

void SqliteStatement::reset() {
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

void SqliteStatement::bind(int index, const QVariant& value) {
    int rc = SQLITE_OK;
    if (value.isNull()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::Long:
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            rc = sqlite3_bind_blob(m_stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QString text =
                value.typeId() == QMetaType::QDate ? value.toDate().toString(Qt::ISODate) : value.toString();
            // The database keeps UTF-8: converted here, SQLite stores the bytes as they are.
            const QByteArray utf8 = text.toUtf8();
            rc = sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        fail(rc);
}

bool SqliteStatement::step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    fail(rc);
}

int SqliteStatement::columnCount() const {
    return sqlite3_column_count(m_stmt);
}

QString SqliteStatement::columnName(int column) const {
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

QString SqliteStatement::columnDeclaredType(int column) const {
    const char* declared = sqlite3_column_decltype(m_stmt, column);
    return declared ? QString::fromUtf8(declared) : QString();
}

QByteArray SqliteStatement::row() {
    const int n = columnCount();
    m_cells.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        RowCodec::Cell& cell = m_cells[size_t(i)];
        switch (sqlite3_column_type(m_stmt, i)) {
        case SQLITE_INTEGER:
            cell.kind = RowCodec::Cell::Integer;
            cell.integer = sqlite3_column_int64(m_stmt, i);
            break;
        case SQLITE_FLOAT:
            cell.kind = RowCodec::Cell::Real;
            cell.real = sqlite3_column_double(m_stmt, i);
            break;
        case SQLITE_TEXT:
            cell.kind = RowCodec::Cell::Utf8;
            cell.data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
            cell.size = sqlite3_column_bytes(m_stmt, i);
            break;
        case SQLITE_BLOB:
            cell.kind = RowCodec::Cell::Bytes;
            cell.data = static_cast<const char*>(sqlite3_column_blob(m_stmt, i));
            cell.size = sqlite3_column_bytes(m_stmt, i);
            break;
        default:
            cell.kind = RowCodec::Cell::Null;
            break;
        }
    }
    return RowCodec::encode(m_cells.data(), n);
}
