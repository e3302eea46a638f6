#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QFile;
class QLocalServer;

// One running copy of the program per account and name: a lock that the first copy holds while it
// runs, and a local socket on which it listens, so that a later copy can ask it to come to the
// front before ending. The lock is the kernel's, on a file the copy keeps open: it goes with its
// process however that ends, killed or crashed, and nothing written in the file decides it.
// Both are keyed by the account's user id and live in a folder only the account writes: its own
// folder in the temporary folder (OwnFolder; where starts at one instant each made one beside a
// name another account took, all of them), where no other account, whatever its environment says,
// meets them or leaves a name in their way. However a copy was started, from the desktop or from a
// terminal or a scheduled task that name no runtime folder, it meets the same lock.
class TSingleInstance : public QObject {
    Q_OBJECT

public:
    explicit TSingleInstance(const QString& name, QObject* parent = nullptr);
    ~TSingleInstance() override;

    // True when no other copy holds the name; this copy then holds it and listens for later ones.
    // Throws Exception, naming the folder or the file and the reason, when the account has no
    // folder for the lock or the lock cannot be taken for another reason than a copy holding it.
    bool TryAcquire();

    // Asks the copy that holds the name to come to the front. True when it took the request.
    bool RaiseRunning(int timeoutMs = 3000) const;

    // Runs in the holding copy when a later copy asks it to come to the front.
    std::function<void()> OnRaiseRequest;

    // The lock file a copy that starts now listens beside, the account's and the name's; empty
    // when the account has no folder of its own for it.
    const QString& LockFile() const { return m_lockFile; }

private:
    void acceptConnection();

    // The name's key, which names the lock file and the socket in their folder.
    QString m_key;
    QString m_lockFile;
    // The lock files this copy holds open, one in each of the account's folders for them.
    std::vector<std::unique_ptr<QFile>> m_locks;
    QLocalServer* m_server = nullptr;
};
