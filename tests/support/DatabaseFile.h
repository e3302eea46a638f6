#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Reading and damaging a closed SQLite database file page by page, for the tests of the
// integrity check, the repair and the restore: the damage a disk or a killed program leaves.
namespace DatabaseFile {

// The SHA-256 of the whole file, empty when it cannot be read.
QByteArray hash(const QString& path);

// Writes garbage over one page (counted from 1).
bool damagePage(const QString& databaseFile, qint64 page, int pageSize);

// The child pages of an interior table page (counted from 1), in key order.
QList<qint64> childPages(const QString& databaseFile, qint64 page, int pageSize);

// The number of rows on a leaf table page (counted from 1), or -1.
int leafRowCount(const QString& databaseFile, qint64 page, int pageSize);

} // namespace DatabaseFile
