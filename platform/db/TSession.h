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

// The folder an alias names, without a trailing separator; empty when it is not registered. Once
// the program has held the alias (holdAlias), the path of the folder it held.
QString aliasPath(const QString& alias);

// The running program keeps to the database it opened: the folder the alias names in the registry
// now is the one aliasPath answers for the alias from here on in this process, whatever the
// registry says later (the office may register another school with qvinstall while the program
// runs: its backup, restore and repair, its connections and its title stay with the school it
// opened). The folder itself is held open, so that it is known by what it is and not only by its
// path (see heldFolderMoved). Holding it again reads the registry again. The folder held, empty
// when the alias is not registered.
QString holdAlias(const QString& alias);

// The word that the held folder of the alias is no longer the one its path names (a link switched
// to another school's folder, the folder renamed or removed and another put at its path):
// DatabaseFolderMovedText. Empty while the path names the folder held, or while the alias is not
// held. Every road that opens the held database or its folder by the path asks it first, and
// touches nothing when it is not empty.
QString heldFolderMoved(const QString& alias);
// True when the folder is one the program holds (by what it is, whatever path names it here) and
// the held path still names it: the folder stands where the program opened it.
bool heldFolderStands(const QString& folder);

// What a road that reads or writes the school's files by their path asks first (the report
// templates in the database folder, the attachments and photographs in DataFile beside it):
// throws the database's refusal of a moved folder (EDBEngineError::folderMoved, its message the
// word of heldFolderMoved) for the main alias, so that nothing is read from or written into
// another school's folder by the path. Windows that do not catch it show it as every refusal of
// the moved database.
void requireHeldFolder();

// Why the folder a registered alias names holds no database the program can open: the folder, or
// its database file, and the system's reason. Empty when the alias is not registered (a new
// installation gets a database) or when its folder holds its database file.
QString aliasFailure(const QString& alias);

// Registers (or moves) an alias. Returns false when the registry cannot be written.
bool registerAlias(const QString& alias, const QString& folder);

// The database file of a database folder.
QString databaseFile(const QString& folder);

} // namespace TSession
