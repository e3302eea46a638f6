#include "platform/files/FileRoutines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

namespace {

bool copyTree(const QString& from, const QString& to) {
    if (!QDir().mkpath(to))
        return false;
    bool ok = true;
    const QFileInfoList entries =
        QDir(from).entryInfoList(QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir()) {
            if (!entry.isSymLink())
                ok = copyTree(entry.absoluteFilePath(), target) && ok;
        } else {
            ok = ReplaceFile(entry.absoluteFilePath(), target) && ok;
        }
    }
    return ok;
}

} // namespace

bool RenameOver(const QString& from, const QString& to) {
    // QFile::rename refuses an existing target.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool ReplaceFile(const QString& from, const QString& to, QString* why) {
    QFile source(from);
    QSaveFile target(to);
    const auto failed = [why](const QFileDevice& file) {
        if (why)
            *why = file.errorString();
        return false;
    };
    if (!source.open(QIODevice::ReadOnly))
        return failed(source);
    if (!target.open(QIODevice::WriteOnly))
        return failed(target);
    // Read to the end the source reports, not to the size it announces: files of the system's
    // own (and files still growing) announce none. A read error cancels the copy.
    char buffer[64 * 1024];
    for (;;) {
        const qint64 read = source.read(buffer, sizeof buffer);
        if (read == 0)
            break;
        if (read < 0 || target.write(buffer, read) != read) {
            const bool readFailed = read < 0;
            if (why)
                *why = readFailed ? source.errorString() : target.errorString();
            target.cancelWriting();
            return false;
        }
    }
    // The last of the copy is still in the file's buffer: a disk that cannot take it fails here,
    // where a commit alone would put a short copy in place.
    if (!target.flush() || !target.commit())
        return failed(target);
    QFile::setPermissions(to, source.permissions());
    return true;
}

bool CopyFolder(const QString& source, const QString& destination) {
    if (source.isEmpty() || !QFileInfo(source).isDir() || destination.trimmed().isEmpty())
        return false;
    const QString from = QDir::cleanPath(QDir(source).absolutePath());
    const QString to = QDir::cleanPath(QDir(destination).absolutePath());
    if (to == from || to.startsWith(from + QLatin1Char('/')))
        return false;
    return copyTree(from, to);
}
