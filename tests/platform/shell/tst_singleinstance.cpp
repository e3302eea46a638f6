#include "platform/base/Exceptions.h"
#include "platform/shell/TSingleInstance.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include <csignal>
#include <cstddef>
#include <cstring>
#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using TestFiles::giveToOtherAccount;
using TestFiles::ownersUnder;
using TestFiles::ScopedTempFolder;
using TestFiles::ScopedVariable;

namespace {

void setMode(const QString& path, int bits) {
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(bits)), 0);
}

// A later start on the folder is refused, and brings the copy that holds it to the front.
void laterStartRaises(TSingleInstance& holder, const QString& folder) {
    int raised = 0;
    holder.OnRaiseRequest = [&raised] { ++raised; };
    TSingleInstance later(folder);
    QVERIFY(!later.TryAcquire());
    QVERIFY(later.RaiseRunning());
    QTRY_COMPARE(raised, 1);
}

// The entries under the folder, with their owners and modes, the folder's own first.
QStringList everythingIn(const QString& folder) {
    QFileInfo info(folder);
    return QStringList{QStringLiteral("%1 %2").arg(info.ownerId()).arg(TestFiles::mode(folder))} +
           ownersUnder(folder);
}

// The names this process's sockets of the program are bound to.
QSet<QByteArray> boundSocketNames() {
    QSet<QByteArray> own;
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString& descriptor :
         descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[64] = {};
        const ssize_t size = ::readlink(QFile::encodeName(descriptors.filePath(descriptor)).constData(),
                                        target, sizeof target - 1);
        const QByteArray link(target, size > 0 ? size : 0);
        if (link.startsWith("socket:["))
            own << link.mid(8).chopped(1);
    }
    QSet<QByteArray> names;
    QFile table(QStringLiteral("/proc/net/unix"));
    if (!table.open(QIODevice::ReadOnly))
        return names;
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> columns = line.simplified().split(' ');
        if (columns.size() == 8 && columns.at(7).startsWith("@qvstudents-") && own.contains(columns.at(6)))
            names << columns.at(7).mid(1);
    }
    return names;
}

// The socket address of a name with no file, as the program binds one.
socklen_t socketAddress(const QByteArray& name, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.constData(), size_t(name.size()));
    return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

// A process of the other account, running `work` and ending with its result as its exit code.
// Only system calls run in it: it is a copy of this test's threads' process.
template <typename Work> pid_t asTheOtherAccount(Work work) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(TestFiles::OtherAccount) != 0 ||
            ::setuid(TestFiles::OtherAccount) != 0)
            ::_exit(127);
        ::_exit(work());
    }
    return child;
}

int exitCodeOf(pid_t child) {
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

// One running copy of the program on a database: its lock is the database folder's, found
// however the folder is reached and whatever the start's environment says, and nothing of it is
// written into a folder the environment names or another account shares.
class TestSingleInstance : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    // Two starts on one database whose environments differ as the starts of one account do: from
    // the desktop and from a terminal, by su or sudo -u, or by a scheduled task. The later one is
    // refused and brings the first to the front; nothing is made in the folder either was started
    // from, in the temporary or runtime folders they name, nor in the home.
    void oneCopyHoweverItIsStarted_data() {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("later");
        // "<name>": a folder of the test's by that name; a null value: the variable unset.
        QTest::newRow("another user name") << QByteArray("USER") << "office"
                                           << "教务处";
        QTest::newRow("no user name") << QByteArray("USER") << "office" << QString();
        QTest::newRow("from the desktop, then from a terminal")
            << QByteArray("XDG_RUNTIME_DIR") << "<runtime>" << QString();
        QTest::newRow("from a terminal, then from the desktop")
            << QByteArray("XDG_RUNTIME_DIR") << QString() << "<runtime>";
        QTest::newRow("a temporary folder of the log-in's, then the system's")
            << QByteArray("TMPDIR") << "<user-tmp>" << QString();
        QTest::newRow("a temporary folder naming no folder")
            << QByteArray("TMPDIR") << QString() << "<missing>";
        QTest::newRow("a relative temporary folder") << QByteArray("TMPDIR") << QString() << "tmp";
        QTest::newRow("a home reached through a link") << QByteArray("HOME") << "<home>"
                                                       << "<home-link>";
    }
    void oneCopyHoweverItIsStarted() {
        QFETCH(QByteArray, variable);
        QFETCH(QString, first);
        QFETCH(QString, later);
        const QTemporaryDir places;
        for (const char* folder : {"runtime", "user-tmp", "home", "start", "db"})
            QVERIFY(QDir().mkdir(places.filePath(folder)));
        setMode(places.filePath("runtime"), 0700);
        QVERIFY(QFile::link(places.filePath("home"), places.filePath("home-link")));
        const auto value = [&places](const QString& given) {
            if (given.isNull())
                return QByteArray();
            const QString folder = given.startsWith('<') ? places.filePath(given.mid(1).chopped(1)) : given;
            return QFile::encodeName(folder);
        };
        const QString database = places.filePath("db");
        const QString current = QDir::currentPath();
        QVERIFY(QDir::setCurrent(places.filePath("start")));
        const QStringList before = ownersUnder(places.path());

        std::optional<ScopedVariable> environment;
        environment.emplace(variable.constData(), value(first));
        TSingleInstance copy(database);
        QVERIFY(copy.TryAcquire());
        environment.reset();
        environment.emplace(variable.constData(), value(later));
        laterStartRaises(copy, database);
        environment.reset();
        QVERIFY(QDir::setCurrent(current));
        QCOMPARE(ownersUnder(places.path()), before);
    }

    // Every path to the database folder leads to its one lock.
    void everyPathToTheFolderMeetsTheLock_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("a link to the folder") << "link";
        QTest::newRow("through its parent") << "db/../db";
        QTest::newRow("with a slash at its end") << "db/";
    }
    void everyPathToTheFolderMeetsTheLock() {
        QFETCH(QString, path);
        const QTemporaryDir places;
        QVERIFY(QDir().mkdir(places.filePath("db")));
        QVERIFY(QFile::link(places.filePath("db"), places.filePath("link")));
        TSingleInstance copy(places.filePath("db"));
        QVERIFY(copy.TryAcquire());
        laterStartRaises(copy, places.path() + "/" + path);
    }

    // The path the copy found its folder by comes to name another folder while it runs: a later
    // start on the path is refused as a moved folder and leaves the other folder unlocked; once
    // the copy ends, a start on the path runs.
    void pathThatNamesAnotherFolderMeetsTheEarlierCopy_data() {
        QTest::addColumn<bool>("link");
        QTest::newRow("a link switched to another folder") << true;
        QTest::newRow("the folder renamed aside, another made at its path") << false;
    }
    void pathThatNamesAnotherFolderMeetsTheEarlierCopy() {
        QFETCH(bool, link);
        const QTemporaryDir places;
        const QString path = places.filePath("db");
        QString other = places.filePath("other");
        QVERIFY(QDir().mkdir(places.filePath("first")));
        QVERIFY(QDir().mkdir(other));
        if (link)
            QVERIFY(QFile::link(places.filePath("first"), path));
        else
            QVERIFY(QDir().rename(places.filePath("first"), path));
        std::optional<TSingleInstance> copy(std::in_place, path);
        QVERIFY(copy->TryAcquire());
        if (link) {
            QVERIFY(QFile::remove(path));
            QVERIFY(QFile::link(other, path));
        } else {
            QVERIFY(QDir().rename(path, places.filePath("aside")));
            QVERIFY(QDir().rename(other, path));
            other = path;
        }

        TSingleInstance later(path);
        QVERIFY(!later.TryAcquire());
        QVERIFY(later.PathMoved());
        QVERIFY(TSingleInstance(other).Hold());

        copy.reset();
        TSingleInstance again(path);
        QVERIFY(again.TryAcquire());
        QVERIFY(!again.PathMoved());
    }

    // A copy on another database runs beside, and each start meets its own database's copy.
    void anotherDatabaseRunsBeside() {
        const QTemporaryDir first;
        const QTemporaryDir second;
        TSingleInstance one(first.path());
        QVERIFY(one.TryAcquire());
        TSingleInstance other(second.path());
        QVERIFY(other.TryAcquire());
        laterStartRaises(one, first.path());
        laterStartRaises(other, second.path());
    }

    // A restore puts new files over the database folder's while the copy runs: the lock stays with
    // the folder, and a later start is still refused.
    void lockStaysWhileTheFilesAreReplaced() {
        const QTemporaryDir places;
        const QString database = places.filePath("db");
        QVERIFY(QDir().mkdir(database));
        TestFiles::writeFile(database + "/qvstudents.sqlite", "old");
        TSingleInstance copy(database);
        QVERIFY(copy.TryAcquire());
        TestFiles::writeFile(places.filePath("restored"), "new");
        QVERIFY(QFile::remove(database + "/qvstudents.sqlite"));
        QVERIFY(QFile::rename(places.filePath("restored"), database + "/qvstudents.sqlite"));
        laterStartRaises(copy, database);
    }

    // Another account left its things in the temporary folder at the names an earlier version of
    // the program kept its lock and copies under, and its runtime folder is open to all: a copy
    // runs, a later start brings it to the front, and neither writes a thing there nor changes
    // a mode.
    void nothingAnotherAccountLeavesKeepsItOut_data() {
        QTest::addColumn<QString>("left");
        QTest::newRow("empty files") << "files";
        QTest::newRow("its folders open to all, empty files inside") << "folders";
        QTest::newRow("links to its folder") << "links";
    }
    void nothingAnotherAccountLeavesKeepsItOut() {
        if (const QString reason = TestFiles::noOtherAccount(); !reason.isEmpty())
            QSKIP(qPrintable(reason));
        QFETCH(QString, left);
        const ScopedTempFolder temp;
        const QString others = temp.path() + "/others";
        QVERIFY(QDir().mkdir(others));
        setMode(others, 0777);
        giveToOtherAccount(others);
        for (const QString& name : {QStringLiteral("qvinstance-%1").arg(::geteuid()),
                                    QStringLiteral("qvstudents-%1").arg(::geteuid())}) {
            const QString path = temp.path() + "/" + name;
            if (left == "links") {
                QVERIFY(QFile::link(others, path));
            } else if (left == "folders") {
                QVERIFY(QDir().mkdir(path));
                setMode(path, 0777);
                TestFiles::writeFile(path + "/qv.lock", "");
                giveToOtherAccount(path + "/qv.lock");
            } else {
                TestFiles::writeFile(path, "");
            }
            giveToOtherAccount(path);
        }
        const ScopedVariable runtime("XDG_RUNTIME_DIR", QFile::encodeName(others));
        const QStringList before = everythingIn(temp.path());
        const QString database = m_dir.filePath(QStringLiteral("db-%1").arg(QTest::currentDataTag()));
        QVERIFY(QDir().mkdir(database));

        TSingleInstance copy(database);
        QVERIFY(copy.TryAcquire());
        laterStartRaises(copy, database);
        QCOMPARE(everythingIn(temp.path()), before);
    }

    // Another account bound the sockets' first names (the folder's and its path's) before the copy
    // started: the copy listens under the next ones, a later start of the account passes the
    // other account's by and brings the copy to the front, and a request of the other account's
    // to come to the front is not taken.
    void socketNameTakenByAnotherAccount() {
        if (const QString reason = TestFiles::noOtherAccount(); !reason.isEmpty())
            QSKIP(qPrintable(reason));
        const QTemporaryDir database;
        // The first names of the folder and of its path.
        QSet<QByteArray> first;
        {
            TSingleInstance earlier(database.path());
            QVERIFY(earlier.TryAcquire());
            first = boundSocketNames();
            QCOMPARE(first.size(), 2);
        }
        int ready[2];
        QCOMPARE(::pipe(ready), 0);
        const pid_t squatter = asTheOtherAccount([&first, &ready] {
            for (const QByteArray& name : first) {
                sockaddr_un address;
                const socklen_t size = socketAddress(name, address);
                const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
                if (socket < 0 || ::bind(socket, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
                    ::listen(socket, 4) != 0)
                    return 1;
            }
            const char bound = 1;
            if (::write(ready[1], &bound, 1) != 1)
                return 2;
            ::pause();
            return 0;
        });
        ::close(ready[1]);
        char bound = 0;
        const bool squatting = ::read(ready[0], &bound, 1) == 1;
        ::close(ready[0]);
        const auto end = qScopeGuard([squatter] {
            ::kill(squatter, SIGKILL);
            exitCodeOf(squatter);
        });
        QVERIFY(squatting);

        TSingleInstance copy(database.path());
        QVERIFY(copy.TryAcquire());
        int raised = 0;
        copy.OnRaiseRequest = [&raised] { ++raised; };
        const QSet<QByteArray> names = boundSocketNames();
        QCOMPARE(names.size(), 2);
        QVERIFY(!names.intersects(first));
        const pid_t asking = asTheOtherAccount([&names] {
            for (const QByteArray& own : names) {
                sockaddr_un address;
                const socklen_t size = socketAddress(own, address);
                const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
                if (socket < 0 || ::connect(socket, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
                    ::write(socket, "raise\n", 6) != 6)
                    return 1;
            }
            return 0;
        });
        QCOMPARE(exitCodeOf(asking), 0);

        TSingleInstance later(database.path());
        QVERIFY(!later.TryAcquire());
        QVERIFY(later.RaiseRunning());
        QTRY_COMPARE(raised, 1);
        // The other account's request came first: by the time the account's own is taken, it has
        // been turned away.
        QCoreApplication::processEvents();
        QCOMPARE(raised, 1);
    }

    // A database folder that cannot be opened is named with the system's reason.
    void folderThatCannotBeLockedSaysWhy_data() {
        QTest::addColumn<QString>("made");
        QTest::newRow("missing") << "";
        QTest::newRow("a file") << "file";
    }
    void folderThatCannotBeLockedSaysWhy() {
        QFETCH(QString, made);
        const QString folder = m_dir.filePath(QTest::currentDataTag());
        if (made == "file")
            TestFiles::writeFile(folder, "");
        TSingleInstance copy(folder);
        try {
            copy.TryAcquire();
            QFAIL("the lock was taken or refused as held");
        } catch (const Exception& error) {
            const QString said = QStringLiteral("不能打开数据库文件夹“%1”：").arg(folder);
            QVERIFY2(error.message().startsWith(said) && error.message().size() > said.size(),
                     qPrintable(error.message()));
        }
    }
};

QV_TEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
