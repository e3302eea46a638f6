#include "platform/files/OwnerOnly.h"

#include "platform/files/FileRoutines.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

// Links are left alone: their mode is that of what they lead to, which may lie outside the tree.
bool closeTreeToOthers(const QString& folder) {
    bool closed = true;
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QFileInfo entry(entries.next());
        if (!entry.isSymLink())
            closed = SetOwnerOnly(entry.filePath()) && closed;
    }
    return closed;
}

} // namespace

bool SetOwnerOnly(const QString& path) {
    return QFile::setPermissions(path, QFileInfo(path).isDir() ? OwnerOnlyFolder : OwnerOnlyFile);
}

bool CopyFolderOwnerOnly(const QString& source, const QString& destination) {
    const bool made = !QFileInfo::exists(destination);
    if (!QDir().mkpath(destination) || !SetOwnerOnly(destination))
        return false;
    const bool copied = CopyFolder(source, destination);
    // A refused copy leaves no empty folder behind; what one that broke off left is closed too.
    if (!copied && made)
        QDir().rmdir(destination);
    return closeTreeToOthers(destination) && copied;
}
