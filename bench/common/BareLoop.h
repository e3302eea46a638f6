#pragma once

#include <QHash>
#include <QString>

class TDatabase;

// What a list's open is measured against: SQLite's C interface stepping the same statement (as
// the program rewrites it) with its named values bound as texts (":DEPT" to "007") and reading
// every value of every row as SQLite hands it out. The time in milliseconds; rows counts the rows.
double BareSqliteLoop(TDatabase& db, const QString& sql, const QHash<QString, QString>& values, qint64& rows);
