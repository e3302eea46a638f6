#include "app/DMUnit.h"
#include "platform/files/ViewingCopies.h"
#include "platform/shell/TSingleInstance.h"
#include "tests/apps/qvstudents/ProgramProcess.h"
#include "tests/support/AnotherAccount.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestMain.h"
#include "tests/support/UnreachableSchool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <functional>
#include <iterator>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

// The program itself, started as a person starts it, offscreen.
class TestQvStudents : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // True when a running copy holds the school's database and takes the request to come to the
    // front.
    bool raises() const { return TSingleInstance(path("school/db")).RaiseRunning(); }

    // A start with the temporary folder given, and the runtime folder given (as a start from the
    // desktop has it) or none (as a start from a terminal reached by su or ssh, or by a scheduled
    // task, often has).
    std::unique_ptr<QProcess> start(const QString& aliasFile, const QString& temp = {},
                                    const QString& runtime = {}) {
        QProcessEnvironment env =
            ProgramProcess::environment(m_dir.path(), aliasFile, temp.isEmpty() ? path("tmp") : temp);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        if (!runtime.isEmpty())
            env.insert("XDG_RUNTIME_DIR", runtime);
        return ProgramProcess::start(env);
    }

    // A start of the school, run and holding the single running copy's lock: it waits at the logon
    // and a later start says so and ends. The test fails when it does not. Each start has the
    // runtime folder given, or none.
    void startHolding(const QString& temp, std::unique_ptr<QProcess>& program, const QString& runtime = {},
                      const QString& laterRuntime = {}) {
        const QString aliases = path("aliases.ini");
        holdsAndRefusesALaterStart(
            program, [&] { return start(aliases, temp, runtime); },
            [&] { return start(aliases, temp, laterRuntime); });
    }

    // The first start runs and holds the school's lock, waiting at the logon; the later one says a
    // copy runs and ends. The test fails when they do not.
    void holdsAndRefusesALaterStart(std::unique_ptr<QProcess>& program,
                                    const std::function<std::unique_ptr<QProcess>()>& first,
                                    const std::function<std::unique_ptr<QProcess>()>& later) {
        program = first();
        QVERIFY(QTest::qWaitFor([&] { return program->state() == QProcess::NotRunning || raises(); },
                                TestLimit::Wait(30000)));
        QVERIFY2(program->state() == QProcess::Running,
                 qPrintable(ProgramProcess::boxes(*program).join('\n')));

        const auto second = later();
        QVERIFY(second->waitForFinished(60000));
        QCOMPARE(second->exitCode(), 0);
        QCOMPARE(ProgramProcess::boxes(*second), QStringList{QStringLiteral("提示信息: 程序已经运行")});
        QCOMPARE(program->state(), QProcess::Running);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(QDir().mkpath(path("tmp")));
        QVERIFY(QDir().mkpath(path("config")));
        ProgramProcess::installSchool(m_dir.path());
        // The registry where a start that names none finds it: in the home's configuration.
        QVERIFY(QDir().mkpath(path(".config/QVSOFTWARE")));
        QVERIFY(QFile::copy(path("aliases.ini"), path(".config/QVSOFTWARE/aliases.ini")));
    }

    void missingAliasExplainsTheRepairAndEnds() {
        QFile aliases(path("empty.ini"));
        QVERIFY(aliases.open(QIODevice::WriteOnly));
        aliases.close();
        const auto program = start(aliases.fileName());
        QVERIFY(program->waitForFinished(60000));
        QCOMPARE(program->exitStatus(), QProcess::NormalExit);
        QCOMPARE(program->exitCode(), 0);
        QString hint = TDM::RepairHint();
        hint.replace("\r", "\\r").replace("\n", "\\n");
        QCOMPARE(ProgramProcess::boxes(*program), QStringList{QStringLiteral("提示信息: ") + hint});
        QVERIFY(hint.startsWith("1.没有找到软件设置的数据库连接参数"));
        QVERIFY(hint.contains("\\n\\r2.如果以前安装过数据库"));
    }

    // A registered school that cannot be reached (a disk not yet mounted, a folder renamed or
    // closed to the account, its database file gone, closed, empty or no database) is said, naming
    // the folder or the file and the reason, and the start ends with a failure: no hint to install
    // one, no upgrade tried nor copy made, nothing made at the default place, the alias as it was.
    void unreachableSchoolIsSaidAndEnds_data() { UnreachableSchool::addRows(); }
    void unreachableSchoolIsSaidAndEnds() {
        QFETCH(QString, how);
        if (UnreachableSchool::needsAnotherAccount(how))
            QV_AS_ANOTHER_ACCOUNT();
        const QString home = path(QString("unreachable %1").arg(QTest::currentDataTag()));
        ProgramProcess::installSchool(home);
        const QString aliases = home + "/aliases.ini";
        const QByteArray registered = TestFiles::readFile(aliases);
        const QString said = UnreachableSchool::make(home + "/school/db", how);
        const auto program = start(aliases);
        const bool ended = program->waitForFinished(60000);
        UnreachableSchool::open(home + "/school/db");
        QVERIFY(ended);
        QCOMPARE(program->exitStatus(), QProcess::NormalExit);
        QCOMPARE(program->exitCode(), 1);
        QCOMPARE(ProgramProcess::boxes(*program), QStringList{QStringLiteral("错误信息: ") + said});
        QCOMPARE(TestFiles::readFile(aliases), registered);
        QVERIFY(!QFileInfo::exists(path(".local/share/qvstudents")));
        QCOMPARE(UnreachableSchool::copiesBeside(home + "/school/db"), QStringList());
    }

    // Another copy holds the database's write lock beyond the program's wait as this one starts:
    // the start says so and ends with a failure, before the logon, with no window that goes on
    // with a database, folder or school's name never set.
    void startEndsWhileAnotherCopyHoldsTheDatabase() {
        const QString home = path("held");
        ProgramProcess::installSchool(home);
        {
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other copy");
            other.setDatabaseName(TSession::databaseFile(home + "/school/db"));
            QVERIFY(other.open());
            QVERIFY(QSqlQuery(other).exec("BEGIN EXCLUSIVE"));
            QProcessEnvironment env = ProgramProcess::environment(home, home + "/aliases.ini", path("tmp"));
            env.insert("QT_QPA_PLATFORM", "offscreen");
            const auto program = ProgramProcess::start(env);
            const bool ended = program->waitForFinished(120000);
            if (!ended)
                program->kill();
            QVERIFY2(ended, "the start went on to its logon");
            QCOMPARE(program->exitStatus(), QProcess::NormalExit);
            QCOMPARE(program->exitCode(), 1);
            QCOMPARE(ProgramProcess::boxes(*program),
                     QStringList{QStringLiteral(
                                     "提示信息: 数据库操作错误\\n数据库“%1”正被本程序的另一个副本使用（导入、"
                                     "备份或清理），请稍后再试")
                                     .arg(TSession::databaseFile(home + "/school/db"))});
            QVERIFY(QSqlQuery(other).exec("ROLLBACK"));
        }
        QSqlDatabase::removeDatabase("other copy");
    }

    // A second copy says so and ends; the first runs on.
    void secondCopyEnds() {
        std::unique_ptr<QProcess> first;
        startHolding(path("tmp"), first);
        first->kill();
        first->waitForFinished(30000);
    }

    // One account meets one lock however its copies were started: from the desktop, whose log-in
    // names the account's runtime folder and perhaps a temporary folder of its own, and from a
    // terminal, by sudo -u or a scheduled task, which name none or another, or one that is no
    // folder; from a home reached through a link. The second ends and brings the first to the
    // front; the first runs on, and nothing is made in the folder either was started from.
    void secondCopyEndsHoweverItIsStarted_data() {
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("later");
        // "NAME=value" sets a variable, "-NAME" unsets it; "<name>" is a folder of the test's.
        const QStringList desktop{"XDG_RUNTIME_DIR=<runtime>", "TMPDIR=<user-tmp>"};
        const QStringList byHome{"-QV_ALIAS_FILE", "-XDG_CONFIG_HOME"};
        QTest::newRow("from the desktop, then from a terminal")
            << QStringList{"XDG_RUNTIME_DIR=<runtime>"} << QStringList{};
        QTest::newRow("from a terminal, then from the desktop")
            << QStringList{} << QStringList{"XDG_RUNTIME_DIR=<runtime>"};
        QTest::newRow("a log-in's own temporary folder, then the system's")
            << desktop << QStringList{"-TMPDIR", "XDG_RUNTIME_DIR=<later-runtime>"};
        QTest::newRow("a temporary folder naming no folder")
            << desktop << QStringList{"TMPDIR=<missing>", "XDG_RUNTIME_DIR=<later-runtime>"};
        // A start without a runtime folder of its own has Qt make one for the account in its
        // temporary folder: the rows name folders of the test's own, never the folder every
        // account shares.
        QTest::newRow("as by sudo -u")
            << desktop
            << QStringList{"TMPDIR=<sudo-tmp>", "-XDG_RUNTIME_DIR", "SUDO_USER=teacher", "SUDO_UID=1000",
                           "SUDO_GID=1000",     "USER=office",      "LOGNAME=office"};
        QTest::newRow("a home reached through a link")
            << byHome + QStringList{"HOME=<home>"} << byHome + QStringList{"HOME=<home-link>"};
        // Folders named from the folder the start was made in count for nothing: the program's
        // settings and its alias registry are found where a start from anywhere finds them.
        QTest::newRow("a relative runtime folder")
            << QStringList{"XDG_RUNTIME_DIR=runrel"} << QStringList{"XDG_RUNTIME_DIR=runrel"};
        const QStringList relativeConfig{"-QV_ALIAS_FILE", "XDG_CONFIG_HOME=cfg"};
        QTest::newRow("a relative configuration folder") << relativeConfig << relativeConfig;
    }
    void secondCopyEndsHoweverItIsStarted() {
        QFETCH(QStringList, first);
        QFETCH(QStringList, later);
        QTemporaryDir places;
        for (const char* folder : {"runtime", "later-runtime", "user-tmp", "sudo-tmp", "first", "later"}) {
            QVERIFY(QDir().mkdir(places.filePath(folder)));
            QCOMPARE(::chmod(QFile::encodeName(places.filePath(folder)).constData(), 0700), 0);
        }
        QVERIFY(QFile::link(m_dir.path(), places.filePath("home-link")));
        const auto startFrom = [&](const QString& folder, const QStringList& changes) {
            QProcessEnvironment env =
                ProgramProcess::environment(m_dir.path(), path("aliases.ini"), path("tmp"));
            env.insert("QT_QPA_PLATFORM", "offscreen");
            for (const QString& change : changes) {
                if (change.startsWith('-')) {
                    env.remove(change.mid(1));
                    continue;
                }
                QString value = change.section('=', 1);
                if (value == "<home>")
                    value = m_dir.path();
                else if (value.startsWith('<'))
                    value = places.filePath(value.mid(1).chopped(1));
                env.insert(change.section('=', 0, 0), value);
            }
            return ProgramProcess::start(env, {}, places.filePath(folder));
        };
        std::unique_ptr<QProcess> program;
        holdsAndRefusesALaterStart(
            program, [&] { return startFrom("first", first); }, [&] { return startFrom("later", later); });
        for (const char* folder : {"first", "later"})
            QCOMPARE(QDir(places.filePath(folder))
                         .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                     QStringList());
        program->kill();
        program->waitForFinished(30000);
    }

    // A runtime folder the program did not make, the account's but open to all (an administrator's
    // environment naming the system's temporary folder): a start leaves its mode as it was and
    // writes nothing into it.
    void runtimeFolderOpenToAllKeepsItsMode() {
        QTemporaryDir temp;
        QTemporaryDir run;
        const QString runtime = run.filePath("tmp");
        QVERIFY(QDir().mkdir(runtime));
        QCOMPARE(::chmod(QFile::encodeName(runtime).constData(), 01777), 0);
        std::unique_ptr<QProcess> program;
        startHolding(temp.path(), program, runtime, runtime);
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(runtime).constData(), &info), 0);
        QCOMPARE(int(info.st_mode & 07777), 01777);
        QCOMPARE(
            QDir(runtime).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList());
        program->kill();
        program->waitForFinished(30000);
    }

    // A copy killed while it holds the lock keeps no later start out.
    void killedCopyKeepsNothingOut() {
        QTemporaryDir temp;
        std::unique_ptr<QProcess> killed;
        startHolding(temp.path(), killed);
        QCOMPARE(::kill(pid_t(killed->processId()), SIGKILL), 0);
        QVERIFY(killed->waitForFinished(30000));
        QCOMPARE(killed->exitStatus(), QProcess::CrashExit);

        std::unique_ptr<QProcess> next;
        startHolding(temp.path(), next);
        next->kill();
        next->waitForFinished(30000);
    }

    // Two starts at one instant, where another account took the name in the temporary folder an
    // earlier version of the program kept its lock under: one of them runs, the other ends.
    void concurrentStartsBesideAnotherAccountsFolder() {
        if (const QString reason = TestFiles::noOtherAccount(); !reason.isEmpty())
            QSKIP(qPrintable(reason));
        QTemporaryDir temp;
        const QString taken = temp.filePath(QStringLiteral("qvinstance-%1").arg(::geteuid()));
        QVERIFY(QDir().mkdir(taken));
        QCOMPARE(::chmod(QFile::encodeName(taken).constData(), 0777), 0);
        TestFiles::giveToOtherAccount(taken);

        const QString aliases = path("aliases.ini");
        const std::unique_ptr<QProcess> starts[] = {start(aliases, temp.path()), start(aliases, temp.path())};
        const auto ended = [&starts] {
            return int(std::count_if(std::begin(starts), std::end(starts),
                                     [](const auto& s) { return s->state() == QProcess::NotRunning; }));
        };
        QVERIFY(QTest::qWaitFor([&] { return ended() > 0; }, TestLimit::Wait(30000)));
        QVERIFY(QTest::qWaitFor([&] { return raises(); }, TestLimit::Wait(30000)));
        QCOMPARE(ended(), 1);
        for (const auto& program : starts) {
            if (program->state() == QProcess::NotRunning) {
                QCOMPARE(program->exitCode(), 0);
                QCOMPARE(ProgramProcess::boxes(*program),
                         QStringList{QStringLiteral("提示信息: 程序已经运行")});
            } else {
                program->kill();
                program->waitForFinished(30000);
            }
        }
    }

    // Where the temporary folder the start names can hold nothing, is no folder, or is named from
    // the folder the program was started from, the program runs all the same and a later start
    // ends, neither making a thing in the folder they were started from.
    void temporaryFolderThatHoldsNothing_data() {
        QTest::addColumn<QString>("temp");
        QTest::newRow("a file") << path("a file");
        QTest::newRow("the processes' folder") << "/proc";
        QTest::newRow("a folder that is not there") << path("missing");
        QTest::newRow("a folder of the start's, named from it") << "tmp";
    }
    void temporaryFolderThatHoldsNothing() {
        QFETCH(QString, temp);
        if (temp.endsWith("a file"))
            TestFiles::writeFile(temp, "");
        QTemporaryDir startedFrom;
        QVERIFY(QDir().mkdir(startedFrom.filePath("tmp")));
        const QStringList before = TestFiles::ownersUnder(startedFrom.path());
        // The runtime folder is named, one of the test's own: without it Qt would make one for the
        // account in the folder every account shares, the temporary folder being unusable.
        QTemporaryDir runtime;
        const auto startIn = [&] {
            QProcessEnvironment env = ProgramProcess::environment(m_dir.path(), path("aliases.ini"), temp);
            env.insert("QT_QPA_PLATFORM", "offscreen");
            env.insert("XDG_RUNTIME_DIR", runtime.path());
            return ProgramProcess::start(env, {}, startedFrom.path());
        };
        std::unique_ptr<QProcess> program;
        holdsAndRefusesALaterStart(program, startIn, startIn);
        QCOMPARE(TestFiles::ownersUnder(startedFrom.path()), before);
        program->kill();
        program->waitForFinished(30000);
    }

    // One account runs a copy on each of two schools: the start on the second school leaves the
    // document the first school's copy handed to a viewer, and the next start on the first school
    // clears it.
    void startOnAnotherSchoolLeavesTheViewingCopies() {
        QTemporaryDir temp;
        QTemporaryDir second;
        ProgramProcess::installSchool(second.path());
        const QString secondSchool = second.filePath("school/db");
        // Removed by the start's recovery, which comes after its clearing of the viewing copies.
        const QString leftByARepair = TSession::databaseFile(secondSchool) + ".rebuild";
        TestFiles::writeFile(leftByARepair, "");
        TestFiles::writeFile(path("parents.doc"), "家长会");

        QString copy;
        {
            TSingleInstance running(path("school/db"));
            QVERIFY(running.TryAcquire());
            {
                const TestFiles::ScopedVariable tmpdir("TMPDIR", QFile::encodeName(temp.path()));
                copy = ViewingCopies::Copy(path("school/db"), path("parents.doc"), "家长会通知.doc");
                QCOMPARE(copy, TestFiles::viewingFolder(path("school/db")) + "/家长会通知.doc");
            }

            QProcessEnvironment env =
                ProgramProcess::environment(second.path(), second.filePath("aliases.ini"), temp.path());
            env.insert("QT_QPA_PLATFORM", "offscreen");
            const auto other = ProgramProcess::start(env);
            QVERIFY(QTest::qWaitFor(
                [&] { return other->state() == QProcess::NotRunning || !QFile::exists(leftByARepair); },
                TestLimit::Wait(30000)));
            QVERIFY2(other->state() == QProcess::Running,
                     qPrintable(ProgramProcess::boxes(*other).join('\n')));
            QVERIFY(TSingleInstance(secondSchool).RaiseRunning());
            QCOMPARE(TestFiles::readFile(copy), QByteArray("家长会"));
            other->kill();
            other->waitForFinished(30000);
        }

        // The start removes the copies before their folder: what is asserted is the folder gone.
        const QString copies = QFileInfo(copy).path();
        const auto next = start(path("aliases.ini"), temp.path());
        QVERIFY(QTest::qWaitFor(
            [&] { return next->state() == QProcess::NotRunning || !QFileInfo::exists(copies); },
            TestLimit::Wait(30000)));
        QCOMPARE(next->state(), QProcess::Running);
        QVERIFY(!QFileInfo::exists(copies));
        next->kill();
        next->waitForFinished(30000);
    }
};

QV_TEST_GUILESS_MAIN(TestQvStudents)
#include "tst_qvstudents.moc"
