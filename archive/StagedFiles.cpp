#include "archive/StagedFiles.h"

#include "platform/files/FileFailure.h"
#include "platform/files/FileRoutines.h"
#include "platform/files/OwnerOnly.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Attempts at a free temporary name before giving up; a clash is already unlikely.
constexpr int NameAttempts = 16;

QString& ledger() {
    static QString file;
    return file;
}

// A line of the ledger: a name written and flushed to the system before the file is made, so
// that a kill between the two leaves at worst a name without a file; or, after a name that
// turned out to be taken by a file that is not ours, that name again behind this mark.
const char NotOurs = '-';

// Empty when the line is recorded, else why not: the ledger named with the system's reason.
QString record(const QByteArray& line) {
    if (ledger().isEmpty())
        return {};
    const QByteArray path = QFile::encodeName(ledger());
    const int file = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (file < 0)
        return CannotWrite(ledger(), errno);
    // The owner's to write again, whatever the umask took from the mode it was made with.
    if (::fchmod(file, S_IRUSR | S_IWUSR) != 0) {
        const int error = errno;
        ::close(file);
        return CannotWrite(ledger(), error);
    }
    const QByteArray bytes = line + '\n';
    ssize_t written = 0;
    do
        written = ::write(file, bytes.constData(), size_t(bytes.size()));
    while (written < 0 && errno == EINTR);
    const int error = written == bytes.size() ? 0 : written < 0 ? errno : ENOSPC;
    ::close(file);
    return error == 0 ? QString() : CannotWrite(ledger(), error);
}

bool isStagedName(const QString& path) {
    static const QRegularExpression pattern(QStringLiteral("^\\.qv[0-9a-f]{8}\\.tmp$"));
    return pattern.match(QFileInfo(path).fileName()).hasMatch();
}

} // namespace

QString StagedFiles::WorkFolder(const QString& databaseFolder) {
    return QDir(databaseFolder).filePath(QStringLiteral(".qvwork"));
}

QString StagedFiles::MakeWorkFolder(const QString& databaseFolder) {
    const QString work = WorkFolder(databaseFolder);
    if (!QFileInfo(work).isDir() && !QDir().mkdir(work))
        return {};
    const QFileInfo made(work);
    if (!made.isDir() || made.isSymLink())
        return {};
    SetOwnerOnly(work);
    return work;
}

QString StagedFiles::DatabaseLedgerFile(const QString& databaseFolder) {
    return QDir(WorkFolder(databaseFolder)).filePath(QStringLiteral("staged"));
}

QString StagedFiles::DatabaseLedger(const QString& databaseFolder) {
    return MakeWorkFolder(databaseFolder).isEmpty() ? QString() : DatabaseLedgerFile(databaseFolder);
}

StagedFiles::LedgerScope::LedgerScope(const QString& ledgerFile)
    : m_previous(std::exchange(ledger(), ledgerFile)) {}

StagedFiles::LedgerScope::~LedgerScope() {
    ledger() = m_previous;
}

void StagedFiles::SweepLedger(const QString& ledgerFile) {
    QFile file(ledgerFile);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QSet<QByteArray> ours;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.startsWith(NotOurs))
            ours.remove(line.mid(1));
        else
            ours.insert(line);
    }
    for (const QByteArray& line : std::as_const(ours)) {
        const QString name = QFile::decodeName(line);
        const QFileInfo left(name);
        if (!isStagedName(name) || left.isSymLink())
            continue;
        if (left.isFile())
            QFile::remove(name);
        else if (left.isDir())
            QDir(name).removeRecursively();
    }
    file.close();
    file.remove();
}

StagedFiles::~StagedFiles() {
    for (size_t i = m_committed; i < m_entries.size(); ++i) {
        if (!m_entries[i].file) {
            QDir(m_entries[i].folder).removeRecursively();
            continue;
        }
        m_entries[i].file->close();
        m_entries[i].file->remove();
    }
    if (m_committed == m_entries.size() && !m_entries.empty())
        return;
    for (auto folder = m_madeFolders.crbegin(); folder != m_madeFolders.crend(); ++folder)
        QDir().rmdir(*folder);
}

bool StagedFiles::failed(const QString& failure) {
    m_failure = failure;
    return false;
}

QString StagedFiles::freshName(const QString& target) {
    // A short hidden name, so that a target name near the length limit still has one.
    const QString name =
        QFileInfo(target).absolutePath() +
        QStringLiteral("/.qv%1.tmp").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    const QString unrecorded = record(QFile::encodeName(name));
    if (unrecorded.isEmpty())
        return name;
    failed(unrecorded);
    return {};
}

QFile* StagedFiles::stage(const QString& target) {
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        const QString name = freshName(target);
        if (name.isEmpty())
            return nullptr;
        auto file = std::make_unique<QFile>(name);
        // Made the owner's alone: an archive holds every record and the users' passwords, and a
        // restored file is live data. Its mode set again once open: a umask may have taken the
        // owner's bits from the one it was made with.
        if (file->open(QIODevice::WriteOnly | QIODevice::NewOnly, OwnerOnlyFile)) {
            const bool owners = file->setPermissions(OwnerOnlyFile);
            m_entries.push_back({target, std::move(file), {}});
            if (owners)
                return m_entries.back().file.get();
            failed(CannotWrite(target, EACCES));
            return nullptr;
        }
        // The system's reason, read before anything else can change it.
        const int error = errno;
        if (const QString unrecorded = record(NotOurs + QFile::encodeName(name)); !unrecorded.isEmpty()) {
            failed(unrecorded);
            return nullptr;
        }
        if (!QFileInfo::exists(name)) {
            failed(CannotWrite(target, error));
            return nullptr;
        }
    }
    failed(CannotWrite(target, EEXIST));
    return nullptr;
}

QString StagedFiles::stageFolder(const QString& target) {
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        const QString name = freshName(target);
        if (name.isEmpty())
            return {};
        // Made closed from the start; what the umask took from the owner is given back to what was
        // made here.
        if (::mkdir(QFile::encodeName(name).constData(), S_IRWXU) == 0) {
            m_entries.push_back({target, nullptr, name});
            if (SetOwnerOnly(name))
                return name;
            failed(CannotWrite(target, EACCES));
            return {};
        }
        const int error = errno;
        if (const QString unrecorded = record(NotOurs + QFile::encodeName(name)); !unrecorded.isEmpty()) {
            failed(unrecorded);
            return {};
        }
        if (error != EEXIST) {
            failed(CannotWrite(target, error));
            return {};
        }
    }
    failed(CannotWrite(target, EEXIST));
    return {};
}

bool StagedFiles::CopyFolderWhole(const QString& source, const QString& target,
                                  const std::function<void()>& afterEachFile, QString* reason) {
    StagedFiles staged;
    QString why;
    const QString copy = staged.stageFolder(target);
    const bool copied =
        !copy.isEmpty() && CopyFolderOwnerOnly(source, copy, afterEachFile, &why) && staged.commit();
    if (reason) {
        *reason = copy.isEmpty() || why.isEmpty() ? staged.Failure() : why;
        // The staged copy is gone with the failure: the office is told of the copy it asked for.
        if (!copy.isEmpty())
            reason->replace(copy, target);
    }
    return copied;
}

bool StagedFiles::makeFolder(const QString& folder) {
    QStringList missing;
    for (QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath()); !QFileInfo::exists(path);
         path = QFileInfo(path).absolutePath())
        missing.prepend(path);
    if (const int error = MakeFillableFolders(folder); error != 0)
        return failed(CannotWrite(folder, error));
    m_madeFolders += missing;
    // The folders hold what the files hold.
    bool closed = true;
    for (const QString& made : std::as_const(missing))
        closed = SetOwnerOnly(made) && closed;
    if (!closed || !QFileInfo(folder).isDir())
        return failed(CannotWrite(folder, closed ? ENOTDIR : EACCES));
    return true;
}

bool StagedFiles::commit() {
    for (; m_committed < m_entries.size(); ++m_committed) {
        Entry& entry = m_entries[m_committed];
        if (!entry.file) {
            if (!commitFolder(entry))
                return failed(CannotWrite(entry.target, errno));
            continue;
        }
        entry.file->close();
        if (!RenameOver(entry.file->fileName(), entry.target))
            return failed(CannotWrite(entry.target, errno));
    }
    return true;
}

bool StagedFiles::commitFolder(const Entry& entry) {
    const QByteArray staged = QFile::encodeName(entry.folder);
    const QByteArray target = QFile::encodeName(entry.target);
    struct stat there {};
    if (::lstat(target.constData(), &there) != 0) {
        if (errno != ENOENT)
            return false;
        // Never over a folder made at the name meanwhile, where the system can tell.
        if (::renameat2(AT_FDCWD, staged.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
            return true;
        return (errno == EINVAL || errno == ENOSYS) &&
               std::rename(staged.constData(), target.constData()) == 0;
    }
    if (!S_ISDIR(there.st_mode)) {
        errno = EEXIST;
        return false;
    }
    // The earlier folder and the copy change places in one step where the system can: the name
    // holds one of them whole at every instant. Elsewhere the earlier one is moved aside under a
    // recorded name first, so that a kill between the two renames leaves nothing the next start
    // does not remove.
    QString old = entry.folder;
    if (::renameat2(AT_FDCWD, staged.constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE) != 0) {
        if (errno != EINVAL && errno != ENOSYS)
            return false;
        old = freshName(entry.target);
        if (old.isEmpty() || std::rename(target.constData(), QFile::encodeName(old).constData()) != 0)
            return false;
        if (std::rename(staged.constData(), target.constData()) != 0) {
            std::rename(QFile::encodeName(old).constData(), target.constData());
            return false;
        }
    }
    QDir(old).removeRecursively();
    return true;
}
