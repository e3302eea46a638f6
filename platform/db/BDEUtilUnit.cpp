#include "platform/db/BDEUtilUnit.h"

#include "platform/db/DbErrors.h"
#include "platform/db/SqliteFiles.h"
#include "platform/files/FileFailure.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <filesystem>
#include <limits>

namespace {

constexpr qint64 Lowest = std::numeric_limits<qint64>::min();
constexpr qint64 Highest = std::numeric_limits<qint64>::max();

QString quoted(const QString& identifier) {
    QString text = identifier;
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

qint64 saturatedAdd(qint64 a, qint64 b) {
    return a > Highest - b ? Highest : a + b;
}

QString nextConnectionName() {
    static int counter = 0;
    return QStringLiteral("qv_rebuild_%1").arg(++counter);
}

// A statement on the fresh file that the disk refused (full, or a file that may not grow) is no
// fault of the table being rebuilt: the repair cannot go on, and says why.
void throwWhenTheDiskRefused(const QSqlQuery& q) {
    const EDBEngineError error = EDBEngineError::fromSqlError(q.lastError(), q.driver());
    if (!DatabaseWriteFailure(error).isEmpty())
        throw error;
}

} // namespace

TBDEUtil::TBDEUtil(const QString& databaseFile)
    : m_original(databaseFile)
    , m_fresh(databaseFile + QStringLiteral(".rebuild"))
    , m_reader(nextConnectionName())
    , m_writer(nextConnectionName()) {
    // SQLite would make an empty database of a missing file and "repair" that.
    if (!QFileInfo(m_original).isFile())
        throw EDBEngineError::fromSqlite(14, QStringLiteral("Database file not found: ") + m_original);
    QFile::remove(m_fresh);
    QFile::remove(m_fresh + QStringLiteral("-journal"));
    try {
        openConnection(m_reader, m_original);
        openConnection(m_writer, m_fresh);
        run(Fresh, QStringLiteral("PRAGMA journal_mode=DELETE"));
        run(Fresh, QStringLiteral("PRAGMA synchronous=FULL"));
    } catch (...) {
        closeConnections();
        QFile::remove(m_fresh);
        throw;
    }
}

TBDEUtil::~TBDEUtil() {
    if (m_finished)
        return;
    closeConnections();
    QFile::remove(m_fresh);
    QFile::remove(m_fresh + QStringLiteral("-journal"));
}

void TBDEUtil::openConnection(const QString& name, const QString& file) {
    WatchSqliteFiles();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(file);
    if (!db.open())
        throw EDBEngineError::fromSqlError(db.lastError(), db.driver());
}

void TBDEUtil::closeConnections() {
    for (const QString& name : {m_reader, m_writer}) {
        if (!QSqlDatabase::contains(name))
            continue;
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
}

QSqlQuery TBDEUtil::query(TSide side) const {
    QSqlQuery q(QSqlDatabase::database(side == Original ? m_reader : m_writer, false));
    q.setForwardOnly(true);
    return q;
}

QSqlQuery TBDEUtil::run(TSide side, const QString& sql, const QVariantList& values) const {
    QSqlQuery q = query(side);
    if (!q.prepare(sql))
        throw EDBEngineError::fromSqlError(q.lastError(), q.driver());
    for (const QVariant& value : values)
        q.addBindValue(value);
    if (!q.exec())
        throw EDBEngineError::fromSqlError(q.lastError(), q.driver());
    return q;
}

bool TBDEUtil::tryRun(const QString& sql) const {
    QSqlQuery q = query(Fresh);
    return q.exec(sql);
}

bool TBDEUtil::tryMake(const QString& sql) const {
    QSqlQuery q = query(Fresh);
    if (q.exec(sql))
        return true;
    throwWhenTheDiskRefused(q);
    return false;
}

QStringList TBDEUtil::Tables() const {
    QSqlQuery q = run(Original, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                               "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    if (q.lastError().isValid())
        throw EDBEngineError::fromSqlError(q.lastError(), q.driver());
    return names;
}

QStringList TBDEUtil::schemaOf(const QString& type, const QString& table) const {
    const QString byName =
        type == QLatin1String("table") ? QStringLiteral("name") : QStringLiteral("tbl_name");
    QSqlQuery q = run(Original,
                      QStringLiteral("SELECT sql FROM sqlite_master WHERE type = ? AND ") + byName +
                          QStringLiteral(" = ? AND sql IS NOT NULL ORDER BY rowid"),
                      {type, table});
    QStringList statements;
    while (q.next())
        statements << q.value(0).toString();
    if (q.lastError().isValid())
        throw EDBEngineError::fromSqlError(q.lastError(), q.driver());
    return statements;
}

QStringList TBDEUtil::columnsOf(const QString& table) const {
    QSqlQuery q = run(Fresh, QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table});
    QStringList names;
    while (q.next())
        names << quoted(q.value(0).toString());
    return names;
}

TBDEUtil::TRebuildResult TBDEUtil::RebuildTable(const QString& table) {
    QStringList definition;
    QStringList indexes;
    try {
        definition = schemaOf(QStringLiteral("table"), table);
        indexes = schemaOf(QStringLiteral("index"), table);
    } catch (const EDBEngineError&) {
        return TRebuildResult::StructureError;
    }
    if (definition.size() != 1)
        return TRebuildResult::StructureError;

    run(Fresh, QStringLiteral("BEGIN"));
    bool whole = false;
    try {
        bool made = tryMake(definition.first());
        // The indexes stand before the rows arrive, so that a damaged row repeating a key is
        // refused instead of breaking the table's unique index.
        for (const QString& index : indexes)
            made = made && tryMake(index);
        const QStringList columns = made ? columnsOf(table) : QStringList();
        if (columns.isEmpty()) {
            tryRun(QStringLiteral("ROLLBACK"));
            return TRebuildResult::StructureError;
        }
        whole = copyRows(table, columns);
        run(Fresh, QStringLiteral("COMMIT"));
    } catch (...) {
        tryRun(QStringLiteral("ROLLBACK"));
        throw;
    }
    return whole ? TRebuildResult::Whole : TRebuildResult::Incomplete;
}

// Reads the table in rowid order and copies row by row; where reading breaks off, it looks
// for the first rowid from which the table can be read again and goes on from there, so that
// one damaged page costs only the rows on it. False when any row was lost or refused; a row the
// disk refused throws instead, as the repair cannot go on.
bool TBDEUtil::copyRows(const QString& table, const QStringList& columns) {
    QStringList marks;
    marks.fill(QStringLiteral("?"), columns.size());
    QSqlQuery insert = query(Fresh);
    if (!insert.prepare(QStringLiteral("INSERT INTO ") + quoted(table) + QLatin1String(" (") +
                        columns.join(QLatin1Char(',')) + QLatin1String(") VALUES (") +
                        marks.join(QLatin1Char(',')) + QLatin1Char(')')))
        return false;
    const QString select = QStringLiteral("SELECT rowid, ") + columns.join(QLatin1Char(',')) +
                           QStringLiteral(" FROM ") + quoted(table) +
                           QStringLiteral(" WHERE rowid >= ? ORDER BY rowid");

    bool whole = true;
    qint64 from = Lowest;
    for (;;) {
        QSqlQuery read = query(Original);
        if (!read.prepare(select))
            return false;
        read.addBindValue(from);
        bool any = false;
        qint64 last = 0;
        if (read.exec()) {
            while (read.next()) {
                any = true;
                last = read.value(0).toLongLong();
                for (int i = 0; i < columns.size(); ++i)
                    insert.bindValue(i, read.value(i + 1));
                if (!insert.exec()) {
                    throwWhenTheDiskRefused(insert);
                    whole = false;
                }
            }
            if (!read.lastError().isValid())
                return whole;
        }
        whole = false;
        // The row after the last one read could not be read; with nothing read at all, the
        // row at `from` is the broken one. Either way the search starts past it.
        const qint64 failedAt = any ? last : from;
        if (failedAt == Highest)
            return false;
        bool found = false;
        from = nextReadable(table, failedAt + 1, found);
        if (!found)
            return false;
    }
}

// The first rowid at or after `from` when the table can be read there; nullopt when reading
// from there fails. A table that ends before `from` reads as the largest rowid.
std::optional<qint64> TBDEUtil::firstReadableFrom(const QString& table, qint64 from) const {
    QSqlQuery probe = query(Original);
    if (!probe.prepare(QStringLiteral("SELECT rowid FROM ") + quoted(table) +
                       QStringLiteral(" WHERE rowid >= ? ORDER BY rowid LIMIT 1")))
        return std::nullopt;
    probe.addBindValue(from);
    if (!probe.exec())
        return std::nullopt;
    if (probe.next())
        return probe.value(0).toLongLong();
    if (probe.lastError().isValid())
        return std::nullopt;
    return Highest;
}

// The smallest rowid from `lo` on at which reading succeeds: steps of doubling length find a
// readable place past the damage, then halving finds the first one.
qint64 TBDEUtil::nextReadable(const QString& table, qint64 lo, bool& found) const {
    qint64 failed = lo;
    qint64 step = 1;
    qint64 at = lo;
    while (!firstReadableFrom(table, at)) {
        if (at == Highest) {
            found = false;
            return at;
        }
        failed = at;
        at = saturatedAdd(at, step);
        step = saturatedAdd(step, step);
    }
    found = true;
    if (at == lo)
        return at;
    // Rowids span the whole 64-bit range: their distance is counted unsigned.
    while (quint64(at) - quint64(failed) > 1) {
        const qint64 middle = qint64(quint64(failed) + (quint64(at) - quint64(failed)) / 2);
        if (firstReadableFrom(table, middle))
            at = middle;
        else
            failed = middle;
    }
    return at;
}

void TBDEUtil::Finish() {
    QList<QStringList> statements;
    {
        QSqlQuery others =
            run(Original, QStringLiteral("SELECT type, tbl_name, sql FROM sqlite_master WHERE type IN "
                                         "('view', 'trigger') AND sql IS NOT NULL ORDER BY rowid"));
        while (others.next())
            statements.append(
                {others.value(0).toString(), others.value(1).toString(), others.value(2).toString()});
    }
    for (const QStringList& s : statements) {
        // A trigger of a table that could not be made again goes with its table.
        if (s[0] == QLatin1String("trigger") &&
            !run(Fresh, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"),
                 {s[1]})
                 .next())
            continue;
        run(Fresh, s[2]);
    }
    qint64 userVersion = 0;
    {
        QSqlQuery version = run(Original, QStringLiteral("PRAGMA user_version"));
        if (version.next())
            userVersion = version.value(0).toLongLong();
    }
    run(Fresh, QStringLiteral("PRAGMA user_version = %1").arg(userVersion));
    closeConnections();

    // A journal left beside the original belongs to it and must never be played into the
    // fresh file; reading the original has already rolled back any that was hot.
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(m_original + QLatin1String(suffix));
    // The repaired file is as private as the one it replaces: it holds the users' passwords.
    QFile::setPermissions(m_fresh, QFile::permissions(m_original));
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(m_fresh.toStdU16String()),
                            std::filesystem::path(m_original.toStdU16String()), error);
    if (error)
        throw Exception(QStringLiteral("Cannot replace %1: %2")
                            .arg(m_original, QString::fromLocal8Bit(error.message().c_str())),
                        CannotWrite(m_original, error.value()));
    m_finished = true;
}
