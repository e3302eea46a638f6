/*
 * Exercises the totals shown under a grid's columns and the splitting of money amounts into digit
 * cells. The sums tests insert rows into T_AMOUNTS, open a TQuery over them, register footers with
 * Add and call Recalculate; the results are then read through Item, numbered from 0 in the order
 * of the Add calls. The money tests call free functions and need no table. QtTest pairs a function
 * with its _data function by name and runs it once per table row.
 */
#include "framework/QVFooterSums.h"
#include "framework/QVGridPaint.h"
#include "platform/db/TQuery.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestMain.h"

#include <QTest>
#include <memory>

// The values a list grid's footers show and the digits of its money columns.
class TestQVFooterSums : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;

private Q_SLOTS:
    // Runs before each test function and again for each data row, so the IDs inserted by one row
    // cannot clash with the primary key of the next. A failed QVERIFY2 returns at once and QtTest
    // then skips the test body.
    void init() {
        m_db = std::make_unique<TestDatabase>();
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        m_db->exec("CREATE TABLE T_AMOUNTS (ID INTEGER PRIMARY KEY, A FLOAT, B FLOAT)");
    }
    void cleanup() { m_db.reset(); }

    // The a and b lists of a row must be equally long, because the test walks a and reads b at the
    // same index. An empty entry is inserted as NULL.
    void sumsAreExactToTheDecimalsOfTheData_data() {
        QTest::addColumn<QStringList>("a");
        QTest::addColumn<QStringList>("b");
        QTest::addColumn<QString>("sumA");
        QTest::addColumn<QString>("sumB");
        // In binary doubles 0.1 + 0.1 + 0.1 is 0.30000000000000004, while the footer has to read
        // 0.3. Column B holds only NULLs here and sums to 0.
        QTest::newRow("0.1 three times")
            << QStringList{"0.1", "0.1", "0.1"} << QStringList{"", "", ""} << "0.3"
            << "0";
        QTest::newRow("1.1 and 2.2") << QStringList{"1.1", "2.2"} << QStringList{"", ""} << "3.3"
                                     << "0";
        // A needs one decimal and B three: 0.1 + 0.2 + 0.7 gives 1, and 0.001 + 0.01 gives 0.011
        // with the NULL skipped.
        QTest::newRow("a third decimal in the other column")
            << QStringList{"0.1", "0.2", "0.7"} << QStringList{"", "0.001", "0.01"} << "1"
            << "0.011";
        QTest::newRow("negative values") << QStringList{"-1.5", "0.25"} << QStringList{"", ""} << "-1.25"
                                         << "0";
        // The ninth decimal is rounded, not cut: the 9 at the end lifts the 8 before it, giving
        // 0.12345679.
        QTest::newRow("more than 8 decimals kept to 8")
            << QStringList{"0.123456789"} << QStringList{""} << "0.12345679"
            << "0";
    }
    void sumsAreExactToTheDecimalsOfTheData() {
        QFETCH(QStringList, a);
        QFETCH(QStringList, b);
        QFETCH(QString, sumA);
        QFETCH(QString, sumB);
        // The loop index becomes the ID, so ORDER BY ID returns the rows in list order.
        for (int i = 0; i < a.size(); ++i)
            m_db->exec(QStringLiteral("INSERT INTO T_AMOUNTS VALUES (%1,%2,%3)")
                           .arg(i)
                           .arg(a[i].isEmpty() ? "NULL" : a[i], b[i].isEmpty() ? "NULL" : b[i]));
        TQuery query;
        query.SetSQLText("SELECT * FROM T_AMOUNTS ORDER BY ID");
        query.Open();
        // Standing on the last record makes the RecNo check below meaningful: with three rows it
        // must still be 3 after Recalculate has read them all.
        query.Last();
        TQVFooterSums sums;
        sums.Add(TFooterOperation::Sum, "A");
        sums.Add(TFooterOperation::Sum, "B");
        sums.Recalculate(query);
        QCOMPARE(GridNumberText(sums.Item(0).Value), sumA);
        QCOMPARE(GridNumberText(sums.Item(1).Value), sumB);
        // Summing reads every record without moving the current one.
        QCOMPARE(query.RecNo(), a.size());
    }

    // Column A holds 1, NULL and 2. NULLs count neither in the sum nor in the divisor, so the
    // average is 3 / 2 = 1.5 and the count of A is 2, while the count added last gives 3, one for
    // each record. A column with nothing but NULLs averages to 0.
    void averagesAndCounts() {
        m_db->exec("INSERT INTO T_AMOUNTS VALUES (1,1,NULL);"
                   "INSERT INTO T_AMOUNTS VALUES (2,NULL,NULL);"
                   "INSERT INTO T_AMOUNTS VALUES (3,2,NULL)");
        TQuery query;
        query.SetSQLText("SELECT * FROM T_AMOUNTS");
        query.Open();
        TQVFooterSums sums;
        sums.Add(TFooterOperation::Average, "A");
        sums.Add(TFooterOperation::Average, "B");
        sums.Add(TFooterOperation::Count, "A");
        sums.Add(TFooterOperation::Count, "");
        sums.Recalculate(query);
        QCOMPARE(sums.Item(0).Value, 1.5);
        QCOMPARE(sums.Item(1).Value, 0.0);
        QCOMPARE(sums.Item(2).Value, 2.0);
        QCOMPARE(sums.Item(3).Value, 3.0);
        // An inactive list keeps its values.
        sums.Active = false;
        m_db->exec("DELETE FROM T_AMOUNTS");
        // Reopening makes the query see the emptied table, so a recalculation that did run could
        // not leave the count at 3.
        query.Close();
        query.Open();
        sums.Recalculate(query);
        QCOMPARE(sums.Item(3).Value, 3.0);
    }

    // The digits are the amount in hundredths without sign or decimal point, padded to at least
    // three: 86.4 gives 8640 and -0.5 gives 050. The sign comes back separately.
    void moneyDigits_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<bool>("negative");
        QTest::newRow("86.4") << 86.4 << "8640" << false;
        QTest::newRow("zero") << 0.0 << "000" << false;
        QTest::newRow("-0.5") << -0.5 << "050" << true;
        QTest::newRow("-12.34") << -12.34 << "1234" << true;
        QTest::newRow("8640.25") << 8640.25 << "864025" << false;
    }
    void moneyDigits() {
        QFETCH(double, amount);
        QFETCH(QString, digits);
        QFETCH(bool, negative);
        // Starts as the opposite of the expected sign, so the check fails if MoneyDigits leaves
        // the flag unwritten.
        bool isNegative = !negative;
        QCOMPARE(MoneyDigits(amount, &isNegative), digits);
        QCOMPARE(isNegative, negative);
    }

    // The larger of digits and digitCount is wanted, limited by what the width holds. With 3
    // digits and a minimum of 10, a width of 50 still yields 5 cells; a width of 0 yields none.
    void moneyCellCount_data() {
        QTest::addColumn<int>("digits");
        QTest::addColumn<int>("digitCount");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("cells");
        QTest::newRow("minimum wins") << 3 << 6 << 200 << 6;
        QTest::newRow("digits win") << 8 << 6 << 200 << 8;
        QTest::newRow("50 px hold 5") << 3 << 10 << 50 << 5;
        QTest::newRow("no width") << 3 << 6 << 0 << 0;
    }
    void moneyCellCount() {
        QFETCH(int, digits);
        QFETCH(int, digitCount);
        QFETCH(int, width);
        QFETCH(int, cells);
        QCOMPARE(MoneyCellCount(digits, digitCount, width), cells);
    }
};

QV_TEST_MAIN(TestQVFooterSums)
#include "tst_qvfootersums.moc"
