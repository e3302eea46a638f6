/*
 * Runs catalogue rows through TSlotLayoutModel and the members' designer profiles and compares the
 * results with fixed numbers, without opening a window. PlaceField is asked about one field at a
 * time: which control previews it, which twin gives way, and where it stands. LoadFieldSlots is
 * asked about whole catalogues, where captions and fixed rows come into play as well. The table
 * tests take a profile pointer from their row and build a fresh model from its Layout, or ask the
 * profile itself for a button; the others share one model of the students' designer.
 */
#include "classteachers/profiles/ClassTeachersSlotProfiles.h"
#include "records/slots/SlotDesigner.h"
#include "scores/layout/profiles/ScoresLayoutProfiles.h"
#include "staff/layout/profiles/StaffLayoutProfiles.h"
#include "students/profiles/StudentsSlotProfiles.h"
#include "tests/support/TestMain.h"

#include <QTest>

// The designers' previews as the slot layout model places them, and the designer windows'
// descriptions: where each kind of field shows, what it parks, and what never moves; the
// students' designer beside the score, class-teacher and staff designers.

using Designer = const TSlotDesignerProfile*;
// QTest keeps a column's value by its meta type, so the pointer and the row type are declared to
// Qt before addColumn and QFETCH use them. The tables hold bare addresses of profiles, not copies,
// so a profile function has to hand out a reference to an object that outlives the test run.
Q_DECLARE_METATYPE(Designer)
Q_DECLARE_METATYPE(TSlotCatalogueRow)

namespace {

Designer students() {
    return &StudentsSlotDesignerProfile();
}

// Field names and find types are plain ASCII and may go through fromLatin1; the caption comes as a
// QString because Chinese text would be garbled on that road. The slot is a double, so that a row
// can also carry a fraction such as 3.5.
TSlotCatalogueRow row(const char* field, const char* findType, const QString& caption, double slot) {
    return {QString::fromLatin1(field), QString::fromLatin1(findType), caption, slot};
}

} // namespace

// m_model serves the tests that look at the students' designer alone. They call it several times
// in a row, so a call must not leave anything behind that changes the next one's answer.
class TestSlotDesigner : public QObject {
    Q_OBJECT

    TSlotLayoutModel m_model{StudentsDesignerSlotProfile()};

private Q_SLOTS:
    // Three outcomes are told apart. An empty control means that the field has no preview for that
    // find type; a control with laidOutSlot 0 and -1, -1 means that the preview is known but the
    // slot does not take it; otherwise the place follows from four slots to a row. Slot 36: (36 -
    // 1) % 4 = 3 gives the fourth column, 668, and 35 / 4 = 8 gives the top 10 + 8 * 20 = 170.
    void placement_data() {
        QTest::addColumn<Designer>("designer");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("findType");
        QTest::addColumn<double>("slot");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("twin");
        QTest::addColumn<int>("laidOutSlot");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        // The lambda below captures this variable by reference, so assigning another profile
        // further down switches the member for the rows that follow it. A row moved across such an
        // assignment is tested against another designer.
        Designer designer = students();
        auto add = [&designer](const char* name, const char* field, const char* findType, double slot,
                               const char* control, const char* twin, int laidOut, int left, int top) {
            QTest::newRow(name) << designer << QString::fromLatin1(field) << QString::fromLatin1(findType)
                                << slot << QString::fromLatin1(control) << QString::fromLatin1(twin)
                                << laidOut << left << top;
        };
        add("date in the last slot", "STUDENTS_DATE_FIELD3", "D", 36, "QVDBComboEdit_STUDENTS_DATE_FIELD3",
            "", 36, 668, 170);
        add("date in slot 3", "STUDENTS_DATE_FIELD3", "D", 3, "QVDBComboEdit_STUDENTS_DATE_FIELD3", "", 3,
            466, 10);
        // The find type has to match to the letter: a text field takes "DT", "T" or "B", while
        // "dt", "DT " with its blank, "t" and an empty text name no control at all. Since the twin
        // is empty too, nothing gets parked by such a row.
        add("text field as a date", "STUDENTS_TEXT_FIELD1", "D", 5, "", "", 0, -1, -1);
        add("value list in small letters", "STUDENTS_TEXT_FIELD1", "dt", 5, "", "", 0, -1, -1);
        add("value list with a blank", "STUDENTS_TEXT_FIELD1", "DT ", 5, "", "", 0, -1, -1);
        add("typed in small letters", "STUDENTS_TEXT_FIELD1", "t", 5, "", "", 0, -1, -1);
        add("empty find type", "STUDENTS_TEXT_FIELD1", "", 5, "", "", 0, -1, -1);
        // In the students' designer slots 1, 2 and 37 belong to the number, the name and the note.
        // A placed field ordered there still learns its control, but gets no place, so it cannot
        // cover a fixed preview.
        add("birthday in the name slot", "STUDENTS_BIRTHDAY", "D", 2, "QVDBComboEdit_STUDENTS_BIRTHDAY", "",
            0, -1, -1);
        add("birthday in the note slot", "STUDENTS_BIRTHDAY", "D", 37, "QVDBComboEdit_STUDENTS_BIRTHDAY", "",
            0, -1, -1);
        // The twin depends on the field and its find type, not on the slot: slot 0 lies off the
        // grid, yet the typed edit is still named as the one to park.
        add("value list in slot 0 parks its twin", "STUDENTS_TEXT_FIELD5", "DT", 0,
            "QVDBComboEdit_STUDENTS_TEXT_FIELD5", "QVDBEdit_STUDENTS_TEXT_FIELD5", 0, -1, -1);
        // 3.5 is neither cut to 3 nor rounded to 4; a slot that is no whole number counts as no
        // slot.
        add("a fraction of a slot", "STUDENTS_DATE_FIELD1", "D", 3.5, "QVDBComboEdit_STUDENTS_DATE_FIELD1",
            "", 0, -1, -1);
        add("number field", "STUDENTS_ID", "T", 1, "", "", 0, -1, -1);
        add("name field", "STUDENTS_NAME", "T", 2, "", "", 0, -1, -1);
        add("note field", "STUDENTS_TEXT_NOTE", "T", 37, "", "", 0, -1, -1);
        // The sex has a combo box for a value list and a plain edit for a fixed list or typing.
        // Unlike the text fields it reports no twin, so neither find type asks for the other
        // control to be parked.
        add("sex from a value list", "STUDENTS_SEX", "DT", 9, "QVDBComboBox_STUDENTS_SEX", "", 9, 63, 50);
        add("sex from a fixed list", "STUDENTS_SEX", "B", 5, "QVDBEdit_STUDENTS_SEX", "", 5, 63, 30);
        add("sex typed", "STUDENTS_SEX", "T", 6, "QVDBEdit_STUDENTS_SEX", "", 6, 264, 30);
        add("card typed", "STUDENTS_CARD_ID", "T", 7, "QVDBEdit_STUDENTS_CARD_ID", "", 7, 466, 30);
        add("card in the note slot", "STUDENTS_CARD_ID", "B", 37, "QVDBEdit_STUDENTS_CARD_ID", "", 0, -1, -1);
        add("number field 14", "STUDENTS_NUMBER_FIELD14", "T", 14, "QVDBEdit_STUDENTS_NUMBER_FIELD14", "", 14,
            264, 70);
        add("number field in slot 1", "STUDENTS_NUMBER_FIELD1", "T", 1, "QVDBEdit_STUDENTS_NUMBER_FIELD1", "",
            0, -1, -1);
        add("number field from a fixed list", "STUDENTS_NUMBER_FIELD1", "B", 5, "", "", 0, -1, -1);
        // A fixed list is previewed by the plain edit, like a typed text, and so it is the combo
        // edit that gives way. Slot 8 is the last of the second row: left 668, top 10 + 20 = 30.
        add("text field from a fixed list", "STUDENTS_TEXT_FIELD7", "B", 8, "QVDBEdit_STUDENTS_TEXT_FIELD7",
            "QVDBComboEdit_STUDENTS_TEXT_FIELD7", 8, 668, 30);
        add("text field 16 typed in slot 1", "STUDENTS_TEXT_FIELD16", "T", 1,
            "QVDBEdit_STUDENTS_TEXT_FIELD16", "QVDBComboEdit_STUDENTS_TEXT_FIELD16", 0, -1, -1);
        add("native place from a value list", "STUDENTS_TEXT_FIELD8", "DT", 8,
            "QVDBComboEdit_STUDENTS_TEXT_FIELD8", "QVDBEdit_STUDENTS_TEXT_FIELD8", 8, 668, 30);
        add("unknown field", "STUDENTS_PICTURE", "T", 5, "", "", 0, -1, -1);

        // The score designer fills slots 1 to 36; the term and the note belong to no placer.
        designer = &ScoresSlotDesignerProfile();
        // Slot 6 works out as in the students' grid: 5 % 4 = 1 gives the second column, 264, and 5
        // / 4 = 1 gives the second row, 30.
        add("scores: a score in slot 6", "SUBJECT_NUMBER_FIELD5", "T", 6, "QVDBEdit_SUBJECT_NUMBER_FIELD5",
            "", 6, 264, 30);
        add("scores: a date in slot 1", "SUBJECT_DATE_FIELD1", "D", 1, "QVDBComboEdit_SUBJECT_DATE_FIELD1",
            "", 1, 63, 10);
        add("scores: a list text in slot 36", "SUBJECT_TEXT_FIELD2", "DT", 36,
            "QVDBComboEdit_SUBJECT_TEXT_FIELD2", "QVDBEdit_SUBJECT_TEXT_FIELD2", 36, 668, 170);
        add("scores: a text from a fixed list", "SUBJECT_TEXT_FIELD4", "B", 9, "QVDBEdit_SUBJECT_TEXT_FIELD4",
            "QVDBComboEdit_SUBJECT_TEXT_FIELD4", 9, 63, 50);
        add("scores: a score from a fixed list", "SUBJECT_NUMBER_FIELD5", "B", 6, "", "", 0, -1, -1);
        add("scores: the term", "SUBJECT_YEAR_FIELD", "DT", 1, "", "", 0, -1, -1);
        add("scores: the note", "SUBJECT_TEXT_NOTE", "T", 37, "", "", 0, -1, -1);
        add("scores: slot 37", "SUBJECT_NUMBER_FIELD5", "T", 37, "QVDBEdit_SUBJECT_NUMBER_FIELD5", "", 0, -1,
            -1);

        // The class-teacher designer fills slots 1 to 20 of its five rows.
        designer = &ClassTeachersSlotDesignerProfile();
        add("class teachers: a number in slot 1", "STUDENTS_E_NUMBER_FIELD3", "T", 1,
            "QVDBEdit_STUDENTS_E_NUMBER_FIELD3", "", 1, 63, 10);
        add("class teachers: slot 12", "STUDENTS_E_DATE_FIELD2", "D", 12,
            "QVDBComboEdit_STUDENTS_E_DATE_FIELD2", "", 12, 668, 50);
        add("class teachers: slot 20", "STUDENTS_EMPLOYEE_NAME", "DT", 20,
            "QVDBComboEdit_STUDENTS_EMPLOYEE_NAME", "", 20, 668, 90);
        // The teacher's name has a preview for a value list only, and a date for "D" only. Any
        // other find type finds no control, although slot 5 itself is free to take one.
        add("class teachers: the name typed", "STUDENTS_EMPLOYEE_NAME", "T", 5, "", "", 0, -1, -1);
        add("class teachers: a date from a list", "STUDENTS_E_DATE_FIELD1", "DT", 5, "", "", 0, -1, -1);
        add("class teachers: the note slot parks the twin", "STUDENTS_E_TEXT_FIELD3", "DT", 21,
            "QVDBComboEdit_STUDENTS_E_TEXT_FIELD3", "QVDBEdit_STUDENTS_E_TEXT_FIELD3", 0, -1, -1);
        add("class teachers: beyond the grid", "STUDENTS_E_TEXT_FIELD3", "T", 25,
            "QVDBEdit_STUDENTS_E_TEXT_FIELD3", "QVDBComboEdit_STUDENTS_E_TEXT_FIELD3", 0, -1, -1);

        // The staff designer previews the sex as a plain edit, never from a value list.
        designer = &StaffSlotDesignerProfile();
        add("staff: sex typed", "EMPLOYEE_SEX", "T", 5, "QVDBEdit_EMPLOYEE_SEX", "", 5, 63, 30);
        add("staff: sex from a value list", "EMPLOYEE_SEX", "DT", 5, "", "", 0, -1, -1);
        add("staff: a number from a fixed list", "EMPLOYEE_NUMBER_FIELD6", "B", 36, "", "", 0, -1, -1);
        add("staff: number 6 in slot 36", "EMPLOYEE_NUMBER_FIELD6", "T", 36,
            "QVDBEdit_EMPLOYEE_NUMBER_FIELD6", "", 36, 668, 170);
        add("staff: slot 2", "EMPLOYEE_TEXT_FIELD2", "T", 2, "QVDBEdit_EMPLOYEE_TEXT_FIELD2",
            "QVDBComboEdit_EMPLOYEE_TEXT_FIELD2", 0, -1, -1);
    }

    void placement() {
        QFETCH(Designer, designer);
        QFETCH(QString, field);
        QFETCH(QString, findType);
        QFETCH(double, slot);
        // The caption is a filler: none of the expected values depends on it. A new model is built
        // for the row's own member, so the rows do not influence one another.
        const TSlotPlacement placement =
            TSlotLayoutModel(*designer->Layout).PlaceField({field, findType, QStringLiteral("栏"), slot});
        QTEST(placement.Control, "control");
        QTEST(placement.Twin, "twin");
        QTEST(placement.Slot, "laidOutSlot");
        QTEST(placement.Left, "left");
        QTEST(placement.Top, "top");
        if (placement.LaidOut()) {
            // The tab order is the slot number, so Tab walks the placed previews in reading order.
            // These checks hold for placed previews only; for the others the row's 0, -1, -1 has
            // already said everything.
            QCOMPARE(placement.TabOrder, placement.Slot);
            QCOMPARE(placement.Width, 135);
            QVERIFY(placement.Raised);
            QCOMPARE(placement.DataField, field);
        }
    }

    // Every text field, placed from a value list and then typed, leaves only one of its two
    // controls in the slot: each placement parks the other.
    void textFieldsSwitchControls() {
        // Each field is placed twice in the same slot, and control and twin are compared
        // crosswise. For n = 1 the list's twin and the typed control must both be
        // QVDBEdit_STUDENTS_TEXT_FIELD1; if they differed, the slot would show two controls on top
        // of each other.
        for (int n = 1; n <= 16; ++n) {
            const QString field = QStringLiteral("STUDENTS_TEXT_FIELD%1").arg(n);
            const TSlotPlacement list = m_model.PlaceField({field, QStringLiteral("DT"), QString(), 10});
            const TSlotPlacement typed = m_model.PlaceField({field, QStringLiteral("T"), QString(), 10});
            QCOMPARE(list.Twin, typed.Control);
            QCOMPARE(typed.Twin, list.Control);
        }
    }

    // An empty catalogue: the slots' starting captions and the fixed slots' fallbacks, and no
    // preview moved.
    void emptyCatalogue_data() {
        QTest::addColumn<Designer>("designer");
        QTest::addColumn<QStringList>("captions"); // slots 1, 2 and the note
        QTest::addColumn<QString>("boundPreview");
        QTest::newRow("students") << students() << QStringList{"学员编号", "学员姓名", "备注"} << "";
        QTest::newRow("staff") << &StaffSlotDesignerProfile() << QStringList{"员工编号", "员工姓名", "备注"}
                               << "";
        // The term's slot keeps its own caption; the note's preview is bound to the note, unmoved.
        QTest::newRow("scores") << &ScoresSlotDesignerProfile() << QStringList{"学期", "未定义", "备注"}
                                << "QVDBEdit_SUBJECT_TEXT_NOTE";
        QTest::newRow("class teachers")
            << &ClassTeachersSlotDesignerProfile() << QStringList{"未定义", "未定义", "未定义"} << "";
    }
    void emptyCatalogue() {
        QFETCH(Designer, designer);
        QFETCH(QString, boundPreview);
        const TSlotLayout layout = TSlotLayoutModel(*designer->Layout).LoadFieldSlots({});
        const int note = designer->NoteSlot;
        QTEST((QStringList{layout.Caption(1).Text, layout.Caption(2).Text, layout.Caption(note).Text}),
              "captions");
        // Slots 1, 2 and the note are left out because their captions differ by member and come
        // from the row. The loop ends at 36 for a note slot of 37, and at 20 for the class
        // teachers, whose note slot is 21.
        for (int slot = 3; slot < note; ++slot)
            QCOMPARE(layout.Caption(slot).Text, FreeSlotCaption());
        if (boundPreview.isEmpty()) {
            QVERIFY(layout.Controls.isEmpty());
        } else {
            // The score sheet's one control state carries a data field but no place. -1 for left
            // and top tells the form to leave the preview where it stands, so binding and moving
            // are independent of each other.
            QCOMPARE(layout.Controls.size(), 1);
            const TSlotControlState& state = layout.Controls.value(boundPreview);
            QVERIFY(state.Bound());
            QCOMPARE(state.Left, -1);
            QCOMPARE(state.Top, -1);
        }
    }

    // A fixed field's row captions its slot and, where the member says so, moves its preview:
    // the class-teacher note onto the note row; the score sheet's slot 1 keeps "学期" unless a
    // placed field takes the slot.
    void fixedRows_data() {
        // An empty preview in a row means that no place is compared, and its QPoint() is a mere
        // filler. In the students' row the catalogue orders the number at 9, yet slot 1 is the one
        // looked at: a fixed field is found by its name, not by its order.
        QTest::addColumn<Designer>("designer");
        QTest::addColumn<QList<TSlotCatalogueRow>>("rows");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("preview");
        QTest::addColumn<QPoint>("place");
        QTest::newRow("class teachers: the note row")
            << &ClassTeachersSlotDesignerProfile()
            << QList<TSlotCatalogueRow>{row("STUDENTS_E_TEXT_NOTE", "T", QStringLiteral("附注"), 21)} << 21
            << "附注"
            << "QVDBEdit_STUDENTS_E_TEXT_NOTE" << QPoint(63, 110);
        QTest::newRow("scores: the term row")
            << &ScoresSlotDesignerProfile()
            << QList<TSlotCatalogueRow>{row("SUBJECT_YEAR_FIELD", "DT", QStringLiteral("考试学期"), 1)} << 1
            << "学期"
            << "" << QPoint();
        QTest::newRow("scores: a score in slot 1")
            << &ScoresSlotDesignerProfile()
            << QList<TSlotCatalogueRow>{row("SUBJECT_NUMBER_FIELD1", "T", QStringLiteral("语文"), 1)} << 1
            << "语文"
            << "QVDBEdit_SUBJECT_NUMBER_FIELD1" << QPoint(63, 10);
        QTest::newRow("students: the number row")
            << students() << QList<TSlotCatalogueRow>{row("STUDENTS_ID", "T", QStringLiteral("学号"), 9)} << 1
            << "学号"
            << "" << QPoint();
    }
    void fixedRows() {
        QFETCH(Designer, designer);
        QFETCH(QList<TSlotCatalogueRow>, rows);
        QFETCH(int, slot);
        QFETCH(QString, preview);
        const TSlotLayout layout = TSlotLayoutModel(*designer->Layout).LoadFieldSlots(rows);
        QTEST(layout.Caption(slot).Text, "caption");
        if (!preview.isEmpty()) {
            const TSlotControlState& state = layout.Controls.value(preview);
            QTEST(QPoint(state.Left, state.Top), "place");
        }
    }

    // The designer shows each slot as it is: no caption hidden, no control widened over the
    // free slots beside it, no note line lifted; fixed rows caption their slot whatever order.
    void catalogueAsItIs() {
        // The number is ordered at 9 and the note at 0, both on purpose: their captions must still
        // turn up in slots 1 and 37, and slot 9 must stay free. The text field in slot 5 has free
        // slots after it, and its width must remain 135 all the same.
        const TSlotLayout layout = m_model.LoadFieldSlots({
            {QStringLiteral("STUDENTS_ID"), QStringLiteral("T"), QStringLiteral("学号"), 9},
            {QStringLiteral("STUDENTS_TEXT_FIELD1"), QStringLiteral("T"), QStringLiteral("住址"), 5},
            {QStringLiteral("STUDENTS_TEXT_NOTE"), QStringLiteral("T"), QStringLiteral("附注"), 0},
        });
        QCOMPARE(layout.Caption(1).Text, QStringLiteral("学号"));
        QCOMPARE(layout.Caption(37).Text, QStringLiteral("附注"));
        QCOMPARE(layout.Caption(5).Text, QStringLiteral("住址"));
        QCOMPARE(layout.Caption(9).Text, FreeSlotCaption());
        QCOMPARE(layout.Controls.value(QStringLiteral("QVDBEdit_STUDENTS_TEXT_FIELD1")).Width, 135);
        for (int slot = 1; slot <= 37; ++slot)
            QVERIFY(layout.Caption(slot).Visible);
        // The note's row supplies a caption only. A state for its preview would let the form move
        // it away from its fixed place.
        QVERIFY(!layout.Controls.contains(QStringLiteral("QVDBEdit_STUDENTS_TEXT_NOTE")));
    }

    // The native place defined in slot 8 from a value list shows in the designer and in the
    // record editor in the same slot, each by its own column Lefts.
    void nativePlaceInDesignerAndEditor() {
        const QList<TSlotCatalogueRow> rows{
            {QStringLiteral("STUDENTS_TEXT_FIELD4"), QStringLiteral("T"), QStringLiteral("联系电话"), 7},
            {QStringLiteral("STUDENTS_TEXT_FIELD5"), QStringLiteral("DT"), QStringLiteral("籍贯"), 8},
        };
        const TSlotLayout designer = m_model.LoadFieldSlots(rows);
        // The same rows go through both profiles, so a difference between the two layouts can come
        // from the profiles alone.
        const TSlotLayout editor = TSlotLayoutModel(StudentsEditorSlotProfile()).LoadFieldSlots(rows);
        for (const TSlotLayout* layout : {&designer, &editor}) {
            QCOMPARE(layout->Caption(8).Text, QStringLiteral("籍贯"));
            const TSlotControlState control =
                layout->Controls.value(QStringLiteral("QVDBComboEdit_STUDENTS_TEXT_FIELD5"));
            QCOMPARE(control.DataField, QStringLiteral("STUDENTS_TEXT_FIELD5"));
            QCOMPARE(control.Top, 30);
            QCOMPARE(control.TabOrder, 8);
            // The typed twin must be parked at top 1000 in both windows; left in place, it could
            // show next to the combo edit that now holds the field.
            QCOMPARE(layout->Controls.value(QStringLiteral("QVDBEdit_STUDENTS_TEXT_FIELD5")).Top, 1000);
        }
        QCOMPARE(designer.Controls.value(QStringLiteral("QVDBComboEdit_STUDENTS_TEXT_FIELD5")).Left, 668);
        QCOMPARE(editor.Controls.value(QStringLiteral("QVDBComboEdit_STUDENTS_TEXT_FIELD5")).Left, 666);
    }

    void buttons_data() {
        // The button stands left of its slot's preview and shares its top. Those of the first
        // column are 65 wide and start at 0, the others are 70 wide: slot 7 is third in the second
        // row, hence 398 and 30. The note's button starts one row below the grid, at 190 after
        // nine rows and at 110 after five.
        QTest::addColumn<Designer>("designer");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("1") << students() << 1 << QRect(0, 10, 65, 20);
        QTest::newRow("2") << students() << 2 << QRect(196, 10, 70, 20);
        QTest::newRow("7") << students() << 7 << QRect(398, 30, 70, 20);
        QTest::newRow("36") << students() << 36 << QRect(600, 170, 70, 20);
        QTest::newRow("note") << students() << 37 << QRect(0, 190, 65, 20);
        QTest::newRow("class teachers: 20")
            << &ClassTeachersSlotDesignerProfile() << 20 << QRect(600, 90, 70, 20);
        QTest::newRow("class teachers: note")
            << &ClassTeachersSlotDesignerProfile() << 21 << QRect(0, 110, 65, 20);
    }

    void buttons() {
        QFETCH(Designer, designer);
        QFETCH(int, slot);
        QTEST(designer->Button(slot), "geometry");
    }
};

// The test class is declared in this source file, so moc's output has to be included after it;
// otherwise its meta object would be missing when the program is linked.
QV_TEST_GUILESS_MAIN(TestSlotDesigner)
#include "tst_slotdesigner.moc"
