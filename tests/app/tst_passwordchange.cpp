/*
 * Drives the password change window with typed keys and clicks, then checks what it said, where
 * the focus went and what the user table holds. Each test starts from a database filled afresh by
 * init(), opens the window through open() and ends either with the window gone, which closed()
 * confirms, or by deleting it itself. The tests keep the window in a QPointer, because a window
 * that has closed is deleted and must not be touched again. One test goes on to the logon form to
 * prove that the stored password really works there.
 */
#include "app/LogonFormUnit.h"
#include "app/PasswordChangeUnit.h"
#include "framework/QVApplication.h"
#include "framework/QVEditUnit.h"
#include "framework/QVModalResult.h"
#include "tests/support/LoggedOnUser.h"
#include "tests/support/LogonInput.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ProgramDatabase.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestInput.h"
#include "tests/support/TestMain.h"
#include "windowkit/forms/QVChildUnit.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <memory>

// The logged-on user changes his own password: the old one first, the new one twice; the
// changed password is the one the next logon takes.

using TestInput::click;

using TestInput::typeInto;

namespace {

// Reads the table directly and not through the window, so a refused change shows up as the
// unchanged "old".
QString storedPassword(const TestDatabase& db) {
    return db.value("SELECT USE_PASSWORD FROM SYS_USER_TABLE WHERE USE_ID = '002'").toString();
}

// The logon of the next start, with the user's number and a password typed as given.
bool logsOn(const QString& password) {
    // The recorder stands before the form so that it catches whatever the logon says. A logon
    // counts as accepted only if the form ends with mrOk and no message appeared.
    MessageRecorder recorder;
    TLogonForm logon;
    logon.show();
    // Only a warning: QVERIFY returns without a value, which a function returning bool cannot do.
    // The caller's own check then decides the test.
    if (!QTest::qWaitForWindowActive(&logon))
        qWarning("the logon did not become active");
    LogonInput::typeUser(&logon, "002");
    LogonInput::typePassword(&logon, password);
    QTest::keyClick(logon.PasswordEdit, Qt::Key_F3);
    return logon.result() == mrOk && recorder.texts().isEmpty();
}

} // namespace

// User 002 is logged on for as long as the test object lives, while the database changes with
// every test. The number has to match the row that init() inserts and the one storedPassword()
// reads.
class TestPasswordChange : public QObject {
    Q_OBJECT

    LoggedOnUser m_user{QStringLiteral("002")};

    // Made in init() and dropped in cleanup(), so a password changed by one data row is "old"
    // again for the next.
    std::unique_ptr<TestDatabase> m_db;

    // The form has no parent here. A test that leaves it open has to delete it, while after a
    // close the QPointer turns null by itself.
    QPointer<TPasswordChangeForm> open() {
        QPointer<TPasswordChangeForm> form = new TPasswordChangeForm;
        form->QVChild->ShowChild(1);
        if (!QTest::qWaitForWindowActive(form))
            qWarning("the window did not become active");
        return form;
    }
    // The window frees itself when it closes.
    static bool closed(QPointer<TPasswordChangeForm>& form) {
        // A deferred delete waits for the event loop, which a test function does not return to
        // before its checks. Sending the pending ones by hand carries the delete out now; a window
        // still open has none pending, so its pointer stays set and the answer is false.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return form.isNull();
    }

private Q_SLOTS:
    void init() {
        m_db = std::make_unique<ProgramDatabase>();
        // A failed check in init() makes Qt Test skip the test function, so no test runs on a
        // broken database.
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        // Both users start with the same password, so an update that reached more than the row of
        // 002 would show on 003.
        m_db->exec("INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, USE_PASSWORD, SYS_USER, STOP_RIGHT) VALUES "
                   "('002', '张老师', 'old', '否', '有效');"
                   "INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, USE_PASSWORD, SYS_USER, STOP_RIGHT) VALUES "
                   "('003', '王老师', 'old', '否', '有效')");
    }
    void cleanup() { m_db.reset(); }

    void change_data();
    void change();
    void changedPasswordLogsOn();
    void keys();
    void f4ClosesWithoutChange();
    void render();
};

// The first three columns are typed into the window, the last three are what must be found
// afterwards. Every refused row expects "old" to be still stored.
void TestPasswordChange::change_data() {
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus"); // the edit that has the focus afterwards; empty: closed
    QTest::addColumn<QString>("stored");

    QTest::newRow("changed") << "old"
                             << "new1"
                             << "new1"
                             << "口令改变成功"
                             << ""
                             << "new1";
    // Blanks at the ends are dropped on both sides: " old " matches the stored "old", and "new1"
    // agrees with " new1 ".
    QTest::newRow("blanks do not count in the comparison") << " old "
                                                           << "new1"
                                                           << " new1 "
                                                           << "口令改变成功"
                                                           << ""
                                                           << "new1";
    QTest::newRow("wrong old password") << "wrong"
                                        << "new1"
                                        << "new1"
                                        << "错误的老口令"
                                        << "QVEdit3"
                                        << "old";
    // Set between quotes in a query, this text would read '' OR ''='' and hold for every row. It
    // has to be treated as plain text and refused like any other wrong password.
    QTest::newRow("old password as SQL") << "' OR ''='"
                                         << "new1"
                                         << "new1"
                                         << "错误的老口令"
                                         << "QVEdit3"
                                         << "old";
    QTest::newRow("no old password") << ""
                                     << "new1"
                                     << "new1"
                                     << "必须输入新口令"
                                     << "QVEdit1"
                                     << "old";
    // Two blanks count as nothing entered, so the answer is the one for a missing password and not
    // the one for a mismatch.
    QTest::newRow("no new password") << "old"
                                     << "  "
                                     << "new1"
                                     << "必须输入新口令"
                                     << "QVEdit1"
                                     << "old";
    QTest::newRow("no confirmation") << "old"
                                     << "new1"
                                     << ""
                                     << "必须输入新口令"
                                     << "QVEdit2"
                                     << "old";
    QTest::newRow("mismatched") << "old"
                                << "new1"
                                << "new2"
                                << "新口令与确认的新口令不一致"
                                << "QVEdit1"
                                << "old";
}

void TestPasswordChange::change() {
    QFETCH(QString, oldPassword);
    QFETCH(QString, newPassword);
    QFETCH(QString, confirmation);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(QString, stored);
    MessageRecorder recorder;
    QPointer<TPasswordChangeForm> form = open();
    // The window must open with the focus in the old password's edit; the typing below relies on
    // that edit being empty too, as keyClicks adds to what is there.
    QCOMPARE(QApplication::focusWidget(), form->QVEdit3);
    QTest::keyClicks(form->QVEdit3, oldPassword);
    typeInto(form->QVEdit1, newPassword);
    typeInto(form->QVEdit2, confirmation);
    click(form->Button_ok);
    // Comparing the whole list also fails on a second message, not just on a wrong one.
    QCOMPARE(recorder.texts(), QStringList{message});
    QCOMPARE(storedPassword(*m_db), stored);
    QCOMPARE(m_db->value("SELECT USE_PASSWORD FROM SYS_USER_TABLE WHERE USE_ID = '003'").toString(),
             QString("old"));
    // For a change that went through the form is null after closed(), so the test has to return
    // before the lines below use it.
    if (focus.isEmpty()) {
        QVERIFY(closed(form));
        return;
    }
    QVERIFY(form->isVisible());
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    delete form.data();
}

// Typed with blanks round it, the new password is the one the logon takes.
void TestPasswordChange::changedPasswordLogsOn() {
    MessageRecorder recorder;
    QPointer<TPasswordChangeForm> form = open();
    QTest::keyClicks(form->QVEdit3, "old");
    typeInto(form->QVEdit1, " new1 ");
    typeInto(form->QVEdit2, " new1 ");
    click(form->Button_ok);
    QCOMPARE(recorder.texts(), QStringList{"口令改变成功"});
    QVERIFY(closed(form));
    QVERIFY(logsOn("new1"));
    // The logon drops the blanks as well, so both spellings match the stored "new1".
    QVERIFY(logsOn(" new1 "));
    QVERIFY(!logsOn("old"));
}

// Enter walks the edits and presses OK on the OK button; F3 presses OK from anywhere.
void TestPasswordChange::keys() {
    MessageRecorder recorder;
    QPointer<TPasswordChangeForm> form = open();
    QTest::keyClicks(form->QVEdit3, "old");
    QTest::keyClick(form->QVEdit3, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), form->QVEdit1);
    QTest::keyClicks(form->QVEdit1, "new1");
    QTest::keyClick(form->QVEdit1, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), form->QVEdit2);
    // The mismatch is deliberate: F3 is refused and the window stays open for the second half of
    // the test.
    QTest::keyClicks(form->QVEdit2, "new2");
    QTest::keyClick(form->QVEdit2, Qt::Key_F3);
    QCOMPARE(recorder.texts(), QStringList{"新口令与确认的新口令不一致"});
    QCOMPARE(QApplication::focusWidget(), form->QVEdit1);

    // Without this the list would still hold the mismatch message and the comparison at the end
    // would find two texts.
    recorder.clear();
    // The refusal moved the focus to QVEdit1, which still holds "new1". Only the confirmation is
    // typed again, and it is cleared first because keyClicks would otherwise make "new2new1" of
    // it.
    form->QVEdit2->setFocus();
    form->QVEdit2->clear();
    QTest::keyClicks(form->QVEdit2, "new1");
    QTest::keyClick(form->QVEdit2, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), form->Button_ok);
    QTest::keyClick(form->Button_ok, Qt::Key_Return);
    QCOMPARE(recorder.texts(), QStringList{"口令改变成功"});
    QCOMPARE(storedPassword(*m_db), QString("new1"));
    QVERIFY(closed(form));
}

// F4 is pressed with a valid old password and a new one already typed, so nothing but the missing
// OK keeps the table unchanged. The window must also close without asking.
void TestPasswordChange::f4ClosesWithoutChange() {
    MessageRecorder recorder;
    QPointer<TPasswordChangeForm> form = open();
    QTest::keyClicks(form->QVEdit3, "old");
    typeInto(form->QVEdit1, "new1");
    QTest::keyClick(form->QVEdit1, Qt::Key_F4);
    QVERIFY(closed(form));
    QCOMPARE(storedPassword(*m_db), QString("old"));
    QVERIFY(recorder.texts().isEmpty());
}

// Saves a picture of the window for looking at; the test itself checks only that the file could be
// written.
void TestPasswordChange::render() {
    QPointer<TPasswordChangeForm> form = open();
    QTest::keyClicks(form->QVEdit3, "old");
    QVERIFY(form->grab().save(TestFiles::picturePath("passwordchange.png")));
    delete form.data();
}

QV_TEST_QVAPP_MAIN(TestPasswordChange)

#include "tst_passwordchange.moc"
