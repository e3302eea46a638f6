#include "app/MainFormUnit.h"
#include "app/QVStartup.h"
#include "app/maintenance/DatabaseRestoreUnit.h"
#include "app/maintenance/StartupRecoveryUnit.h"
#include "archive/QVbackupUnit.h"
#include "archive/StagedFiles.h"
#include "framework/QVGlobal.h"
#include "install/QVInstaller.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSession.h"
#include "platform/shell/TSingleInstance.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ProgramDatabase.h"
#include "tests/support/SchemaFixture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestMain.h"
#include "tests/support/WhenModal.h"
#include "windowkit/forms/QVWindowRegistry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include <sys/stat.h>

// The ways a database of an older version meets the program: with this executable's step
// compiled in after the shipped ones, the golden database of version 1 is upgraded by the start-up before any
// window opens (also after a restore), or the start-up ends with the reason when it cannot be; and qvinstall
// --ensure upgrades the registered database. The version this executable's program knows: its own step's.
constexpr int Current = QV_TEST_STEP_VERSION;

class TestUpgradePaths : public QObject {
    Q_OBJECT

    QTemporaryDir m_settings;
    TStartupOptions m_options;

    // The fixture's installation replaced by the golden database of version 1.
    static void makeVersionOne(const TestDatabase& db) {
        TDatabase::closeAll();
        QCOMPARE(SchemaFixture::LoadVersionOne(db.databaseFolder()), QString());
    }

private Q_SLOTS:
    void initTestCase() { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path()); }

    void init() {
        m_options.SplashMilliseconds = 0;
        GFirstRun = false;
        GDataBaseMissing = false;
        QVWindowRegistry::Clear();
    }

    // The program starts on a database of version 1 and its logon is cancelled: the database
    // holds the current version by the time the logon shows, the school's rows kept, the copy beside it.
    void startsUpgraded(const TestDatabase& db) {
        MessageRecorder messages;
        QString dialog;
        int probesAtLogon = -1;
        WhenModal<QDialog>([&](QDialog* window) {
            dialog = window->objectName();
            probesAtLogon = db.count("SELECT COUNT(*) FROM QV_TEST_PROBE");
            window->reject();
        });
        QVERIFY(!RunStartup(m_options));
        QCOMPARE(dialog, QString("LogonForm"));
        QCOMPARE(probesAtLogon, 1);
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(db.count("PRAGMA user_version"), Current);
        QCOMPARE(db.value("SELECT USE_NAME FROM SYS_USER_TABLE WHERE USE_ID = 'A01'").toString(),
                 QString("王老师"));
        const QStringList beside = SchemaFixture::Entries(db.dataFolder());
        QCOMPARE(beside.filter(QRegularExpression("^db-升级前备份-版本1-\\d{8}-\\d{6}$")).size(), 1);
    }

    void olderDatabaseIsUpgradedBeforeTheLogon() {
        ProgramDatabase db;
        QVERIFY2(db.isValid(), qPrintable(db.error()));
        QCOMPARE(db.count("PRAGMA user_version"), Current);
        makeVersionOne(db);
        startsUpgraded(db);
    }

    // A backup made by version 1, restored over a database of the current version: the restore takes it
    // as it is, and the next start upgrades it.
    void restoredOlderBackupIsUpgradedAtTheNextStart() {
        ProgramDatabase db;
        QVERIFY2(db.isValid(), qPrintable(db.error()));
        QTemporaryDir work;
        const QString older = work.filePath("data/db");
        QCOMPARE(SchemaFixture::LoadVersionOne(older), QString());
        const QString archive = work.filePath("backup");
        TQVBackupFile writer;
        QVERIFY(writer.Backup(older + '/', archive, true));
        TDatabase::closeAll();
        TQVBackupFile reader;
        QCOMPARE(TDatabaseRestore(reader, db.databaseFolder()).Restore(archive),
                 TDatabaseRestore::TResult::Restored);
        QCOMPARE(db.count("PRAGMA user_version"), 0);
        TDatabase::closeAll();
        startsUpgraded(db);
    }

    // A restore killed after it was decided leaves its unpacked database of version 1 for the
    // next start to put in place: that start upgrades the database it puts there.
    void restoreLeftHalfDoneIsUpgradedOnceInPlace() {
        ProgramDatabase db;
        QVERIFY2(db.isValid(), qPrintable(db.error()));
        TDatabase::closeAll();
        const QString work = StagedFiles::MakeWorkFolder(db.databaseFolder());
        QVERIFY(!work.isEmpty());
        QCOMPARE(SchemaFixture::LoadVersionOne(QDir(work).filePath("restore-Ab12Cd")), QString());
        QFile marker(QDir(work).filePath("restore"));
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.write("restore-Ab12Cd");
        marker.close();
        startsUpgraded(db);
    }

    // A second copy started while the first runs ends at once: an older database is left to the
    // copy that runs, neither upgraded nor copied aside.
    void anotherCopyLeavesTheDatabaseAlone() {
        ProgramDatabase db;
        QVERIFY2(db.isValid(), qPrintable(db.error()));
        makeVersionOne(db);
        TSingleInstance running(db.databaseFolder());
        QVERIFY(running.TryAcquire());
        MessageRecorder messages;
        QVERIFY(!RunStartup(m_options));
        QCOMPARE(messages.texts(), QStringList{"程序已经运行"});
        QCOMPARE(db.count("PRAGMA user_version"), 0);
        QCOMPARE(SchemaFixture::Entries(db.dataFolder()).filter("升级前备份"), QStringList());
    }

    void ensureUpgradesTheRegisteredDatabase() {
        ProgramDatabase db;
        QVERIFY2(db.isValid(), qPrintable(db.error()));
        makeVersionOne(db);
        QTemporaryDir work;
        const QVInstaller::Result result =
            QVInstaller::Ensure(work.filePath("elsewhere/db"), TSession::MainAlias);
        QVERIFY2(result.ok, qPrintable(result.message));
        QVERIFY2(result.message.contains(QString("数据库已从版本 1 升级到版本 %1").arg(Current)),
                 qPrintable(result.message));
        QVERIFY(!QFileInfo::exists(work.filePath("elsewhere")));
        QCOMPARE(db.count("PRAGMA user_version"), Current);
        QCOMPARE(db.count("SELECT COUNT(*) FROM QV_TEST_PROBE"), 1);
    }

    // What would replace or rewrite a database a running copy holds (its lock held here, on a
    // descriptor of its own) is refused with the reason, the file the very file it was, its bytes
    // as they were: an installation over it with --force, and its upgrade by --ensure. With no copy
    // running both go through. A database that needs no upgrade is left to the running copy without
    // a word against it, so that a start the run script ensures first still finds that copy.
    void runningCopyKeepsItsDatabase_data() {
        QTest::addColumn<bool>("install");
        QTest::addColumn<bool>("older");
        QTest::addColumn<bool>("running");
        QTest::newRow("installed over, a copy running") << true << false << true;
        QTest::newRow("installed over, none running") << true << false << false;
        QTest::newRow("upgraded, a copy running") << false << true << true;
        QTest::newRow("upgraded, none running") << false << true << false;
        QTest::newRow("up to date, a copy running") << false << false << true;
    }
    void runningCopyKeepsItsDatabase() {
        QFETCH(bool, install);
        QFETCH(bool, older);
        QFETCH(bool, running);
        ProgramDatabase db;
        QVERIFY2(db.isValid(), qPrintable(db.error()));
        if (older)
            makeVersionOne(db);
        TDatabase::closeAll();
        const QString folder = db.databaseFolder();
        const QString file = TSession::databaseFile(folder);
        const auto inode = [&file] {
            struct stat info {};
            return ::stat(QFile::encodeName(file).constData(), &info) == 0 ? info.st_ino : 0;
        };
        const auto before = inode();
        const QByteArray bytes = TestFiles::readFile(file);
        std::optional<TSingleInstance> copy;
        if (running) {
            copy.emplace(folder);
            QVERIFY(copy->TryAcquire());
        }

        QTemporaryDir work;
        const QVInstaller::Result result =
            install ? QVInstaller::Install(folder, true, QString())
                    : QVInstaller::Ensure(work.filePath("elsewhere/db"), TSession::MainAlias);
        const bool refused = running && (install || older);
        QCOMPARE(result.ok, !refused);
        const QString why = QString("程序正在使用数据库 %1，请先退出程序")
                                .arg(QDir::toNativeSeparators(QDir(folder).absolutePath()));
        QCOMPARE(result.message.contains(why), refused);
        QCOMPARE(inode() == before, !install || refused);
        // A fresh installation is byte for byte the fixture's own: the new file shows by its inode.
        if (refused || !install)
            QCOMPARE(TestFiles::readFile(file) == bytes, refused || !older);
        if (refused)
            QCOMPARE(SchemaFixture::Entries(db.dataFolder()).filter("升级前备份"), QStringList());
    }

    void failedOrRefusedUpgradeEndsTheStartup_data() {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("message");
        QTest::newRow("step fails") << "INSERT INTO SYS_BACK_TABLE (BACK_FILE) VALUES ('升级失败')"
                                    << QString("数据库升级失败：第 %1 步 %2 出错：UNIQUE constraint failed")
                                           .arg(Current)
                                           .arg(QV_TEST_STEP_NAME);
        QTest::newRow("newer database")
            << QString("PRAGMA user_version = %1").arg(Current + 1)
            << QString("数据库由较新版本的程序建立或升级（数据库版本 %1，本程序只认识到版本 %2）")
                   .arg(Current + 1)
                   .arg(Current);
    }

    // The reason in the program's error box, no window after it, the database as it was.
    void failedOrRefusedUpgradeEndsTheStartup() {
        QFETCH(QString, statement);
        QFETCH(QString, message);
        ProgramDatabase db;
        QVERIFY2(db.isValid(), qPrintable(db.error()));
        makeVersionOne(db);
        QCOMPARE(SchemaFixture::Exec(db.databaseFolder(), {statement}), QString());
        const QString file = TSession::databaseFile(db.databaseFolder());
        const QByteArray before = TestFiles::readFile(file);
        MessageRecorder messages;
        QString dialog;
        WhenModal<QDialog>([&dialog](QDialog* window) { dialog = window->objectName(); });

        QVERIFY(!RunStartup(m_options));
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.messages().first().caption, QString("错误信息"));
        QVERIFY2(messages.last().startsWith(message), qPrintable(messages.last()));
        QVERIFY2(messages.last().contains("数据库没有改动"), qPrintable(messages.last()));
        QVERIFY(dialog.isEmpty());
        for (QWidget* window : QApplication::topLevelWidgets())
            QVERIFY2(!qobject_cast<TMainForm*>(window), "no main window");
        QCOMPARE(TestFiles::readFile(file), before);
    }
};

QV_TEST_MAIN(TestUpgradePaths)
#include "tst_upgradepaths.moc"
