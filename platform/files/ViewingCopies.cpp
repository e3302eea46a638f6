#include "platform/files/ViewingCopies.h"

#include "platform/files/FileFailure.h"
#include "platform/files/FileRoutines.h"
#include "platform/files/OwnerOnly.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace ViewingCopies {

namespace {

// The name of the database's folder of copies; empty, with the system's reason in why, when the
// database folder cannot be reached.
QString folderName(const QString& databaseFolder, QString* why = nullptr) {
    struct stat database {};
    if (::stat(QFile::encodeName(databaseFolder).constData(), &database) != 0) {
        if (why)
            *why = SystemReason(errno);
        return {};
    }
    return QStringLiteral("qvstudents-%1-%2-%3")
        .arg(::geteuid())
        .arg(quint64(database.st_dev))
        .arg(quint64(database.st_ino));
}

} // namespace

QString Copy(const QString& databaseFolder, const QString& from, const QString& name, QString* why) {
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
    const QString own = folderName(databaseFolder, &reason);
    if (own.isEmpty())
        return failed(databaseFolder, reason);
    const QString folder = OwnFolder(temp, own, &reason);
    if (folder.isEmpty())
        return failed(QDir(temp).filePath(own), reason);
    const QString copy = QDir(folder).filePath(name);
    if (!ReplaceFile(from, copy, &reason))
        return failed(folder, reason);
    if (!SetOwnerOnly(copy))
        return failed(folder, QStringLiteral("副本不能只归本用户所有"));
    return copy;
}

void Clear(const QString& databaseFolder) {
    const QString own = folderName(databaseFolder);
    if (own.isEmpty())
        return;
    for (const QString& folder : OwnFolders(TemporaryFolder(), own))
        QDir(folder).removeRecursively();
}

} // namespace ViewingCopies
