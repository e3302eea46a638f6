#include "framework/QVGlobal.h"
#include "staff/EditEmployeeFormUnit.h"
#include "staff/EmployeeFormUnit.h"
#include "staff/SelectDeptFormUnit.h"
#include "staff/StaffWindows.h"
#include "tests/staff/EmployeeFixture.h"
#include "tests/support/DesktopFixture.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestInput.h"
#include "tests/support/WhenModal.h"
#include "tests/support/XDesktop.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

// The staff register on a real X server under a window manager, opened from the main menu as
// the office opens it: the staff record editor opens over the register, below the main window's
// menus, and the department picker it borrows from the register opens over the editor with a
// dialog's title bar, as the server and the manager hold them.

using namespace XDesktop;

class TestStaffDesktop : public QObject, DesktopFixture::DesktopTest {
    Q_OBJECT

    QPointer<TEmployeeForm> m_register;

    // The main window maximised and the register opened from its menu, the order chosen; true
    // once the manager has framed both.
    bool openRegister() {
        if (!showMainForm())
            return false;
        EmployeeFixture::whenSortChosen(1);
        m_main->N23->trigger();
        m_register = GEmployeeForm.data();
        return m_register && WaitUntilManaged(m_register);
    }

private Q_SLOTS:
    void initTestCase() { startDesktop(); }

    void init() {
        logOn();
        grant(QStringLiteral("教师资料录入编辑"),
              {.Add = "是", .Edit = "是", .Browse = "是", .Print = "是", .Verify = "否"});
        GCompanyName = QStringLiteral("第一中学");
        SchoolFixture::addDepartments(*m_db);
        EmployeeFixture::addStaff(*m_db);
        RegisterStaffWindows();
    }

    void cleanup() {
        if (m_register)
            m_register->close();
        logOff();
    }

    // The editor opens over the register, within it and below the main window's menus; the
    // department picker over the editor, with no minimise or maximise box.
    void editorOpensOverTheRegister() {
        MessageRecorder messages;
        QVERIFY(openRegister());
        Held editor;
        Held picker;
        QString pickerCaption;
        WhenModal<TEditEmployeeForm>([&](TEditEmployeeForm* window) {
            editor = Hold(window);
            Screenshot("staff-editor");
            TestInput::press(window, Qt::Key_F6);
            WhenModal<TSelectDeptForm>([&](TSelectDeptForm* departments) {
                picker = Hold(departments);
                pickerCaption = departments->windowTitle();
                Screenshot("department-picker");
                departments->done(0);
            });
            QTest::mouseClick(window->Button_Type, Qt::LeftButton);
            TestInput::press(window, Qt::Key_F9);
            window->done(0);
        });
        QTest::mouseClick(m_register->button_edit, Qt::LeftButton);

        QVERIFY(editor.Managed);
        const QString misplaced = Misplaced(editor.Frame, menuBottom(), Frame(m_register));
        QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced));
        QCOMPARE(editor.Owner, quint64(m_register->winId()));
        QVERIFY(picker.Managed);
        QCOMPARE(pickerCaption, QStringLiteral("部门选择窗口"));
        QCOMPARE(picker.Owner, editor.Id);
        QVERIFY(picker.Above(editor.Id));
        QVERIFY(picker.Above(m_register->winId()));
        QCOMPARE(picker.Boxes, QStringList());
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('\n')));
    }
};

QV_DESKTOP_TEST_MAIN(TestStaffDesktop)

#include "tst_staffdesktop.moc"
