#pragma once

#include "platform/db/TDataSet.h"
#include "platform/db/TSession.h"

#include <QMap>
#include <QSqlQuery>
#include <QStringList>
#include <optional>

class TDatabase;
class TUpdateSQL;

// The SQL query dataset: a SELECT on a named database, its rows held in memory. Without
// cached updates a post writes at once; with them, changes wait for ApplyUpdates. Changes
// are written by the update object's statements, or, without one, to the table the query
// reads (UpdateTableName, or the single table after FROM) by its primary key.
class TQuery : public TDataSet {
public:
    TQuery();
    ~TQuery() override;

    QString DatabaseName = TSession::MainDatabaseName;
    QStringList SQL;
    TUpdateSQL* UpdateObject = nullptr;
    QString UpdateTableName;

    QString SQLText() const { return SQL.join(QLatin1Char('\n')); }
    void SetSQLText(const QString& text);

    // Named parameters, bound to :NAME before the statement runs.
    QVariant& ParamByName(const QString& name) { return m_params[name.toUpper()]; }
    void ClearParams() { m_params.clear(); }

    TDatabase& Database() const;

protected:
    const QMap<QString, QVariant>& Params() const { return m_params; }
    void SetParams(const QMap<QString, QVariant>& params) { m_params = params; }
    // Opens on the columns and rows given, as if the statement had read them: a list shown again
    // as it was read, without the database.
    void OpenWith(const QVector<ColumnDef>& columns, const std::vector<QByteArray>& rows);
    void InternalOpen(QVector<ColumnDef>& columns, std::vector<QByteArray>& rows) override;
    void InternalClose() override;
    void ApplyChange(TUpdateKind kind, const QVector<QVariant>& values,
                     const QVector<QVariant>& oldValues) override;
    void BeginApply() override;
    void EndApply(bool commit) override;

private:
    // The table writes go to when there is no update object; empty when the statement
    // reads several tables.
    QString WrittenTable() const;
    void writeLive(TUpdateKind kind, const QVector<QVariant>& values, const QVector<QVariant>& oldValues);

    QMap<QString, QVariant> m_params;
    TDatabase* m_openOn = nullptr;
    struct Handed {
        QVector<ColumnDef> columns;
        std::vector<QByteArray> rows;
    };
    std::optional<Handed> m_handed;
};
