#include "classteachers/layout/SetStudentsEmployeeFieldFormUnit.h"
#include "tests/support/TestMain.h"

#include "classteachers/layout/SelectStudentsEmployeeFieldFormUnit.h"
#include "framework/QVEditUnit.h"
#include "tests/records/support/SlotDesignerTest.h"
#include "tests/records/support/SlotDialogInput.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ProgramDatabase.h"
#include "tests/support/TestInput.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>

// The class-teacher designer as an administrator uses it on the teacher's name, the one field of
// its own: picked anew and cleared. What every member's designer does is tested with the kit's
// designer (tests/records/slots/tst_slotdesignerform.cpp).

using TestInput::click;

class TestSetStudentsEmployeeFieldForm
    : public QObject,
      SlotDesignerTest<TSetStudentsEmployeeFieldForm, TSelectStudentsEmployeeFieldForm> {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;

    // Rows: FIELD_NAME, FIELD_TYPE, FIELD_FIND_TYPE, FIELD_DISPLAY_NAME, FIELD_WIDTH,
    // FIELD_DISPLAY_WIDTH, FIELD_ORDER.
    void addRows(const QStringList& rows) {
        for (const QString& values : rows)
            m_db->exec(
                QStringLiteral("INSERT INTO SYS_STUDENTS_EMPLOYEE_FIELD_TABLE (FIELD_NAME, FIELD_TYPE, "
                               "FIELD_FIND_TYPE, FIELD_DISPLAY_NAME, FIELD_WIDTH, FIELD_DISPLAY_WIDTH, "
                               "FIELD_ORDER) VALUES (%1)")
                    .arg(values));
    }

public:
    TestSetStudentsEmployeeFieldForm()
        : SlotDesignerTest(QStringLiteral("SYS_STUDENTS_EMPLOYEE_FIELD_TABLE")) {}

private Q_SLOTS:
    void init() {
        m_db = std::make_unique<ProgramDatabase>();
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    }
    void cleanup() {
        closeCatalogue();
        m_db.reset();
    }

    // The teacher's name opens with an empty kind box; picked again it locks the mode at a
    // list and is saved as "DT"; a blank caption deletes its row.
    void teacherName() {
        addRows({"'STUDENTS_EMPLOYEE_NAME', 'String', 'DT', '教师姓名', 20, 13, 5",
                 "'STUDENTS_E_TEXT_NOTE', 'String', 'T', '备注', 160, 80, 21"});
        auto form = designer();
        MessageRecorder messages;
        editSlot(*form, 5, [](TSelectStudentsEmployeeFieldForm* dialog) {
            QCOMPARE(dialog->QVComboBox1->currentText(), QString());
            click(dialog->Button_ok);
            QCOMPARE(dialog->isVisible(), true);
            FillSlotDialog(dialog, {QStringLiteral("教师姓名"), QStringLiteral("姓名字段"), QString()});
            QCOMPARE(dialog->QVComboBox2->currentText(), ChooseInputText());
            QVERIFY(!dialog->QVComboBox2->isEnabled());
            click(dialog->Button_ok);
        });
        QCOMPARE(messages.texts(), QStringList{"必须选择一个字段"});
        QCOMPARE(row("STUDENTS_EMPLOYEE_NAME"), QString("教师姓名/String/20/13/DT/否/5"));
        QCOMPARE(place(*form, "QVDBComboEdit_STUDENTS_EMPLOYEE_NAME"), QString("63,30,135"));

        editSlot(*form, 5, [](TSelectStudentsEmployeeFieldForm* dialog) {
            FillSlotDialog(dialog, {QString(), QString(), QString()});
            click(dialog->Button_ok);
        });
        QCOMPARE(row("STUDENTS_EMPLOYEE_NAME"), QString());
        QCOMPARE(form->SpeedButton(5)->text(), FreeSlotCaption());
    }
};

QV_TEST_MAIN(TestSetStudentsEmployeeFieldForm)

#include "tst_setstudentsemployeefieldform.moc"
