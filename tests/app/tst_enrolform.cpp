/*
 * Drives the enrolment window as a user would, with typed keys, clicks and function keys, and then
 * compares the messages, the database rows and the program's globals with what is expected. The
 * fixture gives each test a new database, a logged-on user G001 and a fixed date. A test fills the
 * five edits, queues answers for the two modal windows that a complete entry leads to, and only
 * then confirms. The answers have to be queued first, because the confirming click does not return
 * until those windows are done. Refusals and failures are checked by what stayed unchanged,
 * successes by the stored rows.
 */
#include "app/EnrolFormUnit.h"
#include "framework/QVEditUnit.h"
#include "framework/QVGlobal.h"
#include "framework/QVModalResult.h"
#include "platform/db/TDatabase.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/LoggedOnUser.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ProgramDatabase.h"
#include "tests/support/SchoolFixture.h"
#include "tests/support/TemplateTexts.h"
#include "tests/support/TestInput.h"
#include "tests/support/TestMain.h"
#include "tests/support/WhenModal.h"
#include "windowkit/choose/SelectItemFormUnit.h"
#include "windowkit/choose/SetAutoIDFormUnit.h"
#include "windowkit/forms/QVRadioGroup.h"

#include "install/TShippedTemplates.h"
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

using SchoolFixture::click;

namespace {

// The defaults make a complete, acceptable entry, so a test changes only the field it is about.
// The number is in small letters on purpose: the tests expect it back as ADM1.
struct Entry {
    QString school = QStringLiteral("实验小学");
    QString number = QStringLiteral("adm1");
    QString name = QStringLiteral("王老师");
    QString password = QStringLiteral("pw1");
    QString confirmation = QStringLiteral("pw1");
};

// Types in the order school, number, name, password, confirmation, which is not the order of the
// edits' numbers. The focus ends in QVEdit3, where setsUpTheSchool then presses F3.
void fill(TEnrolForm& form, const Entry& entry) {
    // Emptied first, so that the edits hold the entry and nothing the window put there itself. An
    // empty field in the entry then stays empty, as no key is sent for it.
    for (TQVEdit* edit : {form.QVEdit1, form.QVEdit4, form.QVEdit5, form.QVEdit2, form.QVEdit3})
        edit->clear();
    TestInput::typeText(form.QVEdit1, entry.school);
    form.QVEdit4->setFocus();
    QTest::keyClicks(form.QVEdit4, entry.number);
    TestInput::typeText(form.QVEdit5, entry.name);
    form.QVEdit2->setFocus();
    QTest::keyClicks(form.QVEdit2, entry.password);
    form.QVEdit3->setFocus();
    QTest::keyClicks(form.QVEdit3, entry.confirmation);
}

// The two questions that follow a complete entry: the school type (1, 2, or 0 to close the
// window) and the numbering options.
void answerQuestions(int schoolType, bool staffNumbers, bool startupBackup) {
    // Both handlers capture by value: they run during the later click or key, when this function
    // has returned and its parameters are gone.
    WhenModal<TSelectItemForm>([schoolType](TSelectItemForm* form) {
        if (schoolType == 0)
            return;
        // The type counts from 1 and the buttons from 0, so type 1 clicks Button(0) and type 2
        // clicks Button(1).
        form->RadioGroup->Button(schoolType - 1)->click();
        form->Button_ok->click();
    });
    WhenModal<TSetAutoIDForm>([staffNumbers, startupBackup](TSetAutoIDForm* form) {
        form->CheckBox2->setChecked(staffNumbers);
        // The setting behind this box is stored the other way round: unchecked here, it is
        // expected as "是" under "不自动数据备份".
        form->CheckBox6->setChecked(startupBackup);
        form->Button_ok->click();
    });
}

} // namespace

// The first-run setup on a fresh installation: what it refuses, what it writes, and that it
// writes all of it or nothing.
class TestEnrolForm : public QObject {
    Q_OBJECT

    QTemporaryDir m_settings;
    std::unique_ptr<TestDatabase> m_db;
    std::optional<LoggedOnUser> m_user;

private Q_SLOTS:
    // Sends the user's INI settings to a temporary folder before any window is made, so the tests
    // neither read nor change those of the person running them.
    void initTestCase() { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path()); }

    void init() {
        m_db = std::make_unique<ProgramDatabase>();
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        // A successful setup turns this global on and it outlives the test, so it is put back
        // here; the failure tests rely on finding it still false.
        GFirstRun = false;
        m_user.emplace(QStringLiteral("G001"));
        // Fixed because the administrator's CREATE_DATE is compared with this very date.
        GToday = "2024-09-01";
    }
    void cleanup() {
        // Released in the reverse order of init, the user before the database.
        m_user.reset();
        m_db.reset();
    }

    void refusesIncompleteEntries_data() {
        // An index into the array of fields in refusesIncompleteEntries; the row's text replaces
        // the default of that one field.
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // Blanks alone count as nothing entered, here and for the name below.
        QTest::newRow("no school") << 0 << "  "
                                   << "必须输入企业名称"
                                   << "QVEdit1";
        QTest::newRow("no number") << 1 << ""
                                   << "必须输入用户编号"
                                   << "QVEdit4";
        QTest::newRow("no name") << 2 << " "
                                 << "必须输入用户姓名"
                                 << "QVEdit5";
        QTest::newRow("no password") << 3 << ""
                                     << "必须输入用户口令"
                                     << "QVEdit2";
        QTest::newRow("no confirmation") << 4 << ""
                                         << "必须确认用户口令"
                                         << "QVEdit3";
        // Both fields are filled but differ, pw1 against pw2, and the focus goes back to the
        // password, not to the confirmation as when that is empty.
        QTest::newRow("confirmation differs") << 4 << "pw2"
                                              << "口令确认错误"
                                              << "QVEdit2";
    }

    void refusesIncompleteEntries() {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        Entry entry;
        // The order must match the column "field": 0 is the school, 4 the confirmation. For
        // "confirmation differs", fields[4] becomes pw2 while the password stays pw1.
        QString* fields[] = {&entry.school, &entry.number, &entry.name, &entry.password, &entry.confirmation};
        *fields[field] = text;
        MessageRecorder messages;
        TEnrolForm form;
        form.show();
        // Qt reports a focus widget only for the active window; without this line focusWidget()
        // below could be null.
        QApplication::setActiveWindow(&form);
        fill(form, entry);
        // No answers are queued, since the refusal must come before either question is asked.
        click(form.Button_Ok);
        QCOMPARE(messages.texts(), QStringList{message});
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QVERIFY(form.isVisible());
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_USER_TABLE"), 0);
        QCOMPARE(
            m_db->value("SELECT COMPANY_NAME FROM SYS_COMPANY_TABLE WHERE COMPANY_ID = 'G001'").toString(),
            QString("学校名称"));
    }

    void setsUpTheSchool_data() {
        QTest::addColumn<int>("schoolType");
        QTest::addColumn<QString>("primary");
        // The score notice has a column for each subject of the school's own default sheet: nine
        // in a primary school, thirteen in another.
        QTest::addColumn<int>("subjects");
        QTest::newRow("primary school") << 1 << "是" << 9;
        QTest::newRow("secondary school") << 2 << "否" << 13;
        // Closing the choice does not stop the setup: the school is stored like a secondary one.
        QTest::newRow("choice window closed") << 0 << "否" << 13;
    }

    void setsUpTheSchool() {
        QFETCH(int, schoolType);
        QFETCH(QString, primary);
        QFETCH(int, subjects);
        // The departments under a school of another name, another user with rights, and the
        // templates the installation wrote, which must all come out right.
        SchoolFixture::addDepartments(*m_db);
        QCOMPARE(TShippedTemplates::WriteMissing(m_db->databaseFolder(), false), QString());
        // This user and the right granted next must not keep a row in SYS_RIGHT_TABLE, which is
        // counted after the setup.
        m_db->exec("INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, USE_PASSWORD, SYS_USER, STOP_RIGHT) "
                   "VALUES ('007', '赵老师', 'x', '否', '有效')");
        m_db->grant("007", "学生资料录入编辑", {.Browse = "是"});
        MessageRecorder messages;
        TEnrolForm form;
        form.show();
        fill(form, {});
        // The edit itself already shows capitals for the typed adm1, before anything is stored.
        QCOMPARE(form.QVEdit4->text(), QString("ADM1"));
        answerQuestions(schoolType, true, false);
        // F3 in the last edit confirms just as Button_Ok does in the other tests.
        QTest::keyClick(form.QVEdit3, Qt::Key_F3);

        QCOMPARE(form.result(), mrOk);
        QVERIFY(!form.isVisible());
        QCOMPARE(messages.texts(),
                 QStringList{"您的用户名称是：王老师\n\r用户编号是：ADM1\n\r您的口令是：pw1       "});
        QCOMPARE(messages.messages().first().kind, TMessageKind::Success);
        QCOMPARE(
            m_db->value("SELECT COMPANY_NAME FROM SYS_COMPANY_TABLE WHERE COMPANY_ID = 'G001'").toString(),
            QString("实验小学"));
        // Only the school's own row G001 takes the new name; a department below it keeps its own.
        QCOMPARE(
            m_db->value("SELECT COMPANY_NAME FROM SYS_COMPANY_TABLE WHERE COMPANY_ID = '001'").toString(),
            QString("教务处"));
        // All columns stand in the condition, so a single wrong value makes the count 0.
        QCOMPARE(
            m_db->count("SELECT COUNT(*) FROM SYS_USER_TABLE WHERE USE_ID = 'ADM1' AND USE_NAME = '王老师' "
                        "AND USE_PASSWORD = 'pw1' AND SYS_USER = '是' AND STOP_RIGHT = '有效' "
                        "AND CREATE_NAME = '王老师' AND CREATE_DATE = '2024-09-01'"),
            1);
        // One row per program, every right granted, and nobody else's rights left.
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_RIGHT_TABLE"), 9);
        // Counts the programs for which ADM1 lacks a row with all seven rights. Zero here shows
        // that none was left out, and the total above that no other rows remain.
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_PROGRAM_TABLE P WHERE NOT EXISTS (SELECT 1 FROM "
                             "SYS_RIGHT_TABLE R WHERE R.USE_ID = 'ADM1' AND R.COMPOSE_ID = P.COMPOSE_ID AND "
                             "R.PROGRAM_ID = P.PROGRAM_ID AND R.ADD_RIGHT = '是' AND R.EDIT_RIGHT = '是' AND "
                             "R.DElETE_RIGHT = '是' AND R.BROWSE_RIGHT = '是' AND R.PRINT_RIGHT = '是' AND "
                             "R.VERIFY_RIGHT = '是' AND R.CURRENCY_RIGHT = '是')"),
                 0);
        QCOMPARE(m_db->value("SELECT AUTO_ID FROM SYS_ID_TABLE WHERE NAME_ID = '小学'").toString(), primary);
        QCOMPARE(m_db->value("SELECT AUTO_ID FROM SYS_ID_TABLE WHERE NAME_ID = '教师编号'").toString(),
                 QString("是"));
        QCOMPARE(m_db->value("SELECT AUTO_ID FROM SYS_ID_TABLE WHERE NAME_ID = '不自动数据备份'").toString(),
                 QString("是"));
        // Seven rows of type M and the notice of type MD checked next make the eight that
        // failedStoreAnnouncesNoAccount counts in all.
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_PRINT_NAME_TABLE WHERE PRINT_TYPE = 'M'"), 7);
        QCOMPARE(
            m_db->value(
                    "SELECT PRINT_INDEX || '/' || PRINT_NAME || '/' || PRINT_TYPE FROM SYS_PRINT_NAME_TABLE "
                    "WHERE PRINT_ID = '200700000014'")
                .toString(),
            QString("SelectStudentsSubjectForm/学生考试成绩通知单/MD"));
        QCOMPARE(m_db->value("SELECT PRINT_INDEX || '/' || PRINT_NAME FROM SYS_PRINT_NAME_TABLE "
                             "WHERE PRINT_ID = '200700000011'")
                     .toString(),
                 QString("EmployeeFormMaster1/教师保险及薪金资料"));
        const QStringList texts = TemplateTexts(m_db->databaseFolder() + "/200700000014");
        const QString column = QStringLiteral("[=SUBJECT_NUMBER_FIELD%1]");
        // The last expected column must be there and the one after it must not: for a primary
        // school FIELD9 but no FIELD10, for the others FIELD13 but no FIELD14.
        QVERIFY2(texts.contains(column.arg(subjects)) && !texts.contains(column.arg(subjects + 1)),
                 qPrintable(texts.join(' ')));
        // The session passes from G001 to the new administrator without another logon.
        QCOMPARE(GUserId, QString("ADM1"));
        QCOMPARE(GUserName, QString("王老师"));
        QVERIFY(GIsSysUser);
        QVERIFY(GFirstRun);
        QCOMPARE(GCompanyName, QString("实验小学"));
    }

    void missingSchoolRowIsCreated() {
        // With no row left to rename, the setup has to insert G001 itself, with G002 as its
        // PRIOR_ID.
        m_db->exec("DELETE FROM SYS_COMPANY_TABLE");
        MessageRecorder messages;
        TEnrolForm form;
        form.show();
        fill(form, {});
        answerQuestions(1, false, true);
        click(form.Button_Ok);
        QCOMPARE(form.result(), mrOk);
        QCOMPARE(
            m_db->value(
                    "SELECT PRIOR_ID || ':' || COMPANY_NAME FROM SYS_COMPANY_TABLE WHERE COMPANY_ID = 'G001'")
                .toString(),
            QString("G002:实验小学"));
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_COMPANY_TABLE"), 1);
    }

    // The setup stores the number in capitals; a user stored in other letters is the same user,
    // and so is one an earlier version stored with blanks round the number.
    void existingUserNumberIsReplaced_data() {
        QTest::addColumn<QString>("stored");
        QTest::newRow("same letters") << "ADM1";
        QTest::newRow("small letters") << "adm1";
        QTest::newRow("a blank after it") << "ADM1 ";
        // U+3000 is the full-width blank of Chinese text, so trimming must cover more than the
        // ASCII blank.
        QTest::newRow("between blanks, small letters") << QStringLiteral("\u3000adm1 ");
    }
    void existingUserNumberIsReplaced() {
        QFETCH(QString, stored);
        // The number is bound as a parameter, so its blanks and letter case reach the table
        // exactly as given.
        m_db->database().exec("INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, USE_PASSWORD, SYS_USER, "
                              "STOP_RIGHT) VALUES (?, '旧用户', 'old', '否', '停用')",
                              {stored});
        MessageRecorder messages;
        TEnrolForm form;
        form.show();
        fill(form, {});
        answerQuestions(1, false, true);
        click(form.Button_Ok);
        // Name, administrator flag and state are joined into one value: "旧用户", "否" and "停用" must
        // all have given way to the new ones.
        QCOMPARE(
            m_db->value("SELECT USE_NAME || SYS_USER || STOP_RIGHT FROM SYS_USER_TABLE WHERE USE_ID = 'ADM1'")
                .toString(),
            QString("王老师是有效"));
        // A count of 1 shows that the old spelling was replaced and not left beside the new ADM1.
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_USER_TABLE"), 1);
    }

    // The administrator cannot be written: the school keeps its name, the other users keep their
    // rights, and the window stays for another try.
    void failedAdministratorWritesNothing() {
        m_db->grant("007", "学生资料录入编辑", {.Browse = "是"});
        // One statement: the fixture's splitter would cut the trigger at its inner semicolon.
        m_db->database().exec("CREATE TRIGGER refuse_users BEFORE INSERT ON SYS_USER_TABLE BEGIN SELECT "
                              "RAISE(ABORT, 'refused'); END");
        MessageRecorder messages;
        TEnrolForm form;
        form.show();
        fill(form, {});
        // No answers are queued: the administrator is written, and here refused, before the
        // questions come up.
        click(form.Button_Ok);
        QCOMPARE(messages.texts(), QStringList{"用户注册错误"});
        QVERIFY(form.isVisible());
        QCOMPARE(
            m_db->value("SELECT COMPANY_NAME FROM SYS_COMPANY_TABLE WHERE COMPANY_ID = 'G001'").toString(),
            QString("学校名称"));
        // The rights of others are removed in a successful setup, so this row shows that their
        // removal was undone or never reached.
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_RIGHT_TABLE WHERE USE_ID = '007'"), 1);
        QVERIFY(!GFirstRun);
        QCOMPARE(GUserId, QString("G001"));
    }

    // A setup that cannot be stored (the disk refuses the first write; or the database refuses
    // the commit, after every question was answered) says so and why, announces no account,
    // stores nothing and keeps the window for another try, which then stores it all.
    void failedStoreAnnouncesNoAccount_data() {
        QTest::addColumn<bool>("atCommit");
        QTest::addColumn<QString>("said"); // %1: the database's file
        QTest::newRow("the disk refuses every write")
            << false << "企业名称注册错误\n数据库“%1”不能写入：文件超过了系统允许的大小";
        QTest::newRow("the commit is refused") << true << "注册过程发生错误，没有保存任何注册资料";
    }
    void failedStoreAnnouncesNoAccount() {
        QFETCH(bool, atCommit);
        QFETCH(QString, said);
        m_db->grant("007", "学生资料录入编辑", {.Browse = "是"});
        TDatabase& database = m_db->database();
        if (atCommit) {
            // A row the administrator's insert adds that only the commit finds without its parent.
            database.exec("PRAGMA foreign_keys = ON");
            database.exec("CREATE TABLE T_PARENT (ID VARCHAR(4) PRIMARY KEY)");
            // A deferred reference is checked at the commit and not at the insert. T_PARENT stays
            // empty, so the trigger's row 'none' lets the administrator's insert succeed and makes
            // the commit fail.
            database.exec("CREATE TABLE T_CHILD (ID VARCHAR(4) REFERENCES T_PARENT (ID) DEFERRABLE INITIALLY "
                          "DEFERRED)");
            database.exec(
                "CREATE TRIGGER late_refusal AFTER INSERT ON SYS_USER_TABLE BEGIN INSERT INTO T_CHILD "
                "VALUES ('none'); END");
        }
        MessageRecorder messages;
        TEnrolForm form;
        form.show();
        fill(form, {});
        if (atCommit) {
            answerQuestions(1, true, false);
            click(form.Button_Ok);
        } else {
            // The limit lasts only as long as this object. It must end with the block, because the
            // second try below has to be able to write.
            const FileSizeLimit noRoom(0);
            click(form.Button_Ok);
        }
        // Only the disk's message has a %1 for the file; for the commit's message arg() changes
        // nothing and merely logs a warning.
        QCOMPARE(messages.texts(), QStringList{said.arg(database.filePath())});
        QVERIFY(form.isVisible());
        QVERIFY(form.result() != mrOk);
        QCOMPARE(
            m_db->value("SELECT COMPANY_NAME FROM SYS_COMPANY_TABLE WHERE COMPANY_ID = 'G001'").toString(),
            QString("学校名称"));
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_USER_TABLE WHERE USE_ID = 'ADM1'"), 0);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_RIGHT_TABLE WHERE USE_ID = '007'"), 1);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_PRINT_NAME_TABLE"), 0);
        QVERIFY(!GFirstRun);

        // Dropping the trigger is enough: nothing else inserts into T_CHILD, so the commit finds
        // no row without a parent.
        if (atCommit)
            database.exec("DROP TRIGGER late_refusal");
        // Forgets the failure message, so that the comparison below sees the second try alone.
        messages.clear();
        // Answers are queued anew for the second try, but the edits are not filled again: the
        // window must have kept the entry.
        answerQuestions(1, true, false);
        click(form.Button_Ok);
        QCOMPARE(form.result(), mrOk);
        QCOMPARE(messages.texts(),
                 QStringList{"您的用户名称是：王老师\n\r用户编号是：ADM1\n\r您的口令是：pw1       "});
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_USER_TABLE WHERE USE_ID = 'ADM1'"), 1);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_PRINT_NAME_TABLE"), 8);
    }

    void closeButtonCancels_data() {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("关闭F4 button") << false;
        QTest::newRow("F4 key") << true;
    }

    void closeButtonCancels() {
        QFETCH(bool, byKey);
        TEnrolForm form;
        form.show();
        // The key goes to an edit, not to the button, to show that F4 works while the user is
        // typing.
        if (byKey)
            QTest::keyClick(form.QVEdit1, Qt::Key_F4);
        else
            click(form.Button_Close);
        // Leaving by either way gives mrCancel, and no user is stored.
        QCOMPARE(form.result(), mrCancel);
        QVERIFY(!form.isVisible());
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_USER_TABLE"), 0);
    }
};

QV_TEST_MAIN(TestEnrolForm)
#include "tst_enrolform.moc"
