#pragma once

#include <QString>
#include <QStringList>

// The windows write their statements in a local SQL dialect with two constructs SQLite lacks;
// this one step, run on every statement before it is prepared, turns them into
// SQLite's, outside quoted literals:
//   EXTRACT(YEAR|MONTH|DAY FROM x)  ->  CAST(strftime('%Y'|'%m'|'%d', x) AS INTEGER)
//   SUBSTRING(x FROM a FOR b)       ->  substr(x, a, b)
QString RewriteSql(const QString& sql);

// The names of the :NAME placeholders of a statement, outside quoted literals, in order of
// first appearance, without the colon.
QStringList SqlParamNames(const QString& sql);

// Splits a script into its statements at the semicolons outside quoted literals and "--"
// comments; the comments are dropped. The installation's files and upgrade steps are run so.
QStringList SplitSqlScript(const QString& script);
