#include "platform/shell/TSingleInstance.h"

#include "platform/files/OwnerOnly.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

#include <unistd.h>

namespace {

const QByteArray RaiseRequest = QByteArrayLiteral("raise\n");

// Where the lock and the socket live: a folder only this account writes, so that nothing another
// account leaves takes their names. The runtime folder the desktop gives the account where it has
// one, else the account's own folder in the temporary folder.
QString folder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && CloseOwnFolder(runtime))
        return runtime;
    return OwnFolder(QDir::tempPath(), QStringLiteral("qvinstance-%1").arg(::geteuid()));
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

} // namespace

TSingleInstance::TSingleInstance(const QString& name, QObject* parent)
    : QObject(parent) {
    if (const QString in = folder(); !in.isEmpty()) {
        m_lockFile = QDir(in).filePath(key(name) + QStringLiteral(".lock"));
        m_serverName = QDir(in).filePath(key(name));
    }
}

TSingleInstance::~TSingleInstance() = default;

bool TSingleInstance::TryAcquire() {
    if (m_acquired)
        return true;
    if (m_lockFile.isEmpty())
        return false;
    m_lock = std::make_unique<QLockFile>(m_lockFile);
    // A lock is stale only when its process is gone, never by its age: the program may run for days.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        m_lock.reset();
        return false;
    }
    m_acquired = true;
    // Holding the lock, any socket of that name is a dead copy's leftover.
    QLocalServer::removeServer(m_serverName);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &TSingleInstance::acceptConnection);
    m_server->listen(m_serverName);
    return true;
}

bool TSingleInstance::RaiseRunning(int timeoutMs) const {
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(RaiseRequest);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return true;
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
