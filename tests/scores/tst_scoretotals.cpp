/*
 * Checks ComputeScoreTotals by itself, without a database or a window. Each row of totals_data
 * gives a sheet (a list of field names), a record as "FIELD=text" strings, and the sum and average
 * expected. Qt Test runs totals once per row; it turns the strings into a hash and passes a lookup
 * into that hash, so the function under test sees scores only by asking for a field's text.
 */
#include "scores/ScoreTotals.h"
#include "tests/support/TestMain.h"

#include <QHash>
#include <QTest>

// The total and the average every save of a score record writes, from the school year's sheet
// and the record's scores.

class TestScoreTotals : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void totals_data() {
        QTest::addColumn<QStringList>("sheet");
        QTest::addColumn<QStringList>("scores"); // "FIELD=text"
        QTest::addColumn<double>("sum");
        QTest::addColumn<QString>("average");
        const QStringList three{"SUBJECT_YEAR_FIELD", "SUBJECT_NUMBER_FIELD1", "SUBJECT_NUMBER_FIELD2",
                                "SUBJECT_NUMBER_FIELD3", "SUBJECT_TEXT_NOTE"};
        // The sheet names five fields but only the three numbered scores divide: 240 / 3 = 80.0,
        // where counting the term and the note would give 48.0.
        QTest::newRow("all filled") << three
                                    << QStringList{"SUBJECT_NUMBER_FIELD1=90", "SUBJECT_NUMBER_FIELD2=80",
                                                   "SUBJECT_NUMBER_FIELD3=70"}
                                    << 240.0 << "80.0";
        // SUBJECT_NUMBER_FIELD2 is on the sheet but not in the record, so the divisor stays 3: 160
        // / 3 = 53.3, not 160 / 2 = 80.0.
        QTest::newRow("an empty score counts 0 and still divides")
            << three << QStringList{"SUBJECT_NUMBER_FIELD1=90", "SUBJECT_NUMBER_FIELD3=70"} << 160.0
            << "53.3";
        QTest::newRow("one decimal") << three
                                     << QStringList{"SUBJECT_NUMBER_FIELD1=95.5", "SUBJECT_NUMBER_FIELD2=90",
                                                    "SUBJECT_NUMBER_FIELD3=88"}
                                     << 273.5 << "91.2";
        // 175.5 / 2 is 87.75, which a double holds exactly, so this is a true tie.
        QTest::newRow("a half rounds away from zero")
            << QStringList{"SUBJECT_NUMBER_FIELD1", "SUBJECT_NUMBER_FIELD2"}
            << QStringList{"SUBJECT_NUMBER_FIELD1=85.5", "SUBJECT_NUMBER_FIELD2=90"} << 175.5 << "87.8";
        QTest::newRow("the total is not rounded")
            << QStringList{"SUBJECT_NUMBER_FIELD1", "SUBJECT_NUMBER_FIELD2"}
            << QStringList{"SUBJECT_NUMBER_FIELD1=0.25", "SUBJECT_NUMBER_FIELD2=0.5"} << 0.75 << "0.4";
        QTest::newRow("tenths add up to tenths")
            << three
            << QStringList{"SUBJECT_NUMBER_FIELD1=88.6", "SUBJECT_NUMBER_FIELD2=92.3",
                           "SUBJECT_NUMBER_FIELD3=79.4"}
            << 260.3 << "86.8";
        QTest::newRow("hundredths beside tenths")
            << three
            << QStringList{"SUBJECT_NUMBER_FIELD1=88.25", "SUBJECT_NUMBER_FIELD2=7.3",
                           "SUBJECT_NUMBER_FIELD3=1.1"}
            << 96.65 << "32.2";
        QTest::newRow("a score the sheet no longer names counts for nothing")
            << QStringList{"SUBJECT_YEAR_FIELD", "SUBJECT_NUMBER_FIELD1"}
            << QStringList{"SUBJECT_NUMBER_FIELD1=60", "SUBJECT_NUMBER_FIELD2=99"} << 60.0 << "60.0";
        // The sum and average fields share the scores' name prefix. If they were taken for scores,
        // the sum would be 620 over three fields instead of 70 over one.
        QTest::newRow("the slots' last score and the totals' own fields")
            << QStringList{"SUBJECT_NUMBER_FIELD36", "SUBJECT_NUMBER_SUM_FIELD", "SUBJECT_NUMBER_AVG_FIELD"}
            << QStringList{"SUBJECT_NUMBER_FIELD36=70", "SUBJECT_NUMBER_SUM_FIELD=500",
                           "SUBJECT_NUMBER_AVG_FIELD=50"}
            << 70.0 << "70.0";
        // With no score field the divisor would be 0; the average is then empty text, not "0.0",
        // while the sum is still 0.
        QTest::newRow("no score on the sheet: an empty average")
            << QStringList{"SUBJECT_YEAR_FIELD", "SUBJECT_TEXT_NOTE"}
            << QStringList{"SUBJECT_NUMBER_FIELD1=80"} << 0.0 << "";
        QTest::newRow("an empty sheet") << QStringList{} << QStringList{} << 0.0 << "";
    }
    void totals() {
        QFETCH(QStringList, sheet);
        QFETCH(QStringList, scores);
        QFETCH(double, sum);
        QFETCH(QString, average);
        QHash<QString, QString> record;
        for (const QString& score : scores)
            record.insert(score.section('=', 0, 0), score.section('=', 1));
        // A field missing from the hash yields an empty QString, which is how the rows express an
        // unfilled score.
        const TScoreTotals totals =
            ComputeScoreTotals(sheet, [&record](const QString& field) { return record.value(field); });
        // To the last bit: 260.3, not the 260.29999999999995 that QCOMPARE would take for it.
        QCOMPARE(QString::number(totals.Sum, 'g', 17), QString::number(sum, 'g', 17));
        // The average is compared as text, so its single decimal is part of the result: "80.0"
        // passes and "80" does not.
        QCOMPARE(totals.Average, average);
    }
};

QV_TEST_GUILESS_MAIN(TestScoreTotals)
#include "tst_scoretotals.moc"
