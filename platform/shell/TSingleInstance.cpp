#include "platform/shell/TSingleInstance.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

namespace {

const QByteArray RaiseRequest = QByteArrayLiteral("raise\n");

// The name may hold any characters (the program's title is Chinese); file and socket names
// get a short hash of it and of the user, so that two users of one machine do not meet.
QString key(const QString& name) {
    const QString user = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
    const QByteArray hash =
        QCryptographicHash::hash((user + QLatin1Char('\n') + name).toUtf8(), QCryptographicHash::Sha1)
            .toHex();
    return QStringLiteral("qv-") + QString::fromLatin1(hash.left(20));
}

} // namespace

TSingleInstance::TSingleInstance(const QString& name, QObject* parent)
    : QObject(parent)
    , m_name(name) {}

TSingleInstance::~TSingleInstance() = default;

QString TSingleInstance::LockFilePath(const QString& name) {
    return QDir(QDir::tempPath()).filePath(key(name) + QStringLiteral(".lock"));
}

QString TSingleInstance::ServerName(const QString& name) {
    return key(name);
}

bool TSingleInstance::TryAcquire() {
    if (m_acquired)
        return true;
    m_lock = std::make_unique<QLockFile>(LockFilePath(m_name));
    // A lock is stale only when its process is gone, never by its age: the program may run for days.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        m_lock.reset();
        return false;
    }
    m_acquired = true;
    // Holding the lock, any socket of that name is a dead copy's leftover.
    QLocalServer::removeServer(ServerName(m_name));
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &TSingleInstance::acceptConnection);
    m_server->listen(ServerName(m_name));
    return true;
}

bool TSingleInstance::RaiseRunning(int timeoutMs) const {
    QLocalSocket socket;
    socket.connectToServer(ServerName(m_name));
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
