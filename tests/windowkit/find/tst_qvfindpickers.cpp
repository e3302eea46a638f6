/*
 * Runs the value pickers and the two department name functions against one seeded test database
 * shared by the whole class. A picker call blocks in its selection form, so a test first hands
 * WhenModal the code that will inspect and close the form, and then makes the call. The same
 * string goes in as the search text and comes back as the chosen value. A MessageRecorder, made
 * anew for each test, catches what the pickers say when nothing matches. The department tests need
 * no form: they compare the names collected from the seeded parent links.
 */
#include "framework/QVApplication.h"
#include "framework/QVNDBGrid.h"
#include "platform/db/TQuery.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestInput.h"
#include "tests/support/TestMain.h"
#include "tests/support/WhenModal.h"
#include "windowkit/choose/SelectFormUnit.h"
#include "windowkit/find/QVCompanyNames.h"
#include "windowkit/find/QVFindPickers.h"

#include <QPushButton>
#include <QTest>
#include <memory>

// The value pickers of the find windows on a value table, and the department names read up the
// department tree.

using TestInput::click;

namespace {

// Reads the first field by row number instead of stepping the query, so the form's current row is
// not moved by this code and a following OK or F3 still picks the row the form opened on.
QStringList listed(TSelectForm* form) {
    QStringList values;
    TQuery* query = form->Query_Select;
    for (int row = 0; row < query->RecordCount(); ++row)
        values << query->RowText(row, query->Fields(0));
    return values;
}

} // namespace

class TestQVFindPickers : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<MessageRecorder> m_messages;

private Q_SLOTS:
    // Runs once, before the tests; if the database is not valid, QVERIFY2 returns before any row
    // is inserted. The rows are chosen for the cases below: '100%' against '1000' and 'a_b'
    // against 'axb' tell a typed wildcard from a real one, 002001 names a parent 002 that is not
    // inserted, and C01 and C02 are each other's parent.
    void initTestCase() {
        m_db = std::make_unique<TestDatabase>();
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        m_db->exec(
            "INSERT INTO QV_STUDENTS_TEXT_FIELD3_TABLE (STUDENTS_TEXT_FIELD3) VALUES ('北京');"
            "INSERT INTO QV_STUDENTS_TEXT_FIELD3_TABLE (STUDENTS_TEXT_FIELD3) VALUES ('上海');"
            "INSERT INTO QV_STUDENTS_TEXT_FIELD3_TABLE (STUDENTS_TEXT_FIELD3) VALUES ('O''Brien街');"
            "INSERT INTO QV_STUDENTS_TEXT_FIELD4_TABLE (STUDENTS_TEXT_FIELD4) VALUES ('100%');"
            "INSERT INTO QV_STUDENTS_TEXT_FIELD4_TABLE (STUDENTS_TEXT_FIELD4) VALUES ('1000');"
            "INSERT INTO QV_STUDENTS_TEXT_FIELD4_TABLE (STUDENTS_TEXT_FIELD4) VALUES ('a_b');"
            "INSERT INTO QV_STUDENTS_TEXT_FIELD4_TABLE (STUDENTS_TEXT_FIELD4) VALUES ('axb');"
            "INSERT INTO QV_EMPLOYEE_TEXT_FIELD16_TABLE (EMPLOYEE_TEXT_FIELD16) VALUES ('高级教师');"
            "INSERT INTO SYS_COMPANY_TABLE (COMPANY_ID, PRIOR_ID, COMPANY_NAME) VALUES ('001', 'G001', "
            "'教务处');"
            "INSERT INTO SYS_COMPANY_TABLE (COMPANY_ID, PRIOR_ID, COMPANY_NAME) VALUES ('001001', '001', "
            "'语文组');"
            "INSERT INTO SYS_COMPANY_TABLE (COMPANY_ID, PRIOR_ID, COMPANY_NAME) VALUES ('001001001', "
            "'001001', '一年级');"
            "INSERT INTO SYS_COMPANY_TABLE (COMPANY_ID, PRIOR_ID, COMPANY_NAME) VALUES ('002001', '002', "
            "'孤组');"
            "INSERT INTO SYS_COMPANY_TABLE (COMPANY_ID, PRIOR_ID, COMPANY_NAME) VALUES ('C01', 'C02', '甲');"
            "INSERT INTO SYS_COMPANY_TABLE (COMPANY_ID, PRIOR_ID, COMPANY_NAME) VALUES ('C02', 'C01', '乙')");
    }
    void cleanupTestCase() { m_db.reset(); }
    // A new recorder for each test, so a message from one test cannot satisfy or spoil the check
    // in another. The database stays, as the test functions insert no rows of their own.
    void init() { m_messages = std::make_unique<MessageRecorder>(); }
    void cleanup() { m_messages.reset(); }

    void emptySearchListsEverythingSorted();
    void pickReturnsTheEntryAndZero();
    void searchNarrowsAndQuotesAreSearchedFor_data();
    void searchNarrowsAndQuotesAreSearchedFor();
    void wildcardsAreSearchedForAsTyped_data();
    void wildcardsAreSearchedForAsTyped();
    void nothingFoundSaysSoAndChangesNothing();
    void everyColumnHasItsTable();
    void companyNames_data();
    void companyNames();
};

void TestQVFindPickers::emptySearchListsEverythingSorted() {
    QString value;
    QString id;
    WhenModal<TSelectForm>([](TSelectForm* form) {
        // The order follows the character codes: the Latin O comes first, then 上 (U+4E0A) before 北
        // (U+5317). The other tests rely on it when they expect the first or last row to be
        // picked.
        QCOMPARE(listed(form), (QStringList{"O'Brien街", "上海", "北京"}));
        QCOMPARE(form->Query_Select->Fields(0)->DisplayLabel(), QString("籍贯"));
        click(form->Button_Cancel);
    });
    PickStudentsTextField3(value, id, QStringLiteral("籍贯"));
    // Cancel must leave both strings as they were passed in, here empty; the id in particular must
    // not become the "0" that a pick gives.
    QVERIFY(value.isEmpty());
    QVERIFY(id.isEmpty());
}

void TestQVFindPickers::pickReturnsTheEntryAndZero() {
    QString value;
    QString id;
    WhenModal<TSelectForm>([](TSelectForm* form) {
        // Moves off the first row before OK, so the result shows that the current row is returned
        // and not simply the top one. The last of the three sorted entries is 北京. The seeded rows
        // carry a text and no code, and the id comes back as "0".
        form->Query_Select->Last();
        click(form->Button_OK);
    });
    PickStudentsTextField3(value, id, QStringLiteral("籍贯"));
    QCOMPARE(value, QString("北京"));
    QCOMPARE(id, QString("0"));
}

void TestQVFindPickers::searchNarrowsAndQuotesAreSearchedFor_data() {
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("part of a value") << "京" << QStringList{"北京"};
    // The seed doubles the quote only for the SQL literal, so the stored text is O'Brien街 with a
    // single one. The search text O' must reach the database as ordinary characters for this row
    // to be found.
    QTest::newRow("a quote") << "O'" << QStringList{"O'Brien街"};
}

void TestQVFindPickers::searchNarrowsAndQuotesAreSearchedFor() {
    QFETCH(QString, search);
    QFETCH(QStringList, found);
    QString value = search;
    QString id;
    WhenModal<TSelectForm>([&](TSelectForm* form) {
        QCOMPARE(listed(form), found);
        // F3 in the grid chooses the current row and closes the form, a second way out beside the
        // OK button. No row has been moved to, so the first entry listed is the one that comes
        // back in value.
        QTest::keyClick(form->DBGrid, Qt::Key_F3);
    });
    PickStudentsTextField3(value, id, QStringLiteral("籍贯"));
    QCOMPARE(value, found.first());
    QCOMPARE(id, QString("0"));
    QVERIFY(m_messages->messages().isEmpty());
}

void TestQVFindPickers::wildcardsAreSearchedForAsTyped_data() {
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("found");
    // As a LIKE pattern 0% would also match 1000, and a_ in the next row would also match axb.
    // Finding just one entry proves that the characters were matched literally.
    QTest::newRow("percent") << "0%" << QStringList{"100%"};
    QTest::newRow("underscore") << "a_" << QStringList{"a_b"};
    // Shows that both values can be found by a search without wildcards, so the single result for
    // 0% is no accident of the data. The percent sign sorts before the digit 0, which puts 100%
    // first and makes it the one picked.
    QTest::newRow("plain") << "00" << QStringList{"100%", "1000"};
}

void TestQVFindPickers::wildcardsAreSearchedForAsTyped() {
    QFETCH(QString, search);
    QFETCH(QStringList, found);
    QString value = search;
    QString id;
    WhenModal<TSelectForm>([&](TSelectForm* form) {
        QCOMPARE(listed(form), found);
        QTest::keyClick(form->DBGrid, Qt::Key_F3);
    });
    PickStudentsTextField4(value, id, QStringLiteral("学历"));
    QCOMPARE(value, found.first());
    QVERIFY(m_messages->messages().isEmpty());
}

void TestQVFindPickers::nothingFoundSaysSoAndChangesNothing() {
    // A text with quotes that matches none of the three seeded values. No WhenModal is set, since
    // the picker has to return with just the message and without opening a form. The id starts as
    // "old" so that clearing it or setting it to "0" would show.
    QString value = QStringLiteral("x' OR '1'='1");
    QString id = QStringLiteral("old");
    PickStudentsTextField3(value, id, QStringLiteral("籍贯"));
    QCOMPARE(m_messages->texts(), QStringList{"不能找到符合查找条件的籍贯"});
    QCOMPARE(value, QString("x' OR '1'='1"));
    QCOMPARE(id, QString("old"));
}

void TestQVFindPickers::everyColumnHasItsTable() {
    // The pickers of the other record kinds read their own tables.
    QString value;
    QString id;
    WhenModal<TSelectForm>([](TSelectForm* form) {
        QCOMPARE(listed(form), QStringList{"高级教师"});
        click(form->Button_OK);
    });
    PickEmployeeTextField16(value, id, QStringLiteral("职称"));
    QCOMPARE(value, QString("高级教师"));

    // The braced list needs one common type, so these pickers must keep the same signature. The
    // search text is still 高级教师 from the pick above, as a search without result leaves value
    // alone. Clearing the recorder each time means the comparison sees one picker's message, which
    // ends with the caption passed in.
    for (auto picker : {PickStudentsETextField8, PickStudentsTextField12, PickEmployeeTextField1}) {
        m_messages->clear();
        picker(value, id, QStringLiteral("空"));
        QCOMPARE(m_messages->texts(), QStringList{"不能找到符合查找条件的空"});
    }
}

void TestQVFindPickers::companyNames_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("fullName");
    QTest::addColumn<QString>("path");

    QTest::newRow("directly under the school") << "001"
                                               << "教务处"
                                               << "教务处";
    QTest::newRow("two levels down") << "001001"
                                     << "教务处 语文组"
                                     << "教务处语文组";
    QTest::newRow("three levels down") << "001001001"
                                       << "教务处 语文组 一年级"
                                       << "教务处语文组一年级";
    // The full name has no leading space when the chain ends at a department directly under G001,
    // as in 教务处 语文组. For the school itself, a missing parent or a circular chain the space before
    // the first name stays. The path holds the same names without spaces.
    QTest::newRow("the school itself") << "G001"
                                       << " 学校名称"
                                       << "学校名称";
    QTest::newRow("parent without a row") << "002001"
                                          << " 孤组"
                                          << "孤组";
    QTest::newRow("no row: the name stays") << "999"
                                            << "原来的名称"
                                            << "原来的名称";
    // Starting at C01 gives 甲, its parent C02 gives 乙 in front of it, and the next parent is C01
    // again. The walk has to stop there, with each name taken once, or the call would not return.
    QTest::newRow("a chain back to itself ends") << "C01"
                                                 << " 乙 甲"
                                                 << "乙甲";
}

void TestQVFindPickers::companyNames() {
    QFETCH(QString, code);
    QFETCH(QString, fullName);
    QFETCH(QString, path);
    QString name = QStringLiteral("原来的名称");
    GetCompanyFullName(code, name);
    QCOMPARE(name, fullName);
    // The first call has overwritten name, so it is set back; otherwise the row for code 999 would
    // not show that GetCompanyPath itself leaves the name untouched when there is no row.
    name = QStringLiteral("原来的名称");
    GetCompanyPath(code, name);
    QCOMPARE(name, path);
}

QV_TEST_QVAPP_MAIN(TestQVFindPickers)

#include "tst_qvfindpickers.moc"
