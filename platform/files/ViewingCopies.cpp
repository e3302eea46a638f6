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
    return OwnFolder(TemporaryFolder(), folderName());
}

QString Copy(const QString& from, const QString& name, QString* why) {
    const auto failed = [why](const QString& folder, const QString& reason) {
        if (why)
            *why = QStringLiteral("文件夹“%1”：%2").arg(QDir::toNativeSeparators(folder), reason);
        return QString();
    };
    const QString temp = TemporaryFolder();
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".") ||
        name == QLatin1String(".."))
        return failed(temp, QStringLiteral("“%1”不是文件名").arg(name));
    QString reason;
    const QString folder = OwnFolder(temp, folderName(), &reason);
    if (folder.isEmpty())
        return failed(QDir(temp).filePath(folderName()), reason);
    const QString copy = QDir(folder).filePath(name);
    if (!ReplaceFile(from, copy, &reason))
        return failed(folder, reason);
    if (!SetOwnerOnly(copy))
        return failed(folder, QStringLiteral("副本不能只归本用户所有"));
    return copy;
}

void Clear() {
    for (const QString& folder : OwnFolders(TemporaryFolder(), folderName()))
        QDir(folder).removeRecursively();
}

} // namespace ViewingCopies
