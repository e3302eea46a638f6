#include "platform/files/FileRoutines.h"

#include "platform/files/FileFailure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QScopeGuard>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A descriptor closed with its scope, unless closed before.
struct FileDescriptor {
    explicit FileDescriptor(int descriptor)
        : fd(descriptor) {}
    ~FileDescriptor() {
        if (fd >= 0)
            ::close(fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int close() {
        const int result = ::close(fd);
        fd = -1;
        return result;
    }
    int fd;
};

// Writes all the bytes, going on after an interrupted or a short write; false with errno set.
bool writeAll(int fd, const char* data, size_t size) {
    for (size_t written = 0; written < size;) {
        const ssize_t put = ::write(fd, data + written, size - written);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return false;
        written += size_t(put);
    }
    return true;
}

// A new file beside the target with what fill writes into it (fill returns why it failed, empty
// when it wrote it all), given the mode and renamed over the target once the disk holds it whole:
// a disk that takes the bytes into its cache may still refuse them when they are written out.
// A failure, or an exception out of fill, removes the new file and leaves the target as it was.
// The calls are the system's own, so that each failure keeps the system's reason.
bool writeBeside(const QString& to, mode_t mode, QString* reason,
                 const std::function<QString(int fd)>& fill) {
    const auto fail = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    // A short name of its own, so that a target named near the length limit still has one.
    QByteArray staged = QFile::encodeName(QFileInfo(to).absolutePath()) + "/.qvcopy-XXXXXX";
    FileDescriptor target(::mkostemp(staged.data(), O_CLOEXEC));
    if (target.fd < 0)
        return fail(CannotWrite(to, errno));
    bool renamed = false;
    const auto dropUnlessRenamed = qScopeGuard([&] {
        if (!renamed)
            ::unlink(staged.constData());
    });
    if (const QString why = fill(target.fd); !why.isEmpty())
        return fail(why);
    if (::fchmod(target.fd, mode) != 0 || ::fsync(target.fd) != 0 || target.close() != 0)
        return fail(CannotWrite(to, errno));
    renamed = RenameOver(QFile::decodeName(staged), to);
    return renamed || fail(CannotWrite(to, errno));
}

// What a device is given goes into a file descriptor, gathered into blocks; the first write the
// system refuses is kept with its error number, and every later one is refused.
class DescriptorOutput : public QIODevice {
public:
    explicit DescriptorOutput(int fd)
        : m_fd(fd) {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    // Writes out what is gathered: the system's error number of the first write it refused, 0
    // when it refused none.
    int writeOut() {
        if (m_error == 0 && !writeAll(m_fd, m_gathered.constData(), size_t(m_gathered.size())))
            m_error = errno;
        m_gathered.clear();
        return m_error;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        if (m_error != 0)
            return -1;
        m_gathered.append(data, size);
        if (m_gathered.size() >= 64 * 1024 && writeOut() != 0)
            return -1;
        return size;
    }

private:
    int m_fd;
    int m_error = 0;
    QByteArray m_gathered;
};

// The first failure's reason is kept; the copy goes on with the other files.
bool copyTree(const QString& from, const QString& to, const std::function<void()>& afterEachFile,
              QString& reason) {
    if (const int error = MakeFillableFolders(to); error != 0) {
        if (reason.isEmpty())
            reason = CannotWrite(to, error);
        return false;
    }
    bool ok = true;
    const QFileInfoList entries =
        QDir(from).entryInfoList(QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir()) {
            if (!entry.isSymLink())
                ok = copyTree(entry.absoluteFilePath(), target, afterEachFile, reason) && ok;
        } else {
            QString why;
            if (!ReplaceFile(entry.absoluteFilePath(), target, &why)) {
                ok = false;
                if (reason.isEmpty())
                    reason = why;
            }
            if (afterEachFile)
                afterEachFile();
        }
    }
    return ok;
}

} // namespace

int MakeFillableFolders(const QString& path) {
    QStringList missing;
    for (QString folder = QDir::cleanPath(QDir(path).absolutePath()); !QFileInfo::exists(folder);
         folder = QFileInfo(folder).path())
        missing.prepend(folder);
    for (const QString& folder : std::as_const(missing)) {
        const QByteArray encoded = QFile::encodeName(folder);
        if (::mkdir(encoded.constData(), 0777) != 0) {
            if (errno != EEXIST)
                return errno;
            continue;
        }
        // What was made, not what a link put in its place since: nothing is followed. Not opened,
        // which a umask that took the owner's read bit would refuse.
        struct stat info {};
        if (::lstat(encoded.constData(), &info) != 0)
            return errno;
        if (!S_ISDIR(info.st_mode))
            return ENOTDIR;
        if ((info.st_mode & S_IRWXU) != S_IRWXU &&
            ::fchmodat(AT_FDCWD, encoded.constData(), (info.st_mode & 07777) | S_IRWXU,
                       AT_SYMLINK_NOFOLLOW) != 0)
            return errno;
    }
    return QFileInfo(path).isDir() ? 0 : ENOTDIR;
}

QString TemporaryFolder() {
    const QString named = qEnvironmentVariable("TMPDIR");
    // Qt's own answer is empty for a TMPDIR naming no folder, and a folder of the current one for
    // a relative TMPDIR.
    if (named.isEmpty() || (QDir::isAbsolutePath(named) && QFileInfo(named).isDir()))
        return QDir::tempPath();
    return QStringLiteral("/tmp");
}

void SettleFolderVariables() {
    // Qt, and the programs the program starts, make their temporary files where TMPDIR says.
    qputenv("TMPDIR", QFile::encodeName(TemporaryFolder()));
    for (const char* name :
         {"XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        if (qEnvironmentVariableIsSet(name) && !QDir::isAbsolutePath(qEnvironmentVariable(name)))
            qunsetenv(name);
    }
    for (const char* name : {"XDG_CONFIG_DIRS", "XDG_DATA_DIRS"}) {
        if (!qEnvironmentVariableIsSet(name))
            continue;
        QStringList absolute = qEnvironmentVariable(name).split(QLatin1Char(':'), Qt::SkipEmptyParts);
        absolute.removeIf([](const QString& folder) { return !QDir::isAbsolutePath(folder); });
        if (absolute.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, QFile::encodeName(absolute.join(QLatin1Char(':'))));
    }
    if (QDir::isAbsolutePath(qEnvironmentVariable("HOME")))
        return;
    const struct passwd* account = ::getpwuid(::geteuid());
    if (account && account->pw_dir && QDir::isAbsolutePath(QFile::decodeName(account->pw_dir)))
        qputenv("HOME", account->pw_dir);
    else
        qunsetenv("HOME");
}

bool RenameOver(const QString& from, const QString& to) {
    // QFile::rename refuses an existing target.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool ReplaceFile(const QString& from, const QString& to, QString* reason) {
    // The calls are the system's own, so that each failure keeps the system's reason.
    const FileDescriptor source(::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC));
    struct stat sourceInfo {};
    if (source.fd < 0 || ::fstat(source.fd, &sourceInfo) != 0) {
        if (reason)
            *reason = CannotRead(from, errno);
        return false;
    }
    return writeBeside(to, sourceInfo.st_mode & 07777, reason, [&](int target) -> QString {
        // Read to the end the source reports, not to the size it announces: files of the
        // system's own (and files still growing) announce none.
        char buffer[64 * 1024];
        for (;;) {
            const ssize_t got = ::read(source.fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return CannotRead(from, errno);
            if (got == 0)
                return {};
            if (!writeAll(target, buffer, size_t(got)))
                return CannotWrite(to, errno);
        }
    });
}

bool WriteFileWhole(const QString& path, const QByteArray& bytes, QString* reason) {
    return writeBeside(path, S_IRUSR | S_IWUSR, reason, [&](int target) -> QString {
        return writeAll(target, bytes.constData(), size_t(bytes.size())) ? QString()
                                                                         : CannotWrite(path, errno);
    });
}

unsigned NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool WriteOutputFileWhole(const QString& path, const std::function<bool(QIODevice&)>& write,
                          QString* reason) {
    bool nothing = false;
    const bool written = writeBeside(path, mode_t(NewFileMode()), reason, [&](int target) -> QString {
        DescriptorOutput output(target);
        const bool wrote = write(output);
        if (const int error = output.writeOut(); error != 0)
            return CannotWrite(path, error);
        nothing = !wrote;
        // Any text stops the file; the caller is told no reason.
        return nothing ? QStringLiteral("-") : QString();
    });
    if (nothing && reason)
        reason->clear();
    return written;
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

bool CopyFolder(const QString& source, const QString& destination, const std::function<void()>& afterEachFile,
                QString* reason) {
    if (source.isEmpty() || !QFileInfo(source).isDir() || destination.trimmed().isEmpty())
        return false;
    const QString from = QDir::cleanPath(QDir(source).absolutePath());
    const QString to = QDir::cleanPath(QDir(destination).absolutePath());
    if (to == from || to.startsWith(from + QLatin1Char('/')))
        return false;
    QString why;
    const bool copied = copyTree(from, to, afterEachFile, why);
    if (reason)
        *reason = why;
    return copied;
}
