/*
 * Feeds small slot catalogues to TSlotLayoutModel and compares the controls, captions and panel
 * height it returns with literal grid values. Builder functions make the catalogue rows, layOut()
 * turns a profile and its rows into a fresh TSlotLayout, and the test methods read that layout by
 * control name or by slot number. Where a test has a _data method, QTest runs the test once for
 * each row of that table. No test leaves anything behind for another. The expected numbers follow
 * a four-column grid: slot s stands in row (s - 1) / 4, counted from 0, and column (s - 1) % 4.
 */
#include "classteachers/profiles/ClassTeachersSlotProfiles.h"
#include "records/slots/SlotLayout.h"
#include "scores/SubjectCatalogue.h"
#include "scores/profiles/ScoresSlotProfiles.h"
#include "staff/profiles/StaffSlotProfiles.h"
#include "students/profiles/StudentsSlotProfiles.h"
#include "tests/support/TestMain.h"

#include <QTest>

// The slot layout of the record windows, one table per behaviour with the member's profile as a
// column: the students' editor beside the class-teacher panel, the staff editor and the score
// editor, each with the edge cases its window meets.

using Profile = const TSlotProfile*;
// These declarations let the two types be columns of a QTest data table. The macro has to stand
// outside any namespace, so the alias is defined here and not beside Rows below. Rows needs no
// declaration of its own, because Qt handles a QList of a declared type by itself.
Q_DECLARE_METATYPE(Profile)
Q_DECLARE_METATYPE(TSlotCatalogueRow)

namespace {

using Rows = QList<TSlotCatalogueRow>;

// Field names and find types go through Latin-1, so they must stay plain ASCII; captions arrive as
// QString because they hold Chinese text. The slot is a double, which lets the tests pass
// fractions such as 3.5.
TSlotCatalogueRow row(const char* field, const char* findType, const QString& caption, double slot) {
    // The designated initialisers follow the member order of TSlotCatalogueRow. Other tests fill
    // the same struct by position as field, find type, caption, slot, so a change of that order
    // has to be made there too.
    return {.FieldName = QString::fromLatin1(field),
            .FindType = QString::fromLatin1(findType),
            .Caption = caption,
            .Slot = slot};
}

// The data tables keep this bare pointer until their rows have run, so the profile function has to
// return a reference to an object that outlives the tests. The same holds for the three functions
// below.
Profile students() {
    return &StudentsEditorSlotProfile();
}
Profile classTeachers() {
    return &ClassTeachersPanelSlotProfile();
}
Profile staff() {
    return &StaffEditorSlotProfile();
}
Profile scores() {
    return &ScoresEditorSlotProfile();
}

// The catalogue a new school year gets.
Rows schoolDefaults() {
    // Slot 8 and slots 10 to 12 have no row here, and that is what lets field 4 in slot 7 and
    // field 16 in slot 9 widen. The note has to stay the last row, because catalogueWithoutNote()
    // drops it with removeLast().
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

// The catalogue the class-teacher window seeds.
Rows classTeacherDefaults() {
    // Only the first grid row is in use, and in it slots 3 and 4 are free. The subject in slot 2
    // can therefore widen to the row's end, and the note can rise to row 1.
    return {row("STUDENTS_EMPLOYEE_NAME", "DT", QStringLiteral("教师姓名"), 1),
            row("STUDENTS_E_TEXT_FIELD1", "DT", QStringLiteral("学科"), 2),
            row("STUDENTS_E_TEXT_NOTE", "T", QStringLiteral("备注"), 21)};
}

// The catalogue the staff register seeds: twenty rows, slots 1 to 19 and the note.
Rows staffDefaults() {
    // Slots 1 to 19 reach into rows 0 to 4, so row 5 is the first empty one and the note is
    // expected there. Slot 20 stays free, yet the field in slot 19 is a number and keeps its
    // width.
    return {row("EMPLOYEE_ID", "T", QStringLiteral("教师编号"), 1),
            row("EMPLOYEE_NAME", "T", QStringLiteral("教师姓名"), 2),
            row("EMPLOYEE_SEX", "B", QStringLiteral("性别"), 3),
            row("EMPLOYEE_BIRTHDAY", "D", QStringLiteral("出生日期"), 4),
            row("EMPLOYEE_CARD_ID", "T", QStringLiteral("身份证号"), 5),
            row("EMPLOYEE_TEXT_FIELD1", "DT", QStringLiteral("籍贯"), 6),
            row("EMPLOYEE_TEXT_FIELD2", "DT", QStringLiteral("民族"), 7),
            row("EMPLOYEE_TEXT_FIELD3", "DT", QStringLiteral("文化水平"), 8),
            row("EMPLOYEE_TEXT_FIELD4", "DT", QStringLiteral("技术职称"), 9),
            row("EMPLOYEE_TEXT_FIELD5", "DT", QStringLiteral("工作职务"), 10),
            row("EMPLOYEE_DATE_FIELD1", "D", QStringLiteral("进单位日期"), 11),
            row("EMPLOYEE_TEXT_FIELD6", "DT", QStringLiteral("是否签合同"), 12),
            row("EMPLOYEE_DATE_FIELD2", "D", QStringLiteral("合同起日"), 13),
            row("EMPLOYEE_DATE_FIELD3", "D", QStringLiteral("合同止日"), 14),
            row("EMPLOYEE_TEXT_FIELD8", "T", QStringLiteral("联系电话"), 15),
            row("EMPLOYEE_NUMBER_FIELD1", "T", QStringLiteral("养老保险"), 16),
            row("EMPLOYEE_NUMBER_FIELD2", "T", QStringLiteral("医疗保险"), 17),
            row("EMPLOYEE_NUMBER_FIELD3", "T", QStringLiteral("基本工资"), 18),
            row("EMPLOYEE_NUMBER_FIELD4", "T", QStringLiteral("职务津贴"), 19),
            row("EMPLOYEE_TEXT_NOTE", "T", QStringLiteral("备注"), 37)};
}

// The staff catalogue with one row changed.
Rows staffWith(const char* field, const char* findType, double slot) {
    Rows rows = staffDefaults();
    for (TSlotCatalogueRow& entry : rows) {
        // The changed row keeps its caption and its position in the list. Moving a field also
        // empties its old slot: EMPLOYEE_TEXT_FIELD8 sent to slot 33 leaves slot 15 free. A field
        // name that is not among the defaults changes nothing and raises no error here.
        if (entry.FieldName == QLatin1String(field)) {
            entry.FindType = QLatin1String(findType);
            entry.Slot = slot;
        }
    }
    return rows;
}

// A field in every slot given, each under a caption of its own: the member's free-text fields
// first (so that they are the ones that widen), then its other placed fields, each in a slot of
// its range; when the fields run out they are used again, which still captions the slot.
Rows filledSlots(const TSlotProfile& profile, const QList<int>& slots) {
    // One field that may be put in a slot, with a find type its placer accepts and the inclusive
    // slot range that placer allows it.
    struct Candidate {
        QString field;
        QString findType;
        int first;
        int last;
    };
    QList<Candidate> texts;
    QList<Candidate> others;
    // The fixed fields have lines of their own.
    QStringList seen;
    // Entering them in the list of seen names first makes the placer loop below pass over them.
    for (const TSlotFixedField& fixed : profile.FixedFields)
        seen << fixed.Field;
    for (const TSlotPlacer& placer : profile.Placers) {
        for (const TSlotFieldControl& field : placer.Fields) {
            // A field can be listed by more than one placer, for instance once for typed values
            // and once for a value list. The first placer that names it decides its find type and
            // range, so each field is one candidate.
            if (seen.contains(field.Field))
                continue;
            // The candidate takes the first find type of its placer, which is enough for the model
            // to accept the row. A placer that lists fields must have at least one find type,
            // since constFirst() may not be called on an empty list.
            seen << field.Field;
            (field.TextSlot ? texts : others)
                .append({field.Field, placer.FindTypes.constFirst(), field.FirstSlot, field.LastSlot});
        }
    }
    // The order matters for the choice below: on equal use counts the earlier candidate wins, so
    // free-text fields are used up before numbers, dates and the rest.
    const QList<Candidate> candidates = texts + others;
    QList<int> uses(candidates.size(), 0);
    Rows rows;
    for (int slot : slots) {
        // Picks the least used candidate whose range holds the slot. With two text fields A and B
        // that both allow slots 33 and 35, slot 33 takes A; for slot 35 A has one use and B none,
        // so B takes it. The strict comparison keeps the earlier candidate on a tie.
        int best = -1;
        for (int i = 0; i < candidates.size(); ++i) {
            if (slot >= candidates.at(i).first && slot <= candidates.at(i).last &&
                (best < 0 || uses.at(i) < uses.at(best)))
                best = i;
        }
        // A slot outside every candidate's range gets no row, so the result can be shorter than
        // the list of slots asked for.
        if (best < 0)
            continue;
        ++uses[best];
        // The caption carries the slot number, as in "栏33", so no two slots share a caption and
        // none of them reads as free.
        rows.append({candidates.at(best).field, candidates.at(best).findType,
                     QStringLiteral("栏%1").arg(slot), double(slot)});
    }
    return rows;
}

// Takes grid rows counted from 0 and returns their slots counted from 1: row 0 gives 1 to 4, and
// row 2 gives 2 * 4 + 1 = 9 to 12.
QList<int> slotsOfRows(const QList<int>& rows) {
    QList<int> slots;
    for (int r : rows) {
        for (int c = 1; c <= 4; ++c)
            slots.append(r * 4 + c);
    }
    return slots;
}

// The score sheet a new school year gets, of a primary school or of another.
Rows scoreDefaults(bool primarySchool) {
    Rows rows;
    // The rows come from the real subject catalogue and not from a copy kept here, so a change to
    // that catalogue shows up in the score cases of defaultCatalogue(). Its display name becomes
    // the caption and its order number becomes the slot.
    for (const TCatalogueRow& row :
         DefaultSubjectCatalogue(primarySchool, TSubjectCatalogueUser::ScoreRecords))
        rows.append({row.FieldName, row.FindType, row.DisplayName, double(row.Order)});
    return rows;
}

// A new model is built for each call, so a layout depends on nothing but the profile and the rows
// passed in.
TSlotLayout layOut(Profile profile, const Rows& rows) {
    return TSlotLayoutModel(*profile).LoadFieldSlots(rows);
}

} // namespace

// QTest finds the tests through the meta-object: each private slot is a test, except that a slot
// named with the suffix _data fills the table for its namesake. Renaming one of such a pair
// without the other cuts the test off from its rows.
class TestSlotLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A catalogue as the member's window seeds it, control by control.
    void defaultCatalogue_data() {
        // The last four columns hold what the layout must say about one control. A value of -1
        // means that the layout sets nothing and the control keeps what its form gives it; a top
        // of 1000 is where an unused twin is parked. In every other case the tab order is the slot
        // number, except for the number and name edits, which have 0 and 1.
        QTest::addColumn<Profile>("profile");
        QTest::addColumn<Rows>("catalogue");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("tabOrder");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("width");
        const Rows school = schoolDefaults();
        QTest::newRow("students: number stays") << students() << school << "QVDBEdit41"
                                                << "STUDENTS_ID" << 0 << -1 << -1 << -1;
        QTest::newRow("students: name stays") << students() << school << "QVDBEdit5"
                                              << "STUDENTS_NAME" << 1 << -1 << -1 << -1;
        // Columns are 201 apart, at 63, 264, 465 and 666, and rows are 20 apart from 10 down. Slot
        // 3 is row 0, column 2, hence 465 and 10.
        QTest::newRow("students: sex drop-down") << students() << school << "QVDBComboBox_STUDENTS_SEX"
                                                 << "STUDENTS_SEX" << 3 << 465 << 10 << -1;
        QTest::newRow("students: birthday") << students() << school << "QVDBComboEdit_STUDENTS_BIRTHDAY"
                                            << "STUDENTS_BIRTHDAY" << 4 << 666 << 10 << -1;
        QTest::newRow("students: list form of field 2")
            << students() << school << "QVDBComboEdit_STUDENTS_TEXT_FIELD2"
            << "STUDENTS_TEXT_FIELD2" << 5 << 63 << 30 << -1;
        QTest::newRow("students: plain form of field 3")
            << students() << school << "QVDBEdit_STUDENTS_TEXT_FIELD3"
            << "STUDENTS_TEXT_FIELD3" << 6 << 264 << 30 << -1;
        // Slot 7 has slot 8 free to its right, so the edit grows to 336. Each further free slot
        // adds the column distance of 201, which gives the three widths found in these tables:
        // 336, 537 and 738.
        QTest::newRow("students: field 4 over free slot 8")
            << students() << school << "QVDBEdit_STUDENTS_TEXT_FIELD4"
            << "STUDENTS_TEXT_FIELD4" << 7 << 465 << 30 << 336;
        // Slot 9 is the first column of row 2, hence 63 and 50. The three slots after it are free,
        // so the edit takes the whole row: 336 + 2 * 201 = 738.
        QTest::newRow("students: field 16 over slots 10-12")
            << students() << school << "QVDBEdit_STUDENTS_TEXT_FIELD16"
            << "STUDENTS_TEXT_FIELD16" << 9 << 63 << 50 << 738;
        // Rows are counted from 0. Rows 0 to 2 are in use, so the note rises to row 3, at 10 + 3 *
        // 20 = 70.
        QTest::newRow("students: note lifted under row 2")
            << students() << school << "QVDBEdit_STUDENTS_TEXT_NOTE"
            << "STUDENTS_TEXT_NOTE" << 37 << 63 << 70 << -1;
        // A text field has two controls, a plain edit and a combo edit, of which the find type
        // picks one. The other must be unbound and parked at 1000, or both would show on the
        // panel.
        QTest::newRow("students: twin of field 2 parked")
            << students() << school << "QVDBEdit_STUDENTS_TEXT_FIELD2"
            << "" << -1 << -1 << 1000 << -1;
        QTest::newRow("students: twin of field 3 parked")
            << students() << school << "QVDBComboEdit_STUDENTS_TEXT_FIELD3"
            << "" << -1 << -1 << 1000 << -1;
        const Rows primary = scoreDefaults(true);
        QTest::newRow("scores: the term's list form in slot 1")
            << scores() << primary << "QVDBComboEdit_SUBJECT_YEAR_FIELD"
            << "SUBJECT_YEAR_FIELD" << 1 << 63 << 10 << -1;
        QTest::newRow("scores: its plain twin parked") << scores() << primary << "QVDBEdit_SUBJECT_YEAR_FIELD"
                                                       << "" << -1 << -1 << 1000 << -1;
        // The term takes slot 1, so each subject stands one slot after its own number: subject 9
        // is in slot 10, which is row 2, column 1.
        QTest::newRow("scores: the ninth subject in slot 10")
            << scores() << primary << "QVDBEdit_SUBJECT_NUMBER_FIELD9"
            << "SUBJECT_NUMBER_FIELD9" << 10 << 264 << 50 << -1;
        QTest::newRow("scores: the remark lifted under row 2")
            << scores() << primary << "QVDBEdit_SUBJECT_TEXT_NOTE"
            << "SUBJECT_TEXT_NOTE" << 37 << 63 << 70 << -1;
        const Rows other = scoreDefaults(false);
        // Slot 14 is row 3, column 1. The longer sheet uses one grid row more than the primary
        // school's, so the remark below moves from 70 to 90.
        QTest::newRow("scores, other school: the thirteenth subject in slot 14")
            << scores() << other << "QVDBEdit_SUBJECT_NUMBER_FIELD13"
            << "SUBJECT_NUMBER_FIELD13" << 14 << 264 << 70 << -1;
        QTest::newRow("scores, other school: the remark lifted under row 3")
            << scores() << other << "QVDBEdit_SUBJECT_TEXT_NOTE"
            << "SUBJECT_TEXT_NOTE" << 37 << 63 << 90 << -1;
        const Rows teachers = classTeacherDefaults();
        // The class-teacher grid has the same columns but starts at 7 instead of 10, and the name
        // in slot 1 keeps its width although the panel has room for wider controls.
        QTest::newRow("class teachers: the name in slot 1")
            << classTeachers() << teachers << "QVDBComboEdit_STUDENTS_EMPLOYEE_NAME"
            << "STUDENTS_EMPLOYEE_NAME" << 1 << 63 << 7 << -1;
        QTest::newRow("class teachers: subject over slots 3 and 4")
            << classTeachers() << teachers << "QVDBComboEdit_STUDENTS_E_TEXT_FIELD1"
            << "STUDENTS_E_TEXT_FIELD1" << 2 << 264 << 7 << 537;
        QTest::newRow("class teachers: its twin parked")
            << classTeachers() << teachers << "QVDBEdit_STUDENTS_E_TEXT_FIELD1"
            << "" << -1 << -1 << 1000 << -1;
        // Only row 0 is in use, so the note stands in row 1, at 7 + 20 = 27.
        QTest::newRow("class teachers: note lifted to row 1")
            << classTeachers() << teachers << "QVDBEdit_STUDENTS_E_TEXT_NOTE"
            << "STUDENTS_E_TEXT_NOTE" << 21 << 63 << 27 << -1;
    }
    void defaultCatalogue() {
        QFETCH(Profile, profile);
        QFETCH(Rows, catalogue);
        QFETCH(QString, control);
        const TSlotLayout layout = layOut(profile, catalogue);
        // Looking up a missing key yields a default state and no error, so a misspelt control name
        // is caught here, by name, before its values are compared.
        QVERIFY2(layout.Controls.contains(control), qPrintable(control));
        // The lookup returns a copy; binding it to a const reference keeps that copy alive to the
        // end of the method.
        const TSlotControlState& state = layout.Controls.value(control);
        QTEST(state.DataField, "field");
        QTEST(state.TabOrder, "tabOrder");
        QTEST(state.Left, "left");
        QTEST(state.Top, "top");
        QTEST(state.Width, "width");
    }

    // The staff editor's panel, control by control: the default catalogue, a field moved to
    // another slot, text controls widening over free slots, the note line.
    void staffPlacement_data() {
        QTest::addColumn<Profile>("profile");
        QTest::addColumn<Rows>("catalogue");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("tabOrder");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("width");
        const Rows defaults = staffDefaults();
        // The profile is the same in each case, so the helper adds it and a case lists just its
        // catalogue, the control and the expected values.
        auto add = [](const char* name, const Rows& rows, const char* control, const char* field,
                      int tabOrder, int left, int top, int width) {
            QTest::newRow(name) << staff() << rows << control << field << tabOrder << left << top << width;
        };
        add("default: number where the form has it", defaults, "QVDBEdit41", "EMPLOYEE_ID", 0, -1, -1, -1);
        add("default: name where the form has it", defaults, "QVDBEdit5", "EMPLOYEE_NAME", 1, -1, -1, -1);
        // Sex, birthday and the card use the grid position of their slot just as text fields do.
        // Only the number and the name stay where the form has them, so their left and top are
        // expected as -1.
        add("default: sex drop-down in slot 3", defaults, "QVDBComboBox_EMPLOYEE_SEX", "EMPLOYEE_SEX", 3, 465,
            10, -1);
        add("default: birthday in slot 4", defaults, "QVDBComboEdit_EMPLOYEE_BIRTHDAY", "EMPLOYEE_BIRTHDAY",
            4, 666, 10, -1);
        add("default: card in slot 5", defaults, "QVDBEdit_EMPLOYEE_CARD_ID", "EMPLOYEE_CARD_ID", 5, 63, 30,
            -1);
        add("default: value list of field 1 in slot 6", defaults, "QVDBComboEdit_EMPLOYEE_TEXT_FIELD1",
            "EMPLOYEE_TEXT_FIELD1", 6, 264, 30, -1);
        add("default: its plain twin parked", defaults, "QVDBEdit_EMPLOYEE_TEXT_FIELD1", "", -1, -1, 1000,
            -1);
        // Slot 15 is row 3, column 2, hence 465 and 70. The field is free text and could widen,
        // but slot 16 is taken, so its width stays unset.
        add("default: typed field 8 in slot 15, slot 16 used", defaults, "QVDBEdit_EMPLOYEE_TEXT_FIELD8",
            "EMPLOYEE_TEXT_FIELD8", 15, 465, 70, -1);
        add("default: its list twin parked", defaults, "QVDBComboEdit_EMPLOYEE_TEXT_FIELD8", "", -1, -1, 1000,
            -1);
        add("default: number 4 in slot 19", defaults, "QVDBEdit_EMPLOYEE_NUMBER_FIELD4",
            "EMPLOYEE_NUMBER_FIELD4", 19, 465, 90, -1);
        // Slot 19 is the last one in use and lies in row 4, so the note goes to row 5, at 10 + 5 *
        // 20 = 110.
        add("default: note lifted under row 4", defaults, "QVDBEdit_EMPLOYEE_TEXT_NOTE", "EMPLOYEE_TEXT_NOTE",
            37, 63, 110, -1);
        // A field moved: it takes its new slot, widens over the free rest of the row there, and
        // the note stays under the last full row before the gap.
        const Rows moved = staffWith("EMPLOYEE_TEXT_FIELD8", "T", 33);
        // Slot 33 is the first column of row 8: 10 + 8 * 20 = 170. Slots 34 to 36 are free, so the
        // edit gets the full 738.
        add("moved: field 8 into slot 33", moved, "QVDBEdit_EMPLOYEE_TEXT_FIELD8", "EMPLOYEE_TEXT_FIELD8", 33,
            63, 170, 738);
        // Slot 15 is now empty, but slots 13, 14 and 16 still hold row 3. Row 5 therefore remains
        // the first empty row, and the used row 8 below it does not push the note down.
        add("moved: the note under row 4 still", moved, "QVDBEdit_EMPLOYEE_TEXT_NOTE", "EMPLOYEE_TEXT_NOTE",
            37, 63, 110, -1);
        // Field 8 now from a value list, in slot 21 of a free row: the list form widens.
        add("moved: value list in slot 21", staffWith("EMPLOYEE_TEXT_FIELD8", "DT", 21),
            "QVDBComboEdit_EMPLOYEE_TEXT_FIELD8", "EMPLOYEE_TEXT_FIELD8", 21, 63, 110, 738);
        // Slot 21 opens row 5, so the note has to give way by one row, from 110 to 130.
        add("moved: the note under the new row", staffWith("EMPLOYEE_TEXT_FIELD8", "DT", 21),
            "QVDBEdit_EMPLOYEE_TEXT_NOTE", "EMPLOYEE_TEXT_NOTE", 37, 63, 130, -1);
        // Widening in slot 5, by what stands to its right.
        const TSlotCatalogueRow list5 = row("EMPLOYEE_TEXT_FIELD9", "DT", QStringLiteral("住址"), 5);
        add("widening: 6, 7, 8 free", Rows{list5}, "QVDBComboEdit_EMPLOYEE_TEXT_FIELD9",
            "EMPLOYEE_TEXT_FIELD9", 5, 63, 30, 738);
        // The combo edit may cover slots 6 and 7 and stops before slot 8: 336 + 201 = 537.
        add("widening: 8 used", Rows{list5, row("EMPLOYEE_NUMBER_FIELD5", "T", QStringLiteral("乙"), 8)},
            "QVDBComboEdit_EMPLOYEE_TEXT_FIELD9", "EMPLOYEE_TEXT_FIELD9", 5, 63, 30, 537);
        // Only an unbroken run of free slots right after the control counts. With slot 6 taken,
        // the free slots 7 and 8 are of no use to slot 5.
        add("widening: 6 used, 7 and 8 free",
            Rows{list5, row("EMPLOYEE_NUMBER_FIELD5", "T", QStringLiteral("乙"), 6)},
            "QVDBComboEdit_EMPLOYEE_TEXT_FIELD9", "EMPLOYEE_TEXT_FIELD9", 5, 63, 30, -1);
        add("widening: over a slot captioned free",
            Rows{list5, row("EMPLOYEE_NUMBER_FIELD5", "T", FreeSlotCaption(), 6)},
            "QVDBComboEdit_EMPLOYEE_TEXT_FIELD9", "EMPLOYEE_TEXT_FIELD9", 5, 63, 30, 738);
        // Slot 8 ends row 1. Slot 9 is free too, but it belongs to the next row, so there is
        // nothing to widen over.
        add("widening: never from the last column",
            Rows{row("EMPLOYEE_TEXT_FIELD9", "T", QStringLiteral("住址"), 8)},
            "QVDBEdit_EMPLOYEE_TEXT_FIELD9", "EMPLOYEE_TEXT_FIELD9", 8, 666, 30, -1);
        // Slots 6 to 8 are free in this case and the next, so it is the kind of field, and not the
        // space, that keeps the width unset.
        add("widening: never a date", Rows{row("EMPLOYEE_DATE_FIELD4", "D", QStringLiteral("甲"), 5)},
            "QVDBComboEdit_EMPLOYEE_DATE_FIELD4", "EMPLOYEE_DATE_FIELD4", 5, 63, 30, -1);
        add("widening: never the card", Rows{row("EMPLOYEE_CARD_ID", "T", QStringLiteral("甲"), 5)},
            "QVDBEdit_EMPLOYEE_CARD_ID", "EMPLOYEE_CARD_ID", 5, 63, 30, -1);
        // Out of the date placer's range: bound, not moved.
        add("a date in slot 2", Rows{row("EMPLOYEE_DATE_FIELD5", "D", QStringLiteral("甲"), 2)},
            "QVDBComboEdit_EMPLOYEE_DATE_FIELD5", "EMPLOYEE_DATE_FIELD5", -1, -1, -1, -1);
        // A number may take slot 1 and stands on the staff number's edit.
        add("a number in slot 1", Rows{row("EMPLOYEE_NUMBER_FIELD6", "T", QStringLiteral("甲"), 1)},
            "QVDBEdit_EMPLOYEE_NUMBER_FIELD6", "EMPLOYEE_NUMBER_FIELD6", 1, 63, 10, -1);
    }
    void staffPlacement() {
        QFETCH(Profile, profile);
        QFETCH(Rows, catalogue);
        QFETCH(QString, control);
        const TSlotLayout layout = layOut(profile, catalogue);
        QVERIFY2(layout.Controls.contains(control), qPrintable(control));
        const TSlotControlState& state = layout.Controls.value(control);
        QTEST(state.DataField, "field");
        QTEST(state.TabOrder, "tabOrder");
        QTEST(state.Left, "left");
        QTEST(state.Top, "top");
        QTEST(state.Width, "width");
    }

    // The staff captions: the default catalogue's, those of a catalogue without the number and
    // name rows (the form's own), the hidden free slots, and the later of two rows in one slot.
    void staffCaptions() {
        // The default catalogue is checked at both ends of its slots and then at the note. The
        // note's caption stands 4 below its control: 110 + 4 = 114.
        const TSlotLayout defaults = layOut(staff(), staffDefaults());
        QCOMPARE(defaults.Caption(1).Text, QStringLiteral("教师编号"));
        QCOMPARE(defaults.Caption(2).Text, QStringLiteral("教师姓名"));
        QCOMPARE(defaults.Caption(19).Text, QStringLiteral("职务津贴"));
        QCOMPARE(defaults.Caption(37).Top, 114);
        for (int slot = 20; slot <= 36; ++slot)
            QVERIFY2(!defaults.Caption(slot).Visible, qPrintable(QString::number(slot)));
        // The second sex control carries the name of the drop-down it goes with, so the link is
        // checked here and no coordinates are.
        QCOMPARE(defaults.Controls.value("QVDBEdit_EMPLOYEE_SEX").CopiesControl,
                 QStringLiteral("QVDBComboBox_EMPLOYEE_SEX"));
        QVERIFY(defaults.Controls.value("QVDBEdit_EMPLOYEE_SEX").Raised);

        // Moving field 8 must take its caption along: slot 15 becomes free and hidden, and slot 33
        // shows the text.
        const TSlotLayout moved = layOut(staff(), staffWith("EMPLOYEE_TEXT_FIELD8", "T", 33));
        QVERIFY(!moved.Caption(15).Visible);
        QCOMPARE(moved.Caption(33).Text, QStringLiteral("联系电话"));
        QVERIFY(moved.Caption(33).Visible);

        // One row is enough to make the catalogue non-empty. Slots 1 and 2 still read the form's
        // captions, but the number edit and the note are left unbound, unlike with the empty
        // catalogue in emptyCatalogue(), where both get a fallback.
        const TSlotLayout unnamed =
            layOut(staff(), {row("EMPLOYEE_TEXT_FIELD9", "T", QStringLiteral("住址"), 5)});
        QCOMPARE(unnamed.Caption(1).Text, QStringLiteral("员工编号"));
        QCOMPARE(unnamed.Caption(2).Text, QStringLiteral("档案名称"));
        QVERIFY(!unnamed.Controls.value("QVDBEdit41").Bound());
        QVERIFY(!unnamed.Caption(37).Visible);
        QVERIFY(!unnamed.Controls.value("QVDBEdit_EMPLOYEE_TEXT_NOTE").Bound());

        // The rows are applied in order, so the card's caption replaces the number's. The card's
        // edit is still placed in slot 1, at the top of row 0.
        const TSlotLayout shared = layOut(staff(), {row("EMPLOYEE_ID", "T", QStringLiteral("工号"), 1),
                                                    row("EMPLOYEE_CARD_ID", "T", QStringLiteral("证件"), 1)});
        QCOMPARE(shared.Caption(1).Text, QStringLiteral("证件"));
        QCOMPARE(shared.Controls.value("QVDBEdit_EMPLOYEE_CARD_ID").Top, 10);
    }

    void defaultCatalogueCaptions() {
        const TSlotLayout layout = layOut(students(), schoolDefaults());
        QCOMPARE(layout.Caption(1).Text, QStringLiteral("学号"));
        QCOMPARE(layout.Caption(3).Text, QStringLiteral("性别"));
        QCOMPARE(layout.Caption(37).Top, 74);
        QVERIFY(layout.Caption(37).Visible);
        // The list takes the free slots inside used rows, 8 and 10 to 12, and the last slots of
        // two empty rows, 20 and 36.
        for (int slot : {8, 10, 11, 12, 20, 36})
            QVERIFY2(!layout.Caption(slot).Visible, qPrintable(QString::number(slot)));
        // Hidden captions still read free: the designer and the tests see "未定义".
        QCOMPARE(layout.Caption(8).Text, FreeSlotCaption());
        // The read-only sex view covers the drop-down wherever that stands.
        const TSlotControlState& view = layout.Controls.value("QVDBEdit_STUDENTS_SEX");
        // The view refers to the drop-down by name, so moving sex to another slot needs no second
        // set of coordinates. It also has to be raised, or the drop-down could lie on top of it.
        QCOMPARE(view.CopiesControl, QStringLiteral("QVDBComboBox_STUDENTS_SEX"));
        QVERIFY(view.Raised);
        // The students' panel is not sized by the layout, and -1 says so; among these profiles the
        // class-teacher panel is the one that gets a height.
        QCOMPARE(layout.PanelHeight, -1);

        // The class-teacher panel: captions 3 lower than their controls, the panel as high as
        // the note's lifted caption plus 25.
        const TSlotLayout teachers = layOut(classTeachers(), classTeacherDefaults());
        QCOMPARE(teachers.Caption(1).Text, QStringLiteral("教师姓名"));
        QCOMPARE(teachers.Caption(1).Top, 10);
        QCOMPARE(teachers.Caption(2).Top, 10);
        // The lifted note caption is only 2 below its control, 27 + 2 = 29, while the captions in
        // the grid are 3 below theirs. The panel height checked below is 29 + 25 = 54.
        QCOMPARE(teachers.Caption(21).Top, 29);
        for (int slot = 3; slot <= 20; ++slot)
            QVERIFY2(!teachers.Caption(slot).Visible, qPrintable(QString::number(slot)));
        QCOMPARE(teachers.PanelHeight, 54);
    }

    // An empty catalogue: the fallbacks of the member's fixed fields and nothing else.
    void emptyCatalogue_data() {
        QTest::addColumn<Profile>("profile");
        // Captions are listed as slot 1, slot 2, note. Each entry of the next column is a control
        // name, a colon and its tab order, and the list must be complete, because the test
        // compares it with all the bound controls of the layout.
        QTest::addColumn<QStringList>("captions"); // slots 1, 2 and the note
        QTest::addColumn<QStringList>("bound");    // control:tab order, every bound control
        QTest::addColumn<int>("noteTop");
        QTest::addColumn<int>("noteCaptionTop");
        QTest::addColumn<bool>("noteVisible");
        QTest::addColumn<int>("panelHeight");
        // Rows 1 and 2 are free: a note with a caption comes up under the first row.
        QTest::newRow("students") << students() << QStringList{"学员编号", "学员名称", "备注"}
                                  << QStringList{"QVDBEdit41:1", "QVDBEdit5:2",
                                                 "QVDBEdit_STUDENTS_TEXT_NOTE:37"}
                                  << 30 << 34 << true << -1;
        // The fallback gives the number and name edits the tab orders 1 and 2, whereas a catalogue
        // that has their rows gives them 0 and 1, as the default cases above show.
        QTest::newRow("staff") << staff() << QStringList{"员工编号", "员工名称", "备注"}
                               << QStringList{"QVDBEdit41:1", "QVDBEdit5:2", "QVDBEdit_EMPLOYEE_TEXT_NOTE:37"}
                               << 30 << 34 << true << -1;
        // No fallback at all: slots 1 and 2 show free, the note stays unbound and hidden on its
        // own line, and the panel keeps only its margin.
        QTest::newRow("class teachers") << classTeachers() << QStringList{"未定义", "未定义", "未定义"}
                                        << QStringList{} << -1 << 110 << false << 25;
        // The term's plain edit in slot 1, the first stop of the tab order.
        QTest::newRow("scores") << scores() << QStringList{"学期", "未定义", "备注"}
                                << QStringList{"QVDBEdit_SUBJECT_TEXT_NOTE:37",
                                               "QVDBEdit_SUBJECT_YEAR_FIELD:1"}
                                << 30 << 34 << true << -1;
    }
    void emptyCatalogue() {
        QFETCH(Profile, profile);
        QFETCH(QStringList, captions);
        const TSlotLayout layout = layOut(profile, {});
        const int note = profile->NoteSlot;
        // The extra parentheses are needed: without them the preprocessor would take the commas
        // inside the braces as separators between macro arguments.
        QCOMPARE((QStringList{layout.Caption(1).Text, layout.Caption(2).Text, layout.Caption(note).Text}),
                 captions);
        QFETCH(QStringList, bound);
        QStringList actual;
        // Walking over all controls catches a control that is bound without being expected;
        // looking up the expected names alone would miss it.
        for (auto it = layout.Controls.cbegin(); it != layout.Controls.cend(); ++it) {
            if (it.value().Bound())
                actual << it.key() + QLatin1Char(':') + QString::number(it.value().TabOrder);
        }
        // Both lists are sorted, so neither the iteration order of the controls nor the order in
        // the data table affects the result.
        actual.sort();
        bound.sort();
        QCOMPARE(actual, bound);
        // Slots 1 and 2 keep a visible caption even when it reads free, as it does for the class
        // teachers. From slot 3 up to the note a free slot hides its caption.
        QVERIFY(layout.Caption(1).Visible);
        QVERIFY(layout.Caption(2).Visible);
        for (int slot = 3; slot < note; ++slot)
            QVERIFY2(!layout.Caption(slot).Visible, qPrintable(QString::number(slot)));
        QTEST(layout.Controls.value(profile->NoteControl).Top, "noteTop");
        QTEST(layout.Caption(note).Top, "noteCaptionTop");
        QTEST(layout.Caption(note).Visible, "noteVisible");
        QTEST(layout.PanelHeight, "panelHeight");
    }

    void catalogueWithoutNote() {
        Rows rows = schoolDefaults();
        // Removes the note, the last row of the school defaults. The catalogue is not empty, so no
        // fallback steps in: the note stays unbound and hidden, its caption keeps its own line at
        // 194, and the control is not moved although row 3 is free.
        rows.removeLast();
        const TSlotLayout layout = layOut(students(), rows);
        QVERIFY(!layout.Caption(37).Visible);
        QCOMPARE(layout.Caption(37).Top, 194);
        QVERIFY(!layout.Controls.value("QVDBEdit_STUDENTS_TEXT_NOTE").Bound());
        QCOMPARE(layout.Controls.value("QVDBEdit_STUDENTS_TEXT_NOTE").Top, -1);
    }

    // A free-text control widens over the free slots that follow it in its row, and only those;
    // each member starts widening at a slot of its own.
    void widening_data() {
        QTest::addColumn<Profile>("profile");
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("width");
        // Builds the catalogue for the used slots and lays it out once, just to learn which
        // control landed in the slot under test. The field is chosen by filledSlots(), so its name
        // is not known beforehand. TextSlotControls counts from 0 and slots from 1, hence slot -
        // 1.
        auto text = [](Profile profile, const QList<int>& used, int slot) {
            const Rows rows = filledSlots(*profile, used);
            const TSlotLayout layout = layOut(profile, rows);
            return std::make_pair(rows, layout.TextSlotControls.at(slot - 1));
        };
        auto add = [&](const char* name, Profile profile, const QList<int>& used, int slot, int width) {
            const auto [rows, control] = text(profile, used, slot);
            QTest::newRow(name) << profile << rows << control << width;
        };
        // Slot 35 is in the third column, so one free neighbour is the most it can have: 336. The
        // cases after it vary the column and the neighbours; slot 33 with slot 34 free and slot 35
        // used also comes to 336.
        add("students: 35 with 36 free", students(), {35}, 35, 336);
        add("students: 36 never", students(), {36}, 36, -1);
        add("students: 33, 34 free, 35 used", students(), {33, 35}, 33, 336);
        add("students: 33 with the rest free", students(), {33}, 33, 738);
        add("students: 34 with 35, 36 free", students(), {34}, 34, 537);
        add("students: 33, 34 used", students(), {33, 34}, 33, -1);
        add("class teachers: 13 with 14, 15 free, 16 used", classTeachers(), {13, 16}, 13, 537);
        // Slots 2 to 4 are free here, so the unset width shows that for this profile widening
        // begins at slot 2. The term of the score editor, further down, does widen from slot 1.
        add("class teachers: slot 1 never", classTeachers(), {1}, 1, -1);
        add("class teachers: slot 2 over 3 and 4", classTeachers(), {1, 2}, 2, 537);
        add("class teachers: 19 with 20 free", classTeachers(), {19}, 19, 336);
        add("staff: 5 with 6 used", staff(), {5, 6}, 5, -1);
        add("staff: 5 with 6, 7, 8 free", staff(), {5}, 5, 738);
        add("scores: 35 with 36 free", scores(), {35}, 35, 336);
        // From here on the rows and controls are written out, because these cases are about one
        // certain field and not about whichever filledSlots() would choose.
        const Rows term{row("SUBJECT_YEAR_FIELD", "T", QStringLiteral("学期"), 1)};
        QTest::newRow("scores: term in slot 1 over 2 to 4")
            << scores() << term << "QVDBEdit_SUBJECT_YEAR_FIELD" << 738;
        QTest::newRow("scores: term in slot 1 up to slot 3")
            << scores() << (term + Rows{row("SUBJECT_NUMBER_FIELD1", "T", QStringLiteral("语文"), 3)})
            << "QVDBEdit_SUBJECT_YEAR_FIELD" << 336;
        // Scores never widen, whatever lies to their right.
        QTest::newRow("scores: a score in slot 2")
            << scores() << Rows{row("SUBJECT_NUMBER_FIELD1", "T", QStringLiteral("语文"), 2)}
            << "QVDBEdit_SUBJECT_NUMBER_FIELD1" << -1;
        QTest::newRow("class teachers: a number in slot 6")
            << classTeachers() << Rows{row("STUDENTS_E_NUMBER_FIELD2", "T", QStringLiteral("课时"), 6)}
            << "QVDBEdit_STUDENTS_E_NUMBER_FIELD2" << -1;
    }
    void widening() {
        QFETCH(Profile, profile);
        QFETCH(Rows, rows);
        QFETCH(QString, control);
        // An empty name means that the slot holds no free-text control. Without this check and the
        // one for a bound control below, a lookup of an unknown name would give the default width
        // of -1 and the "never" cases would pass without testing anything.
        QVERIFY(!control.isEmpty());
        const TSlotLayout layout = layOut(profile, rows);
        QVERIFY2(layout.Controls.value(control).Bound(), qPrintable(control));
        QTEST(layout.Controls.value(control).Width, "width");
    }

    // Number fields, the card and sex take any slot, with exactly the slot's grid values.
    void numberFieldInSlot20() {
        // Slot 20 is row 4, column 3: the top is 10 + 4 * 20 = 90 and the left 666.
        const TSlotLayout layout =
            layOut(students(), {row("STUDENTS_NUMBER_FIELD14", "T", QStringLiteral("身高"), 20)});
        const TSlotControlState& state = layout.Controls.value("QVDBEdit_STUDENTS_NUMBER_FIELD14");
        QCOMPARE(state.Top, 90);
        QCOMPARE(state.Left, 666);
        QCOMPARE(state.TabOrder, 20);
        QCOMPARE(state.Width, -1);
        QCOMPARE(layout.Caption(20).Text, QStringLiteral("身高"));
        // Index 19 is slot 20. A number is placed and captioned like a text field but is not
        // entered among the text controls, the list that names what stands in a slot as free text.
        QVERIFY(layout.TextSlotControls.at(19).isEmpty());
    }

    // Which find types lay a field out at all, in slot 12 (last column, third row).
    void findTypes_data() {
        QTest::addColumn<Profile>("profile");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("findType");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("top");
        // In slot 12 the left is 666 in both grids. The top is 10 + 2 * 20 = 50, or 7 + 2 * 20 =
        // 47 on the class-teacher panel.
        QTest::newRow("students: sex DT") << students() << "STUDENTS_SEX"
                                          << "DT"
                                          << "QVDBComboBox_STUDENTS_SEX" << 50;
        QTest::newRow("students: sex T") << students() << "STUDENTS_SEX"
                                         << "T"
                                         << "QVDBComboBox_STUDENTS_SEX" << 50;
        QTest::newRow("students: sex B") << students() << "STUDENTS_SEX"
                                         << "B"
                                         << "QVDBComboBox_STUDENTS_SEX" << 50;
        // An empty control name marks a row that must not be laid out at all. The test takes
        // another branch for it and does not read the top, so the 0 is only a filler.
        QTest::newRow("students: sex D") << students() << "STUDENTS_SEX"
                                         << "D"
                                         << "" << 0;
        QTest::newRow("students: text B") << students() << "STUDENTS_TEXT_FIELD5"
                                          << "B"
                                          << "" << 0;
        QTest::newRow("students: date T") << students() << "STUDENTS_DATE_FIELD2"
                                          << "T"
                                          << "" << 0;
        QTest::newRow("students: date D") << students() << "STUDENTS_DATE_FIELD2"
                                          << "D"
                                          << "QVDBComboEdit_STUDENTS_DATE_FIELD2" << 50;
        QTest::newRow("students: card B") << students() << "STUDENTS_CARD_ID"
                                          << "B"
                                          << "QVDBEdit_STUDENTS_CARD_ID" << 50;
        // Find types and field names are compared exactly. A row that differs only in case is
        // passed over like one with an unknown field, and its slot stays free.
        QTest::newRow("students: find type is case-sensitive") << students() << "STUDENTS_TEXT_FIELD5"
                                                               << "t"
                                                               << "" << 0;
        QTest::newRow("students: field is case-sensitive") << students() << "students_text_field5"
                                                           << "T"
                                                           << "" << 0;
        // The staff sex goes with the numbers only: a value list never places it.
        QTest::newRow("staff: sex DT") << staff() << "EMPLOYEE_SEX"
                                       << "DT"
                                       << "" << 0;
        QTest::newRow("staff: sex B") << staff() << "EMPLOYEE_SEX"
                                      << "B"
                                      << "QVDBComboBox_EMPLOYEE_SEX" << 50;
        QTest::newRow("staff: text B") << staff() << "EMPLOYEE_TEXT_FIELD2"
                                       << "B"
                                       << "" << 0;
        QTest::newRow("class teachers: name DT") << classTeachers() << "STUDENTS_EMPLOYEE_NAME"
                                                 << "DT"
                                                 << "QVDBComboEdit_STUDENTS_EMPLOYEE_NAME" << 47;
        QTest::newRow("class teachers: name T") << classTeachers() << "STUDENTS_EMPLOYEE_NAME"
                                                << "T"
                                                << "" << 0;
        QTest::newRow("class teachers: date DT") << classTeachers() << "STUDENTS_E_DATE_FIELD1"
                                                 << "DT"
                                                 << "" << 0;
        QTest::newRow("class teachers: number D") << classTeachers() << "STUDENTS_E_NUMBER_FIELD1"
                                                  << "D"
                                                  << "" << 0;
        QTest::newRow("scores: score B") << scores() << "SUBJECT_NUMBER_FIELD7"
                                         << "B"
                                         << "QVDBEdit_SUBJECT_NUMBER_FIELD7" << 50;
        QTest::newRow("scores: text B") << scores() << "SUBJECT_TEXT_FIELD2"
                                        << "B"
                                        << "" << 0;
        QTest::newRow("scores: date T") << scores() << "SUBJECT_DATE_FIELD1"
                                        << "T"
                                        << "" << 0;
        QTest::newRow("scores: score DT") << scores() << "SUBJECT_NUMBER_FIELD3"
                                          << "DT"
                                          << "" << 0;
    }
    void findTypes() {
        QFETCH(Profile, profile);
        QFETCH(QString, field);
        QFETCH(QString, findType);
        QFETCH(QString, control);
        const TSlotLayout layout = layOut(profile, {{field, findType, QStringLiteral("栏"), 12}});
        if (control.isEmpty()) {
            QCOMPARE(layout.Caption(12).Text, FreeSlotCaption());
            QVERIFY(!layout.Caption(12).Visible);
            // The single row makes the catalogue non-empty, so no fallback may bind anything
            // either. Every control of the layout has to be unbound, not just those of the field
            // under test.
            for (const TSlotControlState& state : layout.Controls)
                QVERIFY(!state.Bound());
        } else {
            QCOMPARE(layout.Controls.value(control).DataField, field);
            QCOMPARE(layout.Controls.value(control).Left, 666);
            QTEST(layout.Controls.value(control).Top, "top");
            QCOMPARE(layout.Caption(12).Text, QStringLiteral("栏"));
        }
    }

    // A slot outside the placer's range binds the control but moves nothing.
    void slotOutOfRange_data() {
        QTest::addColumn<Profile>("profile");
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("slot");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("twin");
        const QString students3 = QStringLiteral("STUDENTS_TEXT_FIELD3");
        // The slots are written as 2.0 and not as 2, because a QTest cell must have exactly the
        // type of its column.
        QTest::newRow("students: slot 2 for a text field")
            << students() << students3 << 2.0 << "QVDBEdit_STUDENTS_TEXT_FIELD3"
            << "QVDBComboEdit_STUDENTS_TEXT_FIELD3";
        // 3.5 lies between two slots that the field may take. It is neither rounded nor cut to
        // slot 3, but treated like a slot out of range.
        QTest::newRow("students: fraction")
            << students() << students3 << 3.5 << "QVDBEdit_STUDENTS_TEXT_FIELD3"
            << "QVDBComboEdit_STUDENTS_TEXT_FIELD3";
        QTest::newRow("students: non-numeric order")
            << students() << students3 << 0.0 << "QVDBEdit_STUDENTS_TEXT_FIELD3"
            << "QVDBComboEdit_STUDENTS_TEXT_FIELD3";
        QTest::newRow("students: beyond the grid")
            << students() << students3 << 37.0 << "QVDBEdit_STUDENTS_TEXT_FIELD3"
            << "QVDBComboEdit_STUDENTS_TEXT_FIELD3";
        const QString teachers3 = QStringLiteral("STUDENTS_E_TEXT_FIELD3");
        // Slot 21 belongs to the note. A text field with that number must not be placed on the
        // note line or take over its caption.
        QTest::newRow("class teachers: the note slot")
            << classTeachers() << teachers3 << 21.0 << "QVDBEdit_STUDENTS_E_TEXT_FIELD3"
            << "QVDBComboEdit_STUDENTS_E_TEXT_FIELD3";
        QTest::newRow("class teachers: beyond the grid")
            << classTeachers() << teachers3 << 25.0 << "QVDBEdit_STUDENTS_E_TEXT_FIELD3"
            << "QVDBComboEdit_STUDENTS_E_TEXT_FIELD3";
        QTest::newRow("scores: the note slot")
            << scores() << "SUBJECT_TEXT_FIELD1" << 37.0 << "QVDBEdit_SUBJECT_TEXT_FIELD1"
            << "QVDBComboEdit_SUBJECT_TEXT_FIELD1";
        // Scores have a plain edit only, so the twin is left empty and the test skips the check
        // for a parked control.
        QTest::newRow("scores: a score without a slot")
            << scores() << "SUBJECT_NUMBER_FIELD4" << 0.0 << "QVDBEdit_SUBJECT_NUMBER_FIELD4"
            << "";
        QTest::newRow("scores: a score in a fraction of a slot")
            << scores() << "SUBJECT_NUMBER_FIELD4" << 2.5 << "QVDBEdit_SUBJECT_NUMBER_FIELD4"
            << "";
    }
    void slotOutOfRange() {
        QFETCH(Profile, profile);
        QFETCH(QString, field);
        QFETCH(double, slot);
        QFETCH(QString, control);
        QFETCH(QString, twin);
        const TSlotLayout layout =
            layOut(profile, {{field, QStringLiteral("T"), QStringLiteral("父母"), slot}});
        const TSlotControlState& plain = layout.Controls.value(control);
        // The edit still gets its field, so the data stays connected, while position and tab order
        // remain as the form has them.
        QCOMPARE(plain.DataField, field);
        QCOMPARE(plain.Top, -1);
        QCOMPARE(plain.TabOrder, -1);
        // The choice between the two forms depends on the find type and not on the slot, so the
        // unused form is parked even when the used one is not moved.
        if (!twin.isEmpty())
            QCOMPARE(layout.Controls.value(twin).Top, 1000);
        // With no valid slot the row must leave no trace in the per-slot data: no text control is
        // noted, and its caption turns up nowhere, the note slot included.
        for (const QString& name : layout.TextSlotControls)
            QVERIFY(name.isEmpty());
        for (int s = 1; s <= profile->NoteSlot; ++s)
            QVERIFY(!layout.Captions.at(s - 1).Text.contains(QStringLiteral("父母")));
    }

    // A caption that reads free counts as free; an empty one is a used slot with a visible label.
    void captionsDecideFreedom() {
        const TSlotLayout layout =
            layOut(students(), {row("STUDENTS_TEXT_FIELD1", "T", QStringLiteral("甲"), 5),
                                row("STUDENTS_TEXT_FIELD2", "T", FreeSlotCaption(), 6),
                                row("STUDENTS_TEXT_FIELD3", "T", QString(), 8)});
        QVERIFY(!layout.Caption(6).Visible);
        QVERIFY(layout.Caption(8).Visible);
        // Field 1 in slot 5 may cover slot 6, which has a row but reads free, and slot 7, which
        // has no row; slot 8 stops it: 336 + 201 = 537. Field 2 in slot 6 has only slot 7 to
        // cover, hence 336.
        QCOMPARE(layout.Controls.value("QVDBEdit_STUDENTS_TEXT_FIELD1").Width, 537);
        QCOMPARE(layout.Controls.value("QVDBEdit_STUDENTS_TEXT_FIELD2").Width, 336);
    }

    // Where the note line goes, by which rows are used, and how high a sized panel becomes.
    void noteLine_data() {
        QTest::addColumn<Profile>("profile");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QList<int>>("usedRows");
        QTest::addColumn<int>("controlTop");
        QTest::addColumn<int>("captionTop");
        QTest::addColumn<int>("panelHeight");
        const QString studentsNote = QStringLiteral("STUDENTS_TEXT_NOTE");
        // The note takes the first empty row that qualifies: here row 8, at 10 + 8 * 20 = 170,
        // with the caption 4 lower at 174.
        QTest::newRow("students: rows 0-7 used")
            << students() << studentsNote << QList<int>{0, 1, 2, 3, 4, 5, 6, 7} << 170 << 174 << -1;
        QTest::newRow("students: rows 0-2 used")
            << students() << studentsNote << QList<int>{0, 1, 2} << 70 << 74 << -1;
        QTest::newRow("students: rows 0-1 used")
            << students() << studentsNote << QList<int>{0, 1} << 50 << 54 << -1;
        QTest::newRow("students: row 0 only")
            << students() << studentsNote << QList<int>{0} << 30 << 34 << -1;
        // Row 6 is empty and the note goes there, at 10 + 6 * 20 = 130, although rows 7 and 8
        // below it are in use.
        QTest::newRow("students: gap at row 6")
            << students() << studentsNote << QList<int>{0, 1, 2, 3, 4, 5, 7, 8} << 130 << 134 << -1;
        // Row 1 is special: when it is empty but row 2 is in use, the note does not go into it.
        // The search goes on, finds no other empty row, and the note ends on its own line at 190.
        QTest::newRow("students: row 1 free alone")
            << students() << studentsNote << QList<int>{0, 2, 3, 4, 5, 6, 7, 8} << 190 << 194 << -1;
        QTest::newRow("students: every row used")
            << students() << studentsNote << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8} << 190 << 194 << -1;
        const QString staffNote = QStringLiteral("EMPLOYEE_TEXT_NOTE");
        QTest::newRow("staff: rows 0-4 used")
            << staff() << staffNote << QList<int>{0, 1, 2, 3, 4} << 110 << 114 << -1;
        QTest::newRow("staff: row 3 free between used rows")
            << staff() << staffNote << QList<int>{0, 1, 2, 4, 5, 6, 7, 8} << 70 << 74 << -1;
        QTest::newRow("staff: row 1 free alone")
            << staff() << staffNote << QList<int>{0, 2, 3, 4, 5, 6, 7, 8} << 190 << 194 << -1;
        QTest::newRow("staff: every row used")
            << staff() << staffNote << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8} << 190 << 194 << -1;
        // The class-teacher panel: the note's caption goes 2 below the control, the panel is as
        // high as its lowest visible caption plus 25.
        const QString teachersNote = QStringLiteral("STUDENTS_E_TEXT_NOTE");
        // Row 4 is the first empty one: 7 + 4 * 20 = 87, the caption 2 lower at 89, and the panel
        // 89 + 25 = 114.
        QTest::newRow("class teachers: rows 0-3 used")
            << classTeachers() << teachersNote << QList<int>{0, 1, 2, 3} << 87 << 89 << 114;
        QTest::newRow("class teachers: rows 0-2 used")
            << classTeachers() << teachersNote << QList<int>{0, 1, 2} << 67 << 69 << 94;
        QTest::newRow("class teachers: rows 0-1 used")
            << classTeachers() << teachersNote << QList<int>{0, 1} << 47 << 49 << 74;
        QTest::newRow("class teachers: row 0 only")
            << classTeachers() << teachersNote << QList<int>{0} << 27 << 29 << 54;
        // The note sits in row 3, but the captions of row 4 are lower, at 10 + 4 * 20 = 90, so
        // they decide the height: 90 + 25 = 115. Measuring from the note would cut row 4 off.
        QTest::newRow("class teachers: row 3 free between used rows")
            << classTeachers() << teachersNote << QList<int>{0, 1, 2, 4} << 67 << 69 << 115;
        // Row 1 is passed over because row 2 is in use, and row 4 is the next empty one, so the
        // numbers equal those for rows 0 to 3 in use.
        QTest::newRow("class teachers: row 1 free, rows 2, 3 used")
            << classTeachers() << teachersNote << QList<int>{0, 2, 3} << 87 << 89 << 114;
        // With no empty row the note stays on its own line. There its caption is 3 below the
        // control, not 2, which gives 110 and a panel of 135.
        QTest::newRow("class teachers: every row used")
            << classTeachers() << teachersNote << QList<int>{0, 1, 2, 3, 4} << 107 << 110 << 135;
    }
    void noteLine() {
        QFETCH(Profile, profile);
        QFETCH(QString, note);
        QFETCH(QList<int>, usedRows);
        // The note is added after the filler rows and with a caption, since without a row of its
        // own it would be unbound and hidden, as in catalogueWithoutNote().
        Rows rows = filledSlots(*profile, slotsOfRows(usedRows));
        rows.append({note, QStringLiteral("T"), QStringLiteral("备注"), double(profile->NoteSlot)});
        const TSlotLayout layout = layOut(profile, rows);
        QTEST(layout.Controls.value(profile->NoteControl).Top, "controlTop");
        QTEST(layout.Caption(profile->NoteSlot).Top, "captionTop");
        QTEST(layout.PanelHeight, "panelHeight");
    }

    // The class-teacher note row also goes to the placers: typed, in slot 5, it is placed there
    // like any field, its width kept, and both its captions show it.
    void noteRowInASlot() {
        const TSlotCatalogueRow note = row("STUDENTS_E_TEXT_NOTE", "T", QStringLiteral("备注"), 5);
        // Asks the model about a single row, without building a layout, which shows the placer's
        // own answer. Slot 5 is row 1, column 0: 63 and 7 + 20 = 27.
        const TSlotPlacement placement = TSlotLayoutModel(*classTeachers()).PlaceField(note);
        QCOMPARE(placement.Control, QStringLiteral("QVDBEdit_STUDENTS_E_TEXT_NOTE"));
        QCOMPARE(placement.Left, 63);
        QCOMPARE(placement.Top, 27);
        QCOMPARE(placement.TabOrder, 5);
        QCOMPARE(placement.Width, -1);
        QVERIFY(!placement.TextSlot);
        const TSlotLayout layout = layOut(classTeachers(), {note});
        QCOMPARE(layout.Controls.value(QStringLiteral("QVDBEdit_STUDENTS_E_TEXT_NOTE")).DataField,
                 QStringLiteral("STUDENTS_E_TEXT_NOTE"));
        QCOMPARE(layout.Caption(5).Text, QStringLiteral("备注"));
        // Slot 21 gets its caption from the note's field and slot 5 from the row's slot number, so
        // one row fills both.
        QCOMPARE(layout.Caption(21).Text, QStringLiteral("备注"));
    }

    // The score editor's term stands in slot 1 for an empty catalogue only; a catalogue places
    // it like any field, and slot 1 then reads what the catalogue puts there.
    void scoreTerm_data() {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QString>("placed");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("caption1");
        // The expected captions are plain string literals; QTest turns them into QString as UTF-8,
        // so the source has to be saved in that encoding.
        QTest::newRow("from a value list in slot 1")
            << Rows{row("SUBJECT_YEAR_FIELD", "DT", QStringLiteral("学期"), 1)}
            << "QVDBComboEdit_SUBJECT_YEAR_FIELD" << 1 << "学期";
        QTest::newRow("typed in slot 5")
            << Rows{row("SUBJECT_YEAR_FIELD", "T", QStringLiteral("考试学期"), 5)}
            << "QVDBEdit_SUBJECT_YEAR_FIELD" << 5 << "未定义";
    }
    void scoreTerm() {
        QFETCH(Rows, rows);
        QFETCH(QString, placed);
        QFETCH(int, slot);
        const TSlotLayout layout = layOut(scores(), rows);
        const TSlotControlState& control = layout.Controls.value(placed);
        QCOMPARE(control.DataField, QStringLiteral("SUBJECT_YEAR_FIELD"));
        QCOMPARE(control.TabOrder, slot);
        QTEST(layout.Caption(1).Text, "caption1");
        // Slot 1 keeps its label even in the second case, where the term has gone to slot 5 and
        // nothing else fills slot 1.
        QVERIFY(layout.Caption(1).Visible);
        // When the list form is used, the plain edit must not be bound as well, as it would be by
        // the fallback for an empty catalogue.
        if (placed != QLatin1String("QVDBEdit_SUBJECT_YEAR_FIELD"))
            QVERIFY(!layout.Controls.value(QStringLiteral("QVDBEdit_SUBJECT_YEAR_FIELD")).Bound());
    }

    void everySlotUsed() {
        QList<int> all;
        for (int slot = 3; slot <= 36; ++slot)
            all.append(slot);
        // Slots 1 and 2 get the student's number and name by hand; filledSlots() supplies the
        // remaining 34 slots. There is no note row, so caption 37 is expected to be hidden.
        Rows rows{row("STUDENTS_ID", "T", QStringLiteral("学号"), 1),
                  row("STUDENTS_NAME", "T", QStringLiteral("姓名"), 2)};
        rows += filledSlots(*students(), all);
        const TSlotLayout layout = layOut(students(), rows);
        for (int slot = 1; slot <= 36; ++slot)
            QVERIFY(layout.Caption(slot).Visible);
        QVERIFY(!layout.Caption(37).Visible);
        // With no free slot left nothing may widen, so the width has to be unset for every
        // control, bound or not.
        for (const TSlotControlState& state : layout.Controls)
            QCOMPARE(state.Width, -1);
    }

    // Two rows for one slot: both controls go there, the later caption stays.
    void sharedSlot() {
        const TSlotLayout layout =
            layOut(students(), {row("STUDENTS_TEXT_FIELD1", "T", QStringLiteral("甲"), 10),
                                row("STUDENTS_NUMBER_FIELD1", "T", QStringLiteral("乙"), 10)});
        QCOMPARE(layout.Caption(10).Text, QStringLiteral("乙"));
        // Slot 10 is in row 2, hence a top of 50 for both. The later row replaces the caption but
        // does not push the first control out of the slot.
        QCOMPARE(layout.Controls.value("QVDBEdit_STUDENTS_TEXT_FIELD1").Top, 50);
        QCOMPARE(layout.Controls.value("QVDBEdit_STUDENTS_NUMBER_FIELD1").Top, 50);
    }
};

// The test class is defined in this source file and not in a header, so the moc output has to be
// included at its end, after the class is complete; without it the meta-object would be missing at
// link time.
QV_TEST_GUILESS_MAIN(TestSlotLayout)
#include "tst_slotlayout.moc"
