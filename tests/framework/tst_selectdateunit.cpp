/*
 * Drives the date dialog and the two functions that open it, with a fixed clock, synthetic keys
 * and clicks. The form tests set a date, show the window and read the outcome back. The picker
 * tests queue their keys with WhenModal first, because the call that follows blocks until the
 * dialog closes. The clock is reset before each row, so a row that moves it doesn't affect the
 * next.
 */
#include "framework/QVClock.h"
#include "framework/QVFun.h"
#include "framework/QVModalResult.h"
#include "framework/QVValueFun.h"
#include "framework/SelectDateUnit.h"
#include "platform/db/TSession.h"
#include "platform/gui/FontSubstitutes.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestInput.h"
#include "tests/support/TestMain.h"
#include "tests/support/WhenModal.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>

namespace {

const QDate Today(2024, 6, 15);

// The calendar handles arrows and double clicks in an item view inside QCalendarWidget, so events
// are sent to that child and not to the calendar itself.
QAbstractItemView* grid(TDateForm* form) {
    return form->Calendar->findChild<QAbstractItemView*>();
}

// Sends the keys one by one and stops once the form is hidden, so keys listed after a closing key
// such as F3 have no target and are dropped.
void press(TDateForm* form, const QList<int>& keys) {
    for (int key : keys) {
        if (!form->isVisible())
            return;
        QTest::keyClick(grid(form), Qt::Key(key));
    }
}

} // namespace

Q_DECLARE_METATYPE(TSqlType)

class TestSelectDateUnit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // The dialog takes its own date from this clock when it gets no usable one, so the rows
    // expecting 2024-06-15 depend on it.
    void init() {
        QVClock::setSource([] { return QDateTime(Today, QTime(10, 0)); });
    }
    void cleanupTestCase() { QVClock::setSource({}); }

    void layout_data();
    void layout();
    void steps_data();
    void steps();
    void keys_data();
    void keys();
    void doubleClickIsOk();
    void pickDate_data();
    void pickDate();
    void pickMonthDayCondition_data();
    void pickMonthDayCondition();
    void render();
};

void TestSelectDateUnit::initTestCase() {
    InstallFontSubstitutes();
}

// Positions are fixed in pixels and controls are found by object name, so renaming one breaks its
// row. The text column is compared just for a QPushButton.
void TestSelectDateUnit::layout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::newRow("TitleLabel") << "TitleLabel" << QRect(90, 9, 136, 13) << "";
    QTest::newRow("SpeedButton1") << "SpeedButton1" << QRect(9, 6, 20, 20) << "";
    QTest::newRow("SpeedButton2") << "SpeedButton2" << QRect(29, 6, 20, 20) << "";
    QTest::newRow("PrevMonthBtn") << "PrevMonthBtn" << QRect(263, 6, 20, 20) << "";
    QTest::newRow("NextMonthBtn") << "NextMonthBtn" << QRect(283, 6, 20, 20) << "";
    QTest::newRow("Calendar") << "Calendar" << QRect(8, 28, 297, 128) << "";
    QTest::newRow("button_ok") << "button_ok" << QRect(85, 165, 75, 25) << "确定[F3]";
    QTest::newRow("button_close") << "button_close" << QRect(168, 165, 73, 25) << "关闭[F4]";
}

void TestSelectDateUnit::layout() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    TDateForm form;
    QCOMPARE(form.windowTitle(), QStringLiteral("日期选择窗口"));
    QCOMPARE(form.size(), QSize(315, 197));
    QCOMPARE(form.Calendar->firstDayOfWeek(), Qt::Sunday);
    QWidget* widget = form.findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), geometry);
    if (auto* button = qobject_cast<QPushButton*>(widget))
        QCOMPARE(button->text(), text);
}

// Steps keep the day and shorten it where the target month lacks it: 31 January goes to 29
// February in 2024 and to 28 February in 2023. A month step on from December or back from January
// changes the year too. SpeedButton1 goes back a year, SpeedButton2 goes on a year.
void TestSelectDateUnit::steps_data() {
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("31 January, month on") << QDate(2024, 1, 31) << "NextMonthBtn" << QDate(2024, 2, 29);
    QTest::newRow("31 January, month on, no leap year")
        << QDate(2023, 1, 31) << "NextMonthBtn" << QDate(2023, 2, 28);
    QTest::newRow("31 March, month back") << QDate(2024, 3, 31) << "PrevMonthBtn" << QDate(2024, 2, 29);
    QTest::newRow("December, month on") << QDate(2024, 12, 15) << "NextMonthBtn" << QDate(2025, 1, 15);
    QTest::newRow("January, month back") << QDate(2024, 1, 15) << "PrevMonthBtn" << QDate(2023, 12, 15);
    QTest::newRow("29 February, year on") << QDate(2024, 2, 29) << "SpeedButton2" << QDate(2025, 2, 28);
    QTest::newRow("29 February, year back") << QDate(2024, 2, 29) << "SpeedButton1" << QDate(2023, 2, 28);
    QTest::newRow("year on") << QDate(2023, 6, 15) << "SpeedButton2" << QDate(2024, 6, 15);
}

void TestSelectDateUnit::steps() {
    QFETCH(QDate, start);
    QFETCH(QString, button);
    QFETCH(QDate, expected);
    TDateForm form;
    form.Calendar->setSelectedDate(start);
    form.show();
    TestInput::clickButton(&form, button);
    QCOMPARE(form.Calendar->selectedDate(), expected);
    QCOMPARE(form.Calendar->monthShown(), expected.month());
    QCOMPARE(form.TitleLabel->text(), expected.toString(QStringLiteral("yyyy-MM-dd")));
}

// Arrows move the selection before the closing key: Right goes from 5 to 6 March, Down a week on
// to the 12th. F3 and Enter close with mrOk, F4 with mrCancel.
void TestSelectDateUnit::keys_data() {
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<bool>("open");
    QTest::addColumn<int>("result");
    QTest::addColumn<QDate>("date");
    QTest::newRow("F3") << QList<int>{Qt::Key_Right, Qt::Key_F3} << false << mrOk << QDate(2024, 3, 6);
    QTest::newRow("F4") << QList<int>{Qt::Key_F4} << false << mrCancel << QDate(2024, 3, 5);
    QTest::newRow("Enter") << QList<int>{Qt::Key_Down, Qt::Key_Return} << false << mrOk << QDate(2024, 3, 12);
    // Esc leaves the window open. Its result already reads mrCancel there, though nothing has
    // closed it, so visibility is what tells Esc from F4.
    QTest::newRow("Esc") << QList<int>{Qt::Key_Escape} << true << mrCancel << QDate(2024, 3, 5);
}

// The keys reach the window first, whichever control has the focus.
void TestSelectDateUnit::keys() {
    QFETCH(QList<int>, keys);
    QFETCH(bool, open);
    QFETCH(int, result);
    QFETCH(QDate, date);
    TDateForm form;
    form.Calendar->setSelectedDate(QDate(2024, 3, 5));
    form.show();
    // Before any key, the title shows the preset date: showing the window wrote it.
    QCOMPARE(form.TitleLabel->text(), QStringLiteral("2024-03-05"));
    press(&form, keys);
    QCOMPARE(form.isVisible(), open);
    QCOMPARE(form.result(), result);
    QCOMPARE(form.Calendar->selectedDate(), date);
    QCOMPARE(form.TitleLabel->text(), date.toString(QStringLiteral("yyyy-MM-dd")));

    // The same keys on the OK button.
    TDateForm other;
    other.show();
    // Just the F4 and Esc rows are repeated here; each has a single key, so last() is that key.
    // The date isn't compared, since this form got no preset.
    if (keys.contains(Qt::Key_Escape) || keys.contains(Qt::Key_F4)) {
        QTest::keyClick(other.button_ok, Qt::Key(keys.last()));
        QCOMPARE(other.isVisible(), open);
        QCOMPARE(other.result(), result);
    }
}

void TestSelectDateUnit::doubleClickIsOk() {
    TDateForm form;
    form.Calendar->setSelectedDate(QDate(2024, 3, 5));
    form.show();
    QAbstractItemView* view = grid(&form);
    // 5 March 2024 is the Tuesday of the second week shown (row 0 holds the day names).
    const QModelIndex day = view->model()->index(2, 2);
    // With Sunday first, row 1 runs from 25 February to 2 March and row 2 starts on the 3rd, so
    // column 2 is the 5th. Checking the cell catches a changed grid before the click.
    QCOMPARE(day.data().toInt(), 5);
    const QPoint centre = view->visualRect(day).center();
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), mrOk);
}

// The expected date shows which source won. An empty text or a bare time uses the fallback;
// blanks, letters, an impossible date or a bad fallback give the clock's 2024-06-15. A cancelled
// dialog returns an empty text, even after the arrows moved the selection.
void TestSelectDateUnit::pickDate_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("expected");
    const QString def = QStringLiteral("2023-12-31");
    QTest::newRow("picking the next day")
        << "2024-03-05" << def << QList<int>{Qt::Key_Right, Qt::Key_F3} << "2024-03-06";
    QTest::newRow("Enter picks") << "2024-03-05" << def << QList<int>{Qt::Key_Up, Qt::Key_Enter}
                                 << "2024-02-27";
    QTest::newRow("time part cut off")
        << "2024-03-05 12:30:00" << def << QList<int>{Qt::Key_F3} << "2024-03-05";
    QTest::newRow("short time part") << "2024-03-05 8:30" << def << QList<int>{Qt::Key_F3} << "2024-03-05";
    QTest::newRow("one-digit month and day") << "2024-3-5" << def << QList<int>{Qt::Key_F3} << "2024-03-05";
    QTest::newRow("empty: the default") << "" << def << QList<int>{Qt::Key_F3} << "2023-12-31";
    QTest::newRow("blank: the default") << "   " << def << QList<int>{Qt::Key_F3} << "2024-06-15";
    QTest::newRow("not a date: the dialog's own date")
        << "2024-02-30" << def << QList<int>{Qt::Key_F3} << "2024-06-15";
    QTest::newRow("letters: the dialog's own date")
        << "明天" << def << QList<int>{Qt::Key_F3} << "2024-06-15";
    QTest::newRow("only a time") << "12:30" << def << QList<int>{Qt::Key_F3} << "2023-12-31";
    QTest::newRow("default not a date") << ""
                                        << "abc" << QList<int>{Qt::Key_F3} << "2024-06-15";
    QTest::newRow("cancel key") << "2024-03-05" << def << QList<int>{Qt::Key_Right, Qt::Key_F4} << "";
    // Esc alone would leave the modal dialog open and the call waiting, so F3 follows to end it.
    QTest::newRow("Esc is ignored") << "2024-03-05" << def << QList<int>{Qt::Key_Escape, Qt::Key_F3}
                                    << "2024-03-05";
}

void TestSelectDateUnit::pickDate() {
    QFETCH(QString, text);
    QFETCH(QString, fallback);
    QFETCH(QList<int>, keys);
    QFETCH(QString, expected);
    MessageRecorder recorder;
    WhenModal<TDateForm>([&](TDateForm* form) { press(form, keys); });
    QCOMPARE(PickDate(text, fallback), expected);
    QVERIFY(recorder.messages().isEmpty());
}

// The clock stands at 30 December 2024, so one Right gives 31 December and two cross into 2025.
// Month and day are written with two digits, 01 and not 1. On cancel both outputs stay as they
// were; in the other dialect the date is set but the condition is left alone.
void TestSelectDateUnit::pickMonthDayCondition_data() {
    QTest::addColumn<TSqlType>("dialect");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QList<int>>("found");
    QTest::newRow("last day of the year")
        << urStandard << QList<int>{Qt::Key_Right, Qt::Key_F3} << "2024-12-31"
        << " (EXTRACT(MONTH FROM EMPLOYEE_BIRTHDAY) =12 AND EXTRACT(DAY FROM EMPLOYEE_BIRTHDAY) = 31) "
        << QList<int>{1, 3};
    QTest::newRow("first day of the next year")
        << urStandard << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_F3} << "2025-01-01"
        << " (EXTRACT(MONTH FROM EMPLOYEE_BIRTHDAY) =01 AND EXTRACT(DAY FROM EMPLOYEE_BIRTHDAY) = 01) "
        << QList<int>{2, 8};
    QTest::newRow("cancelled") << urStandard << QList<int>{Qt::Key_Right, Qt::Key_F4} << "kept"
                               << "kept" << QList<int>{};
    QTest::newRow("other dialect") << urSql_Server << QList<int>{Qt::Key_F3} << "2024-12-30"
                                   << "kept" << QList<int>{};
}

// Birthdays on a day of the year, whatever the year: the condition is the local SQL text, which
// the database layer rewrites for SQLite.
void TestSelectDateUnit::pickMonthDayCondition() {
    QFETCH(TSqlType, dialect);
    QFETCH(QList<int>, keys);
    QFETCH(QString, date);
    QFETCH(QString, condition);
    QFETCH(QList<int>, found);
    TestDatabase db;
    QVERIFY2(db.isValid(), qPrintable(db.error()));
    // The table holds near misses: 4 and 5 share just the month or just the day with 1 January, 7
    // shares just the month with 31 December, and 6 has no birthday. A condition testing one part
    // alone would find too many.
    db.exec(QStringLiteral(
        "CREATE TABLE T_STAFF (ID INTEGER, EMPLOYEE_BIRTHDAY DATE);"
        "INSERT INTO T_STAFF VALUES (1, '1990-12-31'); INSERT INTO T_STAFF VALUES (2, '2001-01-01');"
        "INSERT INTO T_STAFF VALUES (3, '1985-12-31'); INSERT INTO T_STAFF VALUES (4, '2000-01-31');"
        "INSERT INTO T_STAFF VALUES (5, '1999-02-01'); INSERT INTO T_STAFF VALUES (6, NULL);"
        "INSERT INTO T_STAFF VALUES (7, '2004-12-01'); INSERT INTO T_STAFF VALUES (8, '1960-01-01')"));
    QVClock::setSource([] { return QDateTime(QDate(2024, 12, 30), QTime(10, 0)); });

    // The marker text shows whether the call wrote to each output or left it untouched.
    QString pickedDate = QStringLiteral("kept");
    QString pickedCondition = QStringLiteral("kept");
    WhenModal<TDateForm>([&](TDateForm* form) { press(form, keys); });
    PickMonthDayCondition(QStringLiteral("EMPLOYEE_BIRTHDAY"), dialect, pickedDate, pickedCondition);
    QCOMPARE(pickedDate, date);
    QCOMPARE(pickedCondition, condition);
    // Rows without ids leave the condition at its marker text, which is no SQL, so there is
    // nothing to run.
    if (found.isEmpty())
        return;
    // The condition brings its own blank at both ends, which separates it from WHERE and ORDER BY
    // here.
    QSqlQuery query =
        OpenSqlQuery(TSession::MainDatabaseName, QStringLiteral("SELECT ID FROM T_STAFF WHERE") +
                                                     pickedCondition + QStringLiteral("ORDER BY ID"));
    QList<int> ids;
    while (query.next())
        ids << query.value(0).toInt();
    QCOMPARE(ids, found);
}

// Saves a picture of the window; the test fails when the file can't be written, not when the look
// changes.
void TestSelectDateUnit::render() {
    TDateForm form;
    form.Calendar->setSelectedDate(QDate(2024, 2, 29));
    form.show();
    const QString file = TestFiles::picturePath(QStringLiteral("qv_TDateForm.png"));
    QVERIFY(form.grab().save(file));
}

QV_TEST_MAIN(TestSelectDateUnit)
#include "tst_selectdateunit.moc"
