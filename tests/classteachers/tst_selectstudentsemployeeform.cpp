#include "classteachers/SelectStudentsEmployeeFormUnit.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestMain.h"

#include "classteachers/layout/SelectStudentsEmployeeFieldFormUnit.h"
#include "classteachers/layout/SetStudentsEmployeeFieldFormUnit.h"
#include "framework/QVApplication.h"
#include "framework/QVClock.h"
#include "framework/QVEditUnit.h"
#include "framework/QVGlobal.h"
#include "framework/QVNDBGrid.h"
#include "framework/QVQueryUnit.h"
#include "framework/QVTreeView.h"
#include "framework/SelectDateUnit.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"
#include "platform/gui/Colors.h"
#include "records/attachments/EditAttachmentFormUnit.h"
#include "records/attachments/SelectAttachmentFormUnit.h"
#include "staff/EmployeeFormUnit.h"
#include "staff/SelectEmployeeFormUnit.h"
#include "tests/records/support/SlotDialogInput.h"
#include "tests/students/StudentsFixture.h"
#include "tests/support/GridCaptions.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PhonePhoto.h"
#include "tests/support/TestInput.h"
#include "tests/support/WhenModal.h"
#include "windowkit/choose/SelectEditFormUnit.h"
#include "windowkit/forms/QV3DLABELUnit.h"
#include "windowkit/forms/QVWindowNames.h"
#include "windowkit/forms/QVWindowRegistry.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

// The class teachers window as the office uses it: the teachers of the students list's class,
// their columns and edit panel from the class-teacher catalogue (seeded when empty), the stamps
// of a new and an edited record, the teacher's name from the serving staff and the other pickers,
// the delete that takes a teacher's documents and pictures, and the rebuild after the designer.

using namespace StudentsFixture;

namespace {

const QStringList DefaultColumns{"教师姓名", "学科", "备注", "修改人员", "修改日期", "建档人员", "建档日期"};

} // namespace

class TestSelectStudentsEmployeeForm : public QObject, StudentsWindowTest {
    Q_OBJECT

    std::unique_ptr<TQuery> m_students;
    std::unique_ptr<TSelectEmployeeForm> m_picker;
    std::unique_ptr<TSelectStudentsEmployeeForm> m_window;

    // The school with its classes, students and departments; the staff of its own in 教务处, one
    // serving and one who has left (nobody in 总务处).
    void addSchool() {
        addClasses();
        SchoolFixture::addStudents(*m_db);
        SchoolFixture::addDepartments(*m_db);
        m_db->exec(
            "INSERT INTO QV_EMPLOYEE_TABLE (EMPLOYEE_RECORD_ID, EMPLOYEE_ID, EMPLOYEE_NAME, COMPANY_ID, "
            "EMPLOYEE_TYPE) VALUES ('M1', 'T01', '陈老师', '001', '在职教师'), "
            "('M2', 'T02', '刘老师', '001', '离职教师')");
    }

    // Class-teacher records straight into the table: "id:class:name:subject".
    void addTeachers(const QStringList& rows) {
        for (const QString& row : rows) {
            const QStringList parts = row.split(QLatin1Char(':'));
            m_db->exec(
                QStringLiteral("INSERT INTO QV_STUDENTS_EMPLOYEE_TABLE (STUDENTS_EMPLOYEE_ID, YEAR_CLASS_ID, "
                               "STUDENTS_EMPLOYEE_NAME, STUDENTS_E_TEXT_FIELD1) VALUES ('%1', '%2', '%3', "
                               "'%4')")
                    .arg(parts.at(0), parts.at(1), parts.at(2), parts.at(3)));
        }
    }

    // Catalogue rows: "FIELD_NAME:find type:caption:slot:type".
    void catalogue(const QStringList& rows) {
        for (const QString& row : rows) {
            const QStringList parts = row.split(QLatin1Char(':'));
            m_db->exec(
                QStringLiteral("INSERT INTO SYS_STUDENTS_EMPLOYEE_FIELD_TABLE (FIELD_NAME, FIELD_FIND_TYPE, "
                               "FIELD_DISPLAY_NAME, FIELD_ORDER, FIELD_TYPE, FIELD_DISPLAY_WIDTH) VALUES "
                               "('%1', '%2', '%3', %4, '%5', 10)")
                    .arg(parts.at(0), parts.at(1), parts.at(2), parts.at(3), parts.value(4, "String")));
        }
    }

    // The window on the class of the students list's first student (一班), as the students list
    // hands it over: its list, its add right and its staff picker.
    TSelectStudentsEmployeeForm& openWindow(bool add = true) {
        m_students = std::make_unique<TQuery>();
        m_students->SetSQLText(
            "SELECT S.*, C.YEAR_CLASS_NAME AS CLASS_NAME FROM QV_STUDENTS_TABLE S, "
            "QV_YEAR_CLASS_TABLE C WHERE S.YEAR_CLASS_ID = C.YEAR_CLASS_ID ORDER BY S.STUDENTS_ID");
        m_students->Open();
        m_picker = std::make_unique<TSelectEmployeeForm>();
        m_window = std::make_unique<TSelectStudentsEmployeeForm>(m_main.get());
        m_window->MasterDataSet = m_students.get();
        m_window->Rights = TRights{.Add = add};
        m_window->SelectEmployeeForm = m_picker.get();
        m_window->show();
        return *m_window;
    }

    QString teacher(const QString& id, const QString& columns) {
        return m_db
            ->value(
                QStringLiteral("SELECT %1 FROM QV_STUDENTS_EMPLOYEE_TABLE WHERE STUDENTS_EMPLOYEE_ID = '%2'")
                    .arg(columns, id))
            .toString();
    }

    QString catalogueRows() {
        return m_db
            ->value("SELECT group_concat(r, ' | ') FROM (SELECT FIELD_NAME || ',' || FIELD_DISPLAY_NAME || "
                    "',' || "
                    "FIELD_TYPE || ',' || FIELD_FIND_TYPE || ',' || ifnull(FIELD_WIDTH, '-') || ',' || "
                    "FIELD_DISPLAY_WIDTH || ',' "
                    "|| ifnull(FIELD_ORDER_TYPE, '-') || ',' || FIELD_ORDER AS r FROM "
                    "SYS_STUDENTS_EMPLOYEE_FIELD_TABLE ORDER BY FIELD_ORDER)")
            .toString();
    }

    QString touch(const QString& name) {
        const QString path = GDataPath + "/DataFile/" + name;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qWarning("cannot write %s", qPrintable(path));
        file.write("x");
        return path;
    }

    // A file of the test's own with the given bytes.
    QString source(const QString& name, const QByteArray& bytes) {
        const QString path = GDataPath + "/" + name;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qWarning("cannot write %s", qPrintable(path));
        file.write(bytes);
        return path;
    }

    // Through the window's documents or pictures button: one file added in the editor, saved,
    // and both windows closed.
    void attach(QPushButton* button, const QString& file) {
        WhenModal<TSelectAttachmentForm>([file](TSelectAttachmentForm* list) {
            WhenModal<TEditAttachmentForm>([file](TEditAttachmentForm* editor) {
                ChooseFileWhenAsked(file);
                click(editor->QVDBComboEdit1->Button());
                click(editor->button_save);
                click(editor->button_close);
            });
            click(list->button_add);
            click(list->button_close);
        });
        click(button);
    }

    // Whatever modal dialog opens over the window while `act` runs is named and closed without a
    // choice; the name of the first, or empty when none opened.
    QString dialogDuring(const std::function<void()>& act, const std::function<void(QDialog*)>& look = {}) {
        QString opened;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog == m_window.get())
                return;
            if (opened.isEmpty())
                opened = QString::fromLatin1(dialog->metaObject()->className());
            if (look)
                look(dialog);
            dialog->reject();
        });
        poll.start();
        act();
        poll.stop();
        return opened;
    }

private Q_SLOTS:
    void init() {
        openSchool();
        addSchool();
        QVClock::setSource([] { return QDateTime(QDate(2026, 9, 1), QTime(8, 0, 0)); });
    }
    void cleanup() {
        m_window.reset();
        m_picker.reset();
        m_students.reset();
        QVClock::setSource({});
        QVWindowRegistry::RegisterLinkedWindow(QVWindowNames::StudentsEmployeeForm, {});
        closeSchool();
    }

    // An empty catalogue gets its three default rows, and the grid their columns with the stamps
    // in the table's order; a catalogue with rows is left as it is, whatever its rows say.
    void catalogueSeededWhenEmpty_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QStringList>("kinds");
        QTest::newRow("empty") << QStringList{}
                               << "STUDENTS_EMPLOYEE_NAME,教师姓名,String,DT,20,13,-,1 | "
                                  "STUDENTS_E_TEXT_FIELD1,学科,String,DT,20,13,-,2 | "
                                  "STUDENTS_E_TEXT_NOTE,备注,String,T,160,80,-,21"
                               << DefaultColumns << QStringList{"C", "C", "C", "C", "D", "C", "D"};
        // A type is told by its exact spelling: "float" is no number.
        QTest::newRow("rows of their own")
            << QStringList{"STUDENTS_E_NUMBER_FIELD2:T:课时:4:Float",
                           "STUDENTS_E_NUMBER_FIELD3:T:周课时:5:float",
                           "STUDENTS_E_DATE_FIELD1:D:任课日期:6:Date"}
            << "STUDENTS_E_NUMBER_FIELD2,课时,Float,T,-,10,-,4 | "
               "STUDENTS_E_NUMBER_FIELD3,周课时,float,T,-,10,-,5 | "
               "STUDENTS_E_DATE_FIELD1,任课日期,Date,D,-,10,-,6"
            << QStringList{"任课日期", "课时", "周课时", "修改人员", "修改日期", "建档人员", "建档日期"}
            << QStringList{"N", "C", "D", "C", "D", "C", "D"};
    }
    void catalogueSeededWhenEmpty() {
        QFETCH(QStringList, rows);
        QFETCH(QStringList, kinds);
        catalogue(rows);
        TSelectStudentsEmployeeForm& window = openWindow();
        QTEST(catalogueRows(), "stored");
        QTEST(VisibleCaptions(window.DBGrid), "columns");
        // The kinds in the catalogue's order, then the stamps'.
        QStringList described;
        for (int i = 0; i < window.FieldsData.length() && !window.FieldsData[i].FieldName.isEmpty(); ++i)
            described << window.FieldsData[i].Kind;
        QCOMPARE(described, kinds);
        QCOMPARE(window.windowTitle(), QString("授课教师资料录入编辑窗口"));
        QCOMPARE(window.size(), QSize(813, 460));
        QCOMPARE(window.Label2400->Caption(), QString("一班"));
        QCOMPARE(window.Label2400->Alignment(), Qt::AlignCenter);
    }

    // Default rows that cannot be written: none is, the user is told, and the window opens on an
    // empty catalogue (no column, only the first two slots' captions); the next opening seeds it.
    void catalogueThatCannotBeSeeded() {
        addTeachers({"SE1:001001001:陈老师:语文"});
        m_db->database().exec("CREATE TRIGGER refuse BEFORE INSERT ON SYS_STUDENTS_EMPLOYEE_FIELD_TABLE "
                              "WHEN NEW.FIELD_ORDER = 21 BEGIN SELECT RAISE(ABORT, 'refused'); END");
        MessageRecorder messages;
        TSelectStudentsEmployeeForm* window = &openWindow();
        QCOMPARE(messages.texts(), QStringList{"数据库操作过程发生错误"});
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_STUDENTS_EMPLOYEE_FIELD_TABLE"), 0);
        QCOMPARE(VisibleCaptions(window->DBGrid), QStringList());
        QCOMPARE(window->Query->RecordCount(), 1);
        QStringList shown;
        const QRegularExpression slotCaption(QStringLiteral("^Label\\d+$"));
        for (QLabel* caption :
             window->Panel3->findChildren<QLabel*>(slotCaption, Qt::FindDirectChildrenOnly)) {
            if (caption->isVisibleTo(window))
                shown << caption->objectName() + "=" + caption->text();
        }
        QCOMPARE(shown, QStringList({"Label1=未定义", "Label2=未定义"}));

        m_window.reset();
        m_db->database().exec("DROP TRIGGER refuse");
        window = &openWindow();
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_STUDENTS_EMPLOYEE_FIELD_TABLE"), 3);
        QCOMPARE(VisibleCaptions(window->DBGrid), DefaultColumns);
    }

    // A new teacher of the class gets "SE" and the time, the class, who added it and when; the
    // edit stamps wait for the first edit, which writes them.
    void stampsOfANewAndAnEditedRecord() {
        TSelectStudentsEmployeeForm& window = openWindow();
        TestInput::press(&window, Qt::Key_F5);
        QVERIFY(window.Query->Editing());
        TestInput::typeInto(TestInput::part<QWidget>(&window, "QVDBEdit_STUDENTS_E_TEXT_NOTE"), "班主任");
        TestInput::press(&window, Qt::Key_F8);
        QVERIFY(!window.Query->Editing());
        const QString id = "SE260901080000";
        QCOMPARE(
            teacher(id,
                    "YEAR_CLASS_ID || '/' || CREATE_NAME || '/' || CREATE_DATE || '/' || "
                    "STUDENTS_E_TEXT_NOTE || '/' || ifnull(EDIT_NAME, '-') || '/' || ifnull(EDIT_DATE, '-')"),
            QString("001001001/教务员/2026-09-01/班主任/-/-"));

        QVClock::setSource([] { return QDateTime(QDate(2026, 9, 3), QTime(10, 0, 0)); });
        TestInput::press(&window, Qt::Key_F6);
        // The note written anew: its old text selected, then typed over.
        QWidget* note = TestInput::part<QWidget>(&window, "QVDBEdit_STUDENTS_E_TEXT_NOTE");
        TestInput::typeInto(note, QString());
        QTest::keyClick(TestInput::textBox(note), Qt::Key_A, Qt::ControlModifier);
        TestInput::typeText(TestInput::textBox(note), "副班主任");
        TestInput::press(&window, Qt::Key_F8);
        QCOMPARE(
            teacher(id, "STUDENTS_E_TEXT_NOTE || '/' || EDIT_NAME || '/' || EDIT_DATE || '/' || CREATE_DATE"),
            QString("副班主任/教务员/2026-09-03/2026-09-01"));
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_EMPLOYEE_TABLE"), 1);
    }

    // The buttons where the form puts them, "设置" for administrators only; printing, finding and
    // OK are not offered, so F11, F10 and F3 do nothing.
    void buttonsForAdministratorsAndOthers_data() {
        QTest::addColumn<bool>("administrator");
        QTest::addColumn<int>("fileLeft");
        QTest::addColumn<int>("pictureLeft");
        QTest::newRow("administrator") << true << 364 << 440;
        QTest::newRow("clerk") << false << 327 << 403;
    }
    void buttonsForAdministratorsAndOthers() {
        QFETCH(bool, administrator);
        m_user.emplace(QStringLiteral("U01"), QStringLiteral("教务员"), administrator);
        addTeachers({"SE1:001001001:陈老师:语文"});
        TSelectStudentsEmployeeForm& window = openWindow();
        QCOMPARE(window.Button_Set->isVisible(), administrator);
        QCOMPARE(window.Button_Set->geometry(), QRect(288, 31, 76, 27));
        QTEST(window.button_File->x(), "fileLeft");
        QTEST(window.button_Picture->x(), "pictureLeft");
        QCOMPARE(window.button_add->geometry(), QRect(99, 4, 76, 27));
        QCOMPARE(window.button_close->geometry(), QRect(555, 4, 76, 27));
        QVERIFY(!window.Button_Print->isEnabled());
        QVERIFY(!window.button_find->isVisible());
        QVERIFY(!window.button_Ok->isVisible());
        MessageRecorder messages;
        for (Qt::Key key : {Qt::Key_F11, Qt::Key_F10, Qt::Key_F3})
            QCOMPARE(dialogDuring([&] { TestInput::press(&window, key); }), QString());
        QVERIFY(messages.texts().isEmpty());
        // While a record is edited the designer and the documents wait; the pictures do not.
        TestInput::press(&window, Qt::Key_F6);
        QVERIFY(!window.Button_Set->isEnabled());
        QVERIFY(!window.button_File->isEnabled());
        QVERIFY(window.button_Picture->isEnabled());
        TestInput::press(&window, Qt::Key_F9);
        QVERIFY(window.button_File->isEnabled());
    }

    // The pictures wait while a teacher is being added: pictures stored under the key of a row
    // that is then cancelled would stay behind where no window reaches them. Saved or cancelled,
    // the teacher's pictures are offered again; while a saved teacher is edited they never wait.
    void picturesWaitForANewTeacher_data() {
        QTest::addColumn<Qt::Key>("end");
        QTest::addColumn<int>("teachers");
        QTest::newRow("cancelled") << Qt::Key_F9 << 1;
        QTest::newRow("saved") << Qt::Key_F8 << 2;
    }
    void picturesWaitForANewTeacher() {
        QFETCH(Qt::Key, end);
        addTeachers({"SE1:001001001:陈老师:语文"});
        TSelectStudentsEmployeeForm& window = openWindow();
        const QStringList filesBefore = QDir(GDataPath + "/DataFile").entryList(QDir::Files);
        TestInput::press(&window, Qt::Key_F5);
        QCOMPARE(window.Query->State(), TDataSetState::dsInsert);
        QVERIFY(!window.button_Picture->isEnabled());
        MessageRecorder messages;
        QCOMPARE(dialogDuring([&] { click(window.button_Picture); }), QString());
        TestInput::typeInto(TestInput::part<QWidget>(&window, "QVDBEdit_STUDENTS_E_TEXT_NOTE"), "班主任");
        TestInput::press(&window, end);
        QVERIFY(!window.Query->Editing());
        QVERIFY(window.button_Picture->isEnabled());
        QVERIFY(messages.texts().isEmpty());
        QTEST(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_EMPLOYEE_TABLE"), "teachers");
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_EMPLOYEE_MASTER_PICTURE_TABLE"), 0);
        QCOMPARE(QDir(GDataPath + "/DataFile").entryList(QDir::Files), filesBefore);
        TestInput::press(&window, Qt::Key_F6);
        QVERIFY(window.button_Picture->isEnabled());
        TestInput::press(&window, Qt::Key_F9);
    }

    // The default panel: the name and the subject on the first row, the subject widened over
    // the free slots, the note lifted onto the second row, the panel as high as its captions.
    void defaultPanel() {
        addTeachers({"SE1:001001001:陈老师:语文", "SE2:001001001:王老师:数学"});
        m_db->exec("UPDATE QV_STUDENTS_EMPLOYEE_TABLE SET STUDENTS_E_TEXT_NOTE = '班主任' WHERE "
                   "STUDENTS_EMPLOYEE_ID = 'SE1'");
        TSelectStudentsEmployeeForm& window = openWindow();
        QWidget* name = TestInput::part<QWidget>(&window, "QVDBComboEdit_STUDENTS_EMPLOYEE_NAME");
        QWidget* subject = TestInput::part<QWidget>(&window, "QVDBComboEdit_STUDENTS_E_TEXT_FIELD1");
        QWidget* note = TestInput::part<QWidget>(&window, "QVDBEdit_STUDENTS_E_TEXT_NOTE");
        QCOMPARE(name->geometry(), QRect(63, 7, 135, 20));
        QCOMPARE(subject->geometry(), QRect(264, 7, 537, 20));
        QCOMPARE(note->geometry(), QRect(63, 27, 738, 20));
        QCOMPARE(TestInput::part<QLabel>(&window, "Label1")->text(), QString("教师姓名"));
        QCOMPARE(TestInput::part<QLabel>(&window, "Label21")->y(), 29);
        QVERIFY(!TestInput::part<QLabel>(&window, "Label3")->isVisible());
        QCOMPARE(window.Panel3->height(), 54);
        QVERIFY(TestInput::part<QWidget>(&window, "QVDBEdit_STUDENTS_E_TEXT_FIELD1")->y() >=
                window.Panel3->height());
        QCOMPARE(TestInput::textBox(subject)->text(), QString("语文"));
        QCOMPARE(TestInput::textBox(note)->text(), QString("班主任"));
        // The class name stands on the strip's colour, not on a grey band of its own.
        QCOMPARE(window.Panel4->grab().toImage().pixelColor(60, 16), TColorToQColor(0xFFC246));
        QApplication::processEvents();
        window.grab().save(TestFiles::picturePath("qv_classteachers.png"));
    }

    // With the staff register open at the same time, a member deleted there is offered no more
    // by the staff picker kept since an earlier pick.
    void memberDeletedInTheRegisterIsNotOffered() {
        m_db->grant("U01", "教师资料录入编辑", {.Add = "是", .Edit = "是", .Browse = "是", .Print = "是"});
        m_db->exec(
            "INSERT INTO QV_EMPLOYEE_TABLE (EMPLOYEE_RECORD_ID, EMPLOYEE_ID, EMPLOYEE_NAME, COMPANY_ID, "
            "EMPLOYEE_TYPE) VALUES ('M3', 'T03', '王老师', '001', '在职教师')");
        addTeachers({"SE1:001001001:王老师:语文"});
        TSelectStudentsEmployeeForm& window = openWindow();
        auto* name = TestInput::part<TQVCustomComboEdit>(&window, "QVDBComboEdit_STUDENTS_EMPLOYEE_NAME");
        const auto offered = [](const TSelectEmployeeForm* picker) {
            QStringList names;
            const TQVQuery* staff = picker->Query_Select;
            for (int row = 0; staff->Active() && row < staff->RecordCount(); ++row)
                names << staff->RowText(row, staff->FieldByName("EMPLOYEE_NAME"));
            return names;
        };
        QStringList before;
        TestInput::press(&window, Qt::Key_F6);
        WhenModal<TSelectEmployeeForm>([&](TSelectEmployeeForm* picker) {
            SchoolFixture::select(picker->QVTreeView, "001");
            before = offered(picker);
            click(picker->Button_Cancel);
        });
        click(name->Button());
        TestInput::press(&window, Qt::Key_F9);

        WhenModal<TSelectItemForm>([](TSelectItemForm* sort) { click(sort->Button_ok); });
        auto staffRegister = std::make_unique<TEmployeeForm>(m_main.get());
        staffRegister->show();
        QVERIFY(staffRegister->Query->Locate("EMPLOYEE_RECORD_ID", "M1"));
        MessageRecorder messages;
        messages.answer({true});
        click(staffRegister->button_delete);
        QCOMPARE(messages.texts(), QStringList{"请确认是否删除 ?"});
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_EMPLOYEE_TABLE WHERE EMPLOYEE_RECORD_ID = 'M1'"), 0);

        QStringList after;
        TestInput::press(&window, Qt::Key_F6);
        WhenModal<TSelectEmployeeForm>([&](TSelectEmployeeForm* picker) {
            QCOMPARE(picker->QVTreeView->GetNodeKey(picker->QVTreeView->currentItem()), QString("001"));
            after = offered(picker);
            click(picker->Button_OK);
        });
        click(name->Button());
        QCOMPARE(before, (QStringList{"陈老师", "王老师"}));
        QCOMPARE(after, QStringList{"王老师"});
        QCOMPARE(window.Query->FieldByName("STUDENTS_EMPLOYEE_NAME")->AsString(), QString("王老师"));
        TestInput::press(&window, Qt::Key_F9);
    }

    // The teacher's name comes from the serving staff only while a record is edited: a
    // department whose list is empty gives an empty name, a cancelled picker leaves the name.
    // The picker keeps its department for the next pick and needs only a node.
    void teacherNameFromTheStaff() {
        addTeachers({"SE1:001001001:王老师:语文"});
        TSelectStudentsEmployeeForm& window = openWindow();
        auto* name = TestInput::part<TQVCustomComboEdit>(&window, "QVDBComboEdit_STUDENTS_EMPLOYEE_NAME");
        QCOMPARE(dialogDuring([&] { click(name->Button()); }), QString());

        TestInput::press(&window, Qt::Key_F6);
        WhenModal<TSelectEmployeeForm>([](TSelectEmployeeForm* picker) {
            SchoolFixture::select(picker->QVTreeView, "001");
            QCOMPARE(picker->Query_Select->RecordCount(), 1);
            click(picker->Button_OK);
        });
        click(name->Button());
        QCOMPARE(window.Query->FieldByName("STUDENTS_EMPLOYEE_NAME")->AsString(), QString("陈老师"));
        QVERIFY(m_picker->NeedDeptNode);

        WhenModal<TSelectEmployeeForm>([](TSelectEmployeeForm* picker) {
            QCOMPARE(picker->QVTreeView->GetNodeKey(picker->QVTreeView->currentItem()), QString("001"));
            click(picker->Button_Cancel);
        });
        click(name->Button());
        QCOMPARE(window.Query->FieldByName("STUDENTS_EMPLOYEE_NAME")->AsString(), QString("陈老师"));

        MessageRecorder messages;
        WhenModal<TSelectEmployeeForm>([](TSelectEmployeeForm* picker) {
            SchoolFixture::select(picker->QVTreeView, "002");
            click(picker->Button_OK);
        });
        click(name->Button());
        QVERIFY(messages.texts().isEmpty());
        QCOMPARE(window.Query->FieldByName("STUDENTS_EMPLOYEE_NAME")->AsString(), QString());
        TestInput::press(&window, Qt::Key_F9);
        QCOMPARE(teacher("SE1", "STUDENTS_EMPLOYEE_NAME"), QString("王老师"));
    }

    // The value lists and the dates: nothing while browsing; while editing a button opens its
    // picker (the list under the field's caption, the date preset with today), and Enter in a
    // value list or an empty date opens it too and keeps the focus when nothing was chosen; the
    // name's Enter only moves on.
    void valueListsAndDates_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("button");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("opens");
        QTest::newRow("browsing: subject button")
            << "QVDBComboEdit_STUDENTS_E_TEXT_FIELD1" << true << false << "";
        QTest::newRow("browsing: Enter in a date")
            << "QVDBComboEdit_STUDENTS_E_DATE_FIELD2" << false << false << "";
        QTest::newRow("subject button")
            << "QVDBComboEdit_STUDENTS_E_TEXT_FIELD1" << true << true << "TSelectEditForm";
        QTest::newRow("Enter in the subject")
            << "QVDBComboEdit_STUDENTS_E_TEXT_FIELD1" << false << true << "TSelectEditForm";
        QTest::newRow("date button") << "QVDBComboEdit_STUDENTS_E_DATE_FIELD2" << true << true << "TDateForm";
        QTest::newRow("Enter in an empty date")
            << "QVDBComboEdit_STUDENTS_E_DATE_FIELD2" << false << true << "TDateForm";
        QTest::newRow("Enter in the name") << "QVDBComboEdit_STUDENTS_EMPLOYEE_NAME" << false << true << "";
    }
    void valueListsAndDates() {
        QFETCH(QString, control);
        QFETCH(bool, button);
        QFETCH(bool, editing);
        QFETCH(QString, opens);
        catalogue({"STUDENTS_EMPLOYEE_NAME:DT:教师姓名:1", "STUDENTS_E_TEXT_FIELD1:DT:学科:2",
                   "STUDENTS_E_DATE_FIELD2:D:任课日期:3:Date"});
        addTeachers({"SE1:001001001:王老师:语文"});
        TSelectStudentsEmployeeForm& window = openWindow();
        GToday = "2026-09-01";
        // The keys go where the user types: into the active window, as when it is shown modally.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        if (editing)
            TestInput::press(&window, Qt::Key_F6);
        auto* combo = TestInput::part<TQVDBComboEdit>(&window, control);
        QVERIFY(combo);
        combo->setFocus();
        const QString opened = dialogDuring(
            [&] {
                if (button)
                    click(combo->Button());
                else
                    TestInput::press(&window, Qt::Key_Return);
            },
            [](QDialog* dialog) {
                if (auto* date = qobject_cast<TDateForm*>(dialog))
                    QCOMPARE(date->Calendar->selectedDate(), QDate(2026, 9, 1));
                else if (qobject_cast<TSelectEditForm*>(dialog))
                    QCOMPARE(dialog->windowTitle(), QString("学科数据选择编辑窗口"));
            });
        QCOMPARE(opened, opens);
        if (!button && !opens.isEmpty())
            QCOMPARE(window.focusWidget(), static_cast<QWidget*>(combo));
        if (!button && opens.isEmpty() && editing)
            QVERIFY(window.focusWidget() != combo);
        if (editing)
            QCOMPARE(window.Query->FieldByName("STUDENTS_E_TEXT_FIELD1")->AsString(), QString("语文"));
    }

    // A deleted teacher takes its documents and pictures: the rows in the delete's transaction,
    // the stored files (only those with a title) after it; the class's other teacher keeps its
    // own.
    void deleteTakesDocumentsAndPictures() {
        addTeachers({"SE1:001001001:陈老师:语文", "SE2:001001001:王老师:数学"});
        m_db->exec(
            "INSERT INTO QV_STUDENTS_EMPLOYEE_MASTER_FILE_TABLE (FILE_RECORD_ID, STUDENTS_EMPLOYEE_ID, "
            "FILE_TITLE_NAME, FILE_ORDER) VALUES ('C1', 'SE1', 'a.doc', 1), ('C2', 'SE1', '', 2), "
            "('C3', 'SE2', 'b.doc', 1)");
        m_db->exec(
            "INSERT INTO QV_STUDENTS_EMPLOYEE_MASTER_PICTURE_TABLE (PICTURE_RECORD_ID, STUDENTS_EMPLOYEE_ID, "
            "PICTURE_TITLE_NAME, PICTURE_ORDER) VALUES ('G1', 'SE1', 'a.jpg', 1)");
        for (const char* name : {"C1", "C2", "C3", "G1"})
            touch(name);
        TSelectStudentsEmployeeForm& window = openWindow();
        QVERIFY(window.Query->Locate("STUDENTS_EMPLOYEE_ID", "SE1"));
        MessageRecorder messages;
        messages.answer({true});
        TestInput::press(&window, Qt::Key_F7);
        QCOMPARE(messages.texts(), QStringList{"请确认是否删除 ?"});
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_EMPLOYEE_TABLE"), 1);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_EMPLOYEE_MASTER_FILE_TABLE"), 1);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_EMPLOYEE_MASTER_PICTURE_TABLE"), 0);
        const QString files = GDataPath + "/DataFile/";
        QVERIFY(!QFile::exists(files + "C1"));
        QVERIFY(!QFile::exists(files + "G1"));
        // A row without a title names no file of its own.
        QVERIFY(QFile::exists(files + "C2"));
        QVERIFY(QFile::exists(files + "C3"));
    }

    // A removal that fails half-way keeps the teacher, every attachment row and every file.
    void failedDeleteKeepsEverything() {
        addTeachers({"SE1:001001001:陈老师:语文"});
        m_db->exec(
            "INSERT INTO QV_STUDENTS_EMPLOYEE_MASTER_FILE_TABLE (FILE_RECORD_ID, STUDENTS_EMPLOYEE_ID, "
            "FILE_TITLE_NAME, FILE_ORDER) VALUES ('C1', 'SE1', 'a.doc', 1)");
        m_db->exec(
            "INSERT INTO QV_STUDENTS_EMPLOYEE_MASTER_PICTURE_TABLE (PICTURE_RECORD_ID, STUDENTS_EMPLOYEE_ID, "
            "PICTURE_TITLE_NAME, PICTURE_ORDER) VALUES ('G1', 'SE1', 'a.jpg', 1)");
        m_db->database().exec(
            "CREATE TRIGGER keep_pictures BEFORE DELETE ON QV_STUDENTS_EMPLOYEE_MASTER_PICTURE_TABLE "
            "BEGIN SELECT RAISE(ABORT, 'kept'); END");
        touch("C1");
        touch("G1");
        TSelectStudentsEmployeeForm& window = openWindow();
        MessageRecorder messages;
        messages.answer({true});
        TestInput::press(&window, Qt::Key_F7);
        QCOMPARE(messages.last(), QString("该教师的图片记录删除过程发生错误"));
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_EMPLOYEE_TABLE"), 1);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_EMPLOYEE_MASTER_FILE_TABLE"), 1);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_EMPLOYEE_MASTER_PICTURE_TABLE"), 1);
        QVERIFY(QFile::exists(GDataPath + "/DataFile/C1"));
        QVERIFY(QFile::exists(GDataPath + "/DataFile/G1"));
        QCOMPARE(window.Query->RecordCount(), 1);
    }

    // The documents and pictures of the current teacher, under the class and the teacher's name,
    // with the window's rights; an empty list says there is none.
    void documentsAndPictures_data() {
        QTest::addColumn<bool>("pictures");
        QTest::addColumn<QString>("empty");
        QTest::addColumn<QString>("caption");
        QTest::newRow("documents") << false << "没有授课教师资料,不能有授课教师电子文档"
                                   << "电子文档保存浏览窗口";
        QTest::newRow("pictures") << true << "没有授课教师资料,不能有授课教师相关电子图片"
                                  << "授课教师图片资料保存浏览窗口";
    }
    void documentsAndPictures() {
        // The lists open to a user of the students list, whose rights the class teachers take.
        grantStudents();
        QFETCH(bool, pictures);
        TSelectStudentsEmployeeForm* window = &openWindow();
        QPushButton* button = pictures ? window->button_Picture : window->button_File;
        MessageRecorder messages;
        QCOMPARE(dialogDuring([&] { click(button); }), QString());
        QCOMPARE(messages.texts().size(), 1);
        QTEST(messages.last(), "empty");
        // With no teacher in the class, editing and deleting end without a word.
        for (Qt::Key key : {Qt::Key_F6, Qt::Key_F7})
            QCOMPARE(dialogDuring([&] { TestInput::press(window, key); }), QString());
        QVERIFY(!window->Query->Editing());
        QCOMPARE(messages.texts().size(), 1);
        m_window.reset();
        addTeachers({"SE1:001001001:陈老师:语文"});
        window = &openWindow(false);
        button = pictures ? window->button_Picture : window->button_File;
        bool opened = false;
        WhenModal<TSelectAttachmentForm>([&](TSelectAttachmentForm* list) {
            opened = true;
            QTEST(list->windowTitle(), "caption");
            QCOMPARE(list->Label24->Caption(), QString("一班 陈老师"));
            QCOMPARE(list->Key, QString("SE1"));
            QVERIFY(!button->isEnabled());
            QVERIFY(!list->button_add->isEnabled());
            click(list->button_close);
        });
        click(button);
        QVERIFY(opened);
        QVERIFY(button->isEnabled());
    }

    // After the designer has defined a slot, the window rebuilds from the catalogue: new
    // columns, a panel laid out again with no control of the old layout in sight, every user's
    // stored columns gone, the grid in front. A cancelled slot dialog changes nothing.
    void rebuiltAfterTheDesigner_data() {
        QTest::addColumn<bool>("dialog");
        QTest::newRow("a slot defined") << true;
        QTest::newRow("a slot dialog cancelled") << false;
    }
    void rebuiltAfterTheDesigner() {
        QFETCH(bool, dialog);
        addTeachers({"SE1:001001001:陈老师:语文"});
        TSelectStudentsEmployeeForm& window = openWindow();
        m_db->exec("INSERT INTO SYS_STUDENTS_EMPLOYEE_TABLE (USE_ID, FORM_NAME, DBGRID_NAME, FIELD_NAME, "
                   "FIELD_WIDTH, FIELD_ORDER) VALUES ('U02', 'SelectStudentsEmployeeForm', 'DBGrid', "
                   "'STUDENTS_EMPLOYEE_NAME', 120, 1)");
        // The subject leaves and a date comes in; the designer then puts a number in slot 7.
        m_db->exec(
            "DELETE FROM SYS_STUDENTS_EMPLOYEE_FIELD_TABLE WHERE FIELD_NAME = 'STUDENTS_E_TEXT_FIELD1'");
        catalogue({"STUDENTS_E_DATE_FIELD1:D:任课日期:6:Date"});
        WhenModal<TSetStudentsEmployeeFieldForm>([dialog](TSetStudentsEmployeeFieldForm* designer) {
            WhenModal<TSelectStudentsEmployeeFieldForm>([dialog](TSelectStudentsEmployeeFieldForm* slot) {
                FillSlotDialog(slot, {QStringLiteral("课时"), QStringLiteral("1数据字段"), QString()});
                click(dialog ? slot->Button_ok : slot->Button_Close);
            });
            click(designer->SpeedButton(7));
            click(designer->Button_Close);
        });
        click(window.Button_Set);
        QWidget* subject = TestInput::part<QWidget>(&window, "QVDBComboEdit_STUDENTS_E_TEXT_FIELD1");
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_STUDENTS_EMPLOYEE_TABLE"), dialog ? 0 : 1);
        QVERIFY(!window.PanelShow->isVisible());
        if (!dialog) {
            QCOMPARE(VisibleCaptions(window.DBGrid), DefaultColumns);
            QCOMPARE(subject->geometry(), QRect(264, 7, 537, 20));
            return;
        }
        QCOMPARE(VisibleCaptions(window.DBGrid),
                 QStringList({"教师姓名", "任课日期", "备注", "课时", "修改人员", "修改日期", "建档人员",
                              "建档日期"}));
        QCOMPARE(TestInput::part<QWidget>(&window, "QVDBComboEdit_STUDENTS_E_DATE_FIELD1")->geometry(),
                 QRect(264, 27, 135, 20));
        QCOMPARE(TestInput::part<QWidget>(&window, "QVDBEdit_STUDENTS_E_NUMBER_FIELD1")->geometry(),
                 QRect(465, 27, 135, 20));
        QCOMPARE(TestInput::part<QLabel>(&window, "Label2")->text(), QString("未定义"));
        QVERIFY(TestInput::part<QLabel>(&window, "Label2")->isVisible());
        // Rows 1 and 2 used, 3 free: the note line moves up to the third row.
        QCOMPARE(TestInput::part<QWidget>(&window, "QVDBEdit_STUDENTS_E_TEXT_NOTE")->y(), 47);
        QCOMPARE(window.Panel3->height(), 74);
        // The subject's editor left the panel's sight and the tab chain.
        QVERIFY(subject->y() >= window.Panel3->height());
        QVERIFY(!subject->hasFocus() && !(subject->focusPolicy() & Qt::TabFocus));
        QCOMPARE(window.Query->RecordCount(), 1);
    }

    // A class deleted in the students list takes its teachers with their documents and pictures,
    // rows and stored files; another class's teacher keeps its own.
    void aDeletedClassTakesItsTeachers() {
        grantStudents();
        m_db->exec(
            "INSERT INTO QV_YEAR_CLASS_TABLE (YEAR_CLASS_ID, PRIOR_ID, YEAR_CLASS_NAME, ORDER_ID) VALUES "
            "('001001003', '001001', '三班', 3)");
        addTeachers({"SE1:001001001:陈老师:语文", "SE3:001001003:赵老师:数学", "SE4:001001003:钱老师:英语"});
        m_db->exec(
            "INSERT INTO QV_STUDENTS_EMPLOYEE_MASTER_FILE_TABLE (FILE_RECORD_ID, STUDENTS_EMPLOYEE_ID, "
            "FILE_TITLE_NAME, FILE_ORDER) VALUES ('C1', 'SE1', 'a.doc', 1), ('C3', 'SE3', 'b.doc', 1), "
            "('C4', 'SE4', 'c.doc', 1)");
        m_db->exec(
            "INSERT INTO QV_STUDENTS_EMPLOYEE_MASTER_PICTURE_TABLE (PICTURE_RECORD_ID, STUDENTS_EMPLOYEE_ID, "
            "PICTURE_TITLE_NAME, PICTURE_ORDER) VALUES ('G1', 'SE1', 'a.jpg', 1), ('G3', 'SE3', 'b.jpg', 1)");
        for (const char* name : {"C1", "C3", "C4", "G1", "G3"})
            touch(name);
        MessageRecorder messages;
        TStudentsForm& students = open();
        select("001001003");
        messages.answer({true});
        TestInput::part<QAction>(&students, "MenuItem3")->trigger();
        QCOMPARE(messages.last(), QString("是否删除学年班级：三班 ?"));
        QCOMPARE(m_db->value("SELECT group_concat(STUDENTS_EMPLOYEE_ID) FROM QV_STUDENTS_EMPLOYEE_TABLE")
                     .toString(),
                 QString("SE1"));
        QCOMPARE(
            m_db->value("SELECT group_concat(FILE_RECORD_ID) FROM QV_STUDENTS_EMPLOYEE_MASTER_FILE_TABLE")
                .toString(),
            QString("C1"));
        QCOMPARE(
            m_db->value(
                    "SELECT group_concat(PICTURE_RECORD_ID) FROM QV_STUDENTS_EMPLOYEE_MASTER_PICTURE_TABLE")
                .toString(),
            QString("G1"));
        const QString files = GDataPath + "/DataFile/";
        for (const char* gone : {"C3", "C4", "G3"})
            QVERIFY2(!QFile::exists(files + gone), gone);
        QVERIFY(QFile::exists(files + "C1"));
        QVERIFY(QFile::exists(files + "G1"));
    }

    // From the students list: a class gets two teachers, one named from the staff and given a
    // subject from its value list, the other deleted with a document and a picture.
    void fromTheStudentsList() {
        RegisterClassTeachersWindows();
        grantStudents();
        m_db->exec(
            "INSERT INTO QV_STUDENTS_E_TEXT_FIELD1_TABLE (STUDENTS_E_TEXT_FIELD1) VALUES ('语文'), ('数学')");
        MessageRecorder messages;
        QStringList stored;
        TStudentsForm& students = open();
        students.Query->Locate("STUDENTS_RECORD_ID", "E1");
        WhenModal<TSelectStudentsEmployeeForm>([&](TSelectStudentsEmployeeForm* window) {
            QCOMPARE(window->Label2400->Caption(), QString("一班"));
            QVERIFY(window->SelectEmployeeForm);
            auto* name = TestInput::part<TQVCustomComboEdit>(window, "QVDBComboEdit_STUDENTS_EMPLOYEE_NAME");
            auto* subject =
                TestInput::part<TQVCustomComboEdit>(window, "QVDBComboEdit_STUDENTS_E_TEXT_FIELD1");
            for (const char* teacherName : {"王老师", "赵老师"}) {
                QVClock::setSource([teacherName] {
                    return QDateTime(QDate(2026, 9, 1),
                                     QTime(9, QString(teacherName) == "王老师" ? 0 : 5, 0));
                });
                click(window->button_add);
                TestInput::typeInto(name, QString::fromUtf8(teacherName));
                click(window->button_save);
            }
            QCOMPARE(window->Query->RecordCount(), 2);

            // The first is named from the staff and given its subject from the list.
            QVERIFY(window->Query->Locate("STUDENTS_EMPLOYEE_ID", "SE260901090000"));
            click(window->button_edit);
            WhenModal<TSelectEmployeeForm>([](TSelectEmployeeForm* picker) {
                SchoolFixture::select(picker->QVTreeView, "001");
                click(picker->Button_OK);
            });
            click(name->Button());
            WhenModal<TSelectEditForm>([](TSelectEditForm* list) {
                QVERIFY(list->Query->Locate("STUDENTS_E_TEXT_FIELD1", "数学"));
                click(list->button_Ok);
            });
            click(subject->Button());
            click(window->button_save);

            // The second is given a document and a picture through its own buttons, then goes
            // with them.
            QVERIFY(window->Query->Locate("STUDENTS_EMPLOYEE_ID", "SE260901090500"));
            attach(window->button_File, source("plan.doc", "plan"));
            attach(window->button_Picture, source("face.jpg", PhonePhoto::Jpeg(1, 40, 30)));
            stored = {
                m_db->value("SELECT FILE_RECORD_ID FROM QV_STUDENTS_EMPLOYEE_MASTER_FILE_TABLE WHERE "
                            "STUDENTS_EMPLOYEE_ID = 'SE260901090500' AND FILE_TITLE_NAME = 'plan.doc'")
                    .toString(),
                m_db->value("SELECT PICTURE_RECORD_ID FROM QV_STUDENTS_EMPLOYEE_MASTER_PICTURE_TABLE WHERE "
                            "STUDENTS_EMPLOYEE_ID = 'SE260901090500' AND PICTURE_TITLE_NAME = 'face.jpg'")
                    .toString()};
            for (const QString& id : stored)
                QVERIFY2(QFile::exists(GDataPath + "/DataFile/" + id), qPrintable(id));
            QVERIFY(window->Query->Locate("STUDENTS_EMPLOYEE_ID", "SE260901090500"));
            messages.answer({true});
            click(window->button_delete);
            click(window->button_close);
        });
        TestInput::clickButton(&students, "SpeedButton1");
        QCOMPARE(m_db->value("SELECT group_concat(STUDENTS_EMPLOYEE_ID || '=' || YEAR_CLASS_ID || '/' || "
                             "STUDENTS_EMPLOYEE_NAME || '/' || STUDENTS_E_TEXT_FIELD1) FROM "
                             "QV_STUDENTS_EMPLOYEE_TABLE")
                     .toString(),
                 QString("SE260901090000=001001001/陈老师/数学"));
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_EMPLOYEE_MASTER_FILE_TABLE"), 0);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_EMPLOYEE_MASTER_PICTURE_TABLE"), 0);
        QCOMPARE(stored.size(), 2);
        for (const QString& id : stored)
            QVERIFY2(!id.isEmpty() && !QFile::exists(GDataPath + "/DataFile/" + id), qPrintable(id));
        QCOMPARE(messages.texts(), QStringList{"请确认是否删除 ?"});
    }
};

QV_TEST_QVAPP_MAIN(TestSelectStudentsEmployeeForm)

#include "tst_selectstudentsemployeeform.moc"
