#include "platform/db/TSession.h"
#include "platform/files/FileRoutines.h"

#include "platform/db/DbErrors.h"
#include "platform/files/FileFailure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QStandardPaths>

#include <cerrno>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TSession {

QString aliasFile() {
    const QString overridden = qEnvironmentVariable("QV_ALIAS_FILE");
    if (!overridden.isEmpty())
        return overridden;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/QVSOFTWARE/aliases.ini");
}

namespace {

QString keyOf(const QString& alias) {
    return QStringLiteral("aliases/") + alias + QStringLiteral("/path");
}

QString registeredPath(const QString& alias) {
    QSettings settings(aliasFile(), QSettings::IniFormat);
    QString path = settings.value(keyOf(alias)).toString();
    while (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))))
        path.chop(1);
    return path;
}

// A folder held open while the program runs, so that its device and node stay its own and cannot
// pass to another folder; closed with its last holder. -1 when the path named no folder.
class OpenFolder {
public:
    explicit OpenFolder(const QString& path)
        : m_descriptor(::open(QFile::encodeName(path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {}
    ~OpenFolder() {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;

    int descriptor() const { return m_descriptor; }

private:
    int m_descriptor;
};

// A folder held: its path, and the folder itself.
struct HeldFolder {
    QString path;
    std::shared_ptr<const OpenFolder> folder;
};

// The folders held, by the registry that named them and the alias: a process that reads another
// registry (a test's own) reads it afresh.
QHash<QString, HeldFolder>& heldFolders() {
    static QHash<QString, HeldFolder> held;
    return held;
}

QString heldKey(const QString& alias) {
    return aliasFile() + QLatin1Char('\n') + alias;
}

} // namespace

QString aliasPath(const QString& alias) {
    const auto held = heldFolders().constFind(heldKey(alias));
    return held != heldFolders().constEnd() ? held->path : registeredPath(alias);
}

QString holdAlias(const QString& alias) {
    const QString folder = registeredPath(alias);
    if (folder.isEmpty())
        heldFolders().remove(heldKey(alias));
    else
        heldFolders().insert(heldKey(alias), {folder, std::make_shared<const OpenFolder>(folder)});
    return folder;
}

QString heldFolderMoved(const QString& alias) {
    const auto held = heldFolders().constFind(heldKey(alias));
    if (held == heldFolders().constEnd())
        return {};
    struct stat kept {};
    // A path that named no folder when it was held is the start's to say (aliasFailure); one
    // that names any folder now names another.
    const int descriptor = held->folder->descriptor();
    const bool keptOne = descriptor >= 0 && ::fstat(descriptor, &kept) == 0;
    struct stat named {};
    const bool namesOne = ::stat(QFile::encodeName(held->path).constData(), &named) == 0;
    if (!keptOne && !namesOne)
        return {};
    if (keptOne && namesOne && kept.st_dev == named.st_dev && kept.st_ino == named.st_ino)
        return {};
    return DatabaseFolderMovedText(held->path);
}

bool heldFolderStands(const QString& folder) {
    struct stat asked {};
    if (::stat(QFile::encodeName(folder).constData(), &asked) != 0)
        return false;
    const auto same = [](const struct stat& a, const struct stat& b) {
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    };
    for (const HeldFolder& held : std::as_const(heldFolders())) {
        struct stat kept {};
        struct stat named {};
        if (held.folder->descriptor() >= 0 && ::fstat(held.folder->descriptor(), &kept) == 0 &&
            same(kept, asked) && ::stat(QFile::encodeName(held.path).constData(), &named) == 0 &&
            same(kept, named))
            return true;
    }
    return false;
}

void requireHeldFolder() {
    if (!heldFolderMoved(MainAlias).isEmpty())
        throw EDBEngineError::folderMoved(aliasPath(MainAlias));
}

QString aliasFailure(const QString& alias) {
    const QString folder = aliasPath(alias);
    if (folder.isEmpty())
        return {};
    const QByteArray encoded = QFile::encodeName(folder);
    const auto folderFailure = [&](int error) { return CannotOpenDatabaseFolder(folder, error); };
    struct stat info {};
    if (::stat(encoded.constData(), &info) != 0)
        return folderFailure(errno);
    if (!S_ISDIR(info.st_mode))
        return folderFailure(ENOTDIR);
    if (::access(encoded.constData(), X_OK) != 0)
        return folderFailure(errno);
    const QString file = databaseFile(folder);
    const int fileError = ::stat(QFile::encodeName(file).constData(), &info) != 0 ? errno
                          : S_ISREG(info.st_mode)                                 ? 0
                          : S_ISDIR(info.st_mode)                                 ? EISDIR
                                                                                  : EINVAL;
    if (fileError == 0)
        return {};
    return QStringLiteral("不能打开数据库文件“%1”：%2")
        .arg(QDir::toNativeSeparators(file), SystemReason(fileError));
}

bool registerAlias(const QString& alias, const QString& folder) {
    MakeFillableFolders(QFileInfo(aliasFile()).absolutePath());
    QSettings settings(aliasFile(), QSettings::IniFormat);
    settings.setValue(keyOf(alias), QDir(folder).absolutePath());
    settings.sync();
    return settings.status() == QSettings::NoError;
}

QString databaseFile(const QString& folder) {
    return QDir(folder).filePath(DatabaseFileName);
}

} // namespace TSession
