#include "records/slots/SlotLayout.h"
#include "students/profiles/StudentsSlotProfiles.h"

#include <QTest>

namespace {

using Rows = QList<TSlotCatalogueRow>;

TSlotCatalogueRow row(const char* field, const char* findType, const QString& caption, double slot) {
    return {.FieldName = QString::fromLatin1(field),
            .FindType = QString::fromLatin1(findType),
            .Caption = caption,
            .Slot = slot};
}

// The catalogue a new school year gets.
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

// A field in every slot given, each with a caption of its own: text fields 1-16 first, then
// number fields, the card and sex, so that every slot from 3 to 36 can be filled.
Rows filledSlots(const QList<int>& slots) {
    Rows rows{row("STUDENTS_ID", "T", QStringLiteral("学号"), 1), row("STUDENTS_NAME", "T", QStringLiteral("姓名"), 2)};
    int text = 0;
    int number = 0;
    for (int slot : slots) {
        if (slot <= 2)
            continue;
        const QString caption = QStringLiteral("栏%1").arg(slot);
        if (text < 16) {
            rows.append({QStringLiteral("STUDENTS_TEXT_FIELD%1").arg(++text), QStringLiteral("T"), caption, double(slot)});
        } else if (number < 16) {
            rows.append({QStringLiteral("STUDENTS_NUMBER_FIELD%1").arg(++number), QStringLiteral("T"), caption, double(slot)});
        } else if (number++ == 16) {
            rows.append({QStringLiteral("STUDENTS_CARD_ID"), QStringLiteral("T"), caption, double(slot)});
        } else {
            rows.append({QStringLiteral("STUDENTS_SEX"), QStringLiteral("B"), caption, double(slot)});
        }
    }
    return rows;
}

QList<int> slotsOfRows(const QList<int>& rows) {
    QList<int> slots;
    for (int r : rows) {
        for (int c = 1; c <= 4; ++c)
            slots.append(r * 4 + c);
    }
    return slots;
}

TSlotLayout layOut(const Rows& rows) {
    return TSlotLayoutModel(StudentsEditorSlotProfile()).LoadFieldSlots(rows);
}

} // namespace

class TestSlotLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The school's default catalogue, control by control.
    void defaultCatalogue_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("tabOrder");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("width");
        QTest::newRow("number stays") << "QVDBEdit41" << "STUDENTS_ID" << 0 << -1 << -1 << -1;
        QTest::newRow("name stays") << "QVDBEdit5" << "STUDENTS_NAME" << 1 << -1 << -1 << -1;
        QTest::newRow("sex drop-down") << "QVDBComboBox_STUDENTS_SEX" << "STUDENTS_SEX" << 3 << 465 << 10 << -1;
        QTest::newRow("birthday") << "QVDBComboEdit_STUDENTS_BIRTHDAY" << "STUDENTS_BIRTHDAY" << 4 << 666 << 10 << -1;
        QTest::newRow("list form of field 2") << "QVDBComboEdit_STUDENTS_TEXT_FIELD2" << "STUDENTS_TEXT_FIELD2" << 5 << 63 << 30 << -1;
        QTest::newRow("plain form of field 3") << "QVDBEdit_STUDENTS_TEXT_FIELD3" << "STUDENTS_TEXT_FIELD3" << 6 << 264 << 30 << -1;
        QTest::newRow("field 4 over free slot 8") << "QVDBEdit_STUDENTS_TEXT_FIELD4" << "STUDENTS_TEXT_FIELD4" << 7 << 465 << 30 << 336;
        QTest::newRow("field 16 over slots 10-12") << "QVDBEdit_STUDENTS_TEXT_FIELD16" << "STUDENTS_TEXT_FIELD16" << 9 << 63 << 50 << 738;
        QTest::newRow("note lifted under row 2") << "QVDBEdit_STUDENTS_TEXT_NOTE" << "STUDENTS_TEXT_NOTE" << 37 << 63 << 70 << -1;
        QTest::newRow("twin of field 2 parked") << "QVDBEdit_STUDENTS_TEXT_FIELD2" << "" << -1 << -1 << 1000 << -1;
        QTest::newRow("twin of field 3 parked") << "QVDBComboEdit_STUDENTS_TEXT_FIELD3" << "" << -1 << -1 << 1000 << -1;
    }
    void defaultCatalogue() {
        QFETCH(QString, control);
        const TSlotLayout layout = layOut(schoolDefaults());
        QVERIFY2(layout.Controls.contains(control), qPrintable(control));
        const TSlotControlState& state = layout.Controls.value(control);
        QTEST(state.DataField, "field");
        QTEST(state.TabOrder, "tabOrder");
        QTEST(state.Left, "left");
        QTEST(state.Top, "top");
        QTEST(state.Width, "width");
    }

    void defaultCatalogueCaptions() {
        const TSlotLayout layout = layOut(schoolDefaults());
        QCOMPARE(layout.Caption(1).Text, QStringLiteral("学号"));
        QCOMPARE(layout.Caption(3).Text, QStringLiteral("性别"));
        QCOMPARE(layout.Caption(37).Top, 74);
        QVERIFY(layout.Caption(37).Visible);
        for (int slot : {8, 10, 11, 12, 20, 36})
            QVERIFY2(!layout.Caption(slot).Visible, qPrintable(QString::number(slot)));
        // Hidden captions still read free: the designer and the tests see "未定义".
        QCOMPARE(layout.Caption(8).Text, FreeSlotCaption());
        // The read-only sex view covers the drop-down wherever that stands.
        const TSlotControlState& view = layout.Controls.value("QVDBEdit_STUDENTS_SEX");
        QCOMPARE(view.CopiesControl, QStringLiteral("QVDBComboBox_STUDENTS_SEX"));
        QVERIFY(view.Raised);
        QCOMPARE(layout.PanelHeight, -1);
    }

    void emptyCatalogue() {
        const TSlotLayout layout = layOut({});
        QCOMPARE(layout.Caption(1).Text, QStringLiteral("学员编号"));
        QCOMPARE(layout.Caption(2).Text, QStringLiteral("学员名称"));
        QCOMPARE(layout.Caption(37).Text, QStringLiteral("备注"));
        QCOMPARE(layout.Controls.value("QVDBEdit41").TabOrder, 1);
        QCOMPARE(layout.Controls.value("QVDBEdit5").TabOrder, 2);
        for (int slot = 3; slot <= 36; ++slot)
            QVERIFY(!layout.Caption(slot).Visible);
        // Rows 1 and 2 are free: the note comes up under the first row.
        QCOMPARE(layout.Controls.value("QVDBEdit_STUDENTS_TEXT_NOTE").Top, 30);
        QCOMPARE(layout.Caption(37).Top, 34);
    }

    void catalogueWithoutNote() {
        Rows rows = schoolDefaults();
        rows.removeLast();
        const TSlotLayout layout = layOut(rows);
        QVERIFY(!layout.Caption(37).Visible);
        QCOMPARE(layout.Caption(37).Top, 194);
        QVERIFY(!layout.Controls.value("QVDBEdit_STUDENTS_TEXT_NOTE").Bound());
        QCOMPARE(layout.Controls.value("QVDBEdit_STUDENTS_TEXT_NOTE").Top, -1);
    }

    // A free-text control widens over the free slots that follow it in its row, and only those.
    void widening_data() {
        QTest::addColumn<QList<int>>("used");
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("width");
        QTest::newRow("35 with 36 free") << QList<int>{35} << 35 << 336;
        QTest::newRow("36 never") << QList<int>{36} << 36 << -1;
        QTest::newRow("33, 34 free, 35 used") << QList<int>{33, 35} << 33 << 336;
        QTest::newRow("33 with the rest free") << QList<int>{33} << 33 << 738;
        QTest::newRow("34 with 35, 36 free") << QList<int>{34} << 34 << 537;
        QTest::newRow("33, 34 used") << QList<int>{33, 34} << 33 << -1;
    }
    void widening() {
        QFETCH(QList<int>, used);
        QFETCH(int, slot);
        const Rows rows = filledSlots(used);
        const TSlotLayout layout = layOut(rows);
        const QString control = layout.TextSlotControls.at(slot - 1);
        QVERIFY(!control.isEmpty());
        QTEST(layout.Controls.value(control).Width, "width");
    }

    // Number fields, the card and sex take any slot, with exactly the slot's grid values.
    void numberFieldInSlot20() {
        const TSlotLayout layout = layOut({row("STUDENTS_NUMBER_FIELD14", "T", QStringLiteral("身高"), 20)});
        const TSlotControlState& state = layout.Controls.value("QVDBEdit_STUDENTS_NUMBER_FIELD14");
        QCOMPARE(state.Top, 90);
        QCOMPARE(state.Left, 666);
        QCOMPARE(state.TabOrder, 20);
        QCOMPARE(state.Width, -1);
        QCOMPARE(layout.Caption(20).Text, QStringLiteral("身高"));
        QVERIFY(layout.TextSlotControls.at(19).isEmpty());
    }

    // Which find types lay a field out at all.
    void findTypes_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("findType");
        QTest::addColumn<QString>("control");
        QTest::newRow("sex DT") << "STUDENTS_SEX" << "DT" << "QVDBComboBox_STUDENTS_SEX";
        QTest::newRow("sex T") << "STUDENTS_SEX" << "T" << "QVDBComboBox_STUDENTS_SEX";
        QTest::newRow("sex B") << "STUDENTS_SEX" << "B" << "QVDBComboBox_STUDENTS_SEX";
        QTest::newRow("sex D") << "STUDENTS_SEX" << "D" << "";
        QTest::newRow("text B") << "STUDENTS_TEXT_FIELD5" << "B" << "";
        QTest::newRow("date T") << "STUDENTS_DATE_FIELD2" << "T" << "";
        QTest::newRow("date D") << "STUDENTS_DATE_FIELD2" << "D" << "QVDBComboEdit_STUDENTS_DATE_FIELD2";
        QTest::newRow("card B") << "STUDENTS_CARD_ID" << "B" << "QVDBEdit_STUDENTS_CARD_ID";
        QTest::newRow("find type is case-sensitive") << "STUDENTS_TEXT_FIELD5" << "t" << "";
        QTest::newRow("field is case-sensitive") << "students_text_field5" << "T" << "";
    }
    void findTypes() {
        QFETCH(QString, field);
        QFETCH(QString, findType);
        QFETCH(QString, control);
        const TSlotLayout layout = layOut({{field, findType, QStringLiteral("栏"), 12}});
        if (control.isEmpty()) {
            QCOMPARE(layout.Caption(12).Text, FreeSlotCaption());
            QVERIFY(!layout.Caption(12).Visible);
            for (const TSlotControlState& state : layout.Controls)
                QVERIFY(!state.Bound());
        } else {
            QCOMPARE(layout.Controls.value(control).DataField, field);
            QCOMPARE(layout.Controls.value(control).Left, 666);
            QCOMPARE(layout.Controls.value(control).Top, 50);
            QCOMPARE(layout.Caption(12).Text, QStringLiteral("栏"));
        }
    }

    // A slot outside the placer's range binds the control but moves nothing.
    void slotOutOfRange_data() {
        QTest::addColumn<double>("slot");
        QTest::newRow("slot 2 for a text field") << 2.0;
        QTest::newRow("fraction") << 3.5;
        QTest::newRow("non-numeric order") << 0.0;
        QTest::newRow("beyond the grid") << 37.0;
    }
    void slotOutOfRange() {
        QFETCH(double, slot);
        const TSlotLayout layout = layOut({{QStringLiteral("STUDENTS_TEXT_FIELD3"), QStringLiteral("T"), QStringLiteral("父母"), slot}});
        const TSlotControlState& plain = layout.Controls.value("QVDBEdit_STUDENTS_TEXT_FIELD3");
        QCOMPARE(plain.DataField, QStringLiteral("STUDENTS_TEXT_FIELD3"));
        QCOMPARE(plain.Top, -1);
        QCOMPARE(plain.TabOrder, -1);
        QCOMPARE(layout.Controls.value("QVDBComboEdit_STUDENTS_TEXT_FIELD3").Top, 1000);
        for (const QString& control : layout.TextSlotControls)
            QVERIFY(control.isEmpty());
        for (int s = 1; s <= 37; ++s)
            QVERIFY(!layout.Captions.at(s - 1).Text.contains(QStringLiteral("父母")));
    }

    // A caption that reads free counts as free; an empty one is a used slot with a visible label.
    void captionsDecideFreedom() {
        const TSlotLayout layout = layOut({row("STUDENTS_TEXT_FIELD1", "T", QStringLiteral("甲"), 5),
                                           row("STUDENTS_TEXT_FIELD2", "T", FreeSlotCaption(), 6),
                                           row("STUDENTS_TEXT_FIELD3", "T", QString(), 8)});
        QVERIFY(!layout.Caption(6).Visible);
        QVERIFY(layout.Caption(8).Visible);
        QCOMPARE(layout.Controls.value("QVDBEdit_STUDENTS_TEXT_FIELD1").Width, 537);
        QCOMPARE(layout.Controls.value("QVDBEdit_STUDENTS_TEXT_FIELD2").Width, 336);
    }

    // Where the note line goes, by which rows are used.
    void noteLine_data() {
        QTest::addColumn<QList<int>>("usedRows");
        QTest::addColumn<int>("controlTop");
        QTest::addColumn<int>("captionTop");
        QTest::newRow("rows 0-7 used") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7} << 170 << 174;
        QTest::newRow("rows 0-2 used") << QList<int>{0, 1, 2} << 70 << 74;
        QTest::newRow("rows 0-1 used") << QList<int>{0, 1} << 50 << 54;
        QTest::newRow("row 0 only") << QList<int>{0} << 30 << 34;
        QTest::newRow("gap at row 6") << QList<int>{0, 1, 2, 3, 4, 5, 7, 8} << 130 << 134;
        QTest::newRow("row 1 free alone") << QList<int>{0, 2, 3, 4, 5, 6, 7, 8} << 190 << 194;
        QTest::newRow("every row used") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8} << 190 << 194;
    }
    void noteLine() {
        QFETCH(QList<int>, usedRows);
        Rows rows = filledSlots(slotsOfRows(usedRows));
        rows.append(row("STUDENTS_TEXT_NOTE", "T", QStringLiteral("备注"), 37));
        const TSlotLayout layout = layOut(rows);
        QTEST(layout.Controls.value("QVDBEdit_STUDENTS_TEXT_NOTE").Top, "controlTop");
        QTEST(layout.Caption(37).Top, "captionTop");
    }

    void everySlotUsed() {
        QList<int> all;
        for (int slot = 3; slot <= 36; ++slot)
            all.append(slot);
        const TSlotLayout layout = layOut(filledSlots(all));
        for (int slot = 1; slot <= 36; ++slot)
            QVERIFY(layout.Caption(slot).Visible);
        QVERIFY(!layout.Caption(37).Visible);
        for (const TSlotControlState& state : layout.Controls)
            QCOMPARE(state.Width, -1);
    }

    // Two rows for one slot: both controls go there, the later caption stays.
    void sharedSlot() {
        const TSlotLayout layout = layOut({row("STUDENTS_TEXT_FIELD1", "T", QStringLiteral("甲"), 10),
                                           row("STUDENTS_NUMBER_FIELD1", "T", QStringLiteral("乙"), 10)});
        QCOMPARE(layout.Caption(10).Text, QStringLiteral("乙"));
        QCOMPARE(layout.Controls.value("QVDBEdit_STUDENTS_TEXT_FIELD1").Top, 50);
        QCOMPARE(layout.Controls.value("QVDBEdit_STUDENTS_NUMBER_FIELD1").Top, 50);
    }
};

QTEST_GUILESS_MAIN(TestSlotLayout)
#include "tst_slotlayout.moc"
