#include "staff/layout/SetEmployeeFieldFormUnit.h"
#include "tests/support/TestMain.h"

#include "framework/QVApplication.h"
#include "framework/QVNDBGrid.h"
#include "staff/StaffWindows.h"
#include "staff/layout/SelectEmployeeFieldFormUnit.h"
#include "tests/records/support/SlotDesignerTest.h"
#include "tests/records/support/SlotDialogInput.h"
#include "tests/staff/EmployeeFixture.h"
#include "tests/support/GridCaptions.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestInput.h"

#include <QPushButton>
#include <QToolButton>

// The staff record layout designer as an administrator uses it from the staff register's
// "设 置", and the register rebuilt after. What every member's designer does on its own is
// tested with the kit's designer (tests/records/slots/tst_slotdesignerform.cpp).

using namespace EmployeeFixture;

class TestSetEmployeeFieldForm : public QObject,
                                 RegisterTest,
                                 SlotDesignerTest<TSetEmployeeFieldForm, TSelectEmployeeFieldForm> {
    Q_OBJECT

public:
    TestSetEmployeeFieldForm()
        : SlotDesignerTest(QStringLiteral("SYS_EMPLOYEE_FIELD_TABLE")) {}

private Q_SLOTS:
    void init() { openSchool(); }
    void cleanup() {
        closeCatalogue();
        closeSchool();
    }

    // From the register: a slot defined in the designer shows as a column once it closes, and
    // every user's stored columns of the register are gone; a designer closed after "关闭" only
    // leaves them all.
    void registerRebuildsAfterTheDesigner() {
        RegisterStaffWindows();
        TEmployeeForm& form = open();
        select("001");
        m_db->exec(
            "INSERT INTO SYS_EMPLOYEE_DBGRID_TABLE (USE_ID, FORM_NAME, DBGRID_NAME, FIELD_NAME, "
            "FIELD_WIDTH, FIELD_ORDER) VALUES ('U02', 'EmployeeForm', 'DBGrid1', 'EMPLOYEE_NAME', 90, 1), "
            "('U01', 'EmployeeForm', 'DBGrid1', 'EMPLOYEE_ID', 120, 1), "
            "('U01', 'StudentsForm', 'DBGrid1', 'STUDENTS_ID', 120, 1)");
        QVERIFY(!VisibleCaptions(form.Grid()).contains("住址"));

        WhenModal<TSetEmployeeFieldForm>([](TSetEmployeeFieldForm* designer) {
            editSlot(*designer, 20, [](TSelectEmployeeFieldForm* dialog) {
                FillSlotDialog(dialog, {QStringLiteral("住址"), QStringLiteral("7字符字段"), QString()});
                click(dialog->Button_Close);
            });
            click(designer->Button_Close);
        });
        click(form.Button_Other);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_EMPLOYEE_DBGRID_TABLE"), 3);
        QVERIFY(!VisibleCaptions(form.Grid()).contains("住址"));

        WhenModal<TSetEmployeeFieldForm>([](TSetEmployeeFieldForm* designer) {
            editSlot(*designer, 20, [](TSelectEmployeeFieldForm* dialog) {
                FillSlotDialog(dialog, {QStringLiteral("住址"), QStringLiteral("7字符字段"), QString()});
                click(dialog->Button_ok);
            });
            editSlot(*designer, 2, [](TSelectEmployeeFieldForm* dialog) {
                FillSlotDialog(dialog, {QStringLiteral("姓名"), QString(), QString()});
                click(dialog->Button_ok);
            });
            click(designer->Button_Close);
        });
        click(form.Button_Other);
        const QStringList columns = VisibleCaptions(form.Grid());
        QVERIFY2(columns.contains("住址") && columns.contains("姓名") && !columns.contains("教师姓名"),
                 qPrintable(columns.join(',')));
        QCOMPARE(
            m_db->count("SELECT COUNT(*) FROM SYS_EMPLOYEE_DBGRID_TABLE WHERE FORM_NAME = 'EmployeeForm'"),
            0);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_EMPLOYEE_DBGRID_TABLE"), 1);
        QCOMPARE(listedNames(form), (QStringList{"李四", "张三", "孙七"}));
    }
};

QV_TEST_QVAPP_MAIN(TestSetEmployeeFieldForm)
#include "tst_setemployeefieldform.moc"
