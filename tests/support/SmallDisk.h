#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

// A file system of its own of the size given (a tmpfs, which root may mount): a disk that fills
// for real, where a file size limit or a quota stops only one file or one account. Mounted on a
// folder of the test's own, or on the folder given (whose files it then hides until it goes);
// unmounted when destroyed. Where the system refuses the mount (no root, a container without
// the right), error() says why and the test skips.
class SmallDisk {
public:
    explicit SmallDisk(qint64 bytes, const QString& on = QString())
        : m_path(on.isEmpty() ? m_own.path() : on) {
        const QByteArray options = "size=" + QByteArray::number(bytes);
        if (::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", 0, options.constData()) != 0)
            m_error = QStringLiteral("no file system of its own can be mounted on %1: %2")
                          .arg(m_path, QString::fromLocal8Bit(std::strerror(errno)));
        else
            m_mounted = true;
    }
    ~SmallDisk() {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    const QString& error() const { return m_error; }
    const QString& path() const { return m_path; }

    // Takes the disk's last byte with a file of no use, as a disk others filled; false when the
    // disk would not fill.
    bool Fill() {
        const int file =
            ::open(QFile::encodeName(filler()).constData(), O_WRONLY | O_CREAT | O_APPEND, S_IRUSR | S_IWUSR);
        if (file < 0)
            return false;
        const QByteArray block(4096, 'f');
        for (qsizetype size = block.size(); size > 0; size /= 2)
            while (::write(file, block.constData(), size_t(size)) == size) {
            }
        const bool full = errno == ENOSPC;
        ::close(file);
        return full;
    }
    // Room again.
    void Free() { QFile::remove(filler()); }

private:
    QString filler() const { return QDir(m_path).filePath(QStringLiteral(".filler")); }

    QTemporaryDir m_own;
    QString m_path;
    QString m_error;
    bool m_mounted = false;
};
