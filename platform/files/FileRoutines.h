#pragma once

#include <QString>

// Renames a file over another in one step (rename(2)): the target is the old file or the new one,
// never neither, and a file is never half in one place. False when the rename failed.
bool RenameOver(const QString& from, const QString& to);
// Copies a file over another (or to a new name): the copy is written beside the target and
// renamed over it, so a failed copy leaves the old file whole. True when the copy is in place;
// else why (where given) holds the system's reason.
bool ReplaceFile(const QString& from, const QString& to, QString* why = nullptr);
// Copies the folder tree into the destination, creating missing folders and replacing files
// of the same name without asking. True when every file was copied. A destination inside the
// source is refused; a link to a folder is not followed, since it may lead back into the tree.
bool CopyFolder(const QString& source, const QString& destination);
