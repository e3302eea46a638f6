#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class QSqlQuery;

// The table utility on one database file: it rebuilds the file table by table, copying every
// row that can still be read into a fresh file beside it. The fresh file takes
// the original's place only in Finish, once it is complete; until then, and whenever the
// utility is destroyed unfinished, the original stays as it was and the fresh file goes.
//
// The original is read through a connection of its own, so that a damaged page it meets
// never touches the writing of the fresh file. It must not be open elsewhere meanwhile.
class TBDEUtil {
public:
    enum class TRebuildResult {
        Whole,         // every row carried over
        Incomplete,    // rows that could not be read (or were refused) are missing
        StructureError // the table's definition cannot be made again; the table is left out
    };

    // Throws EDBEngineError when the original cannot be opened or the fresh file not made.
    explicit TBDEUtil(const QString& databaseFile);
    ~TBDEUtil();
    TBDEUtil(const TBDEUtil&) = delete;
    TBDEUtil& operator=(const TBDEUtil&) = delete;

    // The tables of the original, by name. Throws EDBEngineError when its catalogue is unreadable.
    QStringList Tables() const;

    // Makes the table and its indexes in the fresh file and carries its rows over. A write the
    // disk refuses to the fresh file is no damage of the table: it throws EDBEngineError with the
    // fresh file and the system's reason (DatabaseWriteFailure), and the table is left out.
    TRebuildResult RebuildTable(const QString& table);

    // Adds the views and triggers and the schema version, then puts the fresh file in the
    // original's place. Throws EDBEngineError or Exception when that fails; the original stays.
    void Finish();

private:
    enum TSide { Original, Fresh };

    QSqlQuery query(TSide side) const;
    QSqlQuery run(TSide side, const QString& sql, const QVariantList& values = {}) const;
    bool tryRun(const QString& sql) const;
    // Runs a statement that makes a table or index in the fresh file: false when SQLite refuses
    // the definition; throws when the disk refused the write.
    bool tryMake(const QString& sql) const;
    QStringList schemaOf(const QString& type, const QString& table) const;
    QStringList columnsOf(const QString& table) const;
    bool copyRows(const QString& table, const QStringList& columns);
    std::optional<qint64> firstReadableFrom(const QString& table, qint64 from) const;
    qint64 nextReadable(const QString& table, qint64 failedAt, bool& found) const;
    void openConnection(const QString& name, const QString& file);
    void closeConnections();

    QString m_original;
    QString m_fresh;
    QString m_reader;
    QString m_writer;
    bool m_finished = false;
};
