#include "platform/db/BDEUtilUnit.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSession.h"
#include "tests/support/DatabaseFile.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestMain.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTest>

// The table utility on a database file damaged on purpose: garbage written over one b-tree page
// of one table.
class TestBDEUtil : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    QString m_file;
    int m_pageSize = 0;

    // A table of 3000 numbered rows, long enough to spread over many pages under one root.
    void fillRows() {
        m_db->exec("CREATE TABLE T_ROWS (ID INTEGER, TXT VARCHAR(200))");
        m_db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                   "INSERT INTO T_ROWS SELECT i, printf('%0100d', i) FROM n");
    }
    int rootOf(const QString& table) const {
        return m_db->count("SELECT rootpage FROM sqlite_master WHERE name = '" + table + "'");
    }
    QMap<QString, TBDEUtil::TRebuildResult> rebuildAll(TBDEUtil& util) const {
        QMap<QString, TBDEUtil::TRebuildResult> results;
        for (const QString& table : util.Tables())
            results.insert(table, util.RebuildTable(table));
        return results;
    }

private Q_SLOTS:
    void init() {
        m_db = std::make_unique<TestDatabase>();
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        m_file = TSession::databaseFile(m_db->databaseFolder());
        m_pageSize = m_db->count("PRAGMA page_size");
        m_db->exec(
            "INSERT INTO QV_EMPLOYEE_TABLE (EMPLOYEE_RECORD_ID, EMPLOYEE_NAME) VALUES ('E1', '李老师')");
        fillRows();
    }

    void cleanup() { m_db.reset(); }

    // One damaged leaf costs its own rows only: reading goes on after it.
    void damagedLeafLosesOnlyItsRows() {
        const int root = rootOf("T_ROWS");
        TDatabase::closeAll();
        const QList<qint64> leaves = DatabaseFile::childPages(m_file, root, m_pageSize);
        QVERIFY(leaves.size() > 4);
        const int lost = DatabaseFile::leafRowCount(m_file, leaves[2], m_pageSize);
        QVERIFY(lost > 0);
        QVERIFY(DatabaseFile::damagePage(m_file, leaves[2], m_pageSize));

        QMap<QString, TBDEUtil::TRebuildResult> results;
        {
            TBDEUtil util(m_file);
            results = rebuildAll(util);
            util.Finish();
        }
        QCOMPARE(results.value("T_ROWS"), TBDEUtil::TRebuildResult::Incomplete);
        QCOMPARE(results.values().count(TBDEUtil::TRebuildResult::Whole), results.size() - 1);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM T_ROWS"), 3000 - lost);
        QCOMPARE(m_db->count("SELECT MIN(ID) FROM T_ROWS"), 1);
        QCOMPARE(m_db->count("SELECT MAX(ID) FROM T_ROWS"), 3000);
        QCOMPARE(m_db->value("PRAGMA integrity_check").toString(), QString("ok"));
        QCOMPARE(m_db->value("SELECT EMPLOYEE_NAME FROM QV_EMPLOYEE_TABLE").toString(), QString("李老师"));
        // The indexes came along with their tables.
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM sqlite_master WHERE name = 'QV_EMPLOYEE_TABLE_DEPT'"), 1);
        QVERIFY(!QFileInfo::exists(m_file + ".rebuild"));
    }

    // A damaged root loses the table's rows, not the table.
    void damagedRootKeepsTheTable() {
        const int root = rootOf("QV_EMPLOYEE_TABLE");
        TDatabase::closeAll();
        QVERIFY(DatabaseFile::damagePage(m_file, root, m_pageSize));
        QMap<QString, TBDEUtil::TRebuildResult> results;
        {
            TBDEUtil util(m_file);
            results = rebuildAll(util);
            util.Finish();
        }
        QCOMPARE(results.value("QV_EMPLOYEE_TABLE"), TBDEUtil::TRebuildResult::Incomplete);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_EMPLOYEE_TABLE"), 0);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM T_ROWS"), 3000);
        QCOMPARE(m_db->value("PRAGMA integrity_check").toString(), QString("ok"));
    }

    // The rebuilt file holds the users' passwords as the original did: it keeps its mode.
    void rebuiltFileKeepsTheMode() {
        TDatabase::closeAll();
        {
            const TestFiles::ScopedUmask masked(022);
            QVERIFY(QFile::setPermissions(m_file, QFile::ReadOwner | QFile::WriteOwner));
            TBDEUtil util(m_file);
            rebuildAll(util);
            util.Finish();
        }
        QCOMPARE(QFile::permissions(m_file) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup),
                 QFile::Permissions());
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM T_ROWS"), 3000);
    }

    // Until Finish the original is untouched, and a utility that goes away unfinished leaves
    // nothing of its own behind.
    void unfinishedRebuildLeavesTheOriginal() {
        const int root = rootOf("QV_EMPLOYEE_TABLE");
        TDatabase::closeAll();
        QVERIFY(DatabaseFile::damagePage(m_file, root, m_pageSize));
        const QByteArray damaged = DatabaseFile::hash(m_file);
        {
            TBDEUtil util(m_file);
            rebuildAll(util);
            QCOMPARE(DatabaseFile::hash(m_file), damaged);
            QVERIFY(QFileInfo::exists(m_file + ".rebuild"));
        }
        QCOMPARE(DatabaseFile::hash(m_file), damaged);
        QVERIFY(!QFileInfo::exists(m_file + ".rebuild"));
    }
};

QV_TEST_MAIN(TestBDEUtil)
#include "tst_bdeutil.moc"
