#include "app/maintenance/OwnerOnlyCopy.h"

#include "framework/QVFun.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr QFile::Permissions OwnerOnlyFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions OwnerOnlyFile = QFile::ReadOwner | QFile::WriteOwner;

// Links are left alone: their mode is that of what they lead to, which may lie outside the copy.
bool closeToOthers(const QString& folder) {
    bool closed = true;
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QFileInfo entry(entries.next());
        if (entry.isSymLink())
            continue;
        closed = QFile::setPermissions(entry.filePath(), entry.isDir() ? OwnerOnlyFolder : OwnerOnlyFile) &&
                 closed;
    }
    return closed;
}

} // namespace

bool CopyFolderOwnerOnly(const QString& source, const QString& destination) {
    const bool made = !QFileInfo::exists(destination);
    if (!QDir().mkpath(destination) || !QFile::setPermissions(destination, OwnerOnlyFolder))
        return false;
    const bool copied = CopyFolder(source, destination);
    // A refused copy leaves no empty folder behind; what one that broke off left is closed too.
    if (!copied && made)
        QDir().rmdir(destination);
    return closeToOthers(destination) && copied;
}
