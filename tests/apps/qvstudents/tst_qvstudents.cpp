#include "app/DMUnit.h"
#include "platform/shell/TSingleInstance.h"
#include "tests/apps/qvstudents/ProgramProcess.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestMain.h"
#include "windowkit/forms/QVProductTitle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <iterator>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a start from the temporary folder gets of the single running copy, with the runtime folder
// given, or none.
struct SingleCopyIn {
    explicit SingleCopyIn(const QString& temp, const QString& runtime = {})
        : runtimeFolder("XDG_RUNTIME_DIR", runtime.isEmpty() ? QByteArray() : QFile::encodeName(runtime))
        , tempFolder("TMPDIR", QFile::encodeName(temp)) {}

    // The lock file a start takes.
    QString lockFile() const { return TSingleInstance(name).LockFile(); }
    // True when a running copy holds the lock and takes the request to come to the front.
    bool raises() const { return TSingleInstance(name).RaiseRunning(); }

    const TestFiles::ScopedVariable runtimeFolder;
    const TestFiles::ScopedVariable tempFolder;
    const QString name = "QV" + QVProductTitle::ProductTitle;
};

} // namespace

// The program itself, started as a person starts it, offscreen.
class TestQvStudents : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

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
        program = start(aliases, temp, runtime);
        QVERIFY(QTest::qWaitFor(
            [&] { return program->state() == QProcess::NotRunning || SingleCopyIn(temp, runtime).raises(); },
            30000));
        QVERIFY2(program->state() == QProcess::Running,
                 qPrintable(ProgramProcess::boxes(*program).join('\n')));

        const auto later = start(aliases, temp, laterRuntime);
        QVERIFY(later->waitForFinished(60000));
        QCOMPARE(later->exitCode(), 0);
        QCOMPARE(ProgramProcess::boxes(*later), QStringList{QStringLiteral("提示信息: 程序已经运行")});
        QCOMPARE(program->state(), QProcess::Running);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(QDir().mkpath(path("tmp")));
        QVERIFY(QDir().mkpath(path("config")));
        ProgramProcess::installSchool(m_dir.path());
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

    // A second copy says so and ends; the first runs on.
    void secondCopyEnds() {
        std::unique_ptr<QProcess> first;
        startHolding(path("tmp"), first);
        first->kill();
        first->waitForFinished(30000);
    }

    // One account meets one lock however its copies were started: one from the desktop, which
    // names the account's runtime folder, and one from a terminal or a scheduled task, which names
    // none, in either order. The second ends; the first runs on.
    void secondCopyEndsWithOrWithoutARuntimeFolder_data() {
        QTest::addColumn<bool>("firstHasRuntime");
        QTest::newRow("from the desktop, then from a terminal") << true;
        QTest::newRow("from a terminal, then from the desktop") << false;
    }
    void secondCopyEndsWithOrWithoutARuntimeFolder() {
        QFETCH(bool, firstHasRuntime);
        QTemporaryDir temp;
        QTemporaryDir run;
        const QString runtime = run.filePath("user");
        QVERIFY(QDir().mkdir(runtime));
        QCOMPARE(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);
        std::unique_ptr<QProcess> first;
        startHolding(temp.path(), first, firstHasRuntime ? runtime : QString(),
                     firstHasRuntime ? QString() : runtime);
        first->kill();
        first->waitForFinished(30000);
    }

    // A runtime folder the program did not make, the account's but open to all (an administrator's
    // environment naming the system's temporary folder): a start leaves its mode as it was and
    // writes nothing into it; the lock is in a folder of the program's own.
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
        const QString lock = SingleCopyIn(temp.path(), runtime).lockFile();
        QCOMPARE(QFileInfo(lock).path(), temp.filePath(QStringLiteral("qvinstance-%1").arg(::geteuid())));
        QVERIFY(QFileInfo::exists(lock));
        QCOMPARE(TestFiles::mode(QFileInfo(lock).path()), 0700);
        program->kill();
        program->waitForFinished(30000);
    }

    // What an earlier copy, killed before it wrote its lock file whole or whose process number
    // another process took since, left at the lock's name keeps no start out.
    void leftoverLockKeepsNothingOut_data() {
        QTest::addColumn<QString>("left");
        QTest::newRow("an empty lock file") << "empty";
        QTest::newRow("a lock file naming a live process of the account") << "live";
        QTest::newRow("a lock file of garbage") << "garbage";
    }
    void leftoverLockKeepsNothingOut() {
        QFETCH(QString, left);
        QTemporaryDir temp;
        // The earlier copy wrote its process number and program; a live process of the account, this
        // test, has that number now and is that program.
        const QByteArray content =
            left == "empty" ? QByteArray()
            : left == "live"
                ? QByteArray::number(QCoreApplication::applicationPid()) + "\n" +
                      QFile::encodeName(QFileInfo(QCoreApplication::applicationFilePath()).fileName()) + "\n"
                : QByteArray("\x00\xff\n\nqvstudents\n", 15);
        TestFiles::writeFile(SingleCopyIn(temp.path()).lockFile(), content);

        std::unique_ptr<QProcess> program;
        startHolding(temp.path(), program);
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
        QVERIFY(QFileInfo::exists(SingleCopyIn(temp.path()).lockFile()));

        std::unique_ptr<QProcess> next;
        startHolding(temp.path(), next);
        next->kill();
        next->waitForFinished(30000);
    }

    // Two starts at one instant, where another account took the name of the account's folder for
    // the lock: each may make a folder of its own beside it, and one of them runs.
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
        QVERIFY(QTest::qWaitFor([&] { return ended() > 0; }, 30000));
        QVERIFY(QTest::qWaitFor([&] { return SingleCopyIn(temp.path()).raises(); }, 30000));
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

    // Where the temporary folder can hold no folder of the account's, the start says why and ends
    // as a failed start does.
    void noFolderForTheLock_data() {
        QTest::addColumn<QString>("temp");
        QTest::newRow("a file") << path("a file");
        QTest::newRow("the processes' folder") << "/proc";
    }
    void noFolderForTheLock() {
        QFETCH(QString, temp);
        if (temp != "/proc")
            TestFiles::writeFile(temp, "");
        const auto program = start(path("aliases.ini"), temp);
        QVERIFY(program->waitForFinished(60000));
        QCOMPARE(program->exitStatus(), QProcess::NormalExit);
        QCOMPARE(program->exitCode(), 1);
        const QStringList boxes = ProgramProcess::boxes(*program);
        QCOMPARE(boxes.size(), 1);
        const QString said = QStringLiteral("错误信息: 不能建立程序的工作文件夹“%1/qvinstance-%2”：")
                                 .arg(temp)
                                 .arg(::geteuid());
        QVERIFY2(boxes.constFirst().startsWith(said) && boxes.constFirst().size() > said.size(),
                 qPrintable(boxes.constFirst()));
    }
};

QV_TEST_GUILESS_MAIN(TestQvStudents)
#include "tst_qvstudents.moc"
