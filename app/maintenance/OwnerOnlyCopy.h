#pragma once

#include <QString>

// A copy of a folder of the program's data beside a backup or before a repair: it holds the
// users' passwords or the students' documents, so it is the owner's alone (folders 0700, files
// 0600), whatever the umask and the modes of what it copies. Its folder is closed to others
// before anything is copied into it. True when every file was copied.
bool CopyFolderOwnerOnly(const QString& source, const QString& destination);
