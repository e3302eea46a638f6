#include "platform/files/OwnerOnly.h"

#include "platform/files/FileRoutines.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The account's own folders beside the name that OwnFolder makes where the name is taken, in the
// order of their names, so that every call finds the same one first.
QStringList ownFoldersBeside(const QString& parent, const QString& name) {
    QStringList own;
    const QDir dir(parent);
    const QStringList beside = dir.entryList({name + QStringLiteral(".??????")},
                                             QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& entry : beside) {
        if (IsOwnClosedFolder(dir.filePath(entry)))
            own << dir.filePath(entry);
    }
    return own;
}

// A folder just made here, closed to others whatever the umask took from its mode; nothing is
// followed through a link, so that what is closed is what was made. Not opened, which a umask
// that took the owner's read bit would refuse. The system's reason when it cannot be, else 0.
int closeMadeFolder(const QString& path) {
    const QByteArray encoded = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(encoded.constData(), &info) != 0)
        return errno;
    if (!S_ISDIR(info.st_mode))
        return ENOTDIR;
    return ::fchmodat(AT_FDCWD, encoded.constData(), S_IRWXU, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
}

} // namespace

bool SetOwnerOnly(const QString& path) {
    return QFile::setPermissions(path, QFileInfo(path).isDir() ? OwnerOnlyFolder : OwnerOnlyFile);
}

bool CopyFolderOwnerOnly(const QString& source, const QString& destination,
                         const std::function<void()>& afterEachFile, QString* reason) {
    if (!QFileInfo(source).isDir())
        return false;
    const bool made = ::mkdir(QFile::encodeName(destination).constData(), S_IRWXU) == 0;
    if (made ? closeMadeFolder(destination) != 0
             : !IsOwnClosedFolder(destination) ||
                   !QDir(destination)
                        .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        return false;
    const bool copied = CopyFolder(source, destination, afterEachFile, reason);
    // A refused copy leaves no empty folder behind; what one that broke off left is closed too.
    if (!copied && made)
        QDir().rmdir(destination);
    return closeTreeToOthers(destination) && copied;
}

bool IsOwnClosedFolder(const QString& path) {
    const int folder =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return false;
    struct stat info {};
    const bool own =
        ::fstat(folder, &info) == 0 && info.st_uid == ::geteuid() && (info.st_mode & 0777) == S_IRWXU;
    ::close(folder);
    return own;
}

bool CloseDataFolder(const QString& path) {
    const int folder =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return false;
    struct stat info {};
    const bool closed = ::fstat(folder, &info) == 0 && info.st_uid == ::geteuid() &&
                        (info.st_mode & S_ISVTX) == 0 && ::fchmod(folder, S_IRWXU) == 0;
    ::close(folder);
    return closed;
}

QString OwnFolder(const QString& parent, const QString& name, QString* why) {
    // Takes the system's reason as it was when the step failed, before anything else can change it.
    const auto refused = [why](int error) {
        if (why)
            *why = QString::fromLocal8Bit(std::strerror(error));
        return QString();
    };
    const QString path = QDir(parent).filePath(name);
    const QByteArray encoded = QFile::encodeName(path);
    // Made closed from the start: the umask can take bits away, never give them.
    if (::mkdir(encoded.constData(), S_IRWXU) == 0) {
        const int error = closeMadeFolder(path);
        return error == 0 ? path : refused(error);
    }
    if (errno != EEXIST)
        return refused(errno);
    if (IsOwnClosedFolder(path))
        return path;
    const QStringList beside = ownFoldersBeside(parent, name);
    if (!beside.isEmpty())
        return beside.constFirst();
    QByteArray unforeseen = QFile::encodeName(path + QStringLiteral(".XXXXXX"));
    if (!::mkdtemp(unforeseen.data()))
        return refused(errno);
    const QString fresh = QFile::decodeName(unforeseen);
    const int error = closeMadeFolder(fresh);
    return error == 0 ? fresh : refused(error);
}

QStringList OwnFolders(const QString& parent, const QString& name) {
    QStringList own;
    if (const QString path = QDir(parent).filePath(name); IsOwnClosedFolder(path))
        own << path;
    return own + ownFoldersBeside(parent, name);
}
