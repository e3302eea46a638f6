/*
 * Tests free functions that keep their state outside the caller: in a settings file, in the
 * options table, in the clock or in global strings. For that reason each test gets its own
 * database and its own settings folder, and the clock source is cleared afterwards. The tree-code
 * conditions are checked twice, first as exact text and then by running them on rows. The dialog
 * test goes through the form with WhenModal and afterwards reads the saved options back with the
 * same functions the option tests cover.
 */
#include "framework/QVApplication.h"
#include "framework/QVClock.h"
#include "framework/QVEditUnit.h"
#include "framework/QVGlobal.h"
#include "framework/QVModalResult.h"
#include "platform/db/TDatabase.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestInput.h"
#include "tests/support/TestMain.h"
#include "tests/support/WhenModal.h"
#include "windowkit/choose/SetAutoIDFormUnit.h"
#include "windowkit/find/FindFormDialogUnit.h"
#include "windowkit/forms/QVAppFun.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using TestInput::click;

// The settings store, the options table, the tree-code conditions, the working date and the
// numbering options dialog.
class TestQVAppFun : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // Deleting the object removes the folder with the settings file in it, so nothing written by
    // one test is there for the next.
    std::unique_ptr<QTemporaryDir> m_settings;

    QStringList selected(const QString& sql) {
        QStringList codes;
        QSqlQuery query = m_db->database().exec(sql);
        while (query.next())
            codes << query.value(0).toString();
        return codes;
    }

private Q_SLOTS:
    // The database is made anew for each test, since some of them drop or change SYS_ID_TABLE and
    // others count its rows. The settings path has to be set before the tested functions open the
    // settings, because QSettings applies it only to objects created later.
    void init() {
        m_db = std::make_unique<TestDatabase>();
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        // Never the user's own settings.
        m_settings = std::make_unique<QTemporaryDir>();
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings->path());
    }
    void cleanup() {
        m_db.reset();
        m_settings.reset();
        // Takes away the fixed time that todayAndNow sets, so it cannot reach a later test. Here
        // it happens even when that test stops at a failed comparison.
        QVClock::setSource({});
    }

    void settingsRoundTrip_data();
    void settingsRoundTrip();
    void settingsMissing();
    void settingsCannotBeOpened();
    void options_data();
    void options();
    void optionWriteFails();
    void codeConditionTexts_data();
    void codeConditionTexts();
    void codeConditionsSelectTheSubTree_data();
    void codeConditionsSelectTheSubTree();
    void todayAndNow();
    void formImes();
    void numberingDialog_data();
    void numberingDialog();
};

void TestQVAppFun::settingsRoundTrip_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("asInteger");
    QTest::newRow("input method") << "QVStudentsImes"
                                  << "中文 (简体) - 微软拼音"
                                  << "";
    QTest::newRow("colour") << "QVStudentsColor"
                            << "16777215"
                            << "16777215";
    // The integer read gives back a text, and an empty one when the stored value is no number. The
    // plain read of the same name still returns 浅蓝, so the value itself is not rejected or
    // changed.
    QTest::newRow("colour that is no number") << "QVStudentsColor"
                                              << "浅蓝"
                                              << "";
    QTest::newRow("backup folder") << "QVStudentsData"
                                   << "/home/学校/备份/"
                                   << "";
}

void TestQVAppFun::settingsRoundTrip() {
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, asInteger);
    MessageRecorder recorder;
    WriteRegString(name, value);
    QCOMPARE(ReadRegString(name), value);
    QCOMPARE(ReadRegIntString(name), asInteger);
    // The 2 at the end makes the second value differ from the first, so the read that follows
    // cannot be satisfied by what WriteRegString left behind.
    SaveRegString(name, value + "2");
    QCOMPARE(ReadRegString(name), value + "2");
    // Proves that the values went to the temporary folder, under the organisation and file name
    // expected there, and not to some other store.
    QVERIFY(QFile::exists(m_settings->filePath("QVSOFTWARE/QVSOFTWARE.ini")));
    QVERIFY(recorder.texts().isEmpty());
}

void TestQVAppFun::settingsMissing() {
    MessageRecorder recorder;
    // A name that was never written reads as an empty text in both forms and gives no message;
    // only a store that cannot be opened is reported.
    QCOMPARE(ReadRegString("QVQVStudents"), QString());
    QCOMPARE(ReadRegIntString("QVStudentsColor"), QString());
    QVERIFY(recorder.texts().isEmpty());
}

void TestQVAppFun::settingsCannotBeOpened() {
    // The settings folder would have to be made inside a file.
    QFile blocker(m_settings->filePath("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The path is now a plain file, so no folder can be created below it. The write and the read
    // each fail and each show the message once, which makes the two texts expected below. The next
    // init sets a usable path again.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, blocker.fileName());
    MessageRecorder recorder;
    WriteRegString("QVStudentsImes", "拼音");
    QCOMPARE(ReadRegString("QVStudentsImes"), QString());
    QCOMPARE(recorder.texts(), (QStringList{"注册表打开错误", "注册表打开错误"}));
    QCOMPARE(recorder.messages().first().caption, QString("提示信息"));
    QCOMPARE(recorder.messages().first().kind, TMessageKind::Prompt);
}

// Options are rows of SYS_ID_TABLE: "是" is on, anything else or no row is off.
void TestQVAppFun::options_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("on");
    QTest::addColumn<int>("rows");
    // The table starts with five rows. Setting an option that has a row must change that row and
    // keep the count at 5, while a new name adds one and gives 6.
    QTest::newRow("shipped option on") << "教师编号"
                                       << "是" << true << 5;
    QTest::newRow("shipped option off") << "不自动数据备份"
                                        << "否" << false << 5;
    QTest::newRow("new option") << "新选项"
                                << "是" << true << 6;
    QTest::newRow("other value") << "小学"
                                 << "Y" << false << 5;
    QTest::newRow("name with a quote") << "O'Brien's"
                                       << "是" << true << 6;
}

void TestQVAppFun::options() {
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(bool, on);
    QFETCH(int, rows);
    MessageRecorder recorder;
    // The options named in the data start as off or have no row, so a true result afterwards can
    // only come from SetSysOption.
    QVERIFY(!IsSysOptionOn(name));
    SetSysOption(name, value);
    QCOMPARE(IsSysOptionOn(name), on);
    QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_ID_TABLE"), rows);
    // The name is passed as a bound value, so the check finds O'Brien's without any quoting of its
    // own. Comparing the stored text also covers values such as Y, which read as off but must
    // still be saved as given.
    QSqlQuery stored = m_db->database().exec("SELECT AUTO_ID FROM SYS_ID_TABLE WHERE NAME_ID = ?", {name});
    QVERIFY(stored.next());
    QCOMPARE(stored.value(0).toString(), value);
    QVERIFY(recorder.texts().isEmpty());
}

void TestQVAppFun::optionWriteFails() {
    // Without the table the write must fail. The function reports it in one message and returns
    // normally to its caller.
    m_db->exec("DROP TABLE SYS_ID_TABLE");
    MessageRecorder recorder;
    SetSysOption("教师编号", "是");
    QCOMPARE(recorder.texts(), QStringList{"参数保存过程发生错误"});
}

void TestQVAppFun::codeConditionTexts_data() {
    QTest::addColumn<bool>("company");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QString>("expected");
    // Level 0 stands for the whole tree, so there is no condition at all, not even with an alias.
    // A caller that adds its own WHERE or AND has to allow for the empty text.
    QTest::newRow("class, level 0") << false << "001" << 0 << "A"
                                    << "";
    // A level has three digits, so the compared length is three times the level: level 2 gives 6
    // and the code 001002. The text starts with a space and holds neither WHERE nor AND.
    QTest::newRow("class, level 2") << false << "001002" << 2 << ""
                                    << " SUBSTRING(YEAR_CLASS_ID FROM 1  FOR  6) = '001002'";
    QTest::newRow("class, alias") << false << "001" << 1 << "A"
                                  << " SUBSTRING(A.YEAR_CLASS_ID FROM 1  FOR  3) = '001'";
    QTest::newRow("department, level 0") << true << "001" << 0 << ""
                                         << "";
    QTest::newRow("department, level 2") << true << "001002" << 2 << ""
                                         << " SUBSTRING(COMPANY_ID FROM 1  FOR  6) = '001002'";
    // With an alias the department text has two spaces after FROM and before the 1. SQL does not
    // mind, but the comparison is by exact text, so a change in spacing on either side fails here.
    QTest::newRow("department, alias") << true << "001" << 1 << "B"
                                       << " SUBSTRING(B.COMPANY_ID FROM  1  FOR  3) = '001'";
}

void TestQVAppFun::codeConditionTexts() {
    QFETCH(bool, company);
    QFETCH(QString, code);
    QFETCH(int, level);
    QFETCH(QString, alias);
    QFETCH(QString, expected);
    QCOMPARE(company ? CompanyCodeCondition(code, level, alias) : YearClassCodeCondition(code, level, alias),
             expected);
    // The top level is the first three digits, here 001 out of 001002003. It does not depend on
    // the data row and is simply checked again with each one.
    QCOMPARE(GetTopLevelCode("001002003"), QString("001"));
}

// The conditions run on the database and select a node with everything under it.
void TestQVAppFun::codeConditionsSelectTheSubTree_data() {
    QTest::addColumn<bool>("company");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("school year") << false << "001" << 1 << ""
                                 << QStringList{"001", "001001", "001001001", "001001002", "001002"};
    QTest::newRow("grade, with alias")
        << false << "001001" << 2 << "A" << QStringList{"001001", "001001001", "001001002"};
    QTest::newRow("class") << false << "001001002" << 3 << "" << QStringList{"001001002"};
    QTest::newRow("department, with alias") << true << "002" << 1 << "A" << QStringList{"002", "002001"};
    QTest::newRow("department") << true << "001001" << 2 << "" << QStringList{"001001"};
    // The quote must be escaped in the condition, otherwise it would end the SQL literal early. As
    // an ordinary character it gives a query that runs and matches none of the inserted codes.
    QTest::newRow("code with a quote") << false << "0'1" << 1 << "" << QStringList{};
}

void TestQVAppFun::codeConditionsSelectTheSubTree() {
    QFETCH(bool, company);
    QFETCH(QString, code);
    QFETCH(int, level);
    QFETCH(QString, alias);
    QFETCH(QStringList, expected);
    // Holds two trees, so that a condition that is too wide would bring in codes starting with
    // 002. For 001001 at level 2 the first six digits are compared: 001001, 001001001 and
    // 001001002 match, 001002 does not.
    for (const char* id : {"001", "001001", "001001001", "001001002", "001002", "002", "002001", "002001001"})
        m_db->exec(QString("INSERT INTO QV_YEAR_CLASS_TABLE (YEAR_CLASS_ID) VALUES ('%1')").arg(id));
    for (const char* id : {"001", "001001", "002", "002001"})
        m_db->exec(QString("INSERT INTO SYS_COMPANY_TABLE (COMPANY_ID) VALUES ('%1')").arg(id));
    const QString table = company ? "SYS_COMPANY_TABLE" : "QV_YEAR_CLASS_TABLE";
    const QString column = company ? "COMPANY_ID" : "YEAR_CLASS_ID";
    const QString condition =
        company ? CompanyCodeCondition(code, level, alias) : YearClassCodeCondition(code, level, alias);
    // The condition follows WHERE directly and brings its own leading space. A row with level 0
    // would not work here, since its empty condition would leave WHERE followed by AND. The root
    // G001 is left out because the expected lists name only codes inserted above.
    const QString sql = "SELECT " + column + " FROM " + table + (alias.isEmpty() ? QString() : " " + alias) +
                        " WHERE" + condition + " AND " + column + " <> 'G001' ORDER BY 1";
    QCOMPARE(selected(sql), expected);
}

void TestQVAppFun::todayAndNow() {
    QVClock::setSource([] { return QDateTime(QDate(2024, 6, 5), QTime(9, 7, 30)); });
    // The two globals hold the time of the last refresh and do not follow the clock by themselves.
    // The seconds are cut off, so 09:07:30 gives 09:07, and single digits get a leading zero.
    RefreshTodayAndNow();
    QCOMPARE(GToday, QString("2024-06-05"));
    QCOMPARE(GNowTime, QString("09:07"));
}

// Text fields open with the remembered input method; number and date fields and controls
// tagged 100 are left without.
void TestQVAppFun::formImes() {
    QWidget form;
    auto* text = new TQVEdit(&form);
    auto* number = new TQVEdit(&form);
    number->EditType = etInteger;
    auto* kept = new TQVEdit(&form);
    // The tag makes SetFormImes pass the control over, so it keeps the name it already has. The
    // date combo below also starts with 五笔 but has it cleared, which shows the difference between
    // skipped and left without.
    kept->Tag = 100;
    kept->ImeName = "五笔";
    auto* memo = new TQVDBMemo(&form);
    auto* combo = new TQVComboBox(&form);
    combo->EditType = etDate;
    combo->ImeName = "五笔";
    // A find dialog that belongs to the form is given the input method too, although it is not
    // shown at this point.
    auto* find = new TFindFormDialog(&form);
    SetFormImes(&form, "拼音");
    QCOMPARE(find->ImeName, QString("拼音"));
    QCOMPARE(text->ImeName, QString("拼音"));
    QCOMPARE(number->ImeName, QString());
    QCOMPARE(kept->ImeName, QString("五笔"));
    QCOMPARE(memo->ImeName, QString("拼音"));
    QCOMPARE(combo->ImeName, QString());
}

// The dialog shows the two options and saves them on every way out.
void TestQVAppFun::numberingDialog_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("确定") << "ok";
    QTest::newRow("Esc") << "esc";
    QTest::newRow("window closed") << "close";
}

void TestQVAppFun::numberingDialog() {
    QFETCH(QString, way);
    // Both options start as on, so the test can see each of them change to off. They are written
    // straight to the table, before the dialog reads them.
    m_db->exec("UPDATE SYS_ID_TABLE SET AUTO_ID = '是' WHERE NAME_ID = '教师编号'");
    m_db->exec("UPDATE SYS_ID_TABLE SET AUTO_ID = '是' WHERE NAME_ID = '不自动数据备份'");
    MessageRecorder recorder;
    // Both start as the opposite of what the dialog should show. If the form never opened, the
    // checks after the call would fail instead of passing by chance.
    bool shownTeacher = false;
    bool shownBackup = true;
    WhenModal<TSetAutoIDForm>([&](TSetAutoIDForm* form) {
        QCOMPARE(form->windowTitle(), QString("编号方式设置窗口"));
        shownTeacher = form->CheckBox2->isChecked();
        // This box shows the reverse of its option: 不自动数据备份 is on, so the box is not ticked. The
        // click ticks it, and that has to store 否.
        shownBackup = form->CheckBox6->isChecked();
        // Clicks near the left edge at half height, where the box itself is drawn, since the
        // widget may be wider than the part that reacts to the mouse.
        QTest::mouseClick(form->CheckBox2, Qt::LeftButton, {}, QPoint(5, form->CheckBox2->height() / 2));
        QTest::mouseClick(form->CheckBox6, Qt::LeftButton, {}, QPoint(5, form->CheckBox6->height() / 2));
        if (way == "ok")
            click(form->Button_ok);
        else if (way == "esc")
            QTest::keyClick(form, Qt::Key_Escape);
        else
            form->close();
    });
    ShowSetAutoIDForm();
    QVERIFY(shownTeacher);
    QVERIFY(!shownBackup);
    QVERIFY(!IsSysOptionOn("教师编号"));
    QVERIFY(!IsSysOptionOn("不自动数据备份"));
    // IsSysOptionOn also gives false for a missing row or an odd value, so the stored text is read
    // as well to make sure that 否 was really written.
    QCOMPARE(m_db->value("SELECT AUTO_ID FROM SYS_ID_TABLE WHERE NAME_ID = '不自动数据备份'").toString(),
             QString("否"));
    QVERIFY(recorder.texts().isEmpty());
}

// Supplies the main function that runs the class. The moc output is included below it because a
// class with Q_OBJECT declared in a .cpp needs its generated code in the same file, after the
// declaration.
QV_TEST_QVAPP_MAIN(TestQVAppFun)

#include "tst_qvappfun.moc"
