#include "platform/files/ViewingCopies.h"

#include "platform/files/FileRoutines.h"
#include "platform/files/OwnerOnly.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace ViewingCopies {

namespace {

QString folderPath() {
    return QDir(QDir::tempPath()).filePath(QStringLiteral("qvstudents-%1").arg(::geteuid()));
}

// True when the path is a folder of this user's and no link; it is then closed to others. In the
// temporary folder (sticky) nobody else can put another in its place between the look and the
// closing.
bool closeOwnFolder(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && SetOwnerOnly(path);
}

} // namespace

QString Folder() {
    const QString path = folderPath();
    // Made closed from the start: the umask can take bits away, never give them.
    if (::mkdir(QFile::encodeName(path).constData(), S_IRWXU) != 0 && errno != EEXIST)
        return {};
    return closeOwnFolder(path) ? path : QString();
}

QString Copy(const QString& from, const QString& name) {
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".") ||
        name == QLatin1String(".."))
        return {};
    const QString folder = Folder();
    if (folder.isEmpty())
        return {};
    const QString copy = QDir(folder).filePath(name);
    if (!ReplaceFile(from, copy) || !SetOwnerOnly(copy))
        return {};
    return copy;
}

void Clear() {
    const QString path = folderPath();
    if (closeOwnFolder(path))
        QDir(path).removeRecursively();
}

} // namespace ViewingCopies
