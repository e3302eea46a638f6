#include "classteachers/profiles/ClassTeachersSlotProfiles.h"
#include "records/slots/SlotDesignerFormUnit.h"
#include "scores/layout/profiles/ScoresLayoutProfiles.h"
#include "staff/layout/profiles/StaffLayoutProfiles.h"
#include "students/profiles/StudentsSlotProfiles.h"
#include "tests/support/TestMain.h"

#include "framework/QVQueryUnit.h"
#include "platform/gui/Colors.h"
#include "tests/records/support/SlotDesignerTest.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/WhenModal.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

// The layout designer window of every member, shown over its catalogue as the member's list
// window hands it over: the buttons' captions, the slots that cannot be edited, the previews in
// their places (the fixed ones too), greyed where the member says so, the hint's colour and the
// previews' tab order.

using Designer = const TSlotDesignerProfile*;
Q_DECLARE_METATYPE(Designer)

namespace {

// The catalogue table of a designer and the statement its list window opens it with.
QString catalogueTable(Designer designer) {
    return designer->Dialog->Table;
}

} // namespace

class TestSlotDesignerForm : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TQVQuery> m_catalogue;

    std::unique_ptr<TSlotDesignerForm> open(Designer designer, const QStringList& rows) {
        const QString table = catalogueTable(designer);
        const bool perYear = !designer->Dialog->YearColumn.isEmpty();
        const QString year = perYear ? QStringLiteral("001") : QString();
        for (const QString& values : rows)
            m_db->exec(QStringLiteral(
                           "INSERT INTO %1 (%2FIELD_NAME, FIELD_FIND_TYPE, FIELD_DISPLAY_NAME, FIELD_ORDER) "
                           "VALUES (%3%4)")
                           .arg(table, perYear ? QStringLiteral("YEAR_CLASS_ID, ") : QString(),
                                perYear ? QStringLiteral("'001', ") : QString(), values));
        m_catalogue = OpenSlotCatalogue(table, year);
        auto form = std::make_unique<TSlotDesignerForm>(*designer);
        ShowSlotDesigner(*form, *m_catalogue, year);
        return form;
    }

private Q_SLOTS:
    void init() {
        m_db = std::make_unique<TestDatabase>();
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    }
    void cleanup() {
        m_catalogue.reset();
        m_db.reset();
    }

    void showing_data() {
        QTest::addColumn<Designer>("designer");
        QTest::addColumn<QStringList>("rows"); // FIELD_NAME, FIELD_FIND_TYPE, FIELD_DISPLAY_NAME, FIELD_ORDER
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("previews");
        QTest::addColumn<QList<int>>("disabled");
        QTest::newRow("students, empty")
            << &StudentsSlotDesignerProfile() << QStringList{}
            << QStringList{"1=学员编号", "2=学员姓名", "3=未定义", "37=备注"}
            << QStringList{"QVDBEdit_STUDENTS_TEXT_NOTE=63,189,740"} << QList<int>{};
        QTest::newRow("scores, empty")
            << &ScoresSlotDesignerProfile() << QStringList{} << QStringList{"1=学期", "2=未定义", "37=备注"}
            << QStringList{"QVDBComboEdit_SUBJECT_YEAR_FIELD=64,10,135",
                           "QVDBEdit_SUBJECT_TEXT_NOTE=63,190,740"}
            << QList<int>{1};
        QTest::newRow("scores") << &ScoresSlotDesignerProfile()
                                << QStringList{"'SUBJECT_YEAR_FIELD', 'DT', '学期', 1",
                                               "'SUBJECT_NUMBER_FIELD5', 'T', '数学', 6",
                                               "'SUBJECT_TEXT_NOTE', 'T', '评语', 37"}
                                << QStringList{"1=学期", "6=数学", "37=评语"}
                                << QStringList{"QVDBComboEdit_SUBJECT_YEAR_FIELD=64,10,135",
                                               "QVDBEdit_SUBJECT_NUMBER_FIELD5=264,30,135",
                                               "QVDBEdit_SUBJECT_TEXT_NOTE=63,190,740"}
                                << QList<int>{1};
        QTest::newRow("class teachers, empty")
            << &ClassTeachersSlotDesignerProfile() << QStringList{}
            << QStringList{"1=未定义", "2=未定义", "21=未定义"}
            << QStringList{"QVDBEdit_STUDENTS_E_TEXT_NOTE=-740,539,740"} << QList<int>{1};
        QTest::newRow("class teachers") << &ClassTeachersSlotDesignerProfile()
                                        << QStringList{"'STUDENTS_EMPLOYEE_NAME', 'DT', '教师姓名', 1",
                                                       "'STUDENTS_E_TEXT_FIELD1', 'DT', '学科', 2",
                                                       "'STUDENTS_E_TEXT_NOTE', 'T', '备注', 21"}
                                        << QStringList{"1=教师姓名", "2=学科", "3=未定义", "21=备注"}
                                        << QStringList{"QVDBComboEdit_STUDENTS_EMPLOYEE_NAME=63,10,135",
                                                       "QVDBComboEdit_STUDENTS_E_TEXT_FIELD1=264,10,135",
                                                       "QVDBEdit_STUDENTS_E_TEXT_FIELD1=0,1000,135",
                                                       "QVDBEdit_STUDENTS_E_TEXT_NOTE=63,110,740"}
                                        << QList<int>{1};
        QTest::newRow("staff") << &StaffSlotDesignerProfile() << QStringList{"'EMPLOYEE_SEX', 'B', '性别', 3"}
                               << QStringList{"1=未定义", "3=性别", "37=未定义"}
                               << QStringList{"QVDBEdit_EMPLOYEE_SEX=466,10,135"} << QList<int>{};
    }
    void showing() {
        QFETCH(Designer, designer);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, captions);
        QFETCH(QStringList, previews);
        QFETCH(QList<int>, disabled);
        auto form = open(designer, rows);
        QCOMPARE(form->HasCatalogue, !rows.isEmpty());
        for (const QString& caption : captions) {
            const int slot = caption.section(QLatin1Char('='), 0, 0).toInt();
            QCOMPARE(form->SpeedButton(slot)->text(), caption.section(QLatin1Char('='), 1));
        }
        for (const QString& preview : previews)
            QCOMPARE(PreviewPlace(*form, preview.section(QLatin1Char('='), 0, 0)),
                     preview.section(QLatin1Char('='), 1));
        for (int slot = 1; slot <= designer->NoteSlot; ++slot)
            QCOMPARE(form->SpeedButton(slot)->isEnabled(), !disabled.contains(slot));
    }

    // A disabled slot's button opens no slot dialog and changes nothing.
    void disabledSlot() {
        auto form = open(&ClassTeachersSlotDesignerProfile(), {});
        DialogRefuser refuser;
        QTest::mouseClick(form->SpeedButton(1), Qt::LeftButton);
        QTest::qWait(50);
        QCOMPARE(refuser.opened(), 0);
        QVERIFY(!form->Changed);
    }

    // The hint in the member's colour; the staff sex previewed greyed.
    void looks() {
        for (Designer designer : {&ScoresSlotDesignerProfile(), &ClassTeachersSlotDesignerProfile(),
                                  &StaffSlotDesignerProfile()}) {
            auto form = open(designer, {});
            QCOMPARE(form->Label10->palette().color(QPalette::WindowText), TColorToQColor(0x0000FF));
            QCOMPARE(form->Label10->text(), designer->Hint);
            QCOMPARE(form->size(), QSize(designer->ClientWidth, designer->ClientHeight));
            m_catalogue.reset();
        }
        auto students = open(&StudentsSlotDesignerProfile(), {});
        QVERIFY(students->Label10->palette().color(QPalette::WindowText) != TColorToQColor(0x0000FF));
        m_catalogue.reset();
        students.reset();
        auto staff = open(&StaffSlotDesignerProfile(), {});
        QVERIFY(!staff->Panel3->findChild<QWidget*>(QStringLiteral("QVDBEdit_EMPLOYEE_SEX"))->isEnabled());
        QVERIFY(staff->Panel3->findChild<QWidget*>(QStringLiteral("QVDBEdit_EMPLOYEE_CARD_ID"))->isEnabled());
    }

    // Tab walks the previews in view by their tab orders: the fixed previews by the form's own
    // (the staff note's 33 before slot 36), the placed ones by their slots.
    void previewTabOrder() {
        auto form = open(&StaffSlotDesignerProfile(),
                         {"'EMPLOYEE_NUMBER_FIELD6', 'T', '工龄', 36", "'EMPLOYEE_CARD_ID', 'T', '身份证', 3",
                          "'EMPLOYEE_TEXT_FIELD1', 'T', '职称', 5"});
        QWidget* first = form->Panel3->findChild<QWidget*>(QStringLiteral("QVDBEdit_EMPLOYEE_ID"));
        QStringList chain;
        QWidget* widget = first;
        do {
            if (widget->objectName().startsWith(QLatin1String("QVDB")) &&
                (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() &&
                widget->y() < form->Panel3->height())
                chain << widget->objectName();
            widget = widget->nextInFocusChain();
        } while (widget != first);
        QCOMPARE(chain, QStringList({"QVDBEdit_EMPLOYEE_ID", "QVDBEdit_EMPLOYEE_NAME",
                                     "QVDBEdit_EMPLOYEE_CARD_ID", "QVDBEdit_EMPLOYEE_TEXT_FIELD1",
                                     "QVDBEdit_EMPLOYEE_TEXT_NOTE", "QVDBEdit_EMPLOYEE_NUMBER_FIELD6"}));
    }
};

QV_TEST_MAIN(TestSlotDesignerForm)
#include "tst_slotdesignerform.moc"
