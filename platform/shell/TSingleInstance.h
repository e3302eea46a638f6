#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;
class QLockFile;

// One running copy of the program per account and name: a lock file that the first copy holds
// while it runs, and a local socket on which it listens, so that a later copy can ask it to come
// to the front before ending. The lock dies with its process, so a crashed copy blocks nothing.
// Both are keyed by the account's user id and live in a folder only the account writes: its
// runtime folder (XDG_RUNTIME_DIR), else its own folder in the temporary folder (OwnFolder),
// where no other account, whatever its environment says, meets them or leaves a name in their way.
class TSingleInstance : public QObject {
    Q_OBJECT

public:
    explicit TSingleInstance(const QString& name, QObject* parent = nullptr);
    ~TSingleInstance() override;

    // True when no other copy holds the name; this copy then holds it and listens for later ones.
    bool TryAcquire();

    // Asks the copy that holds the name to come to the front. True when it took the request.
    bool RaiseRunning(int timeoutMs = 3000) const;

    // Runs in the holding copy when a later copy asks it to come to the front.
    std::function<void()> OnRaiseRequest;

    // The lock file, the account's and the name's; empty when the account has no folder of its
    // own for it.
    const QString& LockFile() const { return m_lockFile; }

private:
    void acceptConnection();

    QString m_lockFile;
    // The local socket a later copy asks the holding one through, beside the lock.
    QString m_serverName;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    bool m_acquired = false;
};
