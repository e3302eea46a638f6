#include "platform/shell/TSingleInstance.h"

#include "platform/base/Exceptions.h"
#include "platform/files/OwnerOnly.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStringList>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QByteArray RaiseRequest = QByteArrayLiteral("raise\n");

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Where the lock and the socket live: folders only this account writes, so that nothing another
// account leaves takes their names, in the order every copy takes their locks in.
struct LockFolders {
    QStringList folders;
    // Why the account has none, naming the folder that could not be made; empty when it has one.
    QString refusal;
};

// The account's own folders in the temporary folder: the one at the name, or where another account
// took the name, those beside it; two starts at one instant may each have made one there. Never the
// runtime folder the environment may name: a copy started from the desktop has one, a copy started
// from a terminal reached by su or ssh, or by a scheduled task, often none, and both must meet the
// same lock; nor is that folder the program's to close.
LockFolders lockFolders() {
    const QString temp = QDir::tempPath();
    const QString name = QStringLiteral("qvinstance-%1").arg(::geteuid());
    QString why;
    const QString made = OwnFolder(temp, name, &why);
    if (made.isEmpty())
        return {{},
                QStringLiteral("不能建立程序的工作文件夹“%1”：%2")
                    .arg(QDir::toNativeSeparators(QDir(temp).filePath(name)), why)};
    const QStringList own = OwnFolders(temp, name);
    return {own.isEmpty() ? QStringList{made} : own, {}};
}

// The name may hold any characters (the program's title is Chinese); file and socket names get a
// short hash of it and of the account's user id, which its environment cannot change.
QString key(const QString& name) {
    const QByteArray hash =
        QCryptographicHash::hash((QString::number(::geteuid()) + QLatin1Char('\n') + name).toUtf8(),
                                 QCryptographicHash::Sha1)
            .toHex();
    return QStringLiteral("qv-") + QString::fromLatin1(hash.left(20));
}

QString lockFileIn(const QString& folder, const QString& key) {
    return QDir(folder).filePath(key + QStringLiteral(".lock"));
}

// The lock file opened, made 0600 where missing, and locked for as long as it stays open; none when
// another copy holds it. Throws when it can be neither opened nor locked.
std::unique_ptr<QFile> takeLock(const QString& path) {
    const int file = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC,
                            S_IRUSR | S_IWUSR);
    if (file < 0) {
        const int error = errno;
        throw Exception(QStringLiteral("不能打开程序的锁文件“%1”：%2")
                            .arg(QDir::toNativeSeparators(path), systemReason(error)));
    }
    auto lock = std::make_unique<QFile>();
    lock->open(file, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle);
    if (::flock(file, LOCK_EX | LOCK_NB) == 0)
        return lock;
    const int error = errno;
    if (error == EWOULDBLOCK)
        return {};
    throw Exception(QStringLiteral("不能锁定程序的锁文件“%1”：%2")
                        .arg(QDir::toNativeSeparators(path), systemReason(error)));
}

} // namespace

TSingleInstance::TSingleInstance(const QString& name, QObject* parent)
    : QObject(parent)
    , m_key(key(name)) {
    if (const QStringList folders = lockFolders().folders; !folders.isEmpty())
        m_lockFile = lockFileIn(folders.constFirst(), m_key);
}

TSingleInstance::~TSingleInstance() = default;

bool TSingleInstance::TryAcquire() {
    if (!m_locks.empty())
        return true;
    // Every copy takes the locks of all the folders in their order and gives up at the first it
    // finds held, so that of two copies that met the same folders one takes them all and the other
    // none. A folder made beside while the locks were taken is met by taking them again: of two
    // starts that each made one, the later to look finds the other's.
    std::vector<std::unique_ptr<QFile>> locks;
    LockFolders at = lockFolders();
    for (;;) {
        if (!at.refusal.isEmpty())
            throw Exception(at.refusal);
        for (const QString& folder : at.folders) {
            auto lock = takeLock(lockFileIn(folder, m_key));
            if (!lock)
                return false;
            locks.push_back(std::move(lock));
        }
        LockFolders now = lockFolders();
        if (now.folders == at.folders)
            break;
        locks.clear();
        at = std::move(now);
    }
    m_locks = std::move(locks);
    m_lockFile = lockFileIn(at.folders.constFirst(), m_key);
    // Holding the locks, any socket of that name is a dead copy's leftover.
    for (const QString& folder : at.folders)
        QLocalServer::removeServer(QDir(folder).filePath(m_key));
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &TSingleInstance::acceptConnection);
    m_server->listen(QDir(at.folders.constFirst()).filePath(m_key));
    return true;
}

bool TSingleInstance::RaiseRunning(int timeoutMs) const {
    // The holding copy listens in the first of the folders it found; a folder made beside since
    // may come before it.
    for (const QString& folder : lockFolders().folders) {
        QLocalSocket socket;
        socket.connectToServer(QDir(folder).filePath(m_key));
        if (!socket.waitForConnected(timeoutMs))
            continue;
        socket.write(RaiseRequest);
        if (!socket.waitForBytesWritten(timeoutMs))
            return false;
        socket.disconnectFromServer();
        if (socket.state() != QLocalSocket::UnconnectedState)
            socket.waitForDisconnected(timeoutMs);
        return true;
    }
    return false;
}

void TSingleInstance::acceptConnection() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        auto readRequest = [this, socket] {
            if (!socket->canReadLine())
                return;
            const bool raise = socket->readLine() == RaiseRequest;
            socket->disconnectFromServer();
            if (raise && OnRaiseRequest)
                OnRaiseRequest();
        };
        connect(socket, &QLocalSocket::readyRead, this, readRequest);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        readRequest();
    }
}
