#pragma once

#include <QString>
#include <QStringList>

// Whether a database file that came from elsewhere (an unpacked archive, a repaired copy) can
// take the place of the program's own: it opens, SQLite's integrity check passes, and it holds
// every table named. Opened for writing, so that a journal that came with the file is played
// back in that copy before the file is judged.
bool IsSoundDatabase(const QString& file, const QStringList& requiredTables);

// The schema version a database file records (SQLite's user_version); -1 when it cannot be read.
int StoredSchemaVersion(const QString& file);
