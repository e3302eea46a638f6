/*
 * Drives the program's windows through their own widgets and then reads the database with plain
 * SQL to see what was written. The conflict rows share one order: store the data, open a window on
 * it, store a different value behind its back, then let the window save. saveAfterAnotherChange
 * and writeBesideAnother carry out that order for one enum value and hand the results back through
 * reference parameters, which the data-driven slots compare. The remaining slots make the database
 * refuse growth and then allow it again, or log on after a save. The windows and the datasets they
 * borrow are members, so cleanup can take them down in the right order after a failed row too.
 */
#include "app/LogonFormUnit.h"
#include "app/PasswordChangeUnit.h"
#include "app/UserFormUnit.h"
#include "classteachers/SelectStudentsEmployeeFormUnit.h"
#include "framework/ErrorMsgUnit.h"
#include "framework/QVModalResult.h"
#include "framework/QVNDBGrid.h"
#include "framework/QVQueryUnit.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"
#include "platform/db/TSession.h"
#include "platform/sheet/TSheetWriter.h"
#include "reports/register/SavePrintTableEditFormUnit.h"
#include "scores/EditStudentsSubjectFormUnit.h"
#include "scores/SelectStudentsSubjectFormUnit.h"
#include "staff/DeptFormUnit.h"
#include "staff/SelectEmployeeFormUnit.h"
#include "students/SelectStudentsExcelFieldFormUnit.h"
#include "students/SelectStudentsExcelIntoFormUnit.h"
#include "students/SelectStudentsFieldFormUnit.h"
#include "students/SetStudentsFieldFormUnit.h"
#include "tests/staff/DeptFixture.h"
#include "tests/staff/EmployeeFixture.h"
#include "tests/students/StudentsFixture.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/LogonInput.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestInput.h"
#include "tests/support/TestMain.h"
#include "windowkit/choose/SetAutoIDFormUnit.h"
#include "windowkit/forms/QVChildUnit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

// A save writes the columns its window changed, and nothing else: a value another window or
// command stored meanwhile in a column the saving window does not show, or shows and left alone,
// survives the save, whether the window changed a remark or nothing at all. A window that writes
// by a statement of its own (the options, a title, a slot, the import's map, a right) does the
// same. A database that cannot be written is said as such, its file and the system's reason
// named, on the import and the save: the workbook or the record is not blamed, and nothing is
// stored.

using namespace TestInput;

namespace {

// The windows that save a record, each on a record it read before another stored a value in it.
enum class Saver { Users, StudentEditor, ScoreEditor, StaffEditor, Departments, ClassTeachers };

// The windows that write by a statement of their own, each changing one thing (or nothing) while
// another window stores something beside it.
enum class OwnWriter {
    // The three Numbering values share one branch of writeBesideAnother: the first ticks the staff
    // option while the backup option is stored beside it, the second does the reverse, and the
    // third leaves both boxes alone while both options are stored.
    NumberingStaff,
    NumberingBackup,
    NumberingUntouched,
    TitleList,
    SlotDialog,
    ImportMap,
    Rights
};

// The logon of the next start, as the user types it: the number, the password, F3.
bool logsOn(const QString& user, const QString& password) {
    MessageRecorder recorder;
    TLogonForm logon;
    logon.show();
    // QVERIFY returns without a value, so it cannot stand in a function that returns bool. A
    // window that stays inactive is only warned about, and the result below decides.
    if (!QTest::qWaitForWindowActive(&logon))
        qWarning("the logon did not become active");
    LogonInput::typeUser(&logon, user);
    LogonInput::typePassword(&logon, password);
    QTest::keyClick(logon.PasswordEdit, Qt::Key_F3);
    // Both conditions count: a logon that closes with mrOk but showed any message on the way is
    // reported as failed.
    return logon.result() == mrOk && recorder.texts().isEmpty();
}

// The program's database may not take another page: SQLite finds it full, as on a full disk.
void fillTheDatabase(bool full) {
    // SQLite keeps max_page_count per connection and not in the file, so the limit is set through
    // the program's own main database object, the one its windows write through.
    TDatabase& db = TDatabase::byName(TSession::MainDatabaseName);
    QSqlQuery count = db.exec(QStringLiteral("PRAGMA page_count"));
    QVERIFY(count.next());
    // Setting the limit to the present page count stops growth only. Free pages inside the file
    // can still be used, so a tiny write may pass where a large import is refused. The big number
    // lifts the limit again.
    const QString pages = full ? count.value(0).toString() : QStringLiteral("1073741823");
    db.exec(QStringLiteral("PRAGMA max_page_count = ") + pages);
}

// The path as the program's database object gives it, so that the expected messages are built from
// the same spelling the program has.
QString databaseFile() {
    return TDatabase::byName(TSession::MainDatabaseName).filePath();
}

// A text typed over what the edit holds.
void retype(QWidget* edit, const QString& text) {
    typeInto(edit, QString());
    // Selecting the whole text first makes the typed characters replace whatever the box still
    // holds; without it a leftover would end up joined to the new text.
    QTest::keyClick(textBox(edit), Qt::Key_A, Qt::ControlModifier);
    typeText(textBox(edit), text);
}

} // namespace

// The macro specialises a template of the global namespace, so it stands outside the unnamed one.
// addColumn and QFETCH need it to carry the enums through the test table.
Q_DECLARE_METATYPE(Saver)
Q_DECLARE_METATYPE(OwnWriter)

class TestWindowSaves : public QObject, StudentsFixture::StudentsWindowTest {
    Q_OBJECT

    std::unique_ptr<QWidget> m_window;
    // Datasets and a picker that the windows receive as raw pointers. They must outlive m_window;
    // members are destroyed in reverse order of declaration, which would take these first, so
    // cleanup resets them explicitly.
    std::unique_ptr<TQuery> m_students;
    std::unique_ptr<TQuery> m_classes;
    std::unique_ptr<TSelectEmployeeForm> m_picker;

    // Asks the database and not the window's dataset, so a value that is merely displayed cannot
    // pass for one that was saved.
    QString stored(const QString& sql) const { return m_db->value(sql).toString(); }

    // The password changed in 用户口令修改 by the user logged on, as he changes it.
    void changePassword(const QString& oldPassword, const QString& newPassword) {
        // A recorder of its own takes the success message here. The caller's recorder has to be
        // empty at the end and would otherwise fail on it.
        MessageRecorder recorder;
        QPointer<TPasswordChangeForm> form = new TPasswordChangeForm(m_main.get());
        form->QVChild->ShowChild(1);
        QVERIFY(QTest::qWaitForWindowActive(form));
        // QVEdit3 takes the old password; QVEdit1 and QVEdit2 take the new one and its repetition.
        QTest::keyClicks(form->QVEdit3, oldPassword);
        typeInto(form->QVEdit1, newPassword);
        typeInto(form->QVEdit2, newPassword);
        click(form->Button_ok);
        QCOMPARE(recorder.texts(), QStringList{"口令改变成功"});
    }

    // The window opened on its record, then the other window's change, then 编辑F6, the remark
    // (when given) and 保存F8 in the window. Returns what the other window stored and what is
    // stored after the save, in the column the other window changed.
    void saveAfterAnotherChange(Saver saver, const QString& remark, QString& expected, QString& after,
                                QString& remarkStored) {
        // Lives through the whole case: a message raised at any step, even beside a save that
        // succeeds, fails the check after the switch.
        MessageRecorder recorder;
        switch (saver) {
        case Saver::Users: {
            m_db->exec("INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, USE_PASSWORD, SYS_USER, STOP_RIGHT) "
                       "VALUES ('A01', '张老师', '123', '是', '有效')");
            // Sets who is logged on before the windows are made. changePassword names no user, so
            // it is this one whose password it changes.
            m_user.emplace(QStringLiteral("A01"), QStringLiteral("张老师"), true);
            QPointer<TUserForm> form = new TUserForm(m_main.get());
            m_window.reset(form.data());
            form->QVChild->ShowChild(1);
            QVERIFY(QTest::qWaitForWindowActive(form));
            QVERIFY(form->Query->Locate("USE_ID", QStringLiteral("A01")));
            // Record numbers start at 1 and grid rows at 0, so record 1 is clicked in row 0.
            clickRow(form->DBGrid1, form->Query->RecNo() - 1);
            // In this case the other writer is a real window and not an SQL statement. The users
            // window has already read 123 and is not told of the 456 stored here.
            changePassword("123", "456");
            // The password window took the activation, and F6 and F8 must reach the users window,
            // so it is brought back first.
            form->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(form));
            press(form, Qt::Key_F6);
            if (!remark.isEmpty())
                retype(form->QVDBEdit3, remark);
            press(form, Qt::Key_F8);
            expected = QStringLiteral("456");
            after = stored("SELECT USE_PASSWORD FROM SYS_USER_TABLE WHERE USE_ID = 'A01'");
            remarkStored = stored("SELECT NOTE FROM SYS_USER_TABLE WHERE USE_ID = 'A01'");
            break;
        }
        case Saver::StudentEditor: {
            grantStudents();
            addClasses();
            SchoolFixture::addStudents(*m_db);
            TStudentsForm& form = open();
            select("001001001");
            // Another students window renamed the student after this one read the class.
            m_db->exec("UPDATE QV_STUDENTS_TABLE SET STUDENTS_NAME = '张山' WHERE STUDENTS_RECORD_ID = 'E1'");
            // Moves to E1 within the rows read before the rename, so the editor starts from the
            // old name. A save that wrote back each column it holds would undo 张山.
            QVERIFY(form.Query->Locate("STUDENTS_RECORD_ID", QStringLiteral("E1")));
            // Registered before the click that opens the editor, and finished when that click
            // returns, since the database is read right after it. A QVERIFY failing inside leaves
            // only the callback; the calling slot notices through currentTestFailed.
            StudentsFixture::whenEditor([remark](TEditStudentsForm* editor) {
                click(editor->button_edit);
                if (!remark.isEmpty())
                    retype(editor->QVDBEdit_STUDENTS_TEXT_NOTE, remark);
                click(editor->button_save);
                // Having left the edit state shows that the save was accepted. Without this check
                // a save that never happened would also leave the other window's value standing.
                QVERIFY(!editor->ShowDataSet->Editing());
            });
            click(form.button_edit);
            expected = QStringLiteral("张山");
            after = stored("SELECT STUDENTS_NAME FROM QV_STUDENTS_TABLE WHERE STUDENTS_RECORD_ID = 'E1'");
            remarkStored =
                stored("SELECT STUDENTS_TEXT_NOTE FROM QV_STUDENTS_TABLE WHERE STUDENTS_RECORD_ID = 'E1'");
            break;
        }
        case Saver::ScoreEditor: {
            m_db->exec("INSERT OR REPLACE INTO SYS_ID_TABLE (NAME_ID, AUTO_ID) VALUES ('小学', '是')");
            addClasses();
            SchoolFixture::addStudents(*m_db);
            SchoolFixture::addScoreRecord(*m_db);
            // The score window works on datasets lent by whoever opens it, so the test plays the
            // opener: both queries are opened first, and the students query joins in the class
            // name as CLASS_NAME.
            m_students = std::make_unique<TQuery>();
            m_students->SetSQLText("SELECT S.*, C.YEAR_CLASS_NAME AS CLASS_NAME FROM QV_STUDENTS_TABLE S, "
                                   "QV_YEAR_CLASS_TABLE C WHERE S.YEAR_CLASS_ID = C.YEAR_CLASS_ID ORDER BY "
                                   "S.STUDENTS_ID");
            m_students->Open();
            m_classes = std::make_unique<TQuery>();
            m_classes->SetSQLText("SELECT * FROM QV_YEAR_CLASS_TABLE");
            m_classes->Open();
            auto* list = new TSelectStudentsSubjectForm(m_main.get());
            m_window.reset(list);
            list->MasterDataSet = m_students.get();
            list->YearClassDataSet = m_classes.get();
            list->Rights = TRights{.Add = true, .Edit = true, .Browse = true, .Print = true, .Found = true};
            // Shown before the update below on purpose of order: were the term changed first, the
            // window would read the new one and its save could not lose it.
            list->show();
            // Another score window gave the record its term anew meanwhile.
            m_db->exec("UPDATE QV_STUDENTS_SUBJECT_TABLE SET SUBJECT_YEAR_FIELD = '2026下学期' WHERE "
                       "SUBJECT_RECORD_ID = 'S1'");
            // Unlike in the student and staff editors, no edit button is pressed first: the remark
            // is typed, F8 saves, and the callback closes the editor itself.
            WhenModal<TEditStudentsSubjectForm>([remark](TEditStudentsSubjectForm* editor) {
                if (!remark.isEmpty())
                    retype(part<QWidget>(editor, "QVDBEdit_SUBJECT_TEXT_NOTE"), remark);
                press(editor, Qt::Key_F8);
                QVERIFY(!editor->ShowDataSet->Editing());
                click(editor->button_close);
            });
            click(list->button_edit);
            expected = QStringLiteral("2026下学期");
            after = stored(
                "SELECT SUBJECT_YEAR_FIELD FROM QV_STUDENTS_SUBJECT_TABLE WHERE SUBJECT_RECORD_ID = 'S1'");
            remarkStored = stored(
                "SELECT SUBJECT_TEXT_NOTE FROM QV_STUDENTS_SUBJECT_TABLE WHERE SUBJECT_RECORD_ID = 'S1'");
            break;
        }
        case Saver::StaffEditor: {
            GCompanyName = QStringLiteral("第一中学");
            SchoolFixture::addDepartments(*m_db);
            EmployeeFixture::addStaff(*m_db);
            EmployeeFixture::grantStaff(*m_db);
            EmployeeFixture::whenSortChosen(1);
            auto* form = new TEmployeeForm(m_main.get());
            m_window.reset(form);
            form->show();
            DeptFixture::select(form->Tree(), "001001");
            // Puts the register on E01 while the member's old state is still stored, so the editor
            // opened later starts from a value that is out of date.
            EmployeeFixture::goTo(*form, "E01");
            // 审核 in another register took the member out of service meanwhile.
            m_db->exec(
                "UPDATE QV_EMPLOYEE_TABLE SET EMPLOYEE_TYPE = '离职教师' WHERE EMPLOYEE_RECORD_ID = 'E01'");
            EmployeeFixture::whenEditor([remark](TEditEmployeeForm* editor) {
                click(editor->button_edit);
                if (!remark.isEmpty())
                    retype(part<QWidget>(editor, "QVDBEdit_EMPLOYEE_TEXT_NOTE"), remark);
                click(editor->button_save);
                QVERIFY(!editor->ShowDataSet->Editing());
            });
            click(form->button_edit);
            expected = QStringLiteral("离职教师");
            after = stored("SELECT EMPLOYEE_TYPE FROM QV_EMPLOYEE_TABLE WHERE EMPLOYEE_RECORD_ID = 'E01'");
            remarkStored =
                stored("SELECT EMPLOYEE_TEXT_NOTE FROM QV_EMPLOYEE_TABLE WHERE EMPLOYEE_RECORD_ID = 'E01'");
            break;
        }
        case Saver::Departments: {
            SchoolFixture::addDepartments(*m_db);
            DeptFixture::grantDepartments(*m_db);
            GCompanyName = QStringLiteral("第一中学");
            TDeptForm* form = DeptFixture::openDepartmentWindow(m_main.get());
            m_window.reset(form);
            // The department is chosen while its old name is stored. F6 comes after the rename, so
            // editing begins on a record whose shown name no longer matches the database.
            DeptFixture::select(form->QVTreeView, "001002");
            // Another department window renamed the department meanwhile.
            m_db->exec(
                "UPDATE SYS_COMPANY_TABLE SET COMPANY_NAME = '数学教研组' WHERE COMPANY_ID = '001002'");
            press(form, Qt::Key_F6);
            if (!remark.isEmpty())
                retype(form->QVDBEdit2, remark);
            press(form, Qt::Key_F8);
            expected = QStringLiteral("数学教研组");
            after = stored("SELECT COMPANY_NAME FROM SYS_COMPANY_TABLE WHERE COMPANY_ID = '001002'");
            // For departments the phone column plays the part of the remark: QVDBEdit2 is typed
            // into above and COMPANY_PHONE is what the test compares.
            remarkStored = stored("SELECT COMPANY_PHONE FROM SYS_COMPANY_TABLE WHERE COMPANY_ID = '001002'");
            break;
        }
        case Saver::ClassTeachers: {
            addClasses();
            SchoolFixture::addStudents(*m_db);
            SchoolFixture::addDepartments(*m_db);
            m_db->exec(
                "INSERT INTO QV_STUDENTS_EMPLOYEE_TABLE (STUDENTS_EMPLOYEE_ID, YEAR_CLASS_ID, "
                "STUDENTS_EMPLOYEE_NAME, STUDENTS_E_TEXT_FIELD1) VALUES ('SE1', '001001001', '陈老师', "
                "'语文')");
            m_students = std::make_unique<TQuery>();
            m_students->SetSQLText("SELECT S.*, C.YEAR_CLASS_NAME AS CLASS_NAME FROM QV_STUDENTS_TABLE S, "
                                   "QV_YEAR_CLASS_TABLE C WHERE S.YEAR_CLASS_ID = C.YEAR_CLASS_ID ORDER BY "
                                   "S.STUDENTS_ID");
            m_students->Open();
            // The picker is handed over although no teacher is picked here. It is a member because
            // the window keeps using a plain pointer after this block ends.
            m_picker = std::make_unique<TSelectEmployeeForm>();
            auto* window = new TSelectStudentsEmployeeForm(m_main.get());
            m_window.reset(window);
            window->MasterDataSet = m_students.get();
            // Add is the one right set, and F6 must still open the record for editing under it;
            // otherwise the row with a remark fails.
            window->Rights = TRights{.Add = true};
            window->SelectEmployeeForm = m_picker.get();
            window->show();
            // The class's teacher of Chinese picked anew in another class teachers window.
            m_db->exec("UPDATE QV_STUDENTS_EMPLOYEE_TABLE SET STUDENTS_EMPLOYEE_NAME = '刘老师' WHERE "
                       "STUDENTS_EMPLOYEE_ID = 'SE1'");
            press(window, Qt::Key_F6);
            if (!remark.isEmpty())
                retype(part<QWidget>(window, "QVDBEdit_STUDENTS_E_TEXT_NOTE"), remark);
            press(window, Qt::Key_F8);
            expected = QStringLiteral("刘老师");
            after = stored("SELECT STUDENTS_EMPLOYEE_NAME FROM QV_STUDENTS_EMPLOYEE_TABLE WHERE "
                           "STUDENTS_EMPLOYEE_ID = 'SE1'");
            remarkStored = stored("SELECT STUDENTS_E_TEXT_NOTE FROM QV_STUDENTS_EMPLOYEE_TABLE WHERE "
                                  "STUDENTS_EMPLOYEE_ID = 'SE1'");
            break;
        }
        }
        // The recorded texts become the failure message, so a refused save shows what the program
        // said.
        QVERIFY2(recorder.texts().isEmpty(), qPrintable(recorder.texts().join('\n')));
    }

    // The window opened, another window's change while it is open, then the window's own change
    // (or none) written. After: what is stored afterwards of both.
    void writeBesideAnother(OwnWriter writer, QString& after) {
        MessageRecorder recorder;
        switch (writer) {
        case OwnWriter::NumberingStaff:
        case OwnWriter::NumberingBackup:
        case OwnWriter::NumberingUntouched: {
            WhenModal<TSetAutoIDForm>([this, writer](TSetAutoIDForm* form) {
                // Another administrator's options dialog stored the option this one leaves.
                if (writer != OwnWriter::NumberingStaff)
                    m_db->exec("UPDATE SYS_ID_TABLE SET AUTO_ID = '是' WHERE NAME_ID = '教师编号'");
                if (writer != OwnWriter::NumberingBackup)
                    m_db->exec("UPDATE SYS_ID_TABLE SET AUTO_ID = '是' WHERE NAME_ID = '不自动数据备份'");
                // CheckBox2 is the staff numbering option, kept under 教师编号; ticking it must store
                // 是.
                if (writer == OwnWriter::NumberingStaff)
                    clickBox(form->CheckBox2);
                // CheckBox6 is worded the other way round from its stored option: unticking backup
                // stores 是 under 不自动数据备份, which is why this row also expects 是/是.
                if (writer == OwnWriter::NumberingBackup)
                    clickBox(form->CheckBox6);
                click(form->Button_ok);
            });
            ShowSetAutoIDForm();
            // Read once the dialog has closed. With the staff box ticked, the first 是 comes from
            // the dialog and the second from the SQL; with the backup box it is the reverse;
            // untouched, both come from the SQL and the OK button must not put the old states
            // back.
            after = stored("SELECT AUTO_ID FROM SYS_ID_TABLE WHERE NAME_ID = '教师编号'") + "/" +
                    stored("SELECT AUTO_ID FROM SYS_ID_TABLE WHERE NAME_ID = '不自动数据备份'");
            break;
        }
        case OwnWriter::TitleList: {
            m_db->exec(
                "INSERT INTO SYS_PRINT_NAME_TABLE (PRINT_INDEX, PRINT_ID, PRINT_TYPE, PRINT_NAME) VALUES "
                "('TestForm1', 'BXA', 'M', '甲'), ('TestForm1', 'BXB', 'M', '乙')");
            TSavePrintTableEditForm list(m_main.get());
            // Index and type pick the two inserted templates, so they are set before the list is
            // shown and reads its rows.
            list.PrintIndex = QStringLiteral("TestForm1");
            list.PrintType = QStringLiteral("M");
            list.PrintFilePath = m_db->databaseFolder();
            list.show();
            QVERIFY(QTest::qWaitForWindowExposed(&list));
            // Another title list renamed the first template.
            m_db->exec("UPDATE SYS_PRINT_NAME_TABLE SET PRINT_NAME = '甲改' WHERE PRINT_ID = 'BXA'");
            // The list still shows 甲 here. Edit and save without typing would put 甲 back over 甲改
            // if the unchanged title were written; the second row then proves that a real change
            // does get through.
            list.DBGrid->setCurrentCell(0, 0);
            click(list.Button_Edit);
            click(list.Button_Save);
            list.DBGrid->setCurrentCell(1, 0);
            click(list.Button_Edit);
            retype(list.QVDBEdit_PRINT_NAME, QStringLiteral("乙改"));
            click(list.Button_Save);
            // The inner SELECT sorts by PRINT_ID before the names are joined, so BXA gives the
            // first part and BXB the second: 甲改/乙改.
            after = stored("SELECT group_concat(PRINT_NAME, '/') FROM (SELECT PRINT_NAME FROM "
                           "SYS_PRINT_NAME_TABLE WHERE PRINT_INDEX = 'TestForm1' ORDER BY PRINT_ID)");
            break;
        }
        case OwnWriter::SlotDialog: {
            grantStudents();
            addClasses();
            TStudentsForm& form = open();
            select("001001001");
            // Two windows open one inside the other: Button_Other brings up the designer, and its
            // SpeedButton(9) brings up the slot dialog. Each callback is registered before the
            // click that needs it, and the sort flag is stored only once the inner dialog is
            // already open.
            WhenModal<TSetStudentsFieldForm>([this](TSetStudentsFieldForm* designer) {
                WhenModal<TSelectStudentsFieldForm>([this](TSelectStudentsFieldForm* dialog) {
                    // Another administrator's designer made 联系地址 a sort field.
                    m_db->exec("UPDATE SYS_STUDENTS_FIELD_TABLE SET FIELD_ORDER_TYPE = '是' WHERE "
                               "YEAR_CLASS_ID = '001' AND FIELD_NAME = 'STUDENTS_TEXT_FIELD16'");
                    retype(dialog->QVEdit1, QStringLiteral("家庭住址"));
                    click(dialog->Button_ok);
                });
                click(designer->SpeedButton(9));
                click(designer->Button_Close);
            });
            click(form.Button_Other);
            // Speed button 9 stands for STUDENTS_TEXT_FIELD16. Its settings are kept under 001,
            // the first part of the selected class key 001001001. The caption must come from the
            // dialog and the flag from the SQL, giving 家庭住址/是.
            after =
                stored("SELECT FIELD_DISPLAY_NAME || '/' || FIELD_ORDER_TYPE FROM SYS_STUDENTS_FIELD_TABLE "
                       "WHERE YEAR_CLASS_ID = '001' AND FIELD_NAME = 'STUDENTS_TEXT_FIELD16'");
            break;
        }
        case OwnWriter::ImportMap: {
            m_db->exec("INSERT INTO QV_INTO_STUDENTS_FIELD_TABLE (YEAR_CLASS_ID, TABLE_FIELD_NAME, "
                       "EXCEL_FIELD_NAME, FIELD_ORDER) VALUES ('001', 'STUDENTS_ID', '学号', 0)");
            TSelectStudentsExcelFieldForm map(m_main.get());
            map.YearId = QStringLiteral("001");
            map.ExcelHeadings = {QStringLiteral("学号"), QStringLiteral("姓名"), QStringLiteral("性别")};
            // The map opens with one pair, 学号, and the second is inserted while it is open. A save
            // that replaced the stored map with the window's own list would drop 姓名.
            WhenModal<TSelectStudentsExcelFieldForm>([this](TSelectStudentsExcelFieldForm* window) {
                // Another import's map paired the name.
                m_db->exec("INSERT INTO QV_INTO_STUDENTS_FIELD_TABLE (YEAR_CLASS_ID, TABLE_FIELD_NAME, "
                           "EXCEL_FIELD_NAME, FIELD_ORDER) VALUES ('001', 'STUDENTS_NAME', '姓名', 1)");
                pick(window->QVComboBox1, QStringLiteral("性别"));
                pick(window->QVComboBox2, QStringLiteral("性别"));
                click(window->Button_Right1);
                click(window->Button_ok);
            });
            map.exec();
            // Sorting by FIELD_ORDER also checks the place of the new pair: 学号 has 0 and 姓名 has 1,
            // so 性别 must be stored behind 1. A position counted from the window's own single pair
            // would be 1 again and tie with 姓名.
            after = stored("SELECT group_concat(EXCEL_FIELD_NAME, '/') FROM (SELECT EXCEL_FIELD_NAME FROM "
                           "QV_INTO_STUDENTS_FIELD_TABLE WHERE YEAR_CLASS_ID = '001' ORDER BY FIELD_ORDER)");
            break;
        }
        case OwnWriter::Rights: {
            m_db->exec("INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, USE_PASSWORD, SYS_USER, STOP_RIGHT) "
                       "VALUES ('A01', '张老师', '123', '否', '有效')");
            m_db->grant("A01", "学生资料录入编辑", {.Add = "是", .Browse = "是"});
            QPointer<TUserForm> form = new TUserForm(m_main.get());
            m_window.reset(form.data());
            form->QVChild->ShowChild(1);
            QVERIFY(QTest::qWaitForWindowActive(form));
            // The choices narrow step by step: the user, then the group of programs, then the
            // program. After the last one the boxes show the rights of A01 as granted, both 是.
            form->PageControl1->setCurrentWidget(form->SheetUserRight);
            clickItem(form->QVDBListBoxUser, QStringLiteral("张老师"));
            pick(form->QVDBComboBoxCompose, QStringLiteral("学生资料管理"));
            clickItem(form->QVDBListBoxProgram, QStringLiteral("学生资料录入编辑"));
            // Another administrator's users window took both rights away.
            m_db->exec(
                "UPDATE SYS_RIGHT_TABLE SET ADD_RIGHT = '否', BROWSE_RIGHT = '否' WHERE USE_ID = 'A01'");
            // Browsing stays while adding is ticked: the box is ticked again, nothing changed.
            clickBox(form->CB2);
            // The window still believes adding is granted and so ticks browsing again. Writing
            // that box back would store 是 for a right already withdrawn; the expected 否/否 holds
            // only if the refused click writes nothing.
            QVERIFY(form->CB2->isChecked());
            after =
                stored("SELECT ADD_RIGHT || '/' || BROWSE_RIGHT FROM SYS_RIGHT_TABLE WHERE USE_ID = 'A01'");
            break;
        }
        }
        QVERIFY2(recorder.texts().isEmpty(), qPrintable(recorder.texts().join('\n')));
    }

private Q_SLOTS:
    // Qt Test calls init and cleanup around each data row, so windows and queries of one row do
    // not reach the next.
    void init() { openSchool(); }
    void cleanup() {
        // Windows go first because they hold pointers to the picker and the queries; the school
        // they were opened in is closed last.
        m_form.reset();
        m_window.reset();
        m_picker.reset();
        m_students.reset();
        m_classes.reset();
        closeSchool();
    }

    void anotherWindowsValueSurvives_data() {
        QTest::addColumn<Saver>("saver");
        QTest::addColumn<QString>("remark");
        const struct {
            const char* name;
            Saver saver;
        } windows[] = {
            {"users window, password changed in 用户口令修改", Saver::Users},
            {"student editor, name changed in another students window", Saver::StudentEditor},
            {"score editor, term changed in another score window", Saver::ScoreEditor},
            {"staff editor, state changed by 审核 in another register", Saver::StaffEditor},
            {"departments, name changed in another department window", Saver::Departments},
            {"class teachers, teacher picked in another window", Saver::ClassTeachers},
        };
        // Each of the six windows gives two rows, twelve in all. An empty remark means edit and
        // save with nothing typed.
        for (const auto& window : windows) {
            QTest::addRow("%s; a remark saved", window.name) << window.saver << QStringLiteral("夜班");
            QTest::addRow("%s; nothing changed", window.name) << window.saver << QString();
        }
    }
    void anotherWindowsValueSurvives() {
        QFETCH(Saver, saver);
        QFETCH(QString, remark);
        QString expected, after, remarkStored;
        saveAfterAnotherChange(saver, remark, expected, after, remarkStored);
        // A failed QVERIFY in the helper returns from the helper only. Without this stop the test
        // would go on to compare strings that were perhaps never filled.
        if (QTest::currentTestFailed())
            return;
        // Survival alone is not enough: a save that wrote nothing would pass this line, so the
        // rows with a remark also require the remark to be stored.
        QCOMPARE(after, expected);
        if (!remark.isEmpty())
            QCOMPARE(remarkStored, remark);
    }

    // A window that writes by a statement of its own writes what it changed and nothing else:
    // what another window stored meanwhile beside it stays.
    void ownStatementLeavesAnotherWindowsValue_data() {
        QTest::addColumn<OwnWriter>("writer");
        QTest::addColumn<QString>("stored");
        QTest::newRow("编号方式设置修改: staff numbers ticked, backup option stored meanwhile")
            << OwnWriter::NumberingStaff << "是/是";
        QTest::newRow("编号方式设置修改: backup unticked, staff numbers stored meanwhile")
            << OwnWriter::NumberingBackup << "是/是";
        QTest::newRow("编号方式设置修改: nothing changed, both stored meanwhile")
            << OwnWriter::NumberingUntouched << "是/是";
        QTest::newRow("title list: one saved unchanged after a rename, another renamed")
            << OwnWriter::TitleList << "甲改/乙改";
        QTest::newRow("slot dialog: caption changed, sort flag stored meanwhile")
            << OwnWriter::SlotDialog << "家庭住址/是";
        QTest::newRow("import map: a pair added, another pair added meanwhile")
            << OwnWriter::ImportMap << "学号/姓名/性别";
        QTest::newRow("users window: browsing refused to go, both rights withdrawn meanwhile")
            << OwnWriter::Rights << "否/否";
    }
    void ownStatementLeavesAnotherWindowsValue() {
        QFETCH(OwnWriter, writer);
        // This local hides the member function of the same name; it is the value expected from the
        // row, not a query.
        QFETCH(QString, stored);
        QString after;
        writeBesideAnother(writer, after);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(after, stored);
    }

    // A sound workbook of 5,000 students imported into a database that is full: the message
    // names the database and says the disk is full, the workbook is not blamed, no student is
    // stored; once there is room the same workbook imports whole.
    void importOntoAFullDatabase() {
        grantStudents();
        addClasses();
        // Both headings of the workbook are paired in advance, so the map window can be accepted
        // as it stands.
        m_db->exec("INSERT INTO QV_INTO_STUDENTS_FIELD_TABLE (YEAR_CLASS_ID, TABLE_FIELD_NAME, "
                   "EXCEL_FIELD_NAME, FIELD_ORDER) VALUES ('001', 'STUDENTS_ID', '学号', 0), "
                   "('001', 'STUDENTS_NAME', '姓名', 1)");
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("学生.xlsx"));
        {
            // The writer exists only inside this block and is gone before the importer opens the
            // file.
            QString error;
            std::unique_ptr<TSheetWriter> sheet = TSheetWriter::Create(path, QStringLiteral("学生"), error);
            QVERIFY2(sheet, qPrintable(error));
            sheet->SetValue(1, 1, QStringLiteral("学号"));
            sheet->SetValue(1, 2, QStringLiteral("姓名"));
            // Row 1 holds the headings, so row 2 becomes S00001 with 学生1 and row 5001 becomes
            // S05000 with 学生5000. The numbers are all different, and the column is formatted as
            // text.
            for (int row = 2; row <= 5001; ++row) {
                sheet->SetNumberFormatLocal(row, 1, QStringLiteral("@"));
                sheet->SetValue(row, 1, QStringLiteral("S%1").arg(row - 1, 5, 10, QLatin1Char('0')));
                sheet->SetValue(row, 2, QStringLiteral("学生%1").arg(row - 1));
            }
            QVERIFY2(sheet->Save(error), qPrintable(error));
        }
        TSelectStudentsExcelIntoForm importer(m_main.get());
        importer.ClassKey = QStringLiteral("001001001");
        importer.ClassCaption = QStringLiteral("一班");
        importer.OrderPrefix = QStringLiteral("001001001");
        importer.show();
        QVERIFY(importer.OpenWorkbook(path));
        const QString students = "SELECT COUNT(*) FROM QV_STUDENTS_TABLE WHERE YEAR_CLASS_ID = '001001001'";
        // One attempt, used for the refused import and for the repeated one. The caller passes the
        // recorder, so each attempt's messages are counted apart.
        const auto importNow = [&importer](MessageRecorder& messages) {
            WhenModal<TSelectStudentsExcelFieldForm>(
                [](TSelectStudentsExcelFieldForm* map) { click(map->Button_ok); });
            // Stays in force until the lambda ends and dismisses an error list should one appear
            // during the click; a list left open would hold up the test.
            WhileModal<TErrorMsgForm> refused([](TErrorMsgForm* list) { list->reject(); });
            messages.answer({true});
            click(importer.Button_ok);
        };

        // The limit comes last, after the grants, classes and map are stored, since those inserts
        // may need new pages themselves.
        fillTheDatabase(true);
        {
            MessageRecorder messages;
            importNow(messages);
            const QString said = messages.last();
            QVERIFY2(said.contains(QStringLiteral("数据库“%1”不能写入：磁盘已满").arg(databaseFile())),
                     qPrintable(said));
            QVERIFY2(!said.contains(QStringLiteral("该文件打开过程发生错误")), qPrintable(said));
            // Two texts: the question that importNow answers with true, and the refusal. A message
            // for each failing row would show up here.
            QCOMPARE(messages.texts().size(), 2);
        }
        // Rows that fitted before the database was found full must be gone as well, so the import
        // is stored whole or not at all.
        QCOMPARE(m_db->count(students), 0);

        // The same importer goes on with the workbook it already has open; a refused import must
        // leave it able to try again.
        fillTheDatabase(false);
        MessageRecorder messages;
        importNow(messages);
        // Zero skipped rows also shows that the first attempt left no student numbers behind for
        // the second to run into.
        QCOMPARE(messages.last(), QStringLiteral("资料资料导入完成\r\n导入: 5000 行, 跳过: 0 行"));
        QCOMPARE(m_db->count(students), 5000);
    }

    // A record saved when the database's file may not grow (the system's file size limit): the
    // message names the database and the system's reason; nothing is stored, the record stays in
    // its editor and is saved once the file may grow.
    void saveOntoADatabaseThatCannotGrow() {
        grantStudents();
        addClasses();
        SchoolFixture::addStudents(*m_db);
        TStudentsForm& form = open();
        select("001001001");
        QVERIFY(form.Query->Locate("STUDENTS_RECORD_ID", QStringLiteral("E1")));
        // ifnull turns a remark that was never set into an empty string, so the check after the
        // refused save does not depend on how NULL is returned.
        const QString note =
            "SELECT ifnull(STUDENTS_TEXT_NOTE, '') FROM QV_STUDENTS_TABLE WHERE STUDENTS_RECORD_ID = 'E1'";
        // Filled inside the callback and compared after the editor has closed. The callback may
        // capture by reference because it runs during the click below, while these locals still
        // exist.
        QStringList said;
        QString storedMeanwhile;
        StudentsFixture::whenEditor([&](TEditStudentsForm* editor) {
            click(editor->button_edit);
            retype(editor->QVDBEdit_STUDENTS_TEXT_NOTE, QStringLiteral("夜班"));
            {
                MessageRecorder messages;
                {
                    // The limit covers the one click and ends with this block, before the messages
                    // and the database are read, so that no other file is written under it.
                    const FileSizeLimit noGrowth(0);
                    click(editor->button_save);
                }
                said = messages.texts();
            }
            storedMeanwhile = stored(note);
            // Still editing after the refusal means the typed remark is kept, and the next click
            // can save it without retyping.
            QVERIFY(editor->ShowDataSet->Editing());
            // A fresh recorder leaves the first refusal out, so the empty list below speaks for
            // the second save alone.
            MessageRecorder messages;
            click(editor->button_save);
            QCOMPARE(messages.texts(), QStringList());
            QVERIFY(!editor->ShowDataSet->Editing());
        });
        click(form.button_edit);
        QCOMPARE(storedMeanwhile, QString());
        // One message of two lines is expected: the general save error first, then the database
        // path with the system's reason.
        QCOMPARE(said, QStringList{QStringLiteral(
                                       "数据保存过程发生错误\n数据库“%1”不能写入：文件超过了系统允许的大小")
                                       .arg(databaseFile())});
        QCOMPARE(m_db->value(note).toString(), QStringLiteral("夜班"));
    }

    // The must of the office: with 用户管理 open, the password changed in 用户口令修改, then
    // 编辑F6 and 保存F8 on the user in 用户管理: the new password logs on, the old one no more.
    void changedPasswordLogsOnAfterTheUsersWindowSaves() {
        QString expected, after, remarkStored;
        saveAfterAnotherChange(Saver::Users, QString(), expected, after, remarkStored);
        if (QTest::currentTestFailed())
            return;
        // The users window is dropped before the logon is shown, so the logon reads a password
        // that no open editor can still change.
        m_window.reset();
        QVERIFY(logsOn("A01", "456"));
        // This refusal means something only beside the success above, because logsOn returns false
        // for any message or failed logon, whatever the cause.
        QVERIFY(!logsOn("A01", "123"));
    }
};

// The class with Q_OBJECT is defined in a source file and not a header, so the generated moc code
// is included after it, where the full class is known.
QV_TEST_QVAPP_MAIN(TestWindowSaves)

#include "tst_windowsaves.moc"
