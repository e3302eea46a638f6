#pragma once

#include <QString>

// The alias registry: the names under which the program finds its database folders.
// Aliases live in an ini file in the user's configuration folder; the environment variable
// QV_ALIAS_FILE names another file (tests use it to point at a temporary installation).
namespace TSession {

inline const QString MainAlias = QStringLiteral("QVStudentsLink");
inline const QString MainDatabaseName = QStringLiteral("REVOdoridovEdazEzuz");
// The SQLite file inside a database folder.
inline const QString DatabaseFileName = QStringLiteral("qvstudents.sqlite");

QString aliasFile();

// The folder an alias names, without a trailing separator; empty when it is not registered.
QString aliasPath(const QString& alias);

// True when the alias is registered and its folder holds a database file.
bool aliasExists(const QString& alias);

// Registers (or moves) an alias. Returns false when the registry cannot be written.
bool registerAlias(const QString& alias, const QString& folder);

// The database file of a database folder.
QString databaseFile(const QString& folder);

} // namespace TSession
