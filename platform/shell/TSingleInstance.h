#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;

// One running copy of the program on a database: a lock that the first copy holds while it runs,
// and a socket on which it listens, so that a later copy can ask it to come to the front before
// ending.
// The lock is found from what every start of the account on that database shares: the database
// folder itself, whatever path leads to it. It is the kernel's lock on the folder, held through
// the folder the copy keeps open: it goes with its process however that ends, killed or crashed,
// nothing is written for it, and the start's environment (its temporary folder, its runtime
// folder, its home, the user name it gives) plays no part, so that a copy started from the
// desktop, from a terminal, by su, sudo -u or a scheduled task meets the same lock. The folder is
// the owner's alone: no other account can take or hold its lock.
// The socket is the kernel's too, with no file, named from the account and the folder; a copy
// answers only its own account, and a later start asks only a copy of its own account. A name
// another account took first is passed over for the next one. A second socket is named from the
// account and the folder's path: a later start on a path that has come to name another folder (a
// link switched, the folder renamed and another put in its place) meets the copy that runs on the
// folder the path named before.
class TSingleInstance : public QObject {
    Q_OBJECT

public:
    explicit TSingleInstance(QString databaseFolder, QObject* parent = nullptr);
    ~TSingleInstance() override;

    // True when no other copy holds the database; this copy then holds it and listens for later
    // ones, on the folder's names and on its path's. False when another copy holds it, or when a
    // copy of this account still runs on a folder this path named before, another than the one
    // it names now (PathMoved). Throws Exception, naming the folder and the reason, when the
    // folder can be neither opened nor locked.
    bool TryAcquire();
    // True when the last TryAcquire found a copy on the folder this path named before.
    bool PathMoved() const { return m_pathMoved; }

    // The lock alone, without listening: what replaces or rewrites the database from outside a
    // running copy (the installer, its upgrade) holds it while it works, so that it refuses while
    // a copy runs and no copy starts under it. True when held; false when another copy holds it.
    // Throws as TryAcquire does.
    bool Hold();

    // Asks the copy that holds the database to come to the front. True when it took the request.
    bool RaiseRunning(int timeoutMs = 3000) const;

    // Runs in the holding copy when a later copy asks it to come to the front.
    std::function<void()> OnRaiseRequest;

private:
    void acceptConnection(QLocalServer& server);

    QString m_folder;
    // The folder held open while this copy holds its lock; -1 before.
    int m_lock = -1;
    QLocalServer* m_server = nullptr;
    // Listens on the names of the path the folder was found by.
    QLocalServer* m_pathServer = nullptr;
    bool m_pathMoved = false;
};
