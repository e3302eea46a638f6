#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class TDatabase;

namespace RowCodec {
struct Cell;
}

// A statement run on the connection's own SQLite handle. The dataset reads its rows this
// way: a list of 100,000 records is copied from SQLite's buffers straight into the rows,
// with no QVariant or QString made for a value nobody looks at.
class SqliteStatement {
public:
    // Prepares sql (already rewritten) on the database's connection. Throws EDBEngineError.
    SqliteStatement(const TDatabase& database, const QString& sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Binds :name (given without the colon); a name the statement lacks is ignored.
    void bind(const QString& name, const QVariant& value);
    // Binds the index-th parameter (from 1), for a statement run many times with new values.
    void bind(int index, const QVariant& value);
    // Makes the statement ready to run again; the parameters are cleared.
    void reset();
    // Steps to the next row; false at the end. Throws EDBEngineError.
    bool step();

    int columnCount() const;
    QString columnName(int column) const;
    // The column's declared type where it comes straight from a table column, else empty.
    QString columnDeclaredType(int column) const;
    // The current row as a dataset keeps it (RowCodec), its values copied from SQLite's
    // buffers straight into it.
    QByteArray row();

private:
    [[noreturn]] void fail(int code) const;

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    std::vector<RowCodec::Cell> m_cells; // the row being read, reused from row to row
};
