#include "install/TSchemaUpgrade.h"
#include "platform/db/TSession.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/SchemaFixture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using TStatus = TSchemaUpgrade::TStatus;
using TSteps = QList<TSchemaStep>;
Q_DECLARE_METATYPE(TSteps)

namespace {

// A table's rows as exact SQL literals (quote() tells 7 from '7'), sorted, over given columns.
struct TableRows {
    QStringList columns;
    QStringList keyColumns;
    QMap<QString, QString> byKey; // key literals -> row literals
};

// What a database holds: its schema, its rows table by table and its recorded version.
struct Snapshot {
    QStringList schema;
    QMap<QString, TableRows> tables;
    int userVersion = -1;
};

QStringList columnsOf(QSqlDatabase& db, const QString& table, QStringList* keys) {
    QSqlQuery info(db);
    info.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
    QStringList columns;
    QMap<int, QString> pk;
    while (info.next()) {
        columns << info.value(1).toString();
        if (info.value(5).toInt() > 0)
            pk.insert(info.value(5).toInt(), info.value(1).toString());
    }
    *keys = pk.isEmpty() ? columns : pk.values();
    return columns;
}

QString literals(const QStringList& columns) {
    QStringList quoted;
    for (const QString& c : columns)
        quoted << QStringLiteral("quote(\"%1\")").arg(c);
    return quoted.join(QStringLiteral(" || ',' || "));
}

// Rows read over the columns of `shape` where given (an upgraded table may have more).
Snapshot snapshot(const QString& folder, const Snapshot* shape = nullptr) {
    Snapshot s;
    const QString name = QStringLiteral("inspect");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(TSession::databaseFile(folder));
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name"));
        QStringList tables;
        while (q.next()) {
            s.schema << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                    q.value(3).toString()}
                            .join(QLatin1Char('|'));
            if (q.value(0).toString() == QLatin1String("table"))
                tables << q.value(1).toString();
        }
        q.exec(QStringLiteral("PRAGMA user_version"));
        s.userVersion = q.next() ? q.value(0).toInt() : -1;
        for (const QString& table : tables) {
            TableRows rows;
            rows.columns = columnsOf(db, table, &rows.keyColumns);
            if (shape && shape->tables.contains(table)) {
                rows.columns = shape->tables[table].columns;
                rows.keyColumns = shape->tables[table].keyColumns;
            }
            q.exec(QStringLiteral("SELECT %1, %2 FROM \"%3\"")
                       .arg(literals(rows.keyColumns), literals(rows.columns), table));
            while (q.next())
                rows.byKey.insert(q.value(0).toString(), q.value(1).toString());
            s.tables.insert(table, rows);
        }
    }
    QSqlDatabase::removeDatabase(name);
    return s;
}

// The first column of every row a query gives on the database of a folder.
QStringList column(const QString& folder, const QString& sql) {
    QStringList values;
    const QString name = QStringLiteral("column");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(TSession::databaseFile(folder));
        db.open();
        QSqlQuery query(sql, db);
        while (query.next())
            values << query.value(0).toString();
    }
    QSqlDatabase::removeDatabase(name);
    return values;
}

// A fresh installation made with the given steps, as qvinstall makes one.
QString install(const QString& folder, const TSchemaUpgrade& upgrade) {
    QDir().mkpath(folder);
    const QString name = QStringLiteral("fresh");
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(TSession::databaseFile(folder));
        db.open();
        db.transaction();
        error = upgrade.Create(db);
        if (error.isEmpty())
            db.commit();
    }
    QSqlDatabase::removeDatabase(name);
    return error;
}

// Steps of the kinds a schema change takes: a new table, a new column on a table with users'
// rows, an index, and shipped rows added where missing.
TSteps changeSteps() {
    return {
        {2, "0002-new-table.sql",
         "-- a table of a coming window\n"
         "CREATE TABLE QV_TEST_STEP_TABLE (\n  STEP_ID VARCHAR(10),\n  NAME VARCHAR(20),\n  PRIMARY KEY "
         "(STEP_ID)\n);\n"
         "CREATE INDEX QV_TEST_STEP_TABLE_NAME ON QV_TEST_STEP_TABLE (NAME);\n"},
        {3, "0003-column-and-rows.sql",
         "ALTER TABLE QV_STUDENTS_TABLE ADD COLUMN STUDENTS_TEST_FIELD VARCHAR(20) DEFAULT '';\n"
         "INSERT OR IGNORE INTO SYS_ID_TABLE (NAME_ID, AUTO_ID) VALUES ('小学', '否');\n"
         "INSERT OR IGNORE INTO SYS_ID_TABLE (NAME_ID, AUTO_ID) VALUES ('测试选项', '否');\n"
         "INSERT INTO QV_TEST_STEP_TABLE (STEP_ID, NAME) VALUES ('S1', 'a; b');\n"},
    };
}

} // namespace

// A school's database follows the program's schema forward: upgraded in place to what a fresh
// installation holds, users' rows kept, and left as it was when it cannot be.
class TestSchemaUpgrade : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_case = 0;

    QString newFolder() { return m_dir.filePath(QStringLiteral("case%1/data/db").arg(++m_case)); }

private Q_SLOTS:
    // Version 1 is what the installation's files made when versions began; an edit of them
    // would make installations of one version differ. Changes are steps in install/upgrade/.
    void installationFilesStillMakeVersionOne() {
        const QString golden = newFolder();
        QCOMPARE(SchemaFixture::LoadVersionOne(golden), QString());
        const QString files = newFolder();
        QDir().mkpath(files);
        QCOMPARE(SchemaFixture::Exec(files, QStringList{"BEGIN"} + TSchemaUpgrade::InstallationStatements() +
                                                QStringList{"COMMIT"}),
                 QString());
        const Snapshot v1 = snapshot(golden);
        const Snapshot made = snapshot(files);
        QVERIFY2(made.schema == v1.schema,
                 "install/schema.sql no longer makes version 1: add a step in install/upgrade/ instead");
        // The rows the golden school changed in use; every other shipped row is as shipped.
        const QSet<QString> changedInUse{"SYS_COMPANY_TABLE 'G001'", "SYS_ID_TABLE '小学'",
                                         "SYS_ID_TABLE '教师编号'"};
        for (auto table = made.tables.cbegin(); table != made.tables.cend(); ++table) {
            for (auto row = table->byKey.cbegin(); row != table->byKey.cend(); ++row) {
                const QString where = table.key() + QLatin1Char(' ') + row.key();
                QVERIFY2(
                    v1.tables[table.key()].byKey.contains(row.key()),
                    qPrintable(where + ": install/rows.sql no longer makes version 1: add a step instead"));
                if (!changedInUse.contains(where))
                    QCOMPARE(v1.tables[table.key()].byKey[row.key()], row.value());
            }
        }
    }

    void goldenUpgradesToCurrent_data() {
        QTest::addColumn<TSteps>("steps");
        // The shipped rows the steps change, which the school's database gets as a fresh one has
        // them: table and key.
        QTest::addColumn<QStringList>("rewritten");
        QTest::newRow("shipped steps") << TSchemaUpgrade::ShippedSteps()
                                       << QStringList{"SYS_PROGRAM_TABLE 1,3", "SYS_PROGRAM_TABLE 1,4",
                                                      "SYS_PROGRAM_TABLE 1,5", "SYS_PROGRAM_TABLE 2,2"};
        QTest::newRow("table, column, index and rows") << changeSteps() << QStringList();
    }

    // Every table and shipped row of a fresh installation, every row of the school as it was,
    // the copy of the folder beside it; a second start changes nothing.
    void goldenUpgradesToCurrent() {
        QFETCH(TSteps, steps);
        QFETCH(QStringList, rewritten);
        const TSchemaUpgrade upgrade(steps);
        const QString folder = newFolder();
        QCOMPARE(SchemaFixture::LoadVersionOne(folder), QString());
        const QString file = TSession::databaseFile(folder);
        const QByteArray before = TestFiles::readFile(file);
        const Snapshot old = snapshot(folder);
        QCOMPARE(old.userVersion, 0);

        const TSchemaUpgrade::TOutcome outcome = upgrade.Upgrade(folder);
        QVERIFY2(outcome.Ok(), qPrintable(outcome.Message));
        QCOMPARE(outcome.ToVersion, TSchemaUpgrade::InstalledVersion + int(steps.size()));
        const QString parent = QFileInfo(folder).path();
        if (steps.isEmpty()) {
            QCOMPARE(outcome.Status, TStatus::UpToDate);
            QCOMPARE(TestFiles::readFile(file), before);
        } else {
            QCOMPARE(outcome.Status, TStatus::Upgraded);
            QCOMPARE(outcome.FromVersion, 1);
            QCOMPARE(QFileInfo(outcome.CopyFolder).path(), parent);
            QVERIFY2(QFileInfo(outcome.CopyFolder).fileName().startsWith("db-升级前备份-版本1-"),
                     qPrintable(outcome.CopyFolder));
            QCOMPARE(TestFiles::readFile(TSession::databaseFile(outcome.CopyFolder)), before);
            QCOMPARE(snapshot(folder).userVersion, outcome.ToVersion);
        }

        const QString freshFolder = newFolder();
        QCOMPARE(install(freshFolder, upgrade), QString());
        const Snapshot fresh = snapshot(freshFolder, &old);
        const Snapshot upgraded = snapshot(folder, &old);
        QCOMPARE(upgraded.schema, fresh.schema);
        for (auto table = fresh.tables.cbegin(); table != fresh.tables.cend(); ++table) {
            const TableRows& had = old.tables.value(table.key());
            // The school's rows as they were, and the shipped rows it lacked or the steps change.
            QMap<QString, QString> expected = had.byKey;
            for (auto row = table->byKey.cbegin(); row != table->byKey.cend(); ++row)
                if (!expected.contains(row.key()) ||
                    rewritten.contains(table.key() + QLatin1Char(' ') + row.key()))
                    expected.insert(row.key(), row.value());
            QCOMPARE(upgraded.tables.value(table.key()).byKey, expected);
        }

        const QStringList beside = SchemaFixture::Entries(parent);
        const QByteArray upgradedBytes = TestFiles::readFile(file);
        const TSchemaUpgrade::TOutcome again = upgrade.Upgrade(folder);
        QCOMPARE(again.Status, TStatus::UpToDate);
        QVERIFY(again.CopyFolder.isEmpty());
        QCOMPARE(TestFiles::readFile(file), upgradedBytes);
        QCOMPARE(SchemaFixture::Entries(parent), beside);
    }

    // A database whose first-run setup registered the score notice as a list template gets it
    // as a master-detail one, the kind the score window fills; the school's own templates of
    // that screen and the other shipped rows keep theirs.
    void shippedStepsMakeTheScoreNoticeMasterDetail() {
        const QString folder = newFolder();
        QCOMPARE(SchemaFixture::LoadVersionOne(folder), QString());
        QCOMPARE(SchemaFixture::Exec(
                     folder, {"INSERT INTO SYS_PRINT_NAME_TABLE (PRINT_INDEX, PRINT_ID, PRINT_TYPE, "
                              "PRINT_NAME) VALUES ('SelectStudentsSubjectForm', '200700000014', 'M', "
                              "'学生考试成绩通知单'), ('StudentsSubjectSumForm1', '200700000012', 'M', "
                              "'学生考试成绩'), ('SelectStudentsSubjectForm', 'BX260101120000', 'M', "
                              "'成绩单')"}),
                 QString());
        const TSchemaUpgrade::TOutcome outcome =
            TSchemaUpgrade(TSchemaUpgrade::ShippedSteps()).Upgrade(folder);
        QVERIFY2(outcome.Ok(), qPrintable(outcome.Message));
        QCOMPARE(column(folder,
                        "SELECT PRINT_ID || ':' || PRINT_TYPE FROM SYS_PRINT_NAME_TABLE ORDER BY PRINT_ID"),
                 (QStringList{"200700000012:M", "200700000014:MD", "BX260101120000:M"}));
    }

    // The users window of an older database stops offering the boxes that no window obeys, as a
    // fresh installation's does. The users' rights rows stay as they were, the class teachers'
    // among them: a right no box offers is one no window reads.
    void shippedStepsOfferOnlyTheRightsWindowsObey() {
        const QString folder = newFolder();
        QCOMPARE(SchemaFixture::LoadVersionOne(folder), QString());
        const QString rights =
            "SELECT USE_ID || ' ' || COMPOSE_ID || ',' || PROGRAM_ID || ' ' || ADD_RIGHT || "
            "EDIT_RIGHT || DElETE_RIGHT || BROWSE_RIGHT || PRINT_RIGHT || VERIFY_RIGHT || "
            "CURRENCY_RIGHT FROM SYS_RIGHT_TABLE ORDER BY 1";
        const QStringList granted = column(folder, rights);
        QVERIFY(granted.contains("A01 1,5 是是是是是是是"));
        const TSchemaUpgrade::TOutcome outcome =
            TSchemaUpgrade(TSchemaUpgrade::ShippedSteps()).Upgrade(folder);
        QVERIFY2(outcome.Ok(), qPrintable(outcome.Message));
        // The boxes 编辑, 资料, 浏览, 打印, 审核 of each program.
        const QString offered =
            "SELECT PROGRAM_NAME || ' ' || ADD_RIGHT || EDIT_RIGHT || BROWSE_RIGHT || "
            "PRINT_RIGHT || VERIFY_RIGHT FROM SYS_PROGRAM_TABLE ORDER BY COMPOSE_ID, PROGRAM_ID";
        const QStringList expected{
            "学生资料录入编辑 是是是是是", "学生成绩统计查询 否是是是否", "学年班级录入编辑 是否否否否",
            "学生成绩录入编辑 是是是是否", "授课教师录入编辑 否否否否否", "学校部门录入编辑 是否是是否",
            "教师资料录入编辑 是是是是否", "数据备份管理 否否是否否",     "过时数据删除 是否是否否"};
        QCOMPARE(column(folder, offered), expected);
        QCOMPARE(column(folder, rights), granted);

        const QString fresh = newFolder();
        QCOMPARE(install(fresh, TSchemaUpgrade(TSchemaUpgrade::ShippedSteps())), QString());
        QCOMPARE(column(fresh, offered), expected);
    }

    // The second step fails after it and the first have written: nothing of either stays.
    void failingStepLeavesTheDatabaseAsItWas() {
        TSteps steps = changeSteps();
        steps.append({4, "0004-fails-half-way.sql",
                      "CREATE TABLE QV_TEST_HALF (A VARCHAR(2));\n"
                      "INSERT INTO SYS_ID_TABLE (NAME_ID, AUTO_ID) VALUES ('半途', '是');\n"
                      "INSERT INTO SYS_COMPOSE_TABLE (COMPOSE_ID, COMPOSE_NAME) VALUES (1, '重复');\n"
                      "CREATE TABLE QV_TEST_NEVER (A VARCHAR(2));\n"});
        const QString folder = newFolder();
        QCOMPARE(SchemaFixture::LoadVersionOne(folder), QString());
        const QString file = TSession::databaseFile(folder);
        const QByteArray before = TestFiles::readFile(file);
        const QStringList inFolder = SchemaFixture::Entries(folder);

        const TSchemaUpgrade::TOutcome outcome = TSchemaUpgrade(steps).Upgrade(folder);
        QCOMPARE(outcome.Status, TStatus::Failed);
        QVERIFY2(outcome.Message.startsWith("数据库升级失败：第 4 步 0004-fails-half-way.sql 出错："),
                 qPrintable(outcome.Message));
        QVERIFY2(outcome.Message.contains("UNIQUE constraint failed: SYS_COMPOSE_TABLE.COMPOSE_ID"),
                 qPrintable(outcome.Message));
        QVERIFY2(outcome.Message.contains(QDir::toNativeSeparators(outcome.CopyFolder)),
                 qPrintable(outcome.Message));
        QCOMPARE(TestFiles::readFile(file), before);
        // Beside the database only the work folder whose ledger recorded the copy's staging.
        QCOMPARE(SchemaFixture::Entries(folder), QStringList{".qvwork"} + inFolder);
        QCOMPARE(TestFiles::readFile(TSession::databaseFile(outcome.CopyFolder)), before);
        // Only the whole copy stays beside the folder, under its recognisable name.
        QCOMPARE(SchemaFixture::Entries(QFileInfo(folder).path()),
                 (QStringList{"db", QFileInfo(outcome.CopyFolder).fileName()}));
    }

    // A disk that takes no more stops a step: the upgrade says which file could not be written and
    // why, in the office's words (never the database's English), and leaves the database as it was.
    void fullDiskIsSaidInTheProgramsWords() {
        const QString folder = newFolder();
        QCOMPARE(SchemaFixture::LoadVersionOne(folder), QString());
        const QString file = TSession::databaseFile(folder);
        const QByteArray before = TestFiles::readFile(file);
        const Snapshot unchanged = snapshot(folder);
        const TSteps grows{{2, "0002-grows.sql",
                            "CREATE TABLE QV_TEST_GROWN AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                            "SELECT i + 1 FROM n LIMIT 4000) SELECT i, randomblob(1000) AS B FROM n;\n"}};
        TSchemaUpgrade::TOutcome outcome;
        {
            const FileSizeLimit limit(before.size() + 64 * 1024);
            outcome = TSchemaUpgrade(grows).Upgrade(folder);
        }
        QCOMPARE(outcome.Status, TStatus::Failed);
        const QRegularExpression said("^数据库升级失败：(第 2 步 0002-grows\\.sql 出错：)?数据库“" +
                                      QRegularExpression::escape(file) +
                                      "”不能写入：文件超过了系统允许的大小\r\n数据库没有改动");
        QVERIFY2(said.match(outcome.Message).hasMatch(), qPrintable(outcome.Message));
        // Read as SQLite reads it, the half-written file rolled back by its journal.
        const Snapshot after = snapshot(folder);
        QCOMPARE(after.schema, unchanged.schema);
        QCOMPARE(after.userVersion, unchanged.userVersion);
    }

    // The copy kept before an upgrade holds the users' passwords: whatever the umask and the
    // modes of the database folder's files, no other account reads it.
    void keptCopyIsTheOwnersAlone() {
        const QString folder = newFolder();
        QCOMPARE(SchemaFixture::LoadVersionOne(folder), QString());
        TestFiles::writeFile(folder + "/200700000007", "template");
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            QVERIFY(QFile::setPermissions(QDir(folder).filePath(name), QFile::ReadOwner | QFile::WriteOwner |
                                                                           QFile::ReadGroup |
                                                                           QFile::ReadOther));
        const TestFiles::ScopedUmask masked(022);
        const TSchemaUpgrade::TOutcome outcome = TSchemaUpgrade(changeSteps()).Upgrade(folder);
        QVERIFY2(outcome.Ok(), qPrintable(outcome.Message));
        QCOMPARE(TestFiles::mode(outcome.CopyFolder), 0700);
        // The work folder goes along with the ledger that recorded the copy's staging.
        QCOMPARE(TestFiles::modesUnder(outcome.CopyFolder),
                 (QStringList{".qvwork 0700", ".qvwork/staged 0600", "200700000007 0600",
                              TSession::DatabaseFileName + " 0600"}));
    }

    // A database a newer program upgraded holds tables this one does not know of.
    void newerDatabaseIsRefusedUnchanged() {
        const TSchemaUpgrade upgrade(changeSteps());
        const QString folder = newFolder();
        QCOMPARE(SchemaFixture::LoadVersionOne(folder), QString());
        QCOMPARE(SchemaFixture::Exec(folder, {"PRAGMA user_version = 4"}), QString());
        const QByteArray before = TestFiles::readFile(TSession::databaseFile(folder));
        const QStringList beside = SchemaFixture::Entries(QFileInfo(folder).path());

        const TSchemaUpgrade::TOutcome outcome = upgrade.Upgrade(folder);
        QCOMPARE(outcome.Status, TStatus::TooNew);
        QVERIFY(!outcome.Ok());
        QVERIFY2(outcome.Message.contains("较新版本的程序") && outcome.Message.contains("数据库版本 4") &&
                     outcome.Message.contains("版本 3") && outcome.Message.contains("数据库没有改动"),
                 qPrintable(outcome.Message));
        QCOMPARE(TestFiles::readFile(TSession::databaseFile(folder)), before);
        QCOMPARE(SchemaFixture::Entries(QFileInfo(folder).path()), beside);
    }

    // Engineers add steps side by side: two with one number, or a gap, must stop the upgrade
    // before it touches a database, and fail this test for the shipped steps.
    void stepsAreNumberedWithoutGaps_data() {
        QTest::addColumn<TSteps>("steps");
        QTest::addColumn<bool>("sound");
        QTest::newRow("shipped") << TSchemaUpgrade::ShippedSteps() << true;
        QTest::newRow("two steps 2") << TSteps{{2, "0002-a.sql", "SELECT 1;"}, {2, "0002-b.sql", "SELECT 2;"}}
                                     << false;
        QTest::newRow("gap") << TSteps{{2, "0002-a.sql", "SELECT 1;"}, {4, "0004-b.sql", "SELECT 2;"}}
                             << false;
        QTest::newRow("no number") << TSteps{{0, "add-index.sql", "SELECT 1;"}} << false;
    }

    void stepsAreNumberedWithoutGaps() {
        QFETCH(TSteps, steps);
        QFETCH(bool, sound);
        const QString folder = newFolder();
        QCOMPARE(SchemaFixture::LoadVersionOne(folder), QString());
        const QByteArray before = TestFiles::readFile(TSession::databaseFile(folder));
        const TSchemaUpgrade::TOutcome outcome = TSchemaUpgrade(steps).Upgrade(folder);
        QVERIFY2(outcome.Ok() == sound, qPrintable(outcome.Message));
        if (!sound) {
            QVERIFY2(outcome.Message.contains("编号有误"), qPrintable(outcome.Message));
            QCOMPARE(TestFiles::readFile(TSession::databaseFile(folder)), before);
            QCOMPARE(SchemaFixture::Entries(QFileInfo(folder).path()), QStringList{"db"});
        }
    }
};

QV_TEST_GUILESS_MAIN(TestSchemaUpgrade)
#include "tst_schemaupgrade.moc"
