#include "app/maintenance/DataPurgeUnit.h"
#include "app/maintenance/StartupRecoveryUnit.h"
#include "platform/db/TDatabase.h"
#include "records/kinds/RecordKinds.h"
#include "tests/app/maintenance/KillDriver.h"
#include "tests/support/PurgeFixture.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestMain.h"

#include <QTest>

#include <memory>

// The purge and the start-up recovery of a program that registered no kind of record: they
// cannot tell what to empty, nor which files belong to rows, and say so, leaving every row and
// file as it was. What waits for the recovery is left by the program's own purge and replacement,
// killed midway in a process that knows the kinds.
class TestWithoutKinds : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;

    QString attachment(const QString& id) const { return m_db->dataFolder() + "/DataFile/" + id; }
    // The database as the purge and the replacement found it.
    void verifyRowsKept() const {
        for (const PurgeFixture::PurgedAttachment& a : PurgeFixture::PurgedAttachments)
            QCOMPARE(m_db->count("SELECT COUNT(*) FROM " + a.table), 1);
        QCOMPARE(m_db->value("SELECT FILE_TITLE_NAME FROM QV_STUDENTS_MASTER_FILE_TABLE").toString(),
                 QString());
    }

private Q_SLOTS:
    void init() {
        m_db = std::make_unique<TestDatabase>();
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        // Everything below is about an empty registry; a fixture that fills it makes it moot.
        QVERIFY2(AllAttachmentTables().isEmpty(), "a kind of record is registered");
        for (const PurgeFixture::PurgedAttachment& a : PurgeFixture::PurgedAttachments) {
            m_db->exec("INSERT INTO " + a.table + " (" + a.column + ") VALUES ('" + a.id + "')");
            TestFiles::writeFile(attachment(a.id), a.id.toUtf8());
        }
    }
    void cleanup() { m_db.reset(); }

    // The refusal reaches the purge window as its failure, "数据删除过程发生错误", where an empty
    // purge would have said "数据成功删除".
    void purgeRefuses() {
        const QStringList before = TestFiles::modesUnder(m_db->dataFolder());
        QVERIFY_THROWS_EXCEPTION(Exception, TDataPurge::Run(TPurgeGroup::Students));
        QCOMPARE(TestFiles::modesUnder(m_db->dataFolder()), before);
        verifyRowsKept();
    }

    // A purge killed with a file moved aside, and a replacement killed with its note written: the
    // recovery cannot tell a row from a file and keeps both for a start that knows the kinds.
    void recoveryRefusesWhatOnlyTheKindsTell_data() {
        QTest::addColumn<QStringList>("killed");
        QTest::newRow("a purge") << QStringList{"purge", "students"};
        QTest::newRow("a replacement")
            << QStringList{"replace", "QV_STUDENTS_MASTER_FILE_TABLE", "Y1", "new.doc", "{chosen}"};
    }
    void recoveryRefusesWhatOnlyTheKindsTell() {
        QFETCH(QStringList, killed);
        const QString chosen = m_db->root() + "/new.doc";
        TestFiles::writeFile(chosen, "new");
        // The driver knows the kinds.
        QVERIFY(KillDriverKilledAt(killed.replaceInStrings("{chosen}", chosen), 2));
        const QStringList before = TestFiles::modesUnder(m_db->root());
        QVERIFY_THROWS_EXCEPTION(Exception, TStartupRecovery::Run());
        QCOMPARE(TestFiles::modesUnder(m_db->root()), before);
        verifyRowsKept();
    }
};

QV_TEST_GUILESS_MAIN(TestWithoutKinds)
#include "tst_withoutkinds.moc"
