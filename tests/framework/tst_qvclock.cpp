/*
 * Checks that the clock can be replaced and that NewTimeId() never hands out the same identifier
 * twice. Each test sets a fixed time source, asks for identifiers and compares them, and cleanup()
 * brings the system clock back. The generator remembers its last time across tests, so expected
 * values hold only while later cases use later clocks.
 */
#include "framework/QVClock.h"
#include "tests/support/TestMain.h"

#include <QSet>
#include <QTest>

// Identifiers of rows added in one second must differ: the generator moves the time on.
class TestQVClock : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after every test function and every data row, also after a failed one.
    void cleanup() { QVClock::setSource({}); }

    void clockIsInjectable();
    void timeIds_data();
    void timeIds();
    void manyIdsInOneSecond();
};

void TestQVClock::clockIsInjectable() {
    const QDateTime fixed(QDate(2030, 12, 31), QTime(23, 59, 59));
    QVClock::setSource([=] { return fixed; });
    QCOMPARE(QVClock::now(), fixed);
    QCOMPARE(QVClock::today(), QDate(2030, 12, 31));
    QVClock::setSource({});
    // Two readings of a running clock differ, so up to a minute is allowed.
    QVERIFY(qAbs(QVClock::now().secsTo(QDateTime::currentDateTime())) < 60);
}

void TestQVClock::timeIds_data() {
    // Each row runs on a clock later than the rows before it, since identifiers never repeat
    // within the process.
    QTest::addColumn<QList<QDateTime>>("clock");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("expected");
    const QDate day(2041, 3, 5);
    // The identifier is the prefix followed by yyMMddhhmmss: 2041-03-05 08:01:02 gives
    // E410305080102.
    QTest::newRow("moving clock") << QList<QDateTime>{QDateTime(day, QTime(8, 1, 2)),
                                                      QDateTime(day, QTime(8, 1, 3))}
                                  << "E" << QStringList{"E410305080102", "E410305080103"};
    QTest::newRow("same second, milliseconds ignored")
        << QList<QDateTime>{QDateTime(day, QTime(9, 0, 0, 100)), QDateTime(day, QTime(9, 0, 0, 900)),
                            QDateTime(day, QTime(9, 0, 0, 950))}
        << "SE" << QStringList{"SE410305090000", "SE410305090001", "SE410305090002"};
    // The second reading lies an hour back, so the generator goes on from its last time, 10:00:00,
    // to 10:00:01.
    QTest::newRow("clock set back") << QList<QDateTime>{QDateTime(day, QTime(10, 0, 0)),
                                                        QDateTime(day, QTime(9, 0, 0))}
                                    << "BX" << QStringList{"BX410305100000", "BX410305100001"};
    // The second identifier carries over into the next day, month and year, not to a second 60.
    QTest::newRow("across midnight and the year")
        << QList<QDateTime>{QDateTime(QDate(2041, 12, 31), QTime(23, 59, 59)),
                            QDateTime(QDate(2041, 12, 31), QTime(23, 59, 59))}
        << "Y" << QStringList{"Y411231235959", "Y420101000000"};
}

void TestQVClock::timeIds() {
    QFETCH(QList<QDateTime>, clock);
    QFETCH(QString, prefix);
    QFETCH(QStringList, expected);
    QStringList ids;
    for (const QDateTime& time : clock) {
        QVClock::setSource([=] { return time; });
        ids << NewTimeId(prefix);
    }
    QCOMPARE(ids, expected);
}

void TestQVClock::manyIdsInOneSecond() {
    const QDateTime stuck(QDate(2050, 1, 1), QTime(0, 0, 0));
    QVClock::setSource([=] { return stuck; });
    QSet<QString> ids;
    // With the clock stuck, each call has to move on by itself. A set drops duplicates, so its
    // size shows whether any occurred.
    for (int i = 0; i < 500; ++i)
        ids.insert(NewTimeId(QStringLiteral("E")));
    QCOMPARE(ids.size(), 500);
}

QV_TEST_APPLESS_MAIN(TestQVClock)
#include "tst_qvclock.moc"
