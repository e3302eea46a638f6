#pragma once

#include <QString>

// Copies of the program's data that leave the data folders to be viewed (a document handed to
// the desktop's program, a picture shown) are the owner's alone as the data is: they wait in a
// folder of the user's own in the system's temporary folder (TemporaryFolder, never the folder
// the program was started from), 0700, each copy 0600. The folder is "qvstudents-<uid>"; where a
// link, a file or another account's folder took that name first, it is one of the user's own
// beside it (OwnFolder), so that nobody else can lay it out to read the copies nor keep the user
// from viewing. The copies stay while a viewer may still read them; the
// program's next start removes them, and the system's clean-up of its temporary folder the rest.
namespace ViewingCopies {

// The folder, made when missing and closed to others whatever the umask; empty when none can be
// made.
QString Folder();

// Copies the file into the folder under the name, over an earlier copy of that name; the copy's
// path, or empty when the name is no file name of its own (a folder's part) or the copy failed.
// A failed copy says, in why (where given), the folder and the system's reason.
QString Copy(const QString& from, const QString& name, QString* why = nullptr);

// Removes every copy with the user's own folders of them.
void Clear();

} // namespace ViewingCopies
