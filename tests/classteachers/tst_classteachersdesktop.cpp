#include "classteachers/SelectStudentsEmployeeFormUnit.h"
#include "framework/QVEditUnit.h"
#include "staff/SelectEmployeeFormUnit.h"
#include "tests/students/StudentsDesktop.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestInput.h"
#include "tests/support/WhenModal.h"
#include "tests/support/XDesktop.h"

#include <QPointer>
#include <QTest>

// The class teachers window on a real X server under a window manager, opened from the students
// list as the office opens it: the staff picker it lends from the list opens over the class
// teachers window and keeps it above the list, as the server and the manager hold them.

using namespace XDesktop;

class TestClassTeachersDesktop : public QObject, StudentsDesktop::StudentsDesktopTest {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { startDesktop(); }

    void init() {
        openSchool();
        m_db->exec("INSERT INTO SYS_COMPANY_TABLE (COMPANY_ID, PRIOR_ID, COMPANY_NAME, ORDER_ID) VALUES "
                   "('001', 'G001', '教务处', 1)");
        m_db->exec(
            "INSERT INTO QV_EMPLOYEE_TABLE (EMPLOYEE_RECORD_ID, EMPLOYEE_ID, EMPLOYEE_NAME, COMPANY_ID, "
            "EMPLOYEE_TYPE) VALUES ('M1', 'T01', '陈老师', '001', '在职教师')");
        RegisterClassTeachersWindows();
    }

    void cleanup() { closeSchool(); }

    // The picker of the teacher's name belongs to the class teachers window: the server holds
    // that window as its owner, and while it is open the class teachers window stays above the
    // students list that keeps the picker between picks.
    void staffPickerOpensOverTheClassTeachers() {
        MessageRecorder messages;
        QVERIFY(openStudents());
        QPointer<TStudentsForm> students = m_students;

        Held teachers;
        Held picker;
        Held afterwards;
        WhenModal<TSelectStudentsEmployeeForm>([&](TSelectStudentsEmployeeForm* window) {
            teachers = Hold(window);
            TestInput::press(window, Qt::Key_F5);
            auto* name = TestInput::part<TQVCustomComboEdit>(window, "QVDBComboEdit_STUDENTS_EMPLOYEE_NAME");
            WhenModal<TSelectEmployeeForm>([&](TSelectEmployeeForm* staff) {
                picker = Hold(staff);
                Screenshot("staff-picker");
                staff->reject();
            });
            if (name)
                QTest::mouseClick(name->Button(), Qt::LeftButton);
            // Back from the picker, the class teachers window is still over the list.
            QTest::qWait(300);
            afterwards = Hold(window);
            TestInput::press(window, Qt::Key_F9);
            window->done(0);
        });
        TestInput::clickButton(students, "SpeedButton1");
        QVERIFY(teachers.Managed && picker.Managed);
        QCOMPARE(teachers.Owner, quint64(students->winId()));
        QVERIFY(teachers.Above(students->winId()));
        QCOMPARE(picker.Owner, teachers.Id);
        QVERIFY(picker.Above(teachers.Id));
        // While the picker is open the class teachers window stays above the list.
        QVERIFY(picker.Stacks(teachers.Id, students->winId()));
        QVERIFY(afterwards.Above(students->winId()));
        QVERIFY(messages.texts().isEmpty());
    }
};

QV_DESKTOP_TEST_MAIN(TestClassTeachersDesktop)

#include "tst_classteachersdesktop.moc"
