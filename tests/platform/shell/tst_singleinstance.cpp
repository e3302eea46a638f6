#include "platform/base/Exceptions.h"
#include "platform/shell/TSingleInstance.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

using TestFiles::giveToOtherAccount;
using TestFiles::ownersUnder;
using TestFiles::ScopedTempFolder;
using TestFiles::ScopedVariable;

namespace {

// A name of the test's own, which no copy of a person using this machine holds.
QString freshName() {
    return QUuid::createUuid().toString();
}

void setMode(const QString& path, int bits) {
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(bits)), 0);
}

// A later start under the name is refused, and brings the copy that holds it to the front.
void laterStartRaises(TSingleInstance& holder, const QString& name) {
    int raised = 0;
    holder.OnRaiseRequest = [&raised] { ++raised; };
    TSingleInstance later(name);
    QVERIFY(!later.TryAcquire());
    QVERIFY(later.RaiseRunning());
    QTRY_COMPARE(raised, 1);
}

// The entries under the folder, from the top down, a folder's with a slash at its end.
QStringList entriesUnder(const QString& folder) {
    QStringList entries;
    for (const QString& line : ownersUnder(folder)) {
        const QString entry = line.section(QLatin1Char(' '), 0, -3);
        entries << (QFileInfo(folder + "/" + entry).isDir() ? entry + "/" : entry);
    }
    return entries;
}

} // namespace

// One running copy of the program per account: the lock and the socket of the copy that runs are
// the account's own, whatever other accounts leave in the temporary folder and whatever the
// environment calls the user.
class TestSingleInstance : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Another account left its things at every name an earlier copy made in the temporary folder
    // (where the account has no runtime folder) once that copy ended: the next copy takes the
    // name and is found by a later start, and nothing is written into or through what the other
    // account left.
    void namesTakenByAnotherAccount_data() {
        QTest::addColumn<QString>("left");
        QTest::newRow("empty files") << "files";
        QTest::newRow("its folders open to all, empty files at the names inside") << "folders";
        QTest::newRow("links to its folder") << "links";
    }
    void namesTakenByAnotherAccount() {
        if (const QString reason = TestFiles::noOtherAccount(); !reason.isEmpty())
            QSKIP(qPrintable(reason));
        QFETCH(QString, left);
        const ScopedVariable noRuntimeFolder("XDG_RUNTIME_DIR", QByteArray());
        const QString name = freshName();
        QStringList made;
        {
            const ScopedTempFolder earlier;
            TSingleInstance copy(name);
            QVERIFY(copy.TryAcquire());
            made = entriesUnder(earlier.path());
        }
        QVERIFY(!made.isEmpty());

        const ScopedTempFolder temp;
        const QString others = temp.path() + "/others";
        QVERIFY(QDir().mkdir(others));
        setMode(others, 0777);
        giveToOtherAccount(others);
        for (const QString& entry : made) {
            const bool folder = entry.endsWith('/');
            const QString path = temp.path() + "/" + (folder ? entry.chopped(1) : entry);
            // Only the other account's folders leave names inside them.
            if (QFileInfo(path).dir().path() != temp.path() && left != "folders")
                continue;
            if (left == "links") {
                QVERIFY(QFile::link(others, path));
            } else if (left == "folders" && folder) {
                QVERIFY(QDir().mkdir(path));
                setMode(path, 0777);
            } else {
                TestFiles::writeFile(path, "");
            }
            giveToOtherAccount(path);
        }
        const QStringList before = ownersUnder(temp.path());

        TSingleInstance copy(name);
        QVERIFY(copy.TryAcquire());
        laterStartRaises(copy, name);
        const QStringList after = ownersUnder(temp.path());
        QSet<QString> othersTops;
        for (const QString& entry : before)
            othersTops << entry.section(QLatin1Char('/'), 0, 0).section(QLatin1Char(' '), 0, 0);
        for (const QString& entry : after) {
            if (before.contains(entry))
                continue;
            const QString top = entry.section(QLatin1Char('/'), 0, 0).section(QLatin1Char(' '), 0, 0);
            QVERIFY2(!othersTops.contains(top), qPrintable(entry));
            QCOMPARE(entry.section(QLatin1Char(' '), -2, -2), QString::number(::geteuid()));
        }
        for (const QString& entry : before)
            QVERIFY2(after.contains(entry), qPrintable(entry));
    }

    // One account holds a name once, whatever its environment calls the user.
    void theAccountHoldsTheName_data() {
        QTest::addColumn<QByteArray>("laterUser");
        QTest::newRow("another user name") << QByteArray("教务处");
        QTest::newRow("no user name") << QByteArray();
    }
    void theAccountHoldsTheName() {
        QFETCH(QByteArray, laterUser);
        const ScopedTempFolder temp;
        const QString name = freshName();
        std::optional<ScopedVariable> user;
        user.emplace("USER", "office");
        TSingleInstance copy(name);
        QVERIFY(copy.TryAcquire());
        user.reset();
        user.emplace("USER", laterUser);
        laterStartRaises(copy, name);
    }

    // The lock is in the account's own folder in the temporary folder, 0700, whatever the
    // environment says of a runtime folder: a copy started from the desktop and one started from a
    // terminal reached by su or ssh, or by a scheduled task, meet the same lock. The folder the
    // variable names is the account's or another's, the program made none of it: nothing is
    // written into it and its mode stays as it was.
    void lockInAFolderOfTheAccountsOwn_data() {
        QTest::addColumn<QString>("runtime");
        QTest::addColumn<int>("runtimeMode");
        QTest::newRow("the account's runtime folder") << "own" << 0700;
        QTest::newRow("the account's folder open to all") << "own" << 01777;
        QTest::newRow("no runtime folder") << "" << 0700;
        QTest::newRow("a link to the account's folder") << "link" << 0700;
        QTest::newRow("another account's folder") << "other" << 0777;
        QTest::newRow("a relative path") << "relative" << 0700;
    }
    void lockInAFolderOfTheAccountsOwn() {
        QFETCH(QString, runtime);
        QFETCH(int, runtimeMode);
        if (const QString reason = TestFiles::noOtherAccount(); runtime == "other" && !reason.isEmpty())
            QSKIP(qPrintable(reason));
        QTemporaryDir run;
        const ScopedTempFolder temp;
        const QString folder = run.filePath("user");
        QVERIFY(QDir().mkdir(folder));
        setMode(folder, runtimeMode);
        if (runtime == "other")
            giveToOtherAccount(folder);
        QString named = folder;
        if (runtime == "link") {
            named = run.filePath("link");
            QVERIFY(QFile::link(folder, named));
        } else if (runtime == "relative") {
            named = QDir::current().relativeFilePath(folder);
        } else if (runtime.isEmpty()) {
            named.clear();
        }
        const ScopedVariable variable("XDG_RUNTIME_DIR",
                                      named.isEmpty() ? QByteArray() : QFile::encodeName(named));
        const QStringList before = ownersUnder(run.path());
        const QString name = freshName();

        TSingleInstance copy(name);
        QVERIFY(copy.TryAcquire());
        const QString lockFolder = QFileInfo(copy.LockFile()).path();
        QCOMPARE(lockFolder, temp.path() + QStringLiteral("/qvinstance-%1").arg(::geteuid()));
        QCOMPARE(TestFiles::mode(lockFolder), 0700);
        QVERIFY(QFileInfo::exists(copy.LockFile()));
        QCOMPARE(ownersUnder(run.path()), before);
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(folder).constData(), &info), 0);
        QCOMPARE(int(info.st_mode & 07777), runtimeMode);
        laterStartRaises(copy, name);
    }

    // One account holds a name once however its copies were started: one from the desktop, which
    // names the account's runtime folder, and one from a terminal or a scheduled task, which names
    // none, in either order.
    void theAccountHoldsTheNameWithAndWithoutARuntimeFolder_data() {
        QTest::addColumn<bool>("firstHasRuntime");
        QTest::newRow("from the desktop, then from a terminal") << true;
        QTest::newRow("from a terminal, then from the desktop") << false;
    }
    void theAccountHoldsTheNameWithAndWithoutARuntimeFolder() {
        QFETCH(bool, firstHasRuntime);
        QTemporaryDir run;
        const ScopedTempFolder temp;
        const QString runtime = run.filePath("user");
        QVERIFY(QDir().mkdir(runtime));
        setMode(runtime, 0700);
        const QString name = freshName();
        std::optional<ScopedVariable> variable;
        variable.emplace("XDG_RUNTIME_DIR", firstHasRuntime ? QFile::encodeName(runtime) : QByteArray());
        TSingleInstance copy(name);
        QVERIFY(copy.TryAcquire());
        variable.reset();
        variable.emplace("XDG_RUNTIME_DIR", firstHasRuntime ? QByteArray() : QFile::encodeName(runtime));
        laterStartRaises(copy, name);
    }

    // Two starts at one instant, where another account took the name of the account's folder for
    // the lock, may each make a folder of their own beside it, and the one that looked first saw
    // only its own: a start that finds the other's, whatever its name, is refused all the same and
    // brings the holding copy to the front.
    void folderMadeBesideByAConcurrentStart_data() {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("named before the holder's") << "000000";
        QTest::newRow("named after the holder's") << "zzzzzz";
    }
    void folderMadeBesideByAConcurrentStart() {
        if (const QString reason = TestFiles::noOtherAccount(); !reason.isEmpty())
            QSKIP(qPrintable(reason));
        QFETCH(QString, suffix);
        const ScopedVariable noRuntimeFolder("XDG_RUNTIME_DIR", QByteArray());
        const ScopedTempFolder temp;
        const QString taken = temp.path() + QStringLiteral("/qvinstance-%1").arg(::geteuid());
        QVERIFY(QDir().mkdir(taken));
        setMode(taken, 0777);
        giveToOtherAccount(taken);
        const QString name = freshName();
        TSingleInstance holder(name);
        QVERIFY(holder.TryAcquire());

        QVERIFY(QDir().mkdir(taken + "." + suffix));
        setMode(taken + "." + suffix, 0700);
        laterStartRaises(holder, name);
    }

    // A start that cannot take the lock for another reason than a copy holding it says so.
    void lockFileNameTakenByAFolder() {
        const ScopedVariable noRuntimeFolder("XDG_RUNTIME_DIR", QByteArray());
        const ScopedTempFolder temp;
        const QString name = freshName();
        const QString lock = TSingleInstance(name).LockFile();
        QVERIFY(QDir().mkdir(lock));
        TSingleInstance copy(name);
        try {
            copy.TryAcquire();
            QFAIL("the lock was taken or refused as held");
        } catch (const Exception& error) {
            const QString said = QStringLiteral("不能打开程序的锁文件“%1”：").arg(lock);
            QVERIFY2(error.message().startsWith(said) && error.message().size() > said.size(),
                     qPrintable(error.message()));
        }
    }
};

QV_TEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
