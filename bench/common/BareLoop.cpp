/*
 * Times one raw run of a statement over the SQLite connection that the TDatabase already holds.
 * Rewriting, preparing, binding, stepping and finalizing all fall between the timer's start and
 * its reading.
 */
#include "bench/common/BareLoop.h"

#include "platform/db/SqlRewrite.h"
#include "platform/db/TDatabase.h"

#include <QElapsedTimer>
#include <QSqlDriver>

#include <sqlite3.h>
#include <vector>

double BareSqliteLoop(TDatabase& db, const QString& sql, const QHash<QString, QString>& values,
                      qint64& rows) {
    sqlite3* handle = *static_cast<sqlite3* const*>(db.connection().driver()->handle().data());
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt* statement = nullptr;
    const QByteArray text = RewriteSql(sql).toUtf8();
    sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &statement, nullptr);
    // Keeps the UTF-8 bytes alive until the statement is finalized: SQLITE_STATIC makes SQLite use
    // the pointers without copying the texts.
    std::vector<QByteArray> bound;
    bound.reserve(size_t(values.size()));
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        bound.push_back(it.value().toUtf8());
        const int index = sqlite3_bind_parameter_index(statement, it.key().toUtf8().constData());
        sqlite3_bind_text(statement, index, bound.back().constData(), int(bound.back().size()),
                          SQLITE_STATIC);
    }
    const int columns = sqlite3_column_count(statement);
    rows = 0;
    qint64 bytes = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        ++rows;
        for (int i = 0; i < columns; ++i) {
            switch (sqlite3_column_type(statement, i)) {
            case SQLITE_INTEGER:
                bytes += sqlite3_column_int64(statement, i) & 1;
                break;
            case SQLITE_FLOAT:
                bytes += sqlite3_column_double(statement, i) > 0;
                break;
            case SQLITE_NULL:
                break;
            default:
                // The text call comes first because it may convert the value to UTF-8; the byte
                // count then belongs to that form. Blobs take this branch too.
                sqlite3_column_text(statement, i);
                bytes += sqlite3_column_bytes(statement, i);
            }
        }
    }
    sqlite3_finalize(statement);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    // Each addition is zero or more, so the time is what comes back; the test gives the sum a use.
    return bytes < 0 ? 0 : ms;
}
