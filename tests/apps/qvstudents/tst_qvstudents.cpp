#include "app/DMUnit.h"
#include "platform/shell/TSingleInstance.h"
#include "tests/apps/qvstudents/ProgramProcess.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestMain.h"
#include "windowkit/forms/QVProductTitle.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// The program itself, started as a person starts it, offscreen.
class TestQvStudents : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    std::unique_ptr<QProcess> start(const QString& aliasFile) {
        QProcessEnvironment env = ProgramProcess::environment(m_dir.path(), aliasFile, path("tmp"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        return ProgramProcess::start(env);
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
        QCOMPARE(ProgramProcess::boxes(*program), QStringList{QStringLiteral("提示信息: ") + hint});
        QVERIFY(hint.startsWith("1.没有找到软件设置的数据库连接参数"));
        QVERIFY(hint.contains("\\n\\r2.如果以前安装过数据库"));
    }

    // A second copy says so and ends; the first runs on.
    void secondCopyEnds() {
        ProgramProcess::installSchool(m_dir.path());
        const QString aliases = path("aliases.ini");

        const auto first = start(aliases);
        QString lock;
        {
            const TestFiles::ScopedVariable noRuntimeFolder("XDG_RUNTIME_DIR", QByteArray());
            const TestFiles::ScopedVariable temp("TMPDIR", QFile::encodeName(path("tmp")));
            lock = TSingleInstance("QV" + QVProductTitle::ProductTitle).LockFile();
        }
        // The first copy holds the lock once its main window exists; it then waits at the logon.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(lock), 30000);

        const auto second = start(aliases);
        QVERIFY(second->waitForFinished(60000));
        QCOMPARE(second->exitCode(), 0);
        QCOMPARE(ProgramProcess::boxes(*second), QStringList{QStringLiteral("提示信息: 程序已经运行")});
        QCOMPARE(first->state(), QProcess::Running);
        first->kill();
        first->waitForFinished(30000);
    }
};

QV_TEST_GUILESS_MAIN(TestQvStudents)
#include "tst_qvstudents.moc"
