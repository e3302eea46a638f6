#pragma once

#include <QFileDevice>
#include <QString>

// The program's data is the owner's alone: the database holds the users' passwords, DataFile the
// students' photographs and documents, and every archive, copy and staged file of them holds the
// same. Its folders are 0700 and its files 0600, whatever the umask and the modes of what they
// were made from, so that no other local account reads them.
inline constexpr QFileDevice::Permissions OwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
inline constexpr QFileDevice::Permissions OwnerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Closes the folder or file to others, as the mode of a folder or of a file. True when its mode
// is set.
bool SetOwnerOnly(const QString& path);

// A copy of a folder of the program's data beside a backup or before a repair, the owner's alone
// whatever the modes of what it copies. Its folder is closed to others before anything is copied
// into it. True when every file was copied.
bool CopyFolderOwnerOnly(const QString& source, const QString& destination);
