#pragma once

#include <QString>

// Copies of the program's data that leave the data folders to be viewed (a document handed to
// the desktop's program, a picture shown) are the owner's alone as the data is: they wait in a
// folder of the user's own in the system's temporary folder (TemporaryFolder, never the folder
// the program was started from), 0700, each copy 0600. The folder is the database's:
// "qvstudents-<uid>-<device>-<node>", named by the device and node of the database folder (every
// path that leads to the folder leads to them, as it leads to the lock of the copy that runs on
// it). One copy of the program runs on a database, and copies on other databases may run beside
// it: each keeps to its database's folder. Where a link, a file or another account's folder took
// that name first, it is one of the user's own beside it (OwnFolder), so that nobody else can lay
// it out to read the copies nor keep the user from viewing. The copies stay while a viewer may
// still read them; the next start on the same database removes them, and the system's clean-up
// of its temporary folder the rest.
namespace ViewingCopies {

// Copies the file into the database's folder of copies under the name, over an earlier copy of
// that name; the copy's path, or empty when the name is no file name of its own (a folder's part)
// or the copy failed. A failed copy says, in why (where given), the folder and the system's
// reason.
QString Copy(const QString& databaseFolder, const QString& from, const QString& name, QString* why = nullptr);

// Removes the copies made for the database, with the user's own folders of them; those made for
// other databases stay with their viewers.
void Clear(const QString& databaseFolder);

} // namespace ViewingCopies
