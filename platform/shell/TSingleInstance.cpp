#include "platform/shell/TSingleInstance.h"

#include "platform/base/Exceptions.h"
#include "platform/files/FileFailure.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray RaiseRequest = QByteArrayLiteral("raise\n");

// The socket names a holding copy tries in turn, each taken by another account passed over.
constexpr int SocketNames = 8;

// The socket's names for the account and what the copy holds.
QString socketBase(const QByteArray& held) {
    const QByteArray identity = QByteArray::number(::geteuid()) + '\n' + held;
    return QStringLiteral("qvstudents-") +
           QString::fromLatin1(QCryptographicHash::hash(identity, QCryptographicHash::Sha1).toHex().left(24));
}

// The names for the folder: every path that leads to the folder leads to one device and node.
QString socketBase(const struct stat& folder) {
    return socketBase(QByteArray::number(quint64(folder.st_dev)) + '\n' +
                      QByteArray::number(quint64(folder.st_ino)));
}

// The names for the path the copy found its folder by, whatever folder it names later.
QString pathSocketBase(const QString& folder) {
    return socketBase(QByteArrayLiteral("path\n") +
                      QFile::encodeName(QDir::cleanPath(QDir(folder).absolutePath())));
}

QString socketName(const QString& base, int turn) {
    return base + QLatin1Char('-') + QString::number(turn);
}

// Whether the other end of the connected socket runs as this account.
bool ofThisAccount(qintptr socket) {
    struct ucred peer {};
    socklen_t size = sizeof peer;
    return ::getsockopt(int(socket), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

// Listens on the first of the names that is free.
void listenOnFirstFree(QLocalServer& server, const QString& base) {
    int turn = 0;
    while (turn < SocketNames && !server.listen(socketName(base, turn)))
        ++turn;
}

// Connects the socket to the copy of this account that listens on one of the names; false when
// none does.
bool connectToHolder(const QString& base, QLocalSocket& socket, int timeoutMs) {
    for (int turn = 0; turn < SocketNames; ++turn) {
        socket.abort();
        socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
        socket.connectToServer(socketName(base, turn));
        if (!socket.waitForConnected(timeoutMs))
            return false;
        // A name another account took first: the holding copy took a later one.
        if (ofThisAccount(socket.socketDescriptor()))
            return true;
    }
    return false;
}

} // namespace

TSingleInstance::TSingleInstance(QString databaseFolder, QObject* parent)
    : QObject(parent)
    , m_folder(std::move(databaseFolder)) {}

TSingleInstance::~TSingleInstance() {
    if (m_lock >= 0)
        ::close(m_lock);
}

bool TSingleInstance::Hold() {
    if (m_lock >= 0)
        return true;
    const QString shown = QDir::toNativeSeparators(m_folder);
    const int folder = ::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        const int error = errno;
        throw Exception(CannotOpenDatabaseFolder(m_folder, error));
    }
    if (::flock(folder, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(folder);
        if (error == EWOULDBLOCK)
            return false;
        throw Exception(QStringLiteral("不能锁定数据库文件夹“%1”：%2").arg(shown, SystemReason(error)));
    }
    m_lock = folder;
    return true;
}

bool TSingleInstance::TryAcquire() {
    m_pathMoved = false;
    if (!Hold())
        return false;
    if (m_server)
        return true;
    // A copy that still runs on the folder this path named before holds the path's names: a copy
    // on the folder it names now would run beside it under the same school's name.
    QLocalSocket earlier;
    if (connectToHolder(pathSocketBase(m_folder), earlier, 3000)) {
        ::close(m_lock);
        m_lock = -1;
        m_pathMoved = true;
        return false;
    }
    struct stat info {};
    ::fstat(m_lock, &info);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::AbstractNamespaceOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] { acceptConnection(*m_server); });
    m_pathServer = new QLocalServer(this);
    m_pathServer->setSocketOptions(QLocalServer::AbstractNamespaceOption);
    connect(m_pathServer, &QLocalServer::newConnection, this, [this] { acceptConnection(*m_pathServer); });
    // Without a name of its own the copy runs all the same; later starts end without raising it.
    listenOnFirstFree(*m_server, socketBase(info));
    listenOnFirstFree(*m_pathServer, pathSocketBase(m_folder));
    return true;
}

bool TSingleInstance::RaiseRunning(int timeoutMs) const {
    struct stat info {};
    if (::stat(QFile::encodeName(m_folder).constData(), &info) != 0)
        return false;
    QLocalSocket socket;
    if (!connectToHolder(socketBase(info), socket, timeoutMs))
        return false;
    socket.write(RaiseRequest);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return true;
}

void TSingleInstance::acceptConnection(QLocalServer& server) {
    while (QLocalSocket* socket = server.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!ofThisAccount(socket->socketDescriptor())) {
            socket->abort();
            continue;
        }
        auto readRequest = [this, socket] {
            if (!socket->canReadLine())
                return;
            const bool raise = socket->readLine() == RaiseRequest;
            socket->disconnectFromServer();
            if (raise && OnRaiseRequest)
                OnRaiseRequest();
        };
        connect(socket, &QLocalSocket::readyRead, this, readRequest);
        readRequest();
    }
}
