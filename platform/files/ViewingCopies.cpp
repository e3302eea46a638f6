#include "platform/files/ViewingCopies.h"

#include "platform/files/FileRoutines.h"
#include "platform/files/OwnerOnly.h"

#include <QDir>

#include <unistd.h>

namespace ViewingCopies {

namespace {

QString folderName() {
    return QStringLiteral("qvstudents-%1").arg(::geteuid());
}

} // namespace

QString Folder() {
    return OwnFolder(QDir::tempPath(), folderName());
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
    for (const QString& folder : OwnFolders(QDir::tempPath(), folderName()))
        QDir(folder).removeRecursively();
}

} // namespace ViewingCopies
