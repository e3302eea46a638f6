#include "records/slots/SlotDesigner.h"
#include "students/profiles/StudentsSlotProfiles.h"

#include <QTest>

// The designer's previews as the slot layout model places them, and the designer window's
// description: where each kind of field shows, what it parks, and what never moves.

class TestSlotDesigner : public QObject {
    Q_OBJECT

    TSlotLayoutModel m_model{StudentsDesignerSlotProfile()};

private Q_SLOTS:
    void placement_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("findType");
        QTest::addColumn<double>("slot");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("twin");
        QTest::addColumn<int>("laidOutSlot");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        auto add = [](const char* name, const char* field, const char* findType, double slot,
                      const char* control, const char* twin, int laidOut, int left, int top) {
            QTest::newRow(name) << QString::fromLatin1(field) << QString::fromLatin1(findType) << slot
                                << QString::fromLatin1(control) << QString::fromLatin1(twin) << laidOut
                                << left << top;
        };
        add("date in the last slot", "STUDENTS_DATE_FIELD3", "D", 36, "QVDBComboEdit_STUDENTS_DATE_FIELD3",
            "", 36, 668, 170);
        add("date in slot 3", "STUDENTS_DATE_FIELD3", "D", 3, "QVDBComboEdit_STUDENTS_DATE_FIELD3", "", 3,
            466, 10);
        add("text field as a date", "STUDENTS_TEXT_FIELD1", "D", 5, "", "", 0, -1, -1);
        add("value list in small letters", "STUDENTS_TEXT_FIELD1", "dt", 5, "", "", 0, -1, -1);
        add("value list with a blank", "STUDENTS_TEXT_FIELD1", "DT ", 5, "", "", 0, -1, -1);
        add("typed in small letters", "STUDENTS_TEXT_FIELD1", "t", 5, "", "", 0, -1, -1);
        add("empty find type", "STUDENTS_TEXT_FIELD1", "", 5, "", "", 0, -1, -1);
        add("birthday in the name slot", "STUDENTS_BIRTHDAY", "D", 2, "QVDBComboEdit_STUDENTS_BIRTHDAY", "",
            0, -1, -1);
        add("birthday in the note slot", "STUDENTS_BIRTHDAY", "D", 37, "QVDBComboEdit_STUDENTS_BIRTHDAY", "",
            0, -1, -1);
        add("value list in slot 0 parks its twin", "STUDENTS_TEXT_FIELD5", "DT", 0,
            "QVDBComboEdit_STUDENTS_TEXT_FIELD5", "QVDBEdit_STUDENTS_TEXT_FIELD5", 0, -1, -1);
        add("a fraction of a slot", "STUDENTS_DATE_FIELD1", "D", 3.5, "QVDBComboEdit_STUDENTS_DATE_FIELD1",
            "", 0, -1, -1);
        add("number field", "STUDENTS_ID", "T", 1, "", "", 0, -1, -1);
        add("name field", "STUDENTS_NAME", "T", 2, "", "", 0, -1, -1);
        add("note field", "STUDENTS_TEXT_NOTE", "T", 37, "", "", 0, -1, -1);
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
        add("text field from a fixed list", "STUDENTS_TEXT_FIELD7", "B", 8, "QVDBEdit_STUDENTS_TEXT_FIELD7",
            "QVDBComboEdit_STUDENTS_TEXT_FIELD7", 8, 668, 30);
        add("text field 16 typed in slot 1", "STUDENTS_TEXT_FIELD16", "T", 1,
            "QVDBEdit_STUDENTS_TEXT_FIELD16", "QVDBComboEdit_STUDENTS_TEXT_FIELD16", 0, -1, -1);
        add("native place from a value list", "STUDENTS_TEXT_FIELD8", "DT", 8,
            "QVDBComboEdit_STUDENTS_TEXT_FIELD8", "QVDBEdit_STUDENTS_TEXT_FIELD8", 8, 668, 30);
        add("unknown field", "STUDENTS_PICTURE", "T", 5, "", "", 0, -1, -1);
    }

    void placement() {
        QFETCH(QString, field);
        QFETCH(QString, findType);
        QFETCH(double, slot);
        const TSlotPlacement placement = m_model.PlaceField({field, findType, QStringLiteral("栏"), slot});
        QTEST(placement.Control, "control");
        QTEST(placement.Twin, "twin");
        QTEST(placement.Slot, "laidOutSlot");
        QTEST(placement.Left, "left");
        QTEST(placement.Top, "top");
        if (placement.LaidOut()) {
            QCOMPARE(placement.TabOrder, placement.Slot);
            QCOMPARE(placement.Width, 135);
            QVERIFY(placement.Raised);
            QCOMPARE(placement.DataField, field);
        }
    }

    // Every text field, placed from a value list and then typed, leaves only one of its two
    // controls in the slot: each placement parks the other.
    void textFieldsSwitchControls() {
        for (int n = 1; n <= 16; ++n) {
            const QString field = QStringLiteral("STUDENTS_TEXT_FIELD%1").arg(n);
            const TSlotPlacement list = m_model.PlaceField({field, QStringLiteral("DT"), QString(), 10});
            const TSlotPlacement typed = m_model.PlaceField({field, QStringLiteral("T"), QString(), 10});
            QCOMPARE(list.Twin, typed.Control);
            QCOMPARE(typed.Twin, list.Control);
        }
    }

    // An empty catalogue captions the number, name and note slots and nothing else.
    void emptyCatalogue() {
        const TSlotLayout layout = m_model.LoadFieldSlots({});
        QCOMPARE(layout.Caption(1).Text, QStringLiteral("学员编号"));
        QCOMPARE(layout.Caption(2).Text, QStringLiteral("学员姓名"));
        QCOMPARE(layout.Caption(37).Text, QStringLiteral("备注"));
        for (int slot = 3; slot <= 36; ++slot)
            QCOMPARE(layout.Caption(slot).Text, FreeSlotCaption());
        QVERIFY(layout.Controls.isEmpty());
    }

    // The designer shows each slot as it is: no caption hidden, no control widened over the
    // free slots beside it, no note line lifted; fixed rows caption their slot whatever order.
    void catalogueAsItIs() {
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
        const TSlotLayout editor = TSlotLayoutModel(StudentsEditorSlotProfile()).LoadFieldSlots(rows);
        for (const TSlotLayout* layout : {&designer, &editor}) {
            QCOMPARE(layout->Caption(8).Text, QStringLiteral("籍贯"));
            const TSlotControlState control =
                layout->Controls.value(QStringLiteral("QVDBComboEdit_STUDENTS_TEXT_FIELD5"));
            QCOMPARE(control.DataField, QStringLiteral("STUDENTS_TEXT_FIELD5"));
            QCOMPARE(control.Top, 30);
            QCOMPARE(control.TabOrder, 8);
            QCOMPARE(layout->Controls.value(QStringLiteral("QVDBEdit_STUDENTS_TEXT_FIELD5")).Top, 1000);
        }
        QCOMPARE(designer.Controls.value(QStringLiteral("QVDBComboEdit_STUDENTS_TEXT_FIELD5")).Left, 668);
        QCOMPARE(editor.Controls.value(QStringLiteral("QVDBComboEdit_STUDENTS_TEXT_FIELD5")).Left, 666);
    }

    void buttons_data() {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("1") << 1 << QRect(0, 10, 65, 20);
        QTest::newRow("2") << 2 << QRect(196, 10, 70, 20);
        QTest::newRow("7") << 7 << QRect(398, 30, 70, 20);
        QTest::newRow("36") << 36 << QRect(600, 170, 70, 20);
        QTest::newRow("note") << 37 << QRect(0, 190, 65, 20);
    }

    void buttons() {
        QFETCH(int, slot);
        QTEST(StudentsSlotDesignerProfile().Button(slot), "geometry");
    }
};

QTEST_GUILESS_MAIN(TestSlotDesigner)
#include "tst_slotdesigner.moc"
