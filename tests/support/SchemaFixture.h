#pragma once

#include <QString>
#include <QStringList>

// Databases of given schema versions for the upgrade tests, and the means to see that a file
// did not change.
namespace SchemaFixture {

// Makes the database of a folder the golden one of version 1 (tests/data/schema-v1.sql),
// replacing any database there. Returns the error, empty on success.
QString LoadVersionOne(const QString& databaseFolder);

// Runs statements on the database file of a folder through a connection of its own.
// Returns the error, empty on success.
QString Exec(const QString& databaseFolder, const QStringList& statements);

// The entries of a folder, hidden ones included: what an upgrade left beside a database.
QStringList Entries(const QString& folder);

} // namespace SchemaFixture
