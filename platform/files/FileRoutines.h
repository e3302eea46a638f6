#pragma once

#include <QString>

#include <functional>

class QIODevice;

// Renames a file over another in one step (rename(2)): the target is the old file or the new one,
// never neither, and a file is never half in one place. False when the rename failed.
bool RenameOver(const QString& from, const QString& to);
// Copies a file over another (or to a new name): the copy is written beside the target and
// renamed over it once the disk holds it whole, so a failed copy leaves the old file whole and
// nothing else behind. True when the copy is in place; otherwise reason, when given, names the
// side that failed with the system's reason (FileFailure.h).
bool ReplaceFile(const QString& from, const QString& to, QString* reason = nullptr);
// Writes the bytes as the whole file at the path, in place of an earlier one, the owner's alone:
// written beside it and renamed over it once the disk holds it, as ReplaceFile writes. False with
// the file and the system's reason in reason, when given; the earlier file is then as it was.
bool WriteFileWhole(const QString& path, const QByteArray& bytes, QString* reason = nullptr);
// Writes a file the user asked for (a printout, an export) whole at the path: what write puts into
// the device it is given goes into a new file beside the path, renamed over it once the disk
// holds it all, with the mode of any new file of the user's. A failure leaves an earlier file of
// that name as it was and nothing else. False when the disk refused it, with the file and the
// system's reason in reason, when given; false with reason empty when write returned false.
bool WriteOutputFileWhole(const QString& path, const std::function<bool(QIODevice&)>& write,
                          QString* reason = nullptr);
// The mode of any new file of the user's, as the umask gives it.
unsigned NewFileMode();
// Why a file the user chose cannot be read whole, in the user's words; empty when it is a plain
// file that opens for reading. A pipe or a device is never opened: reading one may wait for ever
// or never end.
QString UnreadableReason(const QString& path);
// The system's temporary folder: the one TMPDIR names, where it names a folder by its full path,
// else /tmp. A TMPDIR naming no folder, or naming one from the current folder, would put what is
// made there into whatever folder the program was started from.
QString TemporaryFolder();
// Settles the variables that name the account's folders before anything reads them, so that none
// leads into the folder the program was started from: TMPDIR as TemporaryFolder gives it, a
// relative XDG_* folder ignored (as the base-directory rules say: unset, or dropped from a list),
// and a relative or missing HOME replaced by the account's home from the password database.
void SettleFolderVariables();
// Makes the folder and every missing folder on the way to it, as the umask gives their modes but
// each with its owner's read, write and search bits, which a umask may take too (0277): a folder
// made to be filled can be, whatever the umask. A folder that was there keeps its mode. 0 when the
// folder stands, else the system's error number for the first one that could not be made.
int MakeFillableFolders(const QString& path);
// Copies the folder tree into the destination, creating missing folders (fillable, as
// MakeFillableFolders makes them) and replacing files
// of the same name without asking. True when every file was copied. A destination inside the
// source is refused; a link to a folder is not followed, since it may lead back into the tree.
// afterEachFile runs after each file copied. reason, when given, names the first file or folder
// that failed and why (empty where the copy was refused before anything was written).
bool CopyFolder(const QString& source, const QString& destination,
                const std::function<void()>& afterEachFile = {}, QString* reason = nullptr);
