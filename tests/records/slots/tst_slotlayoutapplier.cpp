#include "classteachers/profiles/ClassTeachersSlotProfiles.h"
#include "records/slots/SlotLayoutApplier.h"
#include "scores/profiles/ScoresSlotProfiles.h"
#include "staff/profiles/StaffSlotProfiles.h"
#include "students/profiles/StudentsSlotProfiles.h"
#include "tests/support/TestMain.h"

#include "framework/QVEditUnit.h"
#include "platform/data/TDataSource.h"

#include <QLabel>
#include <QTest>
#include <QWidget>

// The slot panel of the record windows on real widgets, built from each member's profile: the
// controls bound, placed and chained in the tab order, the captions, the overlay, and a second
// layout of the same panel that keeps nothing of the first.

using Profile = const TSlotProfile*;
Q_DECLARE_METATYPE(Profile)
Q_DECLARE_METATYPE(TSlotCatalogueRow)

namespace {

using Rows = QList<TSlotCatalogueRow>;

TSlotCatalogueRow row(const char* field, const char* type, const QString& caption, double slot) {
    return TSlotCatalogueRow{QString::fromLatin1(field), QString::fromLatin1(type), caption, slot};
}

Rows schoolDefaults() {
    return {row("STUDENTS_ID", "T", QStringLiteral("学号"), 1),
            row("STUDENTS_NAME", "T", QStringLiteral("姓名"), 2),
            row("STUDENTS_SEX", "B", QStringLiteral("性别"), 3),
            row("STUDENTS_BIRTHDAY", "D", QStringLiteral("出生日期"), 4),
            row("STUDENTS_TEXT_FIELD2", "DT", QStringLiteral("民族"), 5),
            row("STUDENTS_TEXT_FIELD3", "T", QStringLiteral("父母姓名"), 6),
            row("STUDENTS_TEXT_FIELD4", "T", QStringLiteral("联系电话"), 7),
            row("STUDENTS_TEXT_FIELD16", "T", QStringLiteral("联系地址"), 9),
            row("STUDENTS_TEXT_NOTE", "T", QStringLiteral("备注"), 37)};
}

// A record panel of the member's window: 950 wide, as high as the record area of the editors.
struct Panel {
    explicit Panel(Profile profile)
        : slots(&widget, *profile) {
        widget.resize(950, 234);
    }
    QWidget* control(const QString& name) const { return slots.Control(name); }
    QLabel* label(int slot) const { return slots.Caption(slot); }
    bool tabStop(const QString& name) const { return dynamic_cast<TQVControl*>(control(name))->TabStop(); }
    QString field(const QString& name) const {
        if (auto* edit = dynamic_cast<TQVDBEdit*>(control(name)))
            return edit->DataField();
        if (auto* comboEdit = dynamic_cast<TQVDBComboEdit*>(control(name)))
            return comboEdit->DataField();
        if (auto* dropDown = dynamic_cast<TQVDBComboBox*>(control(name)))
            return dropDown->DataField();
        return {};
    }
    // The panel's tab stops met from the first one on, in the order Tab reaches them.
    QStringList tabChain(const QString& first) const {
        QStringList chain;
        QWidget* start = control(first);
        QWidget* widget = start;
        do {
            if (widget->parentWidget() == &this->widget && (widget->focusPolicy() & Qt::TabFocus))
                chain << widget->objectName();
            widget = widget->nextInFocusChain();
        } while (widget != start);
        return chain;
    }

    QWidget widget;
    TSlotPanel slots;
    TDataSource source;
};

} // namespace

class TestSlotLayoutApplier : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void defaultCatalogueOnTheWidgets() {
        Panel panel(&StudentsEditorSlotProfile());
        panel.slots.LoadFieldSlots(schoolDefaults(), &panel.source);

        auto* sex = static_cast<TQVDBComboBox*>(panel.control("QVDBComboBox_STUDENTS_SEX"));
        QCOMPARE(sex->pos(), QPoint(465, 10));
        QCOMPARE(sex->DataField(), QStringLiteral("STUDENTS_SEX"));
        QCOMPARE(sex->DataSource(), &panel.source);

        QCOMPARE(panel.control("QVDBEdit_STUDENTS_TEXT_FIELD4")->geometry(), QRect(465, 30, 336, 20));
        QCOMPARE(panel.control("QVDBEdit_STUDENTS_TEXT_FIELD16")->geometry(), QRect(63, 50, 738, 20));
        QCOMPARE(panel.control("QVDBEdit_STUDENTS_TEXT_FIELD2")->y(), 1000);
        QCOMPARE(panel.control("QVDBEdit_STUDENTS_TEXT_NOTE")->geometry(), QRect(63, 70, 738, 20));
        QVERIFY(panel.tabStop("QVDBEdit_STUDENTS_TEXT_NOTE"));
        QVERIFY(!panel.tabStop("QVDBEdit_STUDENTS_TEXT_FIELD2"));
        QCOMPARE(panel.slots.TextSlotControl(7), panel.control("QVDBEdit_STUDENTS_TEXT_FIELD4"));
        QCOMPARE(panel.slots.TextSlotControl(8), nullptr);

        QCOMPARE(panel.label(1)->text(), QStringLiteral("学号"));
        QCOMPARE(panel.label(37)->y(), 74);
        QVERIFY(!panel.label(8)->isVisibleTo(&panel.widget));
        QVERIFY(panel.label(7)->isVisibleTo(&panel.widget));

        // Tab goes number, name, then slot by slot, and the note last.
        QCOMPARE(panel.tabChain("QVDBEdit41"),
                 QStringList({"QVDBEdit41", "QVDBEdit5", "QVDBComboBox_STUDENTS_SEX",
                              "QVDBComboEdit_STUDENTS_BIRTHDAY", "QVDBComboEdit_STUDENTS_TEXT_FIELD2",
                              "QVDBEdit_STUDENTS_TEXT_FIELD3", "QVDBEdit_STUDENTS_TEXT_FIELD4",
                              "QVDBEdit_STUDENTS_TEXT_FIELD16", "QVDBEdit_STUDENTS_TEXT_NOTE"}));
    }

    // The panel as the form makes it, from the profile's geometry: captions free, their right
    // edge two pixels left of the slot's control, each member's rows and note line; controls out
    // of sight and out of the tab order.
    void formGeometry_data() {
        QTest::addColumn<Profile>("profile");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QRect>("caption");
        QTest::addColumn<QString>("text");
        QTest::newRow("students: slot 1")
            << &StudentsEditorSlotProfile() << 1 << QRect(2, 14, 60, 12) << "未定义";
        QTest::newRow("students: slot 36")
            << &StudentsEditorSlotProfile() << 36 << QRect(605, 174, 60, 12) << "未定义";
        QTest::newRow("students: note")
            << &StudentsEditorSlotProfile() << 37 << QRect(2, 194, 60, 12) << "未定义";
        QTest::newRow("class teachers: slot 6")
            << &ClassTeachersPanelSlotProfile() << 6 << QRect(203, 30, 60, 12) << "未定义";
        QTest::newRow("class teachers: slot 20")
            << &ClassTeachersPanelSlotProfile() << 20 << QRect(605, 90, 60, 12) << "未定义";
        QTest::newRow("class teachers: note")
            << &ClassTeachersPanelSlotProfile() << 21 << QRect(2, 110, 60, 12) << "未定义";
        QTest::newRow("staff: slot 2 starts named")
            << &StaffEditorSlotProfile() << 2 << QRect(203, 14, 60, 12) << "档案名称";
    }
    void formGeometry() {
        QFETCH(Profile, profile);
        QFETCH(int, slot);
        Panel panel(profile);
        QTEST(panel.label(slot)->geometry(), "caption");
        QTEST(panel.label(slot)->text(), "text");
        for (const TSlotControlSpec& spec : profile->Controls) {
            QWidget* control = panel.control(spec.Name);
            QVERIFY2(control, qPrintable(spec.Name));
            QCOMPARE(control->width(), spec.Width);
            QVERIFY(!panel.tabStop(spec.Name));
            if (spec.Top < 0)
                QVERIFY2(control->y() >= 234, qPrintable(spec.Name));
        }
    }

    // The read-only view takes the place and field of its drop-down, in front of it.
    void overlay_data() {
        QTest::addColumn<Profile>("profile");
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("list");
        QTest::newRow("students") << &StudentsEditorSlotProfile() << schoolDefaults()
                                  << "QVDBEdit_STUDENTS_SEX"
                                  << "QVDBComboBox_STUDENTS_SEX";
        QTest::newRow("staff") << &StaffEditorSlotProfile()
                               << Rows{row("EMPLOYEE_SEX", "B", QStringLiteral("性别"), 3)}
                               << "QVDBEdit_EMPLOYEE_SEX"
                               << "QVDBComboBox_EMPLOYEE_SEX";
    }
    void overlay() {
        QFETCH(Profile, profile);
        QFETCH(Rows, rows);
        QFETCH(QString, view);
        QFETCH(QString, list);
        Panel panel(profile);
        panel.slots.LoadFieldSlots(rows, &panel.source);
        QCOMPARE(panel.control(list)->pos(), QPoint(465, 10));
        QCOMPARE(panel.control(view)->pos(), QPoint(465, 10));
        QCOMPARE(panel.field(view), panel.field(list));
        QVERIFY(!panel.field(view).isEmpty());
        QCOMPARE(panel.widget.children().indexOf(panel.control(view)), panel.widget.children().size() - 1);
        QVERIFY(!panel.tabStop(view));
    }

    // A field whose order names no slot it can take is bound but stays out of sight, so Tab
    // must never reach it; the same field in a slot is a tab stop.
    void controlWithoutSlotIsNoTabStop_data() {
        QTest::addColumn<Profile>("profile");
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("tabStop");
        auto students = [](double slot) {
            Rows rows = schoolDefaults();
            rows[5].Slot = slot;
            return rows;
        };
        const QString field3 = QStringLiteral("QVDBEdit_STUDENTS_TEXT_FIELD3");
        QTest::newRow("students: slot 2 is the name's")
            << &StudentsEditorSlotProfile() << students(2) << field3 << false;
        QTest::newRow("students: no order") << &StudentsEditorSlotProfile() << students(0) << field3 << false;
        QTest::newRow("students: a fraction")
            << &StudentsEditorSlotProfile() << students(6.5) << field3 << false;
        QTest::newRow("students: slot 6") << &StudentsEditorSlotProfile() << students(6) << field3 << true;
        auto teachers = [](double slot) {
            return Rows{row("STUDENTS_E_DATE_FIELD2", "D", QStringLiteral("日期"), slot)};
        };
        const QString date2 = QStringLiteral("QVDBComboEdit_STUDENTS_E_DATE_FIELD2");
        QTest::newRow("class teachers: the note slot")
            << &ClassTeachersPanelSlotProfile() << teachers(21) << date2 << false;
        QTest::newRow("class teachers: slot 20")
            << &ClassTeachersPanelSlotProfile() << teachers(20) << date2 << true;
    }
    void controlWithoutSlotIsNoTabStop() {
        QFETCH(Profile, profile);
        QFETCH(Rows, rows);
        QFETCH(QString, control);
        QFETCH(bool, tabStop);
        Panel panel(profile);
        panel.slots.LoadFieldSlots(rows, &panel.source);
        QVERIFY(!panel.field(control).isEmpty());
        QCOMPARE(panel.tabStop(control), tabStop);
        QCOMPARE(panel.control(control)->y() < 234, tabStop);
    }

    // The score editor's term: its plain edit in slot 1 and first in the tab order only for an
    // empty catalogue; a catalogue's term from a value list leaves the plain edit unbound, parked
    // and out of the tab order; a term placed elsewhere leaves slot 1 free.
    void scoreTerm() {
        const QString plain = QStringLiteral("QVDBEdit_SUBJECT_YEAR_FIELD");
        {
            Panel panel(&ScoresEditorSlotProfile());
            panel.slots.LoadFieldSlots({}, &panel.source);
            QCOMPARE(panel.field(plain), QStringLiteral("SUBJECT_YEAR_FIELD"));
            QCOMPARE(panel.control(plain)->geometry(), QRect(63, 10, 135, 20));
            QCOMPARE(panel.label(1)->text(), QStringLiteral("学期"));
            QCOMPARE(panel.tabChain(plain), QStringList({plain, "QVDBEdit_SUBJECT_TEXT_NOTE"}));
        }
        {
            Panel panel(&ScoresEditorSlotProfile());
            panel.slots.LoadFieldSlots({row("SUBJECT_YEAR_FIELD", "DT", QStringLiteral("学期"), 1),
                                        row("SUBJECT_NUMBER_FIELD1", "T", QStringLiteral("语文"), 2)},
                                       &panel.source);
            QCOMPARE(panel.control("QVDBComboEdit_SUBJECT_YEAR_FIELD")->pos(), QPoint(63, 10));
            QVERIFY(panel.tabStop("QVDBComboEdit_SUBJECT_YEAR_FIELD"));
            QCOMPARE(panel.field(plain), QString());
            QVERIFY(!panel.tabStop(plain));
            QCOMPARE(panel.control(plain)->y(), 1000);
        }
        {
            Panel panel(&ScoresEditorSlotProfile());
            panel.slots.LoadFieldSlots({row("SUBJECT_YEAR_FIELD", "T", QStringLiteral("学期"), 5)},
                                       &panel.source);
            QCOMPARE(panel.control(plain)->pos(), QPoint(63, 30));
            QCOMPARE(panel.label(1)->text(), QStringLiteral("未定义"));
            QVERIFY(panel.label(1)->isVisibleTo(&panel.widget));
        }
    }

    // The class-teacher panel is laid out again in place after a designer change: every control
    // of the earlier layout goes back to the form's state first (parked, its form width,
    // unbound, out of the tab order) and every caption to free, so that nothing of the earlier
    // layout stays bound or in sight; laying the first catalogue out again gives the first
    // panel back exactly.
    void relayoutInPlace() {
        const Rows first{row("STUDENTS_EMPLOYEE_NAME", "DT", QStringLiteral("教师姓名"), 1),
                         row("STUDENTS_E_DATE_FIELD1", "D", QStringLiteral("任课日期"), 6),
                         row("STUDENTS_E_TEXT_FIELD4", "T", QStringLiteral("住址"), 13),
                         row("STUDENTS_E_NUMBER_FIELD2", "T", QStringLiteral("课时"), 16),
                         row("STUDENTS_E_TEXT_NOTE", "T", QStringLiteral("备注"), 21)};
        const Rows second{row("STUDENTS_EMPLOYEE_NAME", "DT", QStringLiteral("教师姓名"), 1),
                          row("STUDENTS_E_TEXT_FIELD4", "DT", QStringLiteral("学科"), 2)};
        Panel panel(&ClassTeachersPanelSlotProfile());
        auto snapshot = [&panel] {
            QStringList state;
            for (const TSlotControlSpec& spec : ClassTeachersPanelSlotProfile().Controls) {
                const QRect g = panel.control(spec.Name)->geometry();
                state << QStringLiteral("%1 %2,%3 %4 %5 %6")
                             .arg(spec.Name)
                             .arg(g.x())
                             .arg(g.y())
                             .arg(g.width())
                             .arg(panel.field(spec.Name))
                             .arg(panel.tabStop(spec.Name));
            }
            for (QLabel* label : panel.slots.Captions())
                state << label->text() + QLatin1Char(' ') + QString::number(label->y()) +
                             (label->isVisibleTo(&panel.widget) ? QStringLiteral(" shown")
                                                                : QStringLiteral(" hidden"));
            state << QString::number(panel.widget.height());
            return state;
        };

        panel.slots.LoadFieldSlots(first, &panel.source);
        QCOMPARE(panel.control("QVDBEdit_STUDENTS_E_TEXT_FIELD4")->geometry(), QRect(63, 67, 537, 20));
        QCOMPARE(panel.label(21)->y(), 89);
        const QStringList firstPanel = snapshot();

        panel.slots.LoadFieldSlots(second, &panel.source);
        QCOMPARE(panel.widget.height(), 25);
        QCOMPARE(panel.control("QVDBComboEdit_STUDENTS_E_TEXT_FIELD4")->geometry(), QRect(264, 7, 537, 20));
        const QStringList bound{"QVDBComboEdit_STUDENTS_EMPLOYEE_NAME",
                                "QVDBComboEdit_STUDENTS_E_TEXT_FIELD4"};
        for (const TSlotControlSpec& spec : ClassTeachersPanelSlotProfile().Controls) {
            if (bound.contains(spec.Name))
                continue;
            QWidget* control = panel.control(spec.Name);
            QVERIFY2(panel.field(spec.Name).isEmpty(), qPrintable(spec.Name));
            QVERIFY2(!panel.tabStop(spec.Name), qPrintable(spec.Name));
            QVERIFY2(control->y() >= ClassTeachersPanelSlotProfile().FormParkTop, qPrintable(spec.Name));
            QCOMPARE(control->width(), spec.Width);
        }
        for (int slot : {6, 13, 16, 21}) {
            QCOMPARE(panel.label(slot)->text(), FreeSlotCaption());
            QVERIFY(!panel.label(slot)->isVisibleTo(&panel.widget));
        }
        QCOMPARE(panel.label(21)->y(), 110);
        QCOMPARE(panel.tabChain("QVDBComboEdit_STUDENTS_EMPLOYEE_NAME"), bound);

        panel.slots.LoadFieldSlots(first, &panel.source);
        QCOMPARE(snapshot(), firstPanel);
    }
};

QV_TEST_MAIN(TestSlotLayoutApplier)
#include "tst_slotlayoutapplier.moc"
