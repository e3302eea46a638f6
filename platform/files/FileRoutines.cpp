#include "platform/files/FileRoutines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

namespace {

bool copyTree(const QString& from, const QString& to, const std::function<void()>& afterEachFile) {
    if (!QDir().mkpath(to))
        return false;
    bool ok = true;
    const QFileInfoList entries =
        QDir(from).entryInfoList(QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir()) {
            if (!entry.isSymLink())
                ok = copyTree(entry.absoluteFilePath(), target, afterEachFile) && ok;
        } else {
            ok = ReplaceFile(entry.absoluteFilePath(), target) && ok;
            if (afterEachFile)
                afterEachFile();
        }
    }
    return ok;
}

} // namespace

QString TemporaryFolder() {
    const QString named = qEnvironmentVariable("TMPDIR");
    // Qt's own answer is empty for a TMPDIR naming no folder, and a folder of the current one for
    // a relative TMPDIR.
    if (named.isEmpty() || (QDir::isAbsolutePath(named) && QFileInfo(named).isDir()))
        return QDir::tempPath();
    return QStringLiteral("/tmp");
}

bool RenameOver(const QString& from, const QString& to) {
    // QFile::rename refuses an existing target.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool ReplaceFile(const QString& from, const QString& to, QString* reason) {
    const auto fail = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    const auto unreadable = [](const QString& why) -> QString {
        return QStringLiteral("文件不能读取：") + why;
    };
    const auto unwritable = [&to](const QString& why) -> QString {
        return QStringLiteral("不能写入 ") + QDir::toNativeSeparators(to) + QStringLiteral("：") + why;
    };
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return fail(unreadable(source.errorString()));
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly))
        return fail(unwritable(target.errorString()));
    // Read to the end the source reports, not to the size it announces: files of the system's
    // own (and files still growing) announce none. A read error cancels the copy.
    char buffer[64 * 1024];
    for (;;) {
        const qint64 read = source.read(buffer, sizeof buffer);
        if (read == 0)
            break;
        if (read < 0) {
            target.cancelWriting();
            return fail(unreadable(source.errorString()));
        }
        if (target.write(buffer, read) != read) {
            const QString why = target.errorString();
            target.cancelWriting();
            return fail(unwritable(why));
        }
    }
    // The last of the copy is still in the file's buffer: a disk that cannot take it fails here,
    // where a commit alone would put a short copy in place.
    if (!target.flush() || !target.commit())
        return fail(unwritable(target.errorString()));
    QFile::setPermissions(to, source.permissions());
    return true;
}

QString UnreadableReason(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return info.isSymLink() ? QStringLiteral("文件是一个链接，它指向的文件不存在")
                                : QStringLiteral("文件不存在");
    if (info.isDir())
        return QStringLiteral("这是一个文件夹，不是文件");
    if (!info.isFile())
        return QStringLiteral("这不是普通文件（是管道、设备或套接字），不能读取");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("文件不能读取：") + file.errorString();
    return {};
}

bool CopyFolder(const QString& source, const QString& destination,
                const std::function<void()>& afterEachFile) {
    if (source.isEmpty() || !QFileInfo(source).isDir() || destination.trimmed().isEmpty())
        return false;
    const QString from = QDir::cleanPath(QDir(source).absolutePath());
    const QString to = QDir::cleanPath(QDir(destination).absolutePath());
    if (to == from || to.startsWith(from + QLatin1Char('/')))
        return false;
    return copyTree(from, to, afterEachFile);
}
