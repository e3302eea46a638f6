/*
 * Drives the logon dialog through typed names, passwords and keys, then checks the form's result,
 * the messages shown and the global user variables it fills. Every test row gets a new database
 * with three known users and begins with G001 as the current user, so a refused logon shows as
 * GUserId left unchanged. Functions ending in _data supply the rows for the test that shares their
 * name. Tests that count messages create the recorder ahead of the form, so it is in place for the
 * form's whole life.
 */
#include "app/LogonFormUnit.h"
#include "framework/QVEditUnit.h"
#include "framework/QVGlobal.h"
#include "framework/QVModalResult.h"
#include "tests/support/LoggedOnUser.h"
#include "tests/support/LogonInput.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ProgramDatabase.h"
#include "tests/support/TestInput.h"
#include "tests/support/TestMain.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

using TestInput::click;

// The logon as a user meets it: the list of active users, the number or name with the
// password, the same refusal for every wrong entry, and the end after too many.
class TestLogonForm : public QObject {
    Q_OBJECT

    QTemporaryDir m_settings;
    // init replaces this before each test row, so the users one test inserts do not reach the
    // next.
    std::unique_ptr<TestDatabase> m_db;
    std::optional<LoggedOnUser> m_user;

private Q_SLOTS:
    void initTestCase() {
        // This must come before the first QSettings object is made, or the tests would read and
        // write the settings of the person running them.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
        // The logon test expects this value in GImeName after an accepted logon. The unnamed
        // QSettings object is destroyed at the end of the statement, which writes the value out.
        QSettings(QSettings::IniFormat, QSettings::UserScope, "QVSOFTWARE", "QVSOFTWARE")
            .setValue("QVStudentsImes", "五笔");
    }

    void init() {
        m_db = std::make_unique<ProgramDatabase>();
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        // An active administrator, an active ordinary user and a stopped user, each with a
        // different password.
        m_db->exec("INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, USE_PASSWORD, SYS_USER, STOP_RIGHT) VALUES "
                   "('001', '张老师', 'abc', '是', '有效'), ('002', '李老师', 'pw2', '否', '有效'), "
                   "('003', '王老师', 'pw3', '否', '停用')");
        // This number differs from the three above, so a logon that changes the current user can
        // be told from one that does not.
        m_user.emplace(QStringLiteral("G001"));
    }
    void cleanup() {
        m_user.reset();
        m_db.reset();
    }

    void listsOnlyActiveUsers() {
        TLogonForm form;
        QStringList items;
        for (int i = 0; i < form.UserIDBox->count(); ++i)
            items << form.UserIDBox->itemText(i);
        // The comparison is exact: the order counts, and 王老师 must be absent because that row's
        // STOP_RIGHT is 停用.
        QCOMPARE(items, QStringList({"张老师", "李老师"}));
        QCOMPARE(form.windowTitle(), QString("用户登陆窗口"));
    }

    // An empty userId marks a row that must be refused; its administrator column is then not
    // compared.
    void logon_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("userId");
        QTest::addColumn<bool>("administrator");
        QTest::newRow("by name") << "张老师"
                                 << "abc"
                                 << "001" << true;
        QTest::newRow("by number") << "002"
                                   << "pw2"
                                   << "002" << false;
        // The blanks are dropped from both entries before the comparison, so " 001 " finds 001.
        QTest::newRow("blanks round the password") << " 001 "
                                                   << "  abc  "
                                                   << "001" << true;
        QTest::newRow("wrong password") << "张老师"
                                        << "abd"
                                        << "" << false;
        QTest::newRow("unknown user") << "009"
                                      << "abc"
                                      << "" << false;
        // The password is right here, so only the stopped state can cause the refusal.
        QTest::newRow("stopped user, right password") << "王老师"
                                                      << "pw3"
                                                      << "" << false;
        // Pasted between quotes in a statement, this text would give '' OR ''='', which is true
        // for every row. It must count as an ordinary wrong password.
        QTest::newRow("password that is SQL") << "张老师"
                                              << "' OR ''='"
                                              << "" << false;
        // The two dashes would turn the rest of a pasted statement, with its password test, into
        // an SQL comment.
        QTest::newRow("user that is SQL") << "' OR '1'='1' --"
                                          << "x"
                                          << "" << false;
        QTest::newRow("both SQL") << "x') OR ('1'='1"
                                  << "' OR '1'='1"
                                  << "" << false;
    }

    void logon() {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, userId);
        QFETCH(bool, administrator);
        MessageRecorder messages;
        TLogonForm form;
        form.show();
        LogonInput::typeUser(&form, user);
        LogonInput::typePassword(&form, password);
        click(form.ButtonOK);
        // A refusal leaves the form open for another try and the current user as init set it.
        if (userId.isEmpty()) {
            QCOMPARE(messages.texts(), QStringList{"错误的用户编号或错误的口令"});
            QVERIFY(form.isVisible());
            QCOMPARE(GUserId, QString("G001"));
            QVERIFY(!GIsSysUser);
            return;
        }
        QVERIFY(messages.texts().isEmpty());
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), mrOk);
        QCOMPARE(GUserId, userId);
        QCOMPARE(GIsSysUser, administrator);
        // The expected name is read from the table because a row may log on by number: 002 must
        // give 李老师, which the row itself does not mention.
        QCOMPARE(
            GUserName,
            m_db->value("SELECT USE_NAME FROM SYS_USER_TABLE WHERE USE_ID = '" + userId + "'").toString());
        QCOMPARE(GImeName, QString("五笔"));
    }

    // The setup stores numbers in capitals; a number typed in small letters is the same user.
    void numberInAnyCase() {
        m_db->exec("INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, USE_PASSWORD, SYS_USER, STOP_RIGHT) VALUES "
                   "('AB1234', '赵老师', 'pw4', '否', '有效')");
        MessageRecorder messages;
        TLogonForm form;
        form.show();
        LogonInput::typeUser(&form, "ab1234");
        LogonInput::typePassword(&form, "pw4");
        click(form.ButtonOK);
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(form.result(), mrOk);
        // GUserId takes the spelling stored in the table, not the one typed.
        QCOMPARE(GUserId, QString("AB1234"));
    }

    // The user's number and name are kept apart: a user an earlier version stored with blanks
    // round them logs on by the number typed (in any letters) or by the name picked from the
    // list, and is the user as stored, whose rights are kept under that number.
    void keptApartUserLogsOn_data() {
        QTest::addColumn<QString>("number"); // as stored
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed"); // empty: the name picked
        QTest::newRow("number stored with a blank after it") << "007 "
                                                             << "赵老师"
                                                             << "007";
        // U+3000 is the full-width space, so more than the ASCII blank has to be ignored when the
        // number is compared.
        QTest::newRow("number stored between blanks, typed in small letters")
            << QStringLiteral("\u3000AB12 ") << "赵老师"
            << "ab12";
        QTest::newRow("name stored with a blank after it") << "007"
                                                           << "赵老师 "
                                                           << "";
    }
    void keptApartUserLogsOn() {
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(QString, typed);
        // The values are bound to the placeholders, so their blanks reach the table exactly as the
        // row gives them.
        m_db->database().exec("INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, USE_PASSWORD, SYS_USER, "
                              "STOP_RIGHT) VALUES (?, ?, 'pw7', '否', '有效')",
                              {number, name});
        MessageRecorder messages;
        TLogonForm form;
        form.show();
        if (typed.isEmpty())
            TestInput::choose(form.UserIDBox, name);
        else
            LogonInput::typeUser(&form, typed);
        LogonInput::typePassword(&form, "pw7");
        click(form.ButtonOK);
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(form.result(), mrOk);
        // The stored number keeps its blanks: typing 007 must yield "007 ", or a lookup of the
        // rights by number would miss.
        QCOMPARE(GUserId, number);
        QCOMPARE(GUserName, name);
    }

    void fourthFailureEndsTheLogon() {
        MessageRecorder messages;
        TLogonForm form;
        form.show();
        for (int attempt = 1; attempt <= 3; ++attempt) {
            LogonInput::typeUser(&form, "张老师");
            LogonInput::typePassword(&form, "nope");
            // F3 in the password field submits the form as the OK button does.
            QTest::keyClick(form.PasswordEdit, Qt::Key_F3);
            QVERIFY(form.isVisible());
        }
        LogonInput::typeUser(&form, "张老师");
        // This begins with the right password abc, so a comparison of the beginning alone would
        // wrongly accept it.
        LogonInput::typePassword(&form, "abc-wrong");
        QTest::keyClick(form.PasswordEdit, Qt::Key_F3);
        // Three ordinary refusals, then a different message with the fourth, which also closes the
        // form as cancelled.
        QCOMPARE(messages.texts(),
                 QStringList({"错误的用户编号或错误的口令", "错误的用户编号或错误的口令",
                              "错误的用户编号或错误的口令", "您可能是非法的用户,不能登陆系统"}));
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), mrCancel);
    }

    void keys_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("F4") << int(Qt::Key_F4);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }

    void keys() {
        QFETCH(int, key);
        MessageRecorder messages;
        TLogonForm form;
        form.show();
        // The key goes to the edit field inside the combo box, and the form must still act on it.
        QTest::keyClick(form.UserIDBox->lineEdit(), Qt::Key(key));
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), mrCancel);
        QVERIFY(messages.texts().isEmpty());
    }

    void enterMovesToThePassword() {
        TLogonForm form;
        form.show();
        // Without an active window QApplication::focusWidget() returns null, and the focus checks
        // below could not work.
        QApplication::setActiveWindow(&form);
        LogonInput::typeUser(&form, "002");
        QTest::keyClick(form.UserIDBox->lineEdit(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form.PasswordEdit));
        QTest::keyClicks(form.PasswordEdit, "pw2");
        QTest::keyClick(form.PasswordEdit, Qt::Key_Return);
        // Sent to whichever widget holds the focus after Enter in the password field; the form
        // must then be accepted.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(form.result(), mrOk);
        QCOMPARE(GUserId, QString("002"));
    }
};

// The class with Q_OBJECT is defined in a source file, so its generated moc code has to be
// included after it.
QV_TEST_MAIN(TestLogonForm)
#include "tst_logonform.moc"
