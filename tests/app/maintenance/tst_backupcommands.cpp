#include "app/DMUnit.h"
#include "app/QVMainUnit.h"
#include "app/maintenance/BackupCommandsUnit.h"
#include "app/maintenance/DataRebuildFormUnit.h"
#include "app/maintenance/DeleteFormUnit.h"
#include "app/maintenance/MaintenanceWindows.h"
#include "app/maintenance/StartupRecoveryUnit.h"
#include "archive/QVbackupUnit.h"
#include "archive/StagedFiles.h"
#include "framework/QVClock.h"
#include "framework/QVGlobal.h"
#include "framework/QVThreadUnit.h"
#include "install/QVInstaller.h"
#include "install/TSchemaUpgrade.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/db/TSession.h"
#include "platform/shell/ChildWindowEvent.h"
#include "tests/support/AnotherAccount.h"
#include "tests/support/DatabaseFile.h"
#include "tests/support/LoggedOnUser.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ProgramDatabase.h"
#include "tests/support/SchemaFixture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestInput.h"
#include "tests/support/TestMain.h"
#include "tests/support/WhenModal.h"
#include "windowkit/forms/QVChildUnit.h"
#include "windowkit/forms/QVProductTitle.h"
#include "windowkit/forms/QVSettingsKey.h"
#include "windowkit/forms/QVWindowRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QRandomGenerator>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <thread>

namespace {

const QString Stamp = QStringLiteral("2024-03-05 14.07");
const QString RestoreFailed = QStringLiteral("备份的数据库文件恢复失败");

void storeBackupFolder(const QString& folder) {
    OpenSettingsKey()->setValue(QStringLiteral("QVStudentsData"), folder);
}

QString storedBackupFolder() {
    return OpenSettingsKey()->value(QStringLiteral("QVStudentsData")).toString();
}

QString archiveName(const QString& folder) {
    return folder + QStringLiteral("测试学校") + QVProductTitle::ProductEditionTitle + Stamp +
           QStringLiteral("备份文件");
}

// The restore's success sends the user to the DataFile folder beside the database folder.
QString restored(const QString& dataFolder) {
    return QStringLiteral(
               "备份的数据库文件已成功恢复,必须重新启动本程序\r\n档案电子文档需要手工恢复,如果要恢复档案电子"
               "文档请将备份的档案电子文档复制到") +
           dataFolder + QStringLiteral("/DataFile目录里");
}

QString restoreQuestion(const QString& file) {
    return QStringLiteral("如果进行恢复操作，备份文件以后进行的数据库操作的数据会丢失，\r\n是否用文件：\"") +
           file + QStringLiteral("\" 恢复数据库 ?");
}

// The helper folders and files a restore makes: none beside the database folder, and none
// left in the program's work folder once it is done.
QStringList leftovers(const QString& dataFolder) {
    const QStringList work = QDir(StagedFiles::WorkFolder(dataFolder + QStringLiteral("/db")))
                                 .entryList({QStringLiteral("restore*"), QStringLiteral("replaced-*")},
                                            QDir::AllEntries | QDir::Hidden);
    return QDir(dataFolder).entryList({QStringLiteral(".qv*")}, QDir::AllEntries | QDir::Hidden) + work;
}

// An archive of the files in a folder, written by the program's archive component.
bool writeArchive(const QString& folder, const QString& archive) {
    TQVBackupFile writer;
    return writer.Backup(folder + QLatin1Char('/'), archive, true);
}

// The kinds of work another copy of the program commits while a backup runs.
enum class OtherCopysWork {
    // One short transaction after another, each one statement on the students.
    SmallCommits,
    // One transaction that writes megabytes of rows besides the students.
    LargeCommit,
    // A batch: one transaction of a statement for each student.
    Batch
};

// Another copy of the program at work on the database while this one backs it up: a connection
// of its own, on a thread of its own, committing its kind of work again and again until it is
// destroyed. Every commit gives the 40 students "M01".."M40" one mark (STUDENTS_ID), the commit's
// number, and writes the same mark in a row of OTHER_COPY_MARK at the end of the file, and, for
// the large commit, in every row of OTHER_COPY_WORK: a database holding anything but one mark
// holds part of a commit.
class CommittingCopy {
public:
    CommittingCopy(const QString& file, OtherCopysWork work)
        : m_thread([this, file, work] { run(file, work); }) {}
    ~CommittingCopy() {
        m_stop = true;
        m_thread.join();
    }
    CommittingCopy(const CommittingCopy&) = delete;
    CommittingCopy& operator=(const CommittingCopy&) = delete;

    int commits() const { return m_commits; }
    // What SQLite refused the other copy, empty while nothing was.
    QString error() const {
        const std::lock_guard lock(m_guard);
        return m_error;
    }

    // The 40 students, and the other copy's tables: the mark's row after megabytes of others.
    static void prepare(TestDatabase& db) {
        db.exec("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 40) "
                "INSERT INTO QV_STUDENTS_TABLE (STUDENTS_RECORD_ID, STUDENTS_NAME, STUDENTS_ID) "
                "SELECT printf('M%02d', x), '学生' || x, '0' FROM n");
        db.exec("CREATE TABLE OTHER_COPY_WORK (MARK TEXT, BYTES BLOB)");
        // The mark's row last in its table, whose rows lie after the students' in the file even
        // once the backup's pack has written the tables anew, one after the other.
        db.exec("CREATE TABLE OTHER_COPY_MARK (MARK TEXT, BYTES BLOB)");
        db.exec("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 2000) "
                "INSERT INTO OTHER_COPY_MARK SELECT NULL, randomblob(4000) FROM n");
        db.exec("INSERT INTO OTHER_COPY_MARK VALUES ('0', NULL)");
    }

    // The marks a database holds: one for a database that holds whole commits only.
    static QStringList marks(const QString& file) {
        QStringList found;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "restored_marks");
            db.setDatabaseName(file);
            if (!db.open())
                return {db.lastError().text()};
            QSqlQuery check(db);
            if (!check.exec("PRAGMA integrity_check") || !check.next() || check.value(0).toString() != "ok")
                found << "integrity: " + check.value(0).toString();
            check.exec("SELECT DISTINCT MARK FROM (SELECT STUDENTS_ID AS MARK FROM QV_STUDENTS_TABLE "
                       "WHERE STUDENTS_RECORD_ID LIKE 'M%' UNION ALL SELECT MARK FROM OTHER_COPY_MARK WHERE "
                       "BYTES IS NULL "
                       "UNION ALL SELECT MARK FROM OTHER_COPY_WORK) ORDER BY MARK");
            while (check.next())
                found << check.value(0).toString();
            check.exec("SELECT COUNT(*) FROM OTHER_COPY_WORK");
            if (check.next() && check.value(0).toInt() % LargeRows != 0)
                found << "part of a large commit: " + check.value(0).toString() + " rows";
        }
        QSqlDatabase::removeDatabase("restored_marks");
        return found;
    }

private:
    static constexpr int LargeRows = 500;

    bool commit(QSqlQuery& work, OtherCopysWork kind, int mark) {
        const QString value = QString::number(mark);
        if (!work.exec("BEGIN IMMEDIATE"))
            return false;
        bool done = true;
        switch (kind) {
        case OtherCopysWork::SmallCommits:
            done = work.exec("UPDATE QV_STUDENTS_TABLE SET STUDENTS_ID = '" + value +
                             "' WHERE STUDENTS_RECORD_ID LIKE 'M%'");
            break;
        case OtherCopysWork::LargeCommit:
            done =
                work.exec("DELETE FROM OTHER_COPY_WORK") &&
                work.exec(QString("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE "
                                  "x < %1) INSERT INTO OTHER_COPY_WORK SELECT '%2', randomblob(4000) FROM n")
                              .arg(LargeRows)
                              .arg(value)) &&
                work.exec("UPDATE QV_STUDENTS_TABLE SET STUDENTS_ID = '" + value +
                          "' WHERE STUDENTS_RECORD_ID LIKE 'M%'");
            break;
        case OtherCopysWork::Batch:
            for (int student = 1; student <= 40 && done; ++student)
                done = work.exec(QString("UPDATE QV_STUDENTS_TABLE SET STUDENTS_ID = '%1' WHERE "
                                         "STUDENTS_RECORD_ID = 'M%2'")
                                     .arg(value)
                                     .arg(student, 2, 10, QLatin1Char('0')));
            break;
        }
        if (done && work.exec("UPDATE OTHER_COPY_MARK SET MARK = '" + value + "' WHERE BYTES IS NULL") &&
            work.exec("COMMIT"))
            return true;
        const QString why = work.lastError().text();
        work.exec("ROLLBACK");
        const std::lock_guard lock(m_guard);
        m_error = why;
        return false;
    }

    void run(const QString& file, OtherCopysWork kind) {
        const QString name = "committing_copy";
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
            db.setDatabaseName(file);
            // As patient as a person at another computer: a backup's read is waited for.
            db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=60000");
            if (db.open()) {
                QSqlQuery work(db);
                work.exec("PRAGMA synchronous=OFF");
                for (int mark = 1; !m_stop && commit(work, kind, mark); ++mark) {
                    ++m_commits;
                    // A moment between two commits, as a person's work leaves; and now and then
                    // a longer one, longer than the longest sleep of SQLite's busy wait, in which
                    // this copy's pack finds the database free however slowly a busy machine lets
                    // the two take turns. Most of the time a commit is under way.
                    QThread::msleep(mark % 4 == 0 ? 150 : 3);
                }
            } else {
                const std::lock_guard lock(m_guard);
                m_error = db.lastError().text();
            }
        }
        QSqlDatabase::removeDatabase(name);
    }

    std::atomic<bool> m_stop{false};
    std::atomic<int> m_commits{0};
    mutable std::mutex m_guard;
    QString m_error;
    std::thread m_thread;
};

} // namespace

Q_DECLARE_METATYPE(OtherCopysWork)

using TestInput::click;

// The backup, restore and repair commands of the main menu, on a real database folder, with
// the user's answers in the message boxes, the folder chooser and the file-open dialog.
class TestBackupCommands : public QObject {
    Q_OBJECT

    QTemporaryDir m_settings;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<QTemporaryDir> m_backups;
    std::optional<LoggedOnUser> m_user;
    bool m_childOpen = false;

    // The backup asks its right as it takes the moment: the user logged on holds it.
    void logOnAs(bool administrator) {
        m_user.emplace(QStringLiteral("ADM"), QStringLiteral("管理员"), administrator);
        m_db->grant(QStringLiteral("ADM"), QStringLiteral("数据备份管理"), {.Browse = QStringLiteral("是")});
    }
    QString backups() const { return m_backups->path() + QLatin1Char('/'); }
    QString databaseFile() const { return TSession::databaseFile(m_db->databaseFolder()); }

private Q_SLOTS:
    void initTestCase() {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
        QVClock::setSource([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 31)); });
    }

    void init() {
        m_db = std::make_unique<ProgramDatabase>();
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        m_messages = std::make_unique<MessageRecorder>();
        m_backups = std::make_unique<QTemporaryDir>();
        m_childOpen = false;
        GCompanyName = QStringLiteral("测试学校");
        logOnAs(true);
        storeBackupFolder(backups());
        m_db->exec("INSERT INTO QV_STUDENTS_TABLE (STUDENTS_RECORD_ID, STUDENTS_NAME) VALUES ('E1', '张三')");
    }

    void cleanup() {
        m_messages.reset();
        m_user.reset();
        m_db.reset();
    }

    void backupThenRestoreBringsTheOldDataBack() {
        QFile document(m_db->dataFolder() + "/DataFile/Y240305140000");
        QVERIFY(document.open(QIODevice::WriteOnly));
        document.write("photo");
        document.close();

        TBackupCommands c([this] { return m_childOpen; });
        m_messages->answer({true, true});
        QVERIFY(c.BackupDatabase());
        const QString archive = archiveName(backups());
        QCOMPARE(m_messages->texts(), (QStringList{"是否备份文件保存到:\r" + backups() + " ?",
                                                   "是否备份电子文件 ?", "数据库成功备份到：" + archive}));
        QVERIFY(QFileInfo(archive).isFile());
        const QString copy =
            backups() + "测试学校" + QVProductTitle::ProductEditionTitle + Stamp + "电子文档备份文件";
        QVERIFY(QFileInfo(copy + "/Y240305140000").isFile());
        QVERIFY(!c.QVThread->Active);

        m_db->exec("UPDATE QV_STUDENTS_TABLE SET STUDENTS_NAME = '李四' WHERE STUDENTS_RECORD_ID = 'E1'");
        m_db->exec("INSERT INTO QV_STUDENTS_TABLE (STUDENTS_RECORD_ID, STUDENTS_NAME) VALUES ('E2', '王五')");
        // A staff photograph added after the backup stays: the archive does not hold it.
        QFile photo(m_db->databaseFolder() + "/F240401000000");
        QVERIFY(photo.open(QIODevice::WriteOnly));
        photo.close();

        m_messages->clear();
        m_messages->answer({true});
        ChooseFileWhenAsked(archive);
        QVERIFY(c.RestoreDatabase());
        QCOMPARE(m_messages->texts(), (QStringList{restoreQuestion(archive), restored(m_db->dataFolder())}));
        // Overwriting the data is never the default answer; the success is no warning.
        QCOMPARE(m_messages->messages().first().kind, TMessageKind::DeleteQuestion);
        QCOMPARE(m_messages->messages().last().kind, TMessageKind::Success);
        QCOMPARE(m_db->value("SELECT STUDENTS_NAME FROM QV_STUDENTS_TABLE WHERE STUDENTS_RECORD_ID = 'E1'")
                     .toString(),
                 QString("张三"));
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_TABLE"), 1);
        QVERIFY(QFileInfo(m_db->databaseFolder() + "/F240401000000").isFile());
        QCOMPARE(GUserId, QString("GQVThread.Close"));
        QCOMPARE(GUserName, QString("GQVThread.Close"));
        QVERIFY(!GIsSysUser);
        QCOMPARE(leftovers(m_db->dataFolder()), QStringList());
        QVERIFY(!QFileInfo::exists(databaseFile() + "-journal"));
    }

    // The office registers its second school with qvinstall while the program runs on the first:
    // the backup archives the school the program opened, the restore and the repair take its
    // folder, and a command that opens the database again opens it; the other school is left as
    // it was installed.
    void aliasMovedToAnotherSchoolWhileRunning() {
        // The program's start holds the folder the alias names.
        const TDM dataModule;
        QCOMPARE(TSession::aliasPath(TSession::MainAlias), m_db->databaseFolder());
        QTemporaryDir second;
        const QString other = second.filePath("data/db");
        QVERIFY(QVInstaller::Install(other, false, TSession::MainAlias).ok);
        QCOMPARE(QSettings(TSession::aliasFile(), QSettings::IniFormat)
                     .value("aliases/" + TSession::MainAlias + "/path")
                     .toString(),
                 other);
        const QByteArray untouched = DatabaseFile::hash(TSession::databaseFile(other));
        const QStringList otherFiles = TestFiles::modesUnder(second.path());

        TBackupCommands c([this] { return m_childOpen; });
        m_messages->answer({true, false});
        QVERIFY(c.BackupDatabase());
        const QString archive = archiveName(backups());
        QCOMPARE(m_messages->last(), "数据库成功备份到：" + archive);

        m_db->exec("UPDATE QV_STUDENTS_TABLE SET STUDENTS_NAME = '李四' WHERE STUDENTS_RECORD_ID = 'E1'");
        m_messages->clear();
        m_messages->answer({true});
        ChooseFileWhenAsked(archive);
        QVERIFY(c.RestoreDatabase());
        QCOMPARE(m_messages->last(), restored(m_db->dataFolder()));
        QCOMPARE(m_db->value("SELECT STUDENTS_NAME FROM QV_STUDENTS_TABLE WHERE STUDENTS_RECORD_ID = 'E1'")
                     .toString(),
                 QString("张三"));

        m_messages->clear();
        TDatabase::closeAll();
        const QByteArray beforeRepair = DatabaseFile::hash(databaseFile());
        QTemporaryDir copies;
        ChooseFolderWhenAsked(copies.path());
        TDataRebuildForm repair;
        repair.show();
        QVERIFY(repair.Label3->text().contains(QDir::toNativeSeparators(m_db->databaseFolder())));
        click(repair.Button_ok);
        QCOMPARE(m_messages->last(), QString("数据库文件修复完成"));
        const QStringList copied = QDir(copies.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(copied.size(), 1);
        QCOMPARE(DatabaseFile::hash(TSession::databaseFile(copies.filePath(copied.first()))), beforeRepair);
        TDatabase::closeAll();
        QCOMPARE(TDatabase::byName(TSession::MainDatabaseName).folder(), m_db->databaseFolder());
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_TABLE WHERE STUDENTS_NAME = '张三'"), 1);
        QCOMPARE(DatabaseFile::hash(TSession::databaseFile(other)), untouched);
        QCOMPARE(TestFiles::modesUnder(second.path()), otherFiles);
    }

    // Where DataFile cannot be copied beside the archive, the user is sent to copy it by hand
    // from where it is, and told what kept the copy from its place.
    void documentsCopiedByHandFromTheirFolder() {
        TestFiles::writeFile(m_db->dataFolder() + "/DataFile/Y240305140000", "photo");
        const QString copy =
            backups() + "测试学校" + QVProductTitle::ProductEditionTitle + Stamp + "电子文档备份文件";
        TestFiles::writeFile(copy, "a file where the copy's folder would be");
        TBackupCommands c([this] { return m_childOpen; });
        m_messages->answer({true, true});
        QVERIFY(c.BackupDatabase());
        QCOMPARE(m_messages->last(),
                 "数据库成功备份到：" + archiveName(backups()) + "\r\n" +
                     QVProductTitle::ProductEditionTitle + "电子文档需要手工备份,如果要备份电子文档请将" +
                     m_db->dataFolder() +
                     "/DataFile目录下的文件复制到其他地方保存起来\r\n电子文档没有备份：不能写入 " + copy +
                     "：已经有同名的文件或文件夹");
    }

    void refusals_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("administrator");
        QTest::addColumn<bool>("childOpen");
        QTest::addColumn<QString>("prompt");
        const QString closeOthers = "请先关闭其它的窗口";
        QTest::newRow("restore, not an administrator")
            << "restore" << false << false << "只有系统管理员才能有恢复数据库的权限";
        QTest::newRow("restore, not an administrator, child open")
            << "restore" << false << true << "只有系统管理员才能有恢复数据库的权限";
        QTest::newRow("restore, child open") << "restore" << true << true << closeOthers;
        QTest::newRow("backup, child open") << "backup" << true << true << closeOthers;
        QTest::newRow("repair, child open") << "repair" << true << true << closeOthers;
        QTest::newRow("repair, not an administrator")
            << "repair" << false << false << "您没有在程序\"数据修复\"中的权限";
    }

    // A refused command shows its one prompt before anything else: no dialog, no dataset
    // closed, no data or user changed.
    void refusals() {
        QFETCH(QString, command);
        QFETCH(bool, administrator);
        QFETCH(bool, childOpen);
        QFETCH(QString, prompt);
        logOnAs(administrator);
        m_childOpen = childOpen;
        TQuery open;
        open.DatabaseName = TSession::MainDatabaseName;
        open.SetSQLText("SELECT * FROM QV_STUDENTS_TABLE");
        open.Open();
        const QByteArray before = DatabaseFile::hash(databaseFile());

        TBackupCommands c([this] { return m_childOpen; });
        DialogRefuser dialogs;
        if (command == "restore")
            QVERIFY(!c.RestoreDatabase());
        else if (command == "backup")
            QVERIFY(!c.BackupDatabase());
        else
            c.DataRebuild();
        QCOMPARE(m_messages->texts(), QStringList{prompt});
        QCOMPARE(dialogs.opened(), 0);
        QVERIFY(open.Active());
        QCOMPARE(DatabaseFile::hash(databaseFile()), before);
        QCOMPARE(GUserId, QString("ADM"));
        QCOMPARE(GIsSysUser, administrator);
        QCOMPARE(QDir(backups()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    // The archive chooser opens where the backups are: the stored backup folder, or the home
    // folder when none is stored or it is gone; never the folder the program started in.
    void restoreChooserStartsAtTheBackups_data() {
        QTest::addColumn<bool>("stored");
        QTest::newRow("stored backup folder") << true;
        QTest::newRow("nothing stored") << false;
    }
    void restoreChooserStartsAtTheBackups() {
        QFETCH(bool, stored);
        if (!stored)
            storeBackupFolder(QString());
        const QString expected = stored ? QDir(backups()).absolutePath() : QDir::homePath();
        TBackupCommands c([this] { return m_childOpen; });
        QString shown;
        WhenModal<QFileDialog>([&shown](QFileDialog* dialog) {
            shown = dialog->directory().absolutePath();
            QMetaObject::invokeMethod(dialog, "reject");
        });
        QVERIFY(!c.RestoreDatabase());
        QCOMPARE(shown, expected);
    }

    void unusableArchive_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("exception");
        QTest::addColumn<QStringList>("prompts");
        QTest::newRow("not an archive") << "text"
                                        << "不能读备份的文件" << QStringList();
        QTest::newRow("archive cut short") << "truncated"
                                           << "不能读备份的文件" << QStringList();
        // The restore's refusal names the archive (%1) and why; an archive of a newer program
        // is told apart from another program's, with both versions, as the start tells it.
        const QString refused = RestoreFailed + "\r\n备份文件：%1\r\n";
        const QString notOurs =
            refused + "备份文件里的数据库已损坏，或者不是本程序的数据库。数据库没有改动。";
        const int known = TSchemaUpgrade().CurrentVersion();
        QTest::newRow("archive without a database")
            << "foreign"
            << ""
            << QStringList{
                   refused +
                   "备份文件里没有数据库文件 qvstudents.sqlite，它不是本程序的备份。数据库没有改动。"};
        QTest::newRow("damaged database") << "damaged"
                                          << "" << QStringList{notOurs};
        QTest::newRow("another program's database") << "other tables"
                                                    << "" << QStringList{notOurs};
        QTest::newRow("a newer program's database")
            << "newer"
            << ""
            << QStringList{
                   refused +
                   QString("备份文件里的数据库由较新版本的程序建立或升级（数据库版本 %1，本程序只认识到版本 "
                           "%2），本程序不能恢复它，请安装新版本的程序后再恢复。数据库没有改动。")
                       .arg(known + 1)
                       .arg(known)};
    }

    // Whatever is wrong with the archive, the database stays as it was and the user is told:
    // by the restore's failure prompt, or by the archive's error, which goes on to the program's
    // error handler.
    void unusableArchive() {
        QFETCH(QString, kind);
        QFETCH(QString, exception);
        QFETCH(QStringList, prompts);
        QTemporaryDir work;
        const QString archive = work.filePath("archive");
        const QString source = work.filePath("source");
        QVERIFY(QDir().mkpath(source));
        TDatabase::closeAll();
        if (kind == "text") {
            QFile file(archive);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("hello, this is a letter and no archive at all");
        } else if (kind == "truncated") {
            QVERIFY(writeArchive(m_db->databaseFolder(), archive));
            QFile file(archive);
            QVERIFY(file.resize(file.size() / 2));
        } else if (kind == "foreign") {
            QFile notes(source + "/notes.txt");
            QVERIFY(notes.open(QIODevice::WriteOnly));
            notes.write("notes");
            notes.close();
            QVERIFY(writeArchive(source, archive));
        } else if (kind == "damaged") {
            const QString copy = TSession::databaseFile(source);
            QVERIFY(QFile::copy(databaseFile(), copy));
            const int pageSize = m_db->count("PRAGMA page_size");
            const int root =
                m_db->count("SELECT rootpage FROM sqlite_master WHERE name = 'QV_STUDENTS_TABLE'");
            TDatabase::closeAll();
            QVERIFY(DatabaseFile::damagePage(copy, root, pageSize));
            QVERIFY(writeArchive(source, archive));
        } else if (kind == "newer") {
            const QString copy = TSession::databaseFile(source);
            QVERIFY(QFile::copy(databaseFile(), copy));
            QCOMPARE(
                SchemaFixture::Exec(
                    source,
                    {QStringLiteral("PRAGMA user_version = %1").arg(TSchemaUpgrade().CurrentVersion() + 1)}),
                QString());
            QVERIFY(writeArchive(source, archive));
        } else {
            {
                QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
                other.setDatabaseName(TSession::databaseFile(source));
                QVERIFY(other.open());
                QVERIFY(QSqlQuery(other).exec("CREATE TABLE ACCOUNTS (ID INTEGER, NAME TEXT)"));
                other.close();
            }
            QSqlDatabase::removeDatabase("other");
            QVERIFY(writeArchive(source, archive));
        }
        const QByteArray before = DatabaseFile::hash(databaseFile());

        TBackupCommands c([this] { return m_childOpen; });
        m_messages->answer({true});
        ChooseFileWhenAsked(archive);
        QString raised;
        try {
            QVERIFY(!c.RestoreDatabase());
        } catch (const Exception& e) {
            raised = e.message();
        }
        QCOMPARE(raised, exception);
        for (QString& prompt : prompts)
            prompt = prompt.arg(archive);
        QCOMPARE(m_messages->texts().mid(1), prompts);
        QVERIFY(!c.QVThread->Active);
        QCOMPARE(DatabaseFile::hash(databaseFile()), before);
        QCOMPARE(m_db->value("SELECT STUDENTS_NAME FROM QV_STUDENTS_TABLE WHERE STUDENTS_RECORD_ID = 'E1'")
                     .toString(),
                 QString("张三"));
        QCOMPARE(GUserId, QString("ADM"));
        QVERIFY(GIsSysUser);
        QCOMPARE(leftovers(m_db->dataFolder()), QStringList());
    }

    void backupFolderOnTheDatabaseFolderGoesAboveIt() {
        storeBackupFolder(m_db->databaseFolder() + "/");
        TBackupCommands c([this] { return m_childOpen; });
        m_messages->answer({true, false});
        QVERIFY(c.BackupDatabase());
        const QString archive = archiveName(m_db->dataFolder() + "/");
        QVERIFY(QFileInfo(archive).isFile());
        QCOMPARE(m_messages->last(), "数据库成功备份到：" + archive);

        // A second backup in the same minute replaces the first archive.
        m_db->exec("UPDATE QV_STUDENTS_TABLE SET STUDENTS_NAME = '李四'");
        m_messages->answer({true, false});
        QVERIFY(c.BackupDatabase());
        QCOMPARE(QDir(m_db->dataFolder()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(archive).fileName()});
        m_db->exec("UPDATE QV_STUDENTS_TABLE SET STUDENTS_NAME = '王五'");
        m_messages->answer({true});
        ChooseFileWhenAsked(archive);
        QVERIFY(c.RestoreDatabase());
        QCOMPARE(m_db->value("SELECT STUDENTS_NAME FROM QV_STUDENTS_TABLE").toString(), QString("李四"));
    }

    void missingBackupFolder_data() {
        QTest::addColumn<bool>("atStartUp");
        QTest::newRow("backup from the menu") << false;
        QTest::newRow("backup at start-up") << true;
    }

    // The stored folder has gone: the menu's backup stops, the start-up backup lets the user
    // choose another, which is kept for the next time.
    void missingBackupFolder() {
        QFETCH(bool, atStartUp);
        const QString gone = backups() + "gone/";
        storeBackupFolder(gone);
        TBackupCommands c([this] { return m_childOpen; });
        const QString named = "指定保存数据备份文件的路径是:" + gone.chopped(1) + "\n\r";
        if (!atStartUp) {
            m_messages->answer({true});
            QVERIFY(!c.BackupDatabase());
            QCOMPARE(m_messages->texts(), (QStringList{"是否备份文件保存到:\r" + gone + " ?",
                                                       named + "此路径不存在,不能保存数据备份文件"}));
            QCOMPARE(QDir(backups()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
            return;
        }
        QTemporaryDir chosen;
        m_messages->answer({true, false});
        ChooseFolderWhenAsked(chosen.path());
        c.StartupBackup();
        const QString archive = archiveName(chosen.path() + "/");
        QCOMPARE(m_messages->texts(),
                 (QStringList{named + "此路径不存在,是否选择新的保存数据备份文件的路径 ?",
                              "是否备份电子文件 ?", "数据库成功备份到：" + archive}));
        QVERIFY(QFileInfo(archive).isFile());
        QCOMPARE(storedBackupFolder(), chosen.path() + "/");
    }

    void backupHoldsWholeCommitsOnly_data() {
        QTest::addColumn<OtherCopysWork>("work");
        QTest::addColumn<bool>("repair");
        for (const bool repair : {false, true}) {
            const char* taken = repair ? "the repair's copy" : "the backup";
            QTest::addRow("%s, many small commits", taken) << OtherCopysWork::SmallCommits << repair;
            QTest::addRow("%s, one large commit", taken) << OtherCopysWork::LargeCommit << repair;
            QTest::addRow("%s, a batch", taken) << OtherCopysWork::Batch << repair;
        }
    }

    // Backups, and the copies the repair takes before it repairs, taken while another copy
    // commits, the staff photographs standing in the database folder before the database's file:
    // each archive, restored, and each copy holds whole commits only, and the photographs with
    // them.
    void backupHoldsWholeCommitsOnly() {
        QFETCH(OtherCopysWork, work);
        QFETCH(bool, repair);
        CommittingCopy::prepare(*m_db);
        QByteArray photograph;
        for (int i = 0; i < 256 * 1024; ++i)
            photograph += char(QRandomGenerator::global()->generate());
        for (const QString key : {"F240101000001", "F240101000002"}) {
            m_db->exec("INSERT INTO QV_EMPLOYEE_TABLE (EMPLOYEE_RECORD_ID, EMPLOYEE_NAME, EMPLOYEE_PICTURE) "
                       "VALUES ('" +
                       key + "', '教师', 'JPG')");
            TestFiles::writeFile(m_db->databaseFolder() + "/" + key, photograph);
        }
        TDatabase::closeAll();
        const CommittingCopy other(databaseFile(), work);
        QTRY_VERIFY2(other.commits() > 0, qPrintable(other.error()));
        TBackupCommands c([this] { return m_childOpen; });
        TDataRebuildForm form;
        for (int backup = 1; backup <= 5; ++backup) {
            QTemporaryDir backups;
            QTemporaryDir restored;
            const int before = other.commits();
            QString copy;
            if (repair) {
                ChooseFolderWhenAsked(backups.path());
                QVERIFY2(form.BackupData(), qPrintable(m_messages->texts().join('\n')));
                const QStringList copies = QDir(backups.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
                QCOMPARE(copies.size(), 1);
                copy = backups.filePath(copies.first());
            } else {
                storeBackupFolder(backups.path() + "/");
                m_messages->answer({true, false});
                QVERIFY2(c.BackupDatabase(), qPrintable(m_messages->texts().join('\n')));
                QVERIFY(TQVBackupFile().Restore(archiveName(backups.path() + "/"), restored.path() + "/"));
                copy = restored.path();
            }
            // The other copy goes on with its work: the copy only held its commits for a moment.
            QTRY_VERIFY2(other.commits() > before, qPrintable(other.error()));
            const QStringList marks = CommittingCopy::marks(QDir(copy).filePath(TSession::DatabaseFileName));
            QVERIFY2(marks.size() == 1, qPrintable(marks.join(", ")));
            for (const QString key : {"F240101000001", "F240101000002"})
                QCOMPARE(TestFiles::readFile(QDir(copy).filePath(key)), photograph);
        }
        QCOMPARE(other.error(), QString());
    }

    void backupRefusesAMissingNamedFile_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("documents");
        const struct {
            const char* name;
            const char* row;
            const char* table;
            const char* file;
        } files[] = {
            {"a staff photograph",
             "INSERT INTO QV_EMPLOYEE_TABLE (EMPLOYEE_RECORD_ID, EMPLOYEE_NAME, EMPLOYEE_PICTURE) VALUES "
             "('F240401000000', '赵六', 'JPG')",
             "QV_EMPLOYEE_TABLE", "db/F240401000000"},
            {"a student's photograph",
             "UPDATE QV_STUDENTS_TABLE SET STUDENTS_PICTURE = 'JPG' WHERE STUDENTS_RECORD_ID = 'E1'",
             "QV_STUDENTS_TABLE", "DataFile/E1"},
            {"a student's document",
             "INSERT INTO QV_STUDENTS_MASTER_FILE_TABLE (FILE_RECORD_ID, STUDENTS_RECORD_ID, "
             "FILE_TITLE_NAME) "
             "VALUES ('Y240305140000', 'E1', '成绩单')",
             "QV_STUDENTS_MASTER_FILE_TABLE", "DataFile/Y240305140000"},
        };
        for (const auto& named : files)
            for (const bool documents : {true, false})
                QTest::addRow("%s, documents %s", named.name, documents ? "backed up" : "left out")
                    << named.row << named.table << named.file << documents;
    }

    // A file a row names that is not there: a backup without it would be taken for a whole one.
    // The backup is refused, naming the file, its row's table and why, and writes no archive;
    // once the file is back, the backup goes through. DataFile's files count only when the office
    // backs them up: left out, a lost one does not stop the database's archive.
    void backupRefusesAMissingNamedFile() {
        QFETCH(QString, row);
        QFETCH(QString, table);
        QFETCH(QString, file);
        QFETCH(bool, documents);
        m_db->exec(row);
        const QString path = m_db->dataFolder() + "/" + file;
        TBackupCommands c([this] { return m_childOpen; });
        m_messages->answer({true, documents});
        if (!documents && file.startsWith("DataFile/")) {
            QVERIFY2(c.BackupDatabase(), qPrintable(m_messages->texts().join('\n')));
            const QString archive = archiveName(backups());
            QCOMPARE(m_messages->texts(),
                     (QStringList{"是否备份文件保存到:\r" + backups() + " ?", "是否备份电子文件 ?",
                                  "数据库成功备份到：" + archive}));
            QCOMPARE(QDir(backups()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                     QStringList{QFileInfo(archive).fileName()});
            // The archive holds the row whose file was left out.
            m_db->exec("DELETE FROM " + table);
            m_messages->answer({true});
            ChooseFileWhenAsked(archive);
            QVERIFY(c.RestoreDatabase());
            QCOMPARE(m_db->count("SELECT COUNT(*) FROM " + table), 1);
            return;
        }
        QVERIFY(!c.BackupDatabase());
        QCOMPARE(m_messages->texts(),
                 (QStringList{"是否备份文件保存到:\r" + backups() + " ?", "是否备份电子文件 ?",
                              "数据备份失败，没有写入备份文件，数据库没有改动\r\n数据库的记录（表 " + table +
                                  "）所指的文件不能备份：不能读取 " + QDir::toNativeSeparators(path) +
                                  "：文件或文件夹不存在"}));
        QVERIFY(!c.QVThread->Active);
        QCOMPARE(QDir(backups()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        QCOMPARE(QDir(StagedFiles::WorkFolder(m_db->databaseFolder()))
                     .entryList({".qv*"}, QDir::AllEntries | QDir::Hidden),
                 QStringList());

        TestFiles::writeFile(path, "photo");
        m_messages->answer({true, documents});
        QVERIFY2(c.BackupDatabase(), qPrintable(m_messages->texts().join('\n')));
    }

    // A database that cannot be packed (a statement still reading it) stops the backup before
    // any archive is written, which the office is told, and the progress dialog goes down.
    void packFailureWritesNoArchive() {
        QSqlQuery reading(m_db->database().connection());
        reading.setForwardOnly(true);
        QVERIFY(reading.exec("SELECT * FROM SYS_PROGRAM_TABLE"));
        QVERIFY(reading.next());
        TBackupCommands c([this] { return m_childOpen; });
        m_messages->answer({true});
        QVERIFY(!c.BackupDatabase());
        QCOMPARE(m_messages->last(),
                 QString("数据备份失败，没有写入备份文件，数据库没有改动\r\n数据库整理过程发生错误"));
        QVERIFY(!c.QVThread->Active);
        QCOMPARE(QDir(backups()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    void restoreKeepsTheFileModes_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("owner only") << 0600;
        QTest::newRow("the group reads too") << 0640;
    }

    // The restored database keeps the mode of the one it replaces (it holds the passwords); a
    // file the archive brings that the folder did not have is the owner's alone.
    void restoreKeepsTheFileModes() {
        QFETCH(int, mode);
        const TestFiles::ScopedUmask masked(022);
        const QString report = m_db->databaseFolder() + "/report.rpt";
        QFile reportFile(report);
        QVERIFY(reportFile.open(QIODevice::WriteOnly));
        reportFile.close();
        TBackupCommands c([this] { return m_childOpen; });
        m_messages->answer({true, false});
        QVERIFY(c.BackupDatabase());
        QVERIFY(QFile::remove(report));
        TDatabase::closeAll();
        QCOMPARE(::chmod(QFile::encodeName(databaseFile()).constData(), mode_t(mode)), 0);

        m_messages->answer({true});
        ChooseFileWhenAsked(archiveName(backups()));
        QVERIFY(c.RestoreDatabase());
        QCOMPARE(TestFiles::mode(databaseFile()), mode);
        QCOMPARE(TestFiles::mode(report), 0600);
    }

    void backupsAreTheOwnersAlone_data() {
        QTest::addColumn<int>("mask");
        QTest::newRow("umask 022") << 022;
        QTest::newRow("umask 002") << 002;
        QTest::newRow("umask 0277") << 0277;
    }

    // An archive holds every record and the users' passwords, the copy of DataFile beside it the
    // students' documents: whatever the umask and the modes of the documents, no other account
    // reads them. The restore leaves the live data the owner's alone.
    void backupsAreTheOwnersAlone() {
        QFETCH(int, mask);
        // Root fills a folder its umask closed to its owner; the row means an account that cannot.
        if (mask & 0700)
            QV_AS_ANOTHER_ACCOUNT();
        const QString documents = m_db->dataFolder() + "/DataFile";
        const QString photo = documents + "/Y240305140000";
        const QString inFolder = documents + "/班级/C240305140000";
        TestFiles::writeFile(photo, "photo");
        TestFiles::writeFile(inFolder, "document");
        for (const QString& path : {photo, inFolder})
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0644), 0);
        QCOMPARE(::chmod(QFile::encodeName(documents + "/班级").constData(), 0755), 0);

        const TestFiles::ScopedUmask masked(mask);
        TBackupCommands c([this] { return m_childOpen; });
        m_messages->answer({true, true});
        QVERIFY(c.BackupDatabase());
        const QStringList backup = TestFiles::modesUnder(backups());
        const QStringList live = TestFiles::modesUnder(m_db->databaseFolder());
        m_messages->answer({true});
        ChooseFileWhenAsked(archiveName(backups()));
        QVERIFY2(c.RestoreDatabase(), qPrintable(m_messages->texts().join(QLatin1Char('\n'))));

        const QString stamp = "测试学校" + QVProductTitle::ProductEditionTitle + Stamp;
        const QString copy = stamp + "电子文档备份文件";
        QCOMPARE(backup, (QStringList{stamp + "备份文件 0600", copy + " 0700", copy + "/Y240305140000 0600",
                                      copy + "/班级 0700", copy + "/班级/C240305140000 0600"}));
        QCOMPARE(TestFiles::modesUnder(m_db->databaseFolder()), live);
        QCOMPARE(TestFiles::mode(databaseFile()), 0600);
    }

    void nothingOpensTheDatabaseMeanwhile_data() {
        QTest::addColumn<bool>("restore");
        QTest::newRow("backup") << false;
        QTest::newRow("restore") << true;
    }

    // While the archive is written or read, the events that the progress lets through run; a
    // timer among them that asks for the database is refused with a clear message, and the
    // database stays closed until the command is done.
    void nothingOpensTheDatabaseMeanwhile() {
        QFETCH(bool, restore);
        TBackupCommands c([this] { return m_childOpen; });
        if (restore) {
            m_messages->answer({true, false});
            QVERIFY(c.BackupDatabase());
            m_messages->clear();
        }
        bool archiving = false;
        const auto pump = c.QVbackupFile.OnIdle;
        c.QVbackupFile.OnIdle = [&] {
            archiving = true;
            pump();
        };
        int opened = 0;
        QStringList refusals;
        QTimer timer;
        timer.setInterval(0);
        connect(&timer, &QTimer::timeout, [&] {
            if (!archiving)
                return;
            try {
                TDatabase::byName(TSession::MainDatabaseName).exec("SELECT COUNT(*) FROM QV_STUDENTS_TABLE");
                ++opened;
            } catch (const EDBEngineError& error) {
                refusals << error.message();
            }
        });
        timer.start();
        if (restore) {
            m_messages->answer({true});
            ChooseFileWhenAsked(archiveName(backups()));
            QVERIFY(c.RestoreDatabase());
        } else {
            m_messages->answer({true, false});
            QVERIFY(c.BackupDatabase());
        }
        timer.stop();
        QVERIFY(archiving);
        QCOMPARE(opened, 0);
        QVERIFY(!refusals.isEmpty());
        QCOMPARE(refusals.first(), QString("数据库正在备份或恢复，请在操作完成后再试"));
        // Once the command is done, the database opens again.
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_TABLE"), 1);
    }

    // The main menu reaches the commands by name; they ask the main window's manager whether a
    // child window is open.
    void registeredCommandsAskTheMainWindow() {
        QMainWindow mainWindow;
        auto* manager = new TQVMain(&mainWindow);
        mainWindow.installEventFilter(manager);
        TQVChild::SetMainForm(&mainWindow);
        RegisterMaintenanceWindows(&TQVMain::AnyChildOfMainForm);
        QVERIFY(QVWindowRegistry::HasCommand("BackupDatabase"));
        QVERIFY(QVWindowRegistry::HasCommand("StartupBackup"));
        QWidget* purge = QVWindowRegistry::CreateWindow("DeleteDataForm", &mainWindow);
        QVERIFY(qobject_cast<TDeleteDataForm*>(purge));
        QVERIFY(purge->findChild<TQVChild*>("QVChild"));

        manager->AddChild("DeleteDataForm", purge, {}, "过时数据删除");
        QVERIFY(QVWindowRegistry::RunCommand("RestoreDatabase"));
        QVERIFY(QVWindowRegistry::RunCommand("DataRebuild"));
        QCoreApplication::postEvent(&mainWindow, new ChildWindowEvent(ChildWindowEvent::CloseForm, purge));
        QCoreApplication::processEvents();
        logOnAs(false);
        QVERIFY(QVWindowRegistry::RunCommand("DataRebuild"));
        QCOMPARE(m_messages->texts(), (QStringList{"请先关闭其它的窗口", "请先关闭其它的窗口",
                                                   "您没有在程序\"数据修复\"中的权限"}));

        QVWindowRegistry::Clear();
        TQVChild::SetMainForm(nullptr);
    }
};

QV_TEST_MAIN(TestBackupCommands)
#include "tst_backupcommands.moc"
