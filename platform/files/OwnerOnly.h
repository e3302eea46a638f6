#pragma once

#include <QFileDevice>
#include <QString>
#include <QStringList>

#include <functional>

// The program's data is the owner's alone: the database holds the users' passwords, DataFile the
// students' photographs and documents, and every archive, copy and staged file of them holds the
// same. Its folders are 0700 and its files 0600, whatever the umask and the modes of what they
// were made from, so that no other local account reads them.
inline constexpr QFileDevice::Permissions OwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
inline constexpr QFileDevice::Permissions OwnerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Closes the folder or file to others, as the mode of a folder or of a file. True when its mode
// is set. Only for what the program made: a folder or file it did not make keeps its mode.
bool SetOwnerOnly(const QString& path);

// A copy of a folder of the program's data beside a backup or before a repair, the owner's alone
// whatever the modes of what it copies. The destination is made here, closed to others before
// anything is copied into it; an existing one is taken only when it is an empty folder of the
// account's own, closed to others and no link (one the caller made), and is never changed in mode.
// afterEachFile runs after each file copied. True when every file was copied; reason, when given,
// names the first file or folder that could not be written and why.
bool CopyFolderOwnerOnly(const QString& source, const QString& destination,
                         const std::function<void()>& afterEachFile = {}, QString* reason = nullptr);

// True when the path is a folder of this account's own, closed to others (0700) and no link.
// Nothing is followed through a link on the way, and nothing is changed: a folder the program did
// not make is checked, never closed.
bool IsOwnClosedFolder(const QString& path);

// Closes to others a folder of the program's data that its installation made, or that an older
// installation left open: only a folder of the account's own and no link, and never one every
// account shares (its sticky bit set, as the system's temporary folder has), which the program
// did not make for itself and leaves as it is. Nothing is followed through a link on the way.
// True when the folder is closed.
bool CloseDataFolder(const QString& path);

// A folder of this account's alone in a folder every account writes (the system's temporary
// folder), closed to others: the name there, made when free; where another account, a link, a
// file or a folder that fails the check of IsOwnClosedFolder took the name first, one of the
// account's own beside it, "name.XXXXXX", the first found or else made under a name nobody can
// foresee. Another account can make a name of that pattern too, but never one of the account's
// own, so nothing it leaves there keeps the account from its folder, and the same folder is found
// again at every call. Only a folder made here is given its mode. Empty when none can be made; why
// then holds the reason the system gave.
QString OwnFolder(const QString& parent, const QString& name, QString* why = nullptr);

// Every folder OwnFolder may have given for the name: the account's own at the name and beside it
// that pass the check, in the order of their names, the same for every caller.
QStringList OwnFolders(const QString& parent, const QString& name);
