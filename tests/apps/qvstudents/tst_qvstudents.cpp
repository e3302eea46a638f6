#include "app/DMUnit.h"
#include "install/QVInstaller.h"
#include "platform/db/TSession.h"
#include "platform/shell/TSingleInstance.h"
#include "tests/support/TestMain.h"
#include "windowkit/forms/QVProductTitle.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// The program itself, started as a person starts it, offscreen, with its message boxes written
// to the standard error.
class TestQvStudents : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    std::unique_ptr<QProcess> start(const QString& aliasFile) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QV_ALIAS_FILE", aliasFile);
        env.insert("QV_MESSAGES_TO_STDERR", "1");
        // Lock files and sockets of the single running copy live in the account's runtime folder,
        // else in the temporary folder: the copies started here meet each other and no copy of a
        // person using this machine.
        env.remove("XDG_RUNTIME_DIR");
        env.insert("TMPDIR", path("tmp"));
        env.insert("XDG_CONFIG_HOME", path("config"));
        process->setProcessEnvironment(env);
        process->start(QVSTUDENTS_PATH, {});
        return process;
    }

    // The message boxes the program wrote, one "caption: text" a line.
    static QStringList boxes(QProcess& process) {
        QStringList lines;
        for (const QString& line : QString::fromUtf8(process.readAllStandardError()).split('\n'))
            if (line.startsWith(QStringLiteral("提示信息: ")) ||
                line.startsWith(QStringLiteral("错误信息: ")))
                lines << line;
        return lines;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(QDir().mkpath(path("tmp")));
        QVERIFY(QDir().mkpath(path("config")));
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
        QCOMPARE(boxes(*program), QStringList{QStringLiteral("提示信息: ") + hint});
        QVERIFY(hint.startsWith("1.没有找到软件设置的数据库连接参数"));
        QVERIFY(hint.contains("\\n\\r2.如果以前安装过数据库"));
    }

    // A second copy says so and ends; the first runs on.
    void secondCopyEnds() {
        const QString aliases = path("aliases.ini");
        qputenv("QV_ALIAS_FILE", aliases.toLocal8Bit());
        const auto installed = QVInstaller::Install(path("school/db"), false, TSession::MainAlias);
        qunsetenv("QV_ALIAS_FILE");
        QVERIFY2(installed.ok, qPrintable(installed.message));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "users");
            db.setDatabaseName(TSession::databaseFile(path("school/db")));
            QVERIFY(db.open());
            QVERIFY(
                QSqlQuery(db).exec("INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, USE_PASSWORD, SYS_USER, "
                                   "STOP_RIGHT) VALUES ('001', '甲', 'a', '是', '有效')"));
        }
        QSqlDatabase::removeDatabase("users");

        const auto first = start(aliases);
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", path("tmp").toLocal8Bit());
        const QString lock = TSingleInstance("QV" + QVProductTitle::ProductTitle).LockFile();
        qunsetenv("TMPDIR");
        if (!runtime.isEmpty())
            qputenv("XDG_RUNTIME_DIR", runtime);
        // The first copy holds the lock once its main window exists; it then waits at the logon.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(lock), 30000);

        const auto second = start(aliases);
        QVERIFY(second->waitForFinished(60000));
        QCOMPARE(second->exitCode(), 0);
        QCOMPARE(boxes(*second), QStringList{QStringLiteral("提示信息: 程序已经运行")});
        QCOMPARE(first->state(), QProcess::Running);
        first->kill();
        first->waitForFinished(30000);
    }
};

QV_TEST_GUILESS_MAIN(TestQvStudents)
#include "tst_qvstudents.moc"
