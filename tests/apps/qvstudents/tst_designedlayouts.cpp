#include "classteachers/SelectStudentsEmployeeFormUnit.h"
#include "framework/QVApplication.h"
#include "framework/QVNDBGrid.h"
#include "records/slots/SlotDesignerFormUnit.h"
#include "records/slots/SlotDialogFormUnit.h"
#include "staff/SelectEmployeeFormUnit.h"
#include "tests/apps/qvstudents/ListWindowsFixture.h"
#include "tests/records/support/SlotDialogInput.h"
#include "tests/support/GridCaptions.h"
#include "tests/support/TestInput.h"
#include "tests/support/TestMain.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

// The lists laid out from a sheet the administrator designs: once 设置 changed the sheet and
// the open list took it, a column the user widens is the user's layout, kept when the list
// closes and shown when it opens again.

namespace {

using namespace StudentsFixture;

// The list windows whose columns follow a designed sheet.
enum class DesignedList { Students, Staff, Scores, ClassTeachers };

} // namespace

Q_DECLARE_METATYPE(DesignedList)

class TestDesignedLayouts : public QObject, ListWindowsFixture::ListWindowsTest {
    Q_OBJECT

    std::unique_ptr<TSelectEmployeeForm> m_staffPicker;

    // The window opened as its user opens it, and the grid of its list.
    TQVNDBGrid* openList(DesignedList kind) {
        switch (kind) {
        case DesignedList::Students:
            return open().Grid();
        case DesignedList::Staff:
            return openStaff()->Grid();
        case DesignedList::Scores:
            return openScores()->DBGrid;
        case DesignedList::ClassTeachers: {
            m_staffPicker = std::make_unique<TSelectEmployeeForm>();
            auto* form = keep(std::make_unique<TSelectStudentsEmployeeForm>(m_main.get()));
            form->MasterDataSet = studentsList();
            form->Rights = TRights{.Add = true};
            form->SelectEmployeeForm = m_staffPicker.get();
            form->show();
            return form->DBGrid;
        }
        }
        return nullptr;
    }

    // The window's 设置, as its user gives it.
    void design(DesignedList kind) {
        switch (kind) {
        case DesignedList::Students:
            click(m_form->Button_Other);
            return;
        case DesignedList::Staff:
            click(static_cast<TEmployeeForm*>(m_window.get())->Button_Other);
            return;
        case DesignedList::Scores:
            TestInput::press(m_window.get(), Qt::Key_F3);
            return;
        case DesignedList::ClassTeachers:
            click(static_cast<TSelectStudentsEmployeeForm*>(m_window.get())->Button_Set);
            return;
        }
    }

private Q_SLOTS:
    // The classes with their students, and the staff of the school's departments.
    void init() {
        openSchool();
        grantStudents();
        addClasses();
        SchoolFixture::addStudents(*m_db);
        addStaff();
    }
    void cleanup() {
        closeWindows();
        m_staffPicker.reset();
        closeSchool();
    }

    // The administrator renames a slot's field in the designer; the open list shows the new
    // caption. A column then widened is written under the user, the list's key and its grid
    // when the window closes, and the window opened again shows it as wide.
    void aColumnWidenedAfterTheDesignerIsKept_data() {
        QTest::addColumn<DesignedList>("list");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("grid");
        QTest::newRow("students list") << DesignedList::Students << 2 << "STUDENTS_NAME"
                                       << "SYS_STUDENTS_DBGRID_TABLE"
                                       << "001"
                                       << "DBGrid1";
        QTest::newRow("staff register") << DesignedList::Staff << 2 << "EMPLOYEE_NAME"
                                        << "SYS_EMPLOYEE_DBGRID_TABLE"
                                        << "EmployeeForm"
                                        << "DBGrid1";
        QTest::newRow("score list") << DesignedList::Scores << 2 << "SUBJECT_NUMBER_FIELD1"
                                    << "SYS_SELECT_STUDENTS_SUBJECT_TABLE"
                                    << "SelectStudentsSubjectForm001"
                                    << "DBGrid";
        QTest::newRow("class teachers") << DesignedList::ClassTeachers << 2 << "STUDENTS_E_TEXT_FIELD1"
                                        << "SYS_STUDENTS_EMPLOYEE_TABLE"
                                        << "SelectStudentsEmployeeForm"
                                        << "DBGrid";
    }
    void aColumnWidenedAfterTheDesignerIsKept() {
        QFETCH(DesignedList, list);
        QFETCH(int, slot);
        QFETCH(QString, field);
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(QString, grid);
        const QString caption = QStringLiteral("改后名称");
        TQVNDBGrid* shown = openList(list);
        QVERIFY(shown && shown->isVisible());
        WhenModal<TSlotDesignerForm>([slot, caption](TSlotDesignerForm* designer) {
            WhenModal<TSlotDialogForm>([caption](TSlotDialogForm* dialog) {
                FillSlotDialog(dialog, {caption, QString(), QString()});
                click(dialog->Button_ok);
            });
            click(designer->SpeedButton(slot));
            click(designer->Button_Close);
        });
        design(list);
        QVERIFY2(VisibleCaptions(shown).contains(caption), qPrintable(VisibleCaptions(shown).join(", ")));

        const int column = shown->FieldColumn(field);
        const int widened = shown->columnWidth(column) + 60;
        TestInput::dragColumnEdge(shown->horizontalHeader(), column, 60);
        QCOMPARE(shown->columnWidth(column), widened);
        shown->window()->close();
        closeWindows();
        const QString stored =
            QStringLiteral("SELECT FIELD_WIDTH FROM %1 WHERE USE_ID = 'U01' AND FORM_NAME = "
                           "'%2' AND DBGRID_NAME = '%3' AND FIELD_NAME = '%4'")
                .arg(table, key, grid, field);
        QCOMPARE(m_db->value(stored).toInt(), widened);

        shown = openList(list);
        // Widths come back through the characters of the field descriptions: within the 6.25
        // pixels a character takes.
        const int reopened = shown->columnWidth(shown->FieldColumn(field));
        QVERIFY2(qAbs(reopened - widened) <= 3,
                 qPrintable(QString("%1, widened to %2").arg(reopened).arg(widened)));
    }
};

QV_TEST_QVAPP_MAIN(TestDesignedLayouts)
#include "tst_designedlayouts.moc"
