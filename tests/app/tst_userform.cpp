#include "app/PasswordChangeUnit.h"
#include "app/ShellWindows.h"
#include "app/UserFormUnit.h"
#include "framework/QVApplication.h"
#include "framework/QVClock.h"
#include "framework/QVEditUnit.h"
#include "framework/QVNDBGrid.h"
#include "framework/QVQueryUnit.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TSession.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/FindFixture.h"
#include "tests/support/LoggedOnUser.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ProgramDatabase.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestInput.h"
#include "tests/support/TestMain.h"
#include "tests/support/WhenModal.h"
#include "windowkit/find/FindSimpleDialogUnit.h"
#include "windowkit/find/QVFindSimpleFormUnit.h"
#include "windowkit/forms/QVChildUnit.h"
#include "windowkit/forms/QVPageControl.h"
#include "windowkit/forms/QVWindowRegistry.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QToolButton>
#include <memory>

// The users window as an administrator uses it: adding, stopping and deleting users on the
// first page, and granting rights box by box on the second.

namespace {

const QString Yes = QStringLiteral("是");
const QString No = QStringLiteral("否");

// The administrator who works the window, a teacher, and a clerk who holds rights already.
void addUsers(const TestDatabase& db) {
    db.exec("INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, USE_PASSWORD, SYS_USER, STOP_RIGHT) VALUES "
            "('001', '管理员', '1', '是', '有效');"
            "INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, USE_PASSWORD, SYS_USER, STOP_RIGHT) VALUES "
            "('002', '张老师', '2', '否', '有效');"
            "INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, USE_PASSWORD, SYS_USER, STOP_RIGHT) VALUES "
            "('005', '李文书', '5', '否', '有效')");
}

QString right(const TestDatabase& db, const QString& user, int program, const QString& column) {
    return db
        .value(
            QString(
                "SELECT %1 FROM SYS_RIGHT_TABLE WHERE USE_ID = '%2' AND COMPOSE_ID = 1 AND PROGRAM_ID = %3")
                .arg(column, user)
                .arg(program))
        .toString();
}

// The boxes CB1..CB5 of the rights page as ticked (1) or not (0).
QString shownBoxes(const TUserForm* form) {
    QString boxes;
    for (const QCheckBox* box : {form->CB1, form->CB2, form->CB3, form->CB4, form->CB5})
        boxes += box->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    return boxes;
}

// Selects the user's row in the list as a click on it would.
void selectRow(TUserForm* form, const QString& userId) {
    QVERIFY(form->Query->Locate("USE_ID", userId));
    TestInput::clickRow(form->DBGrid1, form->Query->RecNo() - 1);
    QCOMPARE(form->Query->FieldByName("USE_ID")->AsString(), userId);
}

} // namespace

using namespace TestInput;

class TestUserForm : public QObject {
    Q_OBJECT

    LoggedOnUser m_user{QStringLiteral("001"), QStringLiteral("管理员"), true};
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<QWidget> m_main;

    QPointer<TUserForm> open() {
        QPointer<TUserForm> form = new TUserForm(m_main.get());
        form->QVChild->ShowChild(1);
        if (!QTest::qWaitForWindowActive(form))
            qWarning("the window did not become active");
        return form;
    }
    void release(QPointer<TUserForm>& form) {
        if (form && form->Query->Editing())
            form->Query->CancelRecord();
        delete form.data();
    }
    // The rights page with the user and the program of "学生资料管理" chosen.
    void showRights(TUserForm* form, const QString& userName, const QString& program) {
        form->PageControl1->setCurrentWidget(form->SheetUserRight);
        clickItem(form->QVDBListBoxUser, userName);
        pick(form->QVDBComboBoxCompose, "学生资料管理");
        clickItem(form->QVDBListBoxProgram, program);
    }

private Q_SLOTS:
    void init() {
        m_db = std::make_unique<ProgramDatabase>();
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        addUsers(*m_db);
        m_main = std::make_unique<QWidget>();
        m_main->resize(1024, 700);
        TQVChild::SetMainForm(m_main.get());
    }
    void cleanup() {
        TQVChild::SetMainForm(nullptr);
        m_main.reset();
        m_db.reset();
    }

    void addUser_data();
    void addUser();
    void administratorCannotBeDeleted();
    void stopUser_data();
    void stopUser();
    void deleteUser_data();
    void deleteUser();
    void findUsers();
    void findComparesNumbersWithoutBlanks_data();
    void findComparesNumbersWithoutBlanks();
    void printFollowsTheState();
    void closingClearsRowsOfGoneUsers();
    void editedUserKeepsItsNumberAndRights();

    void boxTies_data();
    void boxTies();
    void rightsReadBackByTheWindows();
    void selectAllAndInvert();
    void refusedRightShowsWhatIsStored_data();
    void refusedRightShowsWhatIsStored();
    void tickWritesForTheUserShownOnly_data();
    void tickWritesForTheUserShownOnly();
    void boxesShowWhatAnotherCopyTicked();
    void groupBeforeUserShowsNothing();
    void boxesOffUntilChosen();
    void numberTakenInAnyCase_data();
    void numberTakenInAnyCase();
    void gridColumnsFitTheirValues();
    void newUserStartsInTheNumber();
    void boxesFollowTheUserOfTheList();
    void stampsTakenWhenTheRowIsWritten();

    void registeredForTheMenu();
    void render();
};

// ------------------------------------------------------------------------ the user page

void TestUserForm::addUser_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("stored"); // the number of the new row; empty: none saved

    QTest::newRow("new user") << "003"
                              << "王老师" << QStringList{"新用户的口令是: 749 "} << "003";
    QTest::newRow("number taken") << "002"
                                  << "王老师" << QStringList{"用户编号重复"} << "";
    QTest::newRow("name taken") << "003"
                                << "张老师" << QStringList{"用户名称重复"} << "";
    // The checks see what is stored: the number and the name without the blanks round them.
    QTest::newRow("number taken, blanks round it") << " 002 "
                                                   << "王老师" << QStringList{"用户编号重复"} << "";
    QTest::newRow("name taken, blanks round it") << "003"
                                                 << " 张老师 " << QStringList{"用户名称重复"} << "";
    QTest::newRow("blanks round a new number") << " 004 "
                                               << " 赵老师 " << QStringList{"新用户的口令是: 749 "} << "004";
}

void TestUserForm::addUser() {
    QFETCH(QString, number);
    QFETCH(QString, name);
    QFETCH(QStringList, messages);
    QFETCH(QString, stored);
    MessageRecorder recorder;
    QPointer<TUserForm> form = open();
    press(form, Qt::Key_F5);
    QCOMPARE(form->Query->State(), TDataSetState::dsInsert);
    typeInto(form->QVDBEdit1, number);
    typeInto(form->QVDBEdit2, name);
    press(form, Qt::Key_F8);
    QCOMPARE(recorder.texts(), messages);
    if (stored.isEmpty()) {
        // Refused: still adding, and nothing written.
        QCOMPARE(form->Query->State(), TDataSetState::dsInsert);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_USER_TABLE"), 3);
    } else {
        QCOMPARE(form->Query->State(), TDataSetState::dsBrowse);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_USER_TABLE"), 4);
        const QString row = "SELECT %1 FROM SYS_USER_TABLE WHERE USE_ID = '" + stored + "'";
        QCOMPARE(m_db->value(row.arg("USE_NAME")).toString(), name.trimmed());
        QCOMPARE(m_db->value(row.arg("USE_PASSWORD")).toString(), QString("749"));
        QCOMPARE(m_db->value(row.arg("STOP_RIGHT")).toString(), QString("有效"));
        QCOMPARE(m_db->value(row.arg("SYS_USER")).toString(), No);
        QCOMPARE(m_db->value(row.arg("CREATE_NAME")).toString(), QString("管理员"));
        QCOMPARE(form->Query->FieldByName("USE_ID")->AsString(), stored);
        QCOMPARE(recorder.messages().last().kind, TMessageKind::Success);
    }
    release(form);
}

void TestUserForm::administratorCannotBeDeleted() {
    MessageRecorder recorder;
    recorder.answer({true});
    QPointer<TUserForm> form = open();
    selectRow(form, "001");
    press(form, Qt::Key_F7);
    QCOMPARE(recorder.texts(), QStringList{"该用户是系统管理员，不能被删除"});
    QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_USER_TABLE WHERE USE_ID = '001'"), 1);
    release(form);
}

// An administrator stays active whatever the state box says; other users can be stopped.
void TestUserForm::stopUser_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("state");
    QTest::newRow("administrator") << "001" << QStringList{"该用户是系统管理员,不能被停用"} << "有效";
    QTest::newRow("teacher") << "002" << QStringList{} << "停用";
}

void TestUserForm::stopUser() {
    QFETCH(QString, user);
    QFETCH(QStringList, messages);
    QFETCH(QString, state);
    MessageRecorder recorder;
    QPointer<TUserForm> form = open();
    selectRow(form, user);
    press(form, Qt::Key_F6);
    QCOMPARE(form->Query->State(), TDataSetState::dsEdit);
    QVERIFY(form->QVDBEdit1->ReadOnly());
    pick(form->QVDBComboBox1, "停用");
    press(form, Qt::Key_F8);
    QCOMPARE(recorder.texts(), messages);
    QCOMPARE(form->Query->State(), TDataSetState::dsBrowse);
    QCOMPARE(m_db->value("SELECT STOP_RIGHT FROM SYS_USER_TABLE WHERE USE_ID = '" + user + "'").toString(),
             state);
    QCOMPARE(m_db->value("SELECT EDIT_NAME FROM SYS_USER_TABLE WHERE USE_ID = '" + user + "'").toString(),
             QString("管理员"));
    release(form);
}

// The user and the user's rights go together, or neither goes.
void TestUserForm::deleteUser_data() {
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("lockedTable"); // a table whose rows cannot be deleted
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("confirmed") << true << "" << QStringList{"请确认是否删除 ?"} << true;
    QTest::newRow("declined") << false << "" << QStringList{"请确认是否删除 ?"} << false;
    QTest::newRow("the rights cannot be deleted")
        << true << "SYS_RIGHT_TABLE" << QStringList{"请确认是否删除 ?", "用户权限删除过程发生错误"} << false;
    QTest::newRow("the user's row cannot be deleted")
        << true << "SYS_USER_TABLE" << QStringList{"请确认是否删除 ?", "数据删除过程发生错误"} << false;
}

void TestUserForm::deleteUser() {
    QFETCH(bool, confirm);
    QFETCH(QString, lockedTable);
    QFETCH(QStringList, messages);
    QFETCH(bool, deleted);
    m_db->grant("002", "学生资料录入编辑", {.Add = Yes, .Browse = Yes});
    m_db->grant("002", "学生成绩统计查询", {.Add = No, .Browse = Yes});
    m_db->grant("005", "学生资料录入编辑", {.Add = Yes, .Browse = Yes});
    if (!lockedTable.isEmpty())
        m_db->database().exec("CREATE TRIGGER KEEP_ROWS BEFORE DELETE ON " + lockedTable +
                              " BEGIN SELECT RAISE(ABORT, 'kept'); END");
    MessageRecorder recorder;
    recorder.answer({confirm});
    QPointer<TUserForm> form = open();
    selectRow(form, "002");
    press(form, Qt::Key_F7);
    QCOMPARE(recorder.texts(), messages);
    QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_USER_TABLE WHERE USE_ID = '002'"), deleted ? 0 : 1);
    QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_RIGHT_TABLE WHERE USE_ID = '002'"), deleted ? 0 : 2);
    QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_RIGHT_TABLE WHERE USE_ID = '005'"), 1);
    QCOMPARE(form->Query->RecordCount(), deleted ? 2 : 3);
    release(form);
}

// F10 finds users by one condition; all data lists every user by number.
void TestUserForm::findUsers() {
    MessageRecorder recorder;
    QPointer<TUserForm> form = open();
    WhenModal<TQVFindSimpleForm>([](TQVFindSimpleForm* find) {
        TestInput::choose(find->ComboBox1, "用户姓名");
        TestInput::choose(find->ComboBox2, "相似");
        TestInput::typeText(find->TextEdit, "老师");
        QTest::keyClick(find->TextEdit, Qt::Key_F3);
    });
    press(form, Qt::Key_F10);
    QCOMPARE(recorder.texts(), QStringList{"共找到 1 个符合条件的纪录"});
    QCOMPARE(form->Query->RecordCount(), 1);
    QCOMPARE(form->Query->FieldByName("USE_ID")->AsString(), QString("002"));

    recorder.clear();
    WhenModal<TQVFindSimpleForm>([](TQVFindSimpleForm* find) { click(find->AllDataButton); });
    press(form, Qt::Key_F10);
    QCOMPARE(recorder.texts(), QStringList{"共找到 3 个符合条件的纪录"});
    QCOMPARE(form->Query->RecordCount(), 3);
    release(form);
}

// The user's number and name are kept apart: the find compares them without the blanks an
// earlier version stored round some, the number in any letters.
void TestUserForm::findComparesNumbersWithoutBlanks_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("comparison");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("users");
    QTest::newRow("number stored with a blank after it") << "用户编号"
                                                         << "等于"
                                                         << "007" << QStringList{"007 "};
    QTest::newRow("number stored with a blank before it, small letters") << "用户编号"
                                                                         << "等于"
                                                                         << "ab12" << QStringList{" AB12"};
    QTest::newRow("name stored with a blank after it") << "用户姓名"
                                                       << "等于"
                                                       << "赵老师" << QStringList{"007 "};
    QTest::newRow("number not equal") << "用户编号"
                                      << "不等于"
                                      << "007" << QStringList{" AB12", "001", "002", "005"};
}

void TestUserForm::findComparesNumbersWithoutBlanks() {
    QFETCH(QString, field);
    QFETCH(QString, comparison);
    QFETCH(QString, value);
    QFETCH(QStringList, users);
    m_db->exec("INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, USE_PASSWORD, SYS_USER, STOP_RIGHT) VALUES "
               "('007 ', '赵老师 ', '7', '否', '有效'), (' AB12', '钱老师', '8', '否', '有效')");
    MessageRecorder recorder;
    QPointer<TUserForm> form = open();
    WhenModal<TQVFindSimpleForm>([field, comparison, value](TQVFindSimpleForm* find) {
        TestInput::choose(find->ComboBox1, field);
        TestInput::choose(find->ComboBox2, comparison);
        TestInput::typeText(find->TextEdit, value);
        QTest::keyClick(find->TextEdit, Qt::Key_F3);
    });
    press(form, Qt::Key_F10);
    QCOMPARE(recorder.texts(), QStringList{QString("共找到 %1 个符合条件的纪录").arg(users.size())});
    QStringList found;
    for (int row = 0; row < form->Query->RecordCount(); ++row)
        found << form->Query->RowText(row, form->Query->FieldByName("USE_ID"));
    found.sort();
    QCOMPARE(found, users);
    release(form);
}

// The user list prints through the list preview of the reports, which is not part of the
// program yet.
// The list prints while it is browsed on the user page.
void TestUserForm::printFollowsTheState() {
    MessageRecorder recorder;
    QPointer<TUserForm> form = open();
    QVERIFY(form->button_print->isEnabled());
    press(form, Qt::Key_F5);
    QVERIFY(!form->button_print->isEnabled());
    press(form, Qt::Key_F9);
    QVERIFY(form->button_print->isEnabled());
    form->PageControl1->setCurrentWidget(form->SheetUserRight);
    QVERIFY(!form->button_print->isEnabled());
    form->PageControl1->setCurrentWidget(form->SheetUser);
    QVERIFY(form->button_print->isEnabled());
    QVERIFY(form->button_add->isEnabled());
    QVERIFY(form->button_find->isEnabled());
    release(form);
}

void TestUserForm::closingClearsRowsOfGoneUsers() {
    m_db->grant("002", "学生资料录入编辑", {.Add = Yes, .Browse = Yes});
    m_db->grant("999", "学生资料录入编辑", {.Add = Yes, .Browse = Yes});
    // A user deleted in another copy, whose rows stayed.
    m_db->exec("DELETE FROM SYS_USER_TABLE WHERE USE_ID = '999'");
    m_db->exec("INSERT INTO SYS_STUDENTS_DBGRID_TABLE (USE_ID, FORM_NAME, DBGRID_NAME, FIELD_NAME) VALUES "
               "('999', 'StudentsForm', 'DBGrid1', 'STUDENTS_ID');"
               "INSERT INTO SYS_STUDENTS_DBGRID_TABLE (USE_ID, FORM_NAME, DBGRID_NAME, FIELD_NAME) VALUES "
               "('002', 'StudentsForm', 'DBGrid1', 'STUDENTS_ID')");
    MessageRecorder recorder;
    QPointer<TUserForm> form = open();
    press(form, Qt::Key_F12);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(form.isNull());
    QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_RIGHT_TABLE WHERE USE_ID = '999'"), 0);
    QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_STUDENTS_DBGRID_TABLE WHERE USE_ID = '999'"), 0);
    QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_RIGHT_TABLE WHERE USE_ID = '002'"), 1);
    QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_STUDENTS_DBGRID_TABLE WHERE USE_ID = '002'"), 1);
}

// A user number is the key of the user's rights, which an edit cannot change: a user an earlier
// version stored with a blank after the number keeps it, and with it the rights, when the note
// is edited and the window closed. The name, kept apart too, is written without the blank it
// was stored with, the user no duplicate of itself.
void TestUserForm::editedUserKeepsItsNumberAndRights() {
    m_db->exec("INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, USE_PASSWORD, SYS_USER, STOP_RIGHT) VALUES "
               "('007 ', '赵老师 ', '7', '否', '有效')");
    m_db->grant("007 ", "学生资料录入编辑", {.Add = Yes, .Browse = Yes});
    MessageRecorder recorder;
    QPointer<TUserForm> form = open();
    selectRow(form, "007 ");
    press(form, Qt::Key_F6);
    typeInto(form->QVDBEdit3, "班主任");
    press(form, Qt::Key_F8);
    QCOMPARE(recorder.texts(), QStringList());
    press(form, Qt::Key_F12);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(form.isNull());
    QCOMPARE(
        m_db->value(
                "SELECT USE_ID || '|' || USE_NAME || '|' || NOTE FROM SYS_USER_TABLE WHERE NOTE = '班主任'")
            .toString(),
        QString("007 |赵老师|班主任"));
    QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_RIGHT_TABLE WHERE USE_ID = '007 '"), 1);
}

// ------------------------------------------------------------------------ the rights page

// Editing, printing and verifying take browsing with them; a click writes at once.
void TestUserForm::boxTies_data() {
    QTest::addColumn<QString>("stored");     // ADD_RIGHT and BROWSE_RIGHT before, "" for no row
    QTest::addColumn<bool>("browseOffered"); // the program offers the browse box
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("ticks");   // CB1..CB5 afterwards
    QTest::addColumn<QString>("written"); // ADD, BROWSE, PRINT afterwards

    QTest::newRow("print ticks browse") << "" << true << "CB3"
                                        << "01100"
                                        << ",是,是";
    QTest::newRow("edit ticks browse") << "" << true << "CB1"
                                       << "11000"
                                       << "是,是,";
    QTest::newRow("browse stays while edit is ticked") << "是是" << true << "CB2"
                                                       << "11000"
                                                       << "是,是,";
    QTest::newRow("browse alone goes") << "否是" << true << "CB2"
                                       << "00000"
                                       << "否,否,";
    QTest::newRow("print where browse is not offered") << "" << false << "CB3"
                                                       << "01100"
                                                       << ",是,是";
}

void TestUserForm::boxTies() {
    QFETCH(QString, stored);
    QFETCH(bool, browseOffered);
    QFETCH(QString, box);
    QFETCH(QString, ticks);
    QFETCH(QString, written);
    if (!stored.isEmpty())
        m_db->grant("002", "学生资料录入编辑", {.Add = stored.left(1), .Browse = stored.mid(1, 1)});
    if (!browseOffered)
        m_db->exec(
            "UPDATE SYS_PROGRAM_TABLE SET BROWSE_RIGHT = '否' WHERE COMPOSE_ID = 1 AND PROGRAM_ID = 1");
    MessageRecorder recorder;
    QPointer<TUserForm> form = open();
    showRights(form, "张老师", "学生资料录入编辑");
    QVERIFY(form->Panel6->isEnabled());
    QCOMPARE(form->CB2->isEnabled(), browseOffered);

    clickBox(form->findChild<QCheckBox*>(box));
    QString actual;
    for (QCheckBox* b : {form->CB1, form->CB2, form->CB3, form->CB4, form->CB5})
        actual += b->isChecked() ? '1' : '0';
    QCOMPARE(actual, ticks);
    QCOMPARE(QStringList({right(*m_db, "002", 1, "ADD_RIGHT"), right(*m_db, "002", 1, "BROWSE_RIGHT"),
                          right(*m_db, "002", 1, "PRINT_RIGHT")})
                 .join(','),
             written);
    QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_RIGHT_TABLE"), 1);
    QVERIFY(recorder.texts().isEmpty());
    release(form);
}

// What the boxes write is what the other windows read.
void TestUserForm::rightsReadBackByTheWindows() {
    MessageRecorder recorder;
    QPointer<TUserForm> form = open();
    showRights(form, "张老师", "学生资料录入编辑");
    clickBox(form->CB3);
    const TRights rights = form->QVChild->GetRights("学生资料管理", "学生资料录入编辑", "002");
    QVERIFY(rights.Found);
    QVERIFY(rights.Browse);
    QVERIFY(rights.Print);
    QVERIFY(!rights.Add);
    QVERIFY(!rights.Edit);
    QVERIFY(!rights.Delete);
    QVERIFY(!rights.Verify);
    QVERIFY(!rights.Currency);
    QVERIFY(!form->QVChild->GetRights("学生资料管理", "学生成绩统计查询", "002").Found);
    release(form);
}

// Select all ticks the boxes the program offers; invert turns each of them over.
void TestUserForm::selectAllAndInvert() {
    MessageRecorder recorder;
    QPointer<TUserForm> form = open();
    // "学生成绩统计查询" offers the browse, print and attachments boxes only.
    showRights(form, "张老师", "学生成绩统计查询");
    click(form->SpeedButton3);
    QVERIFY(form->CB2->isChecked() && form->CB3->isChecked() && form->CB5->isChecked());
    QVERIFY(!form->CB1->isChecked() && !form->CB4->isChecked());
    QCOMPARE(right(*m_db, "002", 2, "BROWSE_RIGHT"), Yes);
    QCOMPARE(right(*m_db, "002", 2, "PRINT_RIGHT"), Yes);
    QCOMPARE(right(*m_db, "002", 2, "EDIT_RIGHT"), Yes);
    QCOMPARE(right(*m_db, "002", 2, "ADD_RIGHT"), QString());

    click(form->SpeedButton4);
    QVERIFY(!form->CB2->isChecked() && !form->CB3->isChecked() && !form->CB5->isChecked());
    QCOMPARE(right(*m_db, "002", 2, "BROWSE_RIGHT"), No);
    QCOMPARE(right(*m_db, "002", 2, "PRINT_RIGHT"), No);
    QCOMPARE(right(*m_db, "002", 2, "EDIT_RIGHT"), No);
    release(form);
}

// A right the disk refuses is said once, with the database and the disk's reason, and every box
// shows what is stored: the box clicked goes back, and neither the boxes its click ticks with it
// nor the boxes after it on the buttons are tried.
void TestUserForm::refusedRightShowsWhatIsStored_data() {
    QTest::addColumn<QString>("stored"); // BROWSE_RIGHT and PRINT_RIGHT before, "" for no row
    QTest::addColumn<QString>("press");  // a box, or a button of the page
    QTest::addColumn<QString>("ticks");  // CB1..CB5 before and after

    QTest::newRow("edit, which ticks browse") << ""
                                              << "CB1"
                                              << "00000";
    QTest::newRow("print taken off") << "是是"
                                     << "CB3"
                                     << "01100";
    QTest::newRow("select all") << ""
                                << "SpeedButton3"
                                << "00000";
    QTest::newRow("invert") << "是是"
                            << "SpeedButton4"
                            << "01100";
}

void TestUserForm::refusedRightShowsWhatIsStored() {
    QFETCH(QString, stored);
    QFETCH(QString, press);
    QFETCH(QString, ticks);
    if (!stored.isEmpty())
        m_db->grant("002", "学生资料录入编辑", {.Browse = stored.left(1), .Print = stored.mid(1, 1)});
    const QString rights = "SELECT * FROM SYS_RIGHT_TABLE ORDER BY USE_ID, COMPOSE_ID, PROGRAM_ID";
    const auto rows = [this, &rights] {
        QStringList all;
        QSqlQuery query = m_db->database().exec(rights);
        while (query.next()) {
            QStringList row;
            for (int i = 0; i < query.record().count(); ++i)
                row << query.value(i).toString();
            all << row.join('|');
        }
        return all;
    };
    const QStringList before = rows();
    MessageRecorder recorder;
    QPointer<TUserForm> form = open();
    showRights(form, "张老师", "学生资料录入编辑");
    QCOMPARE(shownBoxes(form), ticks);
    {
        const FileSizeLimit noRoom(0);
        if (auto* box = form->findChild<QCheckBox*>(press))
            clickBox(box);
        else
            click(form->findChild<QToolButton*>(press));
    }
    QCOMPARE(recorder.texts(), QStringList{"用户权限保存过程发生错误\n数据库“" +
                                           TSession::databaseFile(m_db->databaseFolder()) +
                                           "”不能写入：文件超过了系统允许的大小"});
    QCOMPARE(shownBoxes(form), ticks);
    QCOMPARE(rows(), before);
    release(form);
}

// The user shown deleted by an administrator at another copy since the list was read, or his
// number given there to a new user: a tick here writes no right, for him or for the new user, and
// says why.
void TestUserForm::tickWritesForTheUserShownOnly_data() {
    QTest::addColumn<QString>("elsewhere");
    QTest::newRow("deleted") << "DELETE FROM SYS_USER_TABLE WHERE USE_ID = '002'";
    QTest::newRow("his number given to another")
        << "DELETE FROM SYS_USER_TABLE WHERE USE_ID = '002';"
           "INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, USE_PASSWORD, SYS_USER, STOP_RIGHT) VALUES "
           "('002', '新来的', '749', '否', '有效')";
}

void TestUserForm::tickWritesForTheUserShownOnly() {
    QFETCH(QString, elsewhere);
    MessageRecorder recorder;
    QPointer<TUserForm> form = open();
    showRights(form, "张老师", "学生资料录入编辑");
    m_db->exec(elsewhere);
    clickBox(form->CB1);
    QCOMPARE(recorder.texts(), QStringList{"该记录已被其它用户删除或在其它窗口被删除"});
    QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_RIGHT_TABLE WHERE USE_ID = '002'"), 0);
    QCOMPARE(shownBoxes(form), QString("00000"));
    release(form);
}

// A box ticked at another copy since this copy showed the boxes stays ticked, and shows so beside
// the box ticked here.
void TestUserForm::boxesShowWhatAnotherCopyTicked() {
    m_db->grant("002", "学生资料录入编辑", {.Browse = Yes});
    QPointer<TUserForm> form = open();
    showRights(form, "张老师", "学生资料录入编辑");
    QCOMPARE(shownBoxes(form), QString("01000"));
    m_db->exec("UPDATE SYS_RIGHT_TABLE SET PRINT_RIGHT = '是' WHERE USE_ID = '002'");
    clickBox(form->CB4);
    QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_RIGHT_TABLE WHERE USE_ID = '002' AND BROWSE_RIGHT = '是' "
                         "AND PRINT_RIGHT = '是' AND VERIFY_RIGHT = '是'"),
             1);
    QCOMPARE(shownBoxes(form), QString("01110"));
    release(form);
}

void TestUserForm::groupBeforeUserShowsNothing() {
    m_db->grant("002", "学生资料录入编辑", {.Add = Yes, .Browse = Yes});
    MessageRecorder recorder;
    QPointer<TUserForm> form = open();
    form->PageControl1->setCurrentWidget(form->SheetUserRight);
    pick(form->QVDBComboBoxCompose, "学生资料管理");
    QCOMPARE(form->QVDBListBoxProgram->count(), 5);
    QVERIFY(!form->Panel6->isEnabled());
    QVERIFY(!form->CB1->isChecked() && !form->CB2->isChecked());
    // The program alone is not enough either.
    clickItem(form->QVDBListBoxProgram, "学生资料录入编辑");
    QVERIFY(!form->Panel6->isEnabled());
    clickItem(form->QVDBListBoxUser, "张老师");
    QVERIFY(form->Panel6->isEnabled());
    QVERIFY(form->CB1->isChecked() && form->CB2->isChecked());
    QVERIFY(recorder.texts().isEmpty());
    release(form);
}

// A fresh rights page offers no box to tick: nothing is chosen yet.
void TestUserForm::boxesOffUntilChosen() {
    MessageRecorder recorder;
    QPointer<TUserForm> form = open();
    form->PageControl1->setCurrentWidget(form->SheetUserRight);
    QVERIFY(!form->Panel6->isEnabled());
    QVERIFY(!form->CB1->isEnabled());
    clickItem(form->QVDBListBoxUser, "张老师");
    QVERIFY(!form->Panel6->isEnabled());
    release(form);
}

// The setup stores numbers in capitals; the same number in small letters is the same user, and
// so is one an earlier version stored with blanks round it.
void TestUserForm::numberTakenInAnyCase_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::newRow("small letters") << "AB1234"
                                   << "ab1234";
    QTest::newRow("stored with a blank after it") << "AB1234 "
                                                  << "AB1234";
    QTest::newRow("stored between blanks, small letters") << " AB1234 "
                                                          << "ab1234";
}

void TestUserForm::numberTakenInAnyCase() {
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    m_db->exec("INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, USE_PASSWORD, SYS_USER, STOP_RIGHT) VALUES "
               "('" +
               stored + "', '赵老师', '4', '否', '有效')");
    MessageRecorder recorder;
    QPointer<TUserForm> form = open();
    press(form, Qt::Key_F5);
    typeInto(form->QVDBEdit1, typed);
    typeInto(form->QVDBEdit2, "王老师");
    press(form, Qt::Key_F8);
    QCOMPARE(recorder.texts(), QStringList{"用户编号重复"});
    QCOMPARE(form->Query->State(), TDataSetState::dsInsert);
    QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_USER_TABLE"), 4);
    release(form);
}

// Without a stored layout, every column shows its caption and its longest value whole in the
// fonts the window gives the grid.
void TestUserForm::gridColumnsFitTheirValues() {
    m_db->exec(
        "INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, USE_PASSWORD, SYS_USER, STOP_RIGHT, NOTE, "
        "CREATE_NAME, CREATE_DATE, EDIT_NAME, EDIT_DATE) VALUES ('AB1234', '欧阳文书', '4', '否', '停用', "
        "'教务处', '欧阳文书', '2024-12-31', '欧阳文书', '2025-01-01')");
    MessageRecorder recorder;
    QPointer<TUserForm> form = open();
    TQVNDBGrid* grid = form->DBGrid1;
    const QFontMetrics cells(grid->font());
    const QFontMetrics titles(grid->horizontalHeader()->font());
    int checked = 0;
    for (int column = 0; column < grid->ColumnCount(); ++column) {
        if (grid->isColumnHidden(column))
            continue;
        const QString caption = grid->ColumnField(column)->DisplayLabel();
        int widest = titles.horizontalAdvance(caption);
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            widest =
                qMax(widest, cells.horizontalAdvance(grid->model()->index(row, column).data().toString()));
        QVERIFY2(
            grid->columnWidth(column) >= widest + 5,
            qPrintable(QString("%1: %2 < %3").arg(caption).arg(grid->columnWidth(column)).arg(widest + 5)));
        ++checked;
    }
    QCOMPARE(checked, 8);
    release(form);
}

// A new record puts the cursor in its first field, ready for typing.
void TestUserForm::newUserStartsInTheNumber() {
    MessageRecorder recorder;
    QPointer<TUserForm> form = open();
    form->DBGrid1->setFocus();
    press(form, Qt::Key_F5);
    QCOMPARE(form->Query->State(), TDataSetState::dsInsert);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form->QVDBEdit1));
    release(form);
}

// The boxes write for the current user of the list: another user chosen on the user page is
// the one whose rights the rights page shows when the user comes back to it.
void TestUserForm::boxesFollowTheUserOfTheList() {
    m_db->grant("002", "学生资料录入编辑", {.Add = Yes, .Browse = Yes});
    MessageRecorder recorder;
    QPointer<TUserForm> form = open();
    showRights(form, "张老师", "学生资料录入编辑");
    QVERIFY(form->CB1->isChecked());

    form->PageControl1->setCurrentWidget(form->SheetUser);
    selectRow(form, "005");
    form->PageControl1->setCurrentWidget(form->SheetUserRight);
    QCOMPARE(form->QVDBListBoxUser->currentItem()->text(), QString("李文书"));
    QVERIFY(!form->CB1->isChecked() && !form->CB2->isChecked());
    clickBox(form->CB3);
    QCOMPARE(right(*m_db, "005", 1, "PRINT_RIGHT"), Yes);
    QCOMPARE(right(*m_db, "002", 1, "PRINT_RIGHT"), QString());
    release(form);
}

// A window left open overnight stamps a new user, and an edited one, with the day the row is
// written, not the day the window opened.
void TestUserForm::stampsTakenWhenTheRowIsWritten() {
    const auto day = [](int d) { return [d] { return QDateTime(QDate(2026, 3, d), QTime(23, 30)); }; };
    const auto cleared = qScopeGuard([] { QVClock::setSource({}); });
    QVClock::setSource(day(1));
    GToday = QStringLiteral("2026-03-01");
    MessageRecorder recorder;
    QPointer<TUserForm> form = open();
    QVClock::setSource(day(2));
    press(form, Qt::Key_F5);
    typeInto(form->QVDBEdit1, "003");
    typeInto(form->QVDBEdit2, "王老师");
    press(form, Qt::Key_F8);
    QCOMPARE(recorder.texts(), QStringList{"新用户的口令是: 749 "});
    const QString row = "SELECT %1 FROM SYS_USER_TABLE WHERE USE_ID = '003'";
    QCOMPARE(m_db->value(row.arg("CREATE_NAME || ' ' || CREATE_DATE")).toString(),
             QString("管理员 2026-03-02"));

    QVClock::setSource(day(3));
    selectRow(form, "003");
    press(form, Qt::Key_F6);
    typeInto(form->QVDBEdit3, "夜班");
    press(form, Qt::Key_F8);
    QCOMPARE(m_db->value(row.arg("NOTE || ' ' || EDIT_NAME || ' ' || EDIT_DATE")).toString(),
             QString("夜班 管理员 2026-03-03"));
    QCOMPARE(m_db->value(row.arg("CREATE_DATE")).toString(), QString("2026-03-02"));
    release(form);
}

// The main menu makes both windows by their form names, owned by the main window and not shown.
void TestUserForm::registeredForTheMenu() {
    QVWindowRegistry::Clear();
    RegisterShellWindows();
    const std::unique_ptr<QWidget> users(QVWindowRegistry::CreateWindow("UserForm", m_main.get()));
    const std::unique_ptr<QWidget> password(
        QVWindowRegistry::CreateWindow("PasswordChangeForm", m_main.get()));
    QVWindowRegistry::Clear();
    QVERIFY(qobject_cast<TUserForm*>(users.get()));
    QVERIFY(qobject_cast<TPasswordChangeForm*>(password.get()));
    for (QWidget* window : {users.get(), password.get()}) {
        QCOMPARE(window->parentWidget(), m_main.get());
        QVERIFY(window->isWindow());
        QVERIFY(!window->isVisible());
        QVERIFY(window->findChild<TQVChild*>(QString(), Qt::FindDirectChildrenOnly));
    }
}

// ------------------------------------------------------------------------ pictures

void TestUserForm::render() {
    m_db->grant("002", "学生资料录入编辑", {.Add = Yes, .Browse = Yes});
    MessageRecorder recorder;
    QPointer<TUserForm> form = open();
    selectRow(form, "002");
    QCoreApplication::processEvents();
    QVERIFY(form->grab().save(TestFiles::picturePath("userform-users.png")));
    showRights(form, "张老师", "学生资料录入编辑");
    QCoreApplication::processEvents();
    QVERIFY(form->grab().save(TestFiles::picturePath("userform-rights.png")));
    release(form);
}

QV_TEST_QVAPP_MAIN(TestUserForm)

#include "tst_userform.moc"
