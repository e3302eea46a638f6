/*
 * Lays out the students' field slots for the editor, the viewer, the field designer and the dialog
 * that assigns a field to a slot. Slots 1, 2 and 37 belong to number, name and note; for other
 * fields a placer picks the control by find type and field name. Private factories build the
 * profiles by value and the accessors keep one static of each. The viewer's profile starts from
 * the editor's, and the designer's points to its own slot profile and to the dialog. Placers and
 * controls are tied by name alone, so a renamed control must be renamed everywhere.
 */
#include "students/profiles/StudentsSlotProfiles.h"

namespace {

// The find type decides which control shows a field. STUDENTS_TEXT_FIELD2 with find type DT falls
// to listTexts and gets QVDBComboEdit_STUDENTS_TEXT_FIELD2; with T it falls to texts and gets
// QVDBEdit_STUDENTS_TEXT_FIELD2.
TSlotProfile makeStudentsEditorProfile() {
    const QString edit = QStringLiteral("QVDBEdit_");
    const QString comboEdit = QStringLiteral("QVDBComboEdit_");
    const QString text = QStringLiteral("STUDENTS_TEXT_FIELD");
    // Shared by listTexts and numbers, so that sex gets the same drop-down under DT, T and B.
    const TSlotFieldControl sex{.Field = QStringLiteral("STUDENTS_SEX"),
                                .Control = QStringLiteral("QVDBComboBox_STUDENTS_SEX"),
                                .FirstSlot = 1,
                                .LastSlot = 36};

    TSlotPlacer dates{.FindTypes = {QStringLiteral("D")}};
    dates.Fields.append({.Field = QStringLiteral("STUDENTS_BIRTHDAY"),
                         .Control = comboEdit + QStringLiteral("STUDENTS_BIRTHDAY"),
                         .FirstSlot = 3,
                         .LastSlot = 36});
    dates.Fields += NumberedSlotFields(QStringLiteral("STUDENTS_DATE_FIELD"), 5, comboEdit, {}, 3, 36, false);

    // This placer and texts cover the same 16 fields but pass the two control prefixes in opposite
    // order, so each names the other's control second.
    TSlotPlacer listTexts{.FindTypes = {QStringLiteral("DT")}};
    listTexts.Fields.append(sex);
    listTexts.Fields += NumberedSlotFields(text, 16, comboEdit, edit, 3, 36, true);

    TSlotPlacer texts{.FindTypes = {QStringLiteral("T")}};
    texts.Fields += NumberedSlotFields(text, 16, edit, comboEdit, 3, 36, true);

    // No other placer here takes find type B, so a sex field of that type, as in the catalogue's
    // default rows, depends on the entry appended to this one.
    TSlotPlacer numbers{.FindTypes = {QStringLiteral("T"), QStringLiteral("B")}};
    numbers.Fields += NumberedSlotFields(QStringLiteral("STUDENTS_NUMBER_FIELD"), 16, edit, {}, 1, 36, false);
    numbers.Fields.append({.Field = QStringLiteral("STUDENTS_CARD_ID"),
                           .Control = edit + QStringLiteral("STUDENTS_CARD_ID"),
                           .FirstSlot = 1,
                           .LastSlot = 36});
    numbers.Fields.append(sex);

    TSlotProfile profile;
    // These fields keep their slot whatever their find type. The note's position is given here,
    // those of number and name with their controls below.
    profile.FixedFields = {
        {.Field = QStringLiteral("STUDENTS_ID"),
         .Control = QStringLiteral("QVDBEdit41"),
         .Slot = 1,
         .TabOrder = 0,
         .FallbackCaption = QStringLiteral("学员编号"),
         .FallbackTabOrder = 1},
        {.Field = QStringLiteral("STUDENTS_NAME"),
         .Control = QStringLiteral("QVDBEdit5"),
         .Slot = 2,
         .TabOrder = 1,
         .FallbackCaption = QStringLiteral("学员名称"),
         .FallbackTabOrder = 2},
        {.Field = QStringLiteral("STUDENTS_TEXT_NOTE"),
         .Control = QStringLiteral("QVDBEdit_STUDENTS_TEXT_NOTE"),
         .Slot = 37,
         .TabOrder = 37,
         .Left = 63,
         .Top = 190,
         .FallbackCaption = QStringLiteral("备注"),
         .FallbackTabOrder = 37},
    };
    // NoteControl and OverlayView must be set before the control list is filled, because the list
    // reads them back as names; set later, those controls would be nameless.
    profile.NoteControl = QStringLiteral("QVDBEdit_STUDENTS_TEXT_NOTE");
    profile.Placers = {dates, listTexts, texts, numbers};
    // The drop-down for sex and a read-only text control form a pair, and both must also appear in
    // Controls.
    profile.OverlayControl = sex.Control;
    profile.OverlayView = QStringLiteral("QVDBEdit_STUDENTS_SEX");

    using K = TSlotControlKind;
    profile.Controls = {
        {.Name = QStringLiteral("QVDBEdit41"), .Left = 63, .Top = 10},
        {.Name = QStringLiteral("QVDBEdit5"), .Left = 264, .Top = 10},
        {.Name = sex.Control, .Kind = K::DropDown, .Items = {QStringLiteral("男"), QStringLiteral("女")}},
        {.Name = profile.OverlayView, .ReadOnly = true},
        {.Name = comboEdit + QStringLiteral("STUDENTS_BIRTHDAY"), .Kind = K::Date},
    };
    profile.Controls += NumberedSlotControls(comboEdit + QStringLiteral("STUDENTS_DATE_FIELD"), 5, K::Date);
    // A text field may be set to either find type, so each gets a list control and a plain one: 16
    // fields make 32 controls.
    for (int n = 1; n <= 16; ++n) {
        profile.Controls.append({.Name = comboEdit + text + QString::number(n), .Kind = K::List});
        profile.Controls.append({.Name = edit + text + QString::number(n)});
    }
    profile.Controls +=
        NumberedSlotControls(edit + QStringLiteral("STUDENTS_NUMBER_FIELD"), 16, K::Number, 12);
    profile.Controls.append({.Name = edit + QStringLiteral("STUDENTS_CARD_ID")});
    profile.Controls.append({.Name = profile.NoteControl, .Width = 738});
    return profile;
}

// The viewer takes sex only as a typed or fixed-list field: as a value-list field it places
// nothing, and its caption stays hidden.
TSlotProfile makeStudentsViewerProfile() {
    // The factory returns a new value, so removing fields here leaves the editor's profile
    // untouched.
    TSlotProfile profile = makeStudentsEditorProfile();
    // The loop variable has to be a reference; with a copy the removal would be lost. Sex stays in
    // the placer for T and B.
    for (TSlotPlacer& placer : profile.Placers) {
        if (placer.FindTypes == QStringList{QStringLiteral("DT")})
            placer.Fields.removeIf(
                [](const TSlotFieldControl& field) { return field.Field == QLatin1String("STUDENTS_SEX"); });
    }
    return profile;
}

// Here find type B goes to the text placer, not to the numbers as in the editor. No controls are
// listed, since the designer's previews supply them.
TSlotProfile makeStudentsDesignerProfile() {
    const QString edit = QStringLiteral("QVDBEdit_");
    const QString comboEdit = QStringLiteral("QVDBComboEdit_");
    const QString text = QStringLiteral("STUDENTS_TEXT_FIELD");
    // For fields that exist only once. The range from 3 to 36 keeps them off the fixed slots 1, 2
    // and 37.
    auto single = [](const QString& field, const QString& control) {
        return TSlotFieldControl{.Field = field, .Control = control, .FirstSlot = 3, .LastSlot = 36};
    };

    TSlotPlacer dates{.FindTypes = {QStringLiteral("D")}};
    dates.Fields += NumberedSlotFields(QStringLiteral("STUDENTS_DATE_FIELD"), 5, comboEdit, {}, 3, 36, false);
    dates.Fields.append(
        single(QStringLiteral("STUDENTS_BIRTHDAY"), comboEdit + QStringLiteral("STUDENTS_BIRTHDAY")));

    TSlotPlacer listTexts{.FindTypes = {QStringLiteral("DT")}};
    listTexts.Fields.append(
        single(QStringLiteral("STUDENTS_SEX"), QStringLiteral("QVDBComboBox_STUDENTS_SEX")));
    listTexts.Fields += NumberedSlotFields(text, 16, comboEdit, edit, 3, 36, false);

    TSlotPlacer texts{.FindTypes = {QStringLiteral("T"), QStringLiteral("B")}};
    texts.Fields += NumberedSlotFields(text, 16, edit, comboEdit, 3, 36, false);
    texts.Fields.append(
        single(QStringLiteral("STUDENTS_CARD_ID"), edit + QStringLiteral("STUDENTS_CARD_ID")));
    // Under T or B sex takes this plain control, under DT the drop-down named in listTexts.
    texts.Fields.append(single(QStringLiteral("STUDENTS_SEX"), edit + QStringLiteral("STUDENTS_SEX")));

    TSlotPlacer numbers{.FindTypes = {QStringLiteral("T")}};
    numbers.Fields += NumberedSlotFields(QStringLiteral("STUDENTS_NUMBER_FIELD"), 16, edit, {}, 3, 36, false);

    TSlotProfile profile;
    // Left edges of the four columns. With a placed width of 135 a control in the first column
    // ends at 63 + 135 = 198, before the next one at 264.
    profile.ControlLefts = {63, 264, 466, 668};
    // No control names are given; the designer's previews hold these three at fixed positions.
    profile.FixedFields = {
        {.Field = QStringLiteral("STUDENTS_ID"), .Slot = 1, .FallbackCaption = QStringLiteral("学员编号")},
        {.Field = QStringLiteral("STUDENTS_NAME"), .Slot = 2, .FallbackCaption = QStringLiteral("学员姓名")},
        {.Field = QStringLiteral("STUDENTS_TEXT_NOTE"),
         .Slot = 37,
         .FallbackCaption = QStringLiteral("备注")},
    };
    profile.Placers = {dates, listTexts, texts, numbers};
    profile.PlacedWidth = 135;
    profile.RaisesPlaced = true;
    profile.ArrangesFreeSlots = false;
    return profile;
}

// Lists the kinds of field a slot can take and the rules for the dialog's inputs. There are 43
// kinds: 16 text, 5 date, 16 number and 6 that exist once.
TSlotDialogProfile makeStudentsDialog() {
    TSlotDialogProfile profile;
    profile.FormName = QStringLiteral("SelectStudentsFieldForm");
    profile.Table = QStringLiteral("SYS_STUDENTS_FIELD_TABLE");
    // In the catalogue this column holds a school year's code, in the students' table a class's,
    // hence the substr in Records below: class 001002 counts for year 001. A year code longer than
    // three characters would match no student.
    profile.YearColumn = QStringLiteral("YEAR_CLASS_ID");
    const QString string = QStringLiteral("String");
    const QString date = QStringLiteral("Date");
    for (int n = 1; n <= 16; ++n) {
        // Text fields 15 and 16 get the sizes 160 and 80, the others 50 and 20. The designer's
        // hint states the 160 and 50 in words, so the two have to change together.
        const bool wide = n >= 15;
        profile.Kinds.append({QStringLiteral("%1字符字段").arg(n),
                              QStringLiteral("STUDENTS_TEXT_FIELD%1").arg(n), string, wide ? 160 : 50,
                              wide ? 80 : 20, QStringLiteral("T")});
    }
    for (int n = 1; n <= 5; ++n)
        profile.Kinds.append({QStringLiteral("%1日期字段").arg(n),
                              QStringLiteral("STUDENTS_DATE_FIELD%1").arg(n), date, 0, 10,
                              QStringLiteral("D")});
    for (int n = 1; n <= 16; ++n)
        profile.Kinds.append({QStringLiteral("%1数据字段").arg(n),
                              QStringLiteral("STUDENTS_NUMBER_FIELD%1").arg(n), QStringLiteral("Float"), 0,
                              10, QStringLiteral("T")});
    // The closing true marks the kinds that stand for a single field; the numbered kinds above
    // leave it at its default.
    profile.Kinds += QList<TSlotKind>{
        {QStringLiteral("编号字段"), QStringLiteral("STUDENTS_ID"), string, 20, 13, QStringLiteral("T"),
         true},
        {QStringLiteral("名称字段"), QStringLiteral("STUDENTS_NAME"), string, 20, 20, QStringLiteral("T"),
         true},
        {QStringLiteral("性别字段"), QStringLiteral("STUDENTS_SEX"), string, 4, 2, QStringLiteral("B"), true},
        {QStringLiteral("生日字段"), QStringLiteral("STUDENTS_BIRTHDAY"), date, 0, 10, QStringLiteral("D"),
         true},
        {QStringLiteral("身份证字段"), QStringLiteral("STUDENTS_CARD_ID"), string, 20, 18,
         QStringLiteral("T"), true},
        {QStringLiteral("备注字段"), QStringLiteral("STUDENTS_TEXT_NOTE"), string, 160, 80,
         QStringLiteral("T"), true},
    };

    using M = TSlotInputMode;
    for (int n = 1; n <= 5; ++n)
        profile.ShowRules.append(
            {.Field = QStringLiteral("STUDENTS_DATE_FIELD%1").arg(n), .ModeEnabled = false});
    // Number, name and note lock both kind and mode, as their slots are pinned below. Sex,
    // birthday and card number lock only the mode, and the numbered text and number fields have no
    // rule here.
    profile.ShowRules += QList<TSlotShowRule>{
        {.Field = QStringLiteral("STUDENTS_ID"),
         .KindEnabled = false,
         .Mode = M::Direct,
         .ModeEnabled = false},
        {.Field = QStringLiteral("STUDENTS_NAME"),
         .KindEnabled = false,
         .Mode = M::Direct,
         .ModeEnabled = false},
        {.Field = QStringLiteral("STUDENTS_SEX"), .Mode = M::Choose, .ModeEnabled = false},
        {.Field = QStringLiteral("STUDENTS_BIRTHDAY"), .Mode = M::Choose, .ModeEnabled = false},
        {.Field = QStringLiteral("STUDENTS_CARD_ID"), .Mode = M::Direct, .ModeEnabled = false},
        {.Field = QStringLiteral("STUDENTS_TEXT_NOTE"),
         .KindEnabled = false,
         .Mode = M::Direct,
         .ModeEnabled = false},
    };
    // The keys are caption words without a number: 3日期字段 ends in 日期字段, so one entry can stand for
    // all five date fields. Plain text kinds and sex have no entry.
    profile.ChangeRules = {
        {QStringLiteral("日期字段"), false, M::Choose}, {QStringLiteral("数据字段"), false, M::Direct},
        {QStringLiteral("编号字段"), true, M::Direct},  {QStringLiteral("名称字段"), true, M::Direct},
        {QStringLiteral("生日字段"), false, M::Direct}, {QStringLiteral("身份证字段"), false, M::Direct},
        {QStringLiteral("备注字段"), true, M::Direct},
    };
    // Slot numbers are text here, and must agree with the fixed slots 1, 2 and 37 of the slot
    // profiles. The last value is the message for a wrong slot.
    profile.Pinned = {
        {QStringLiteral("编号字段"), QStringLiteral("1"), QStringLiteral("第一个字段才能是\"编号字段\"")},
        {QStringLiteral("名称字段"), QStringLiteral("2"), QStringLiteral("第二个字段才能是\"名称字段\"")},
        {QStringLiteral("备注字段"), QStringLiteral("37"), QStringLiteral("最后一个字段才能是\"备注字段\"")},
    };
    // The students of the year's classes, whose codes begin with the year's.
    profile.Records = {.Table = QStringLiteral("QV_STUDENTS_TABLE"),
                       .YearScope = QStringLiteral("substr(YEAR_CLASS_ID, 1, 3) = :YEAR")};
    profile.FieldMaps = {
        {QStringLiteral("QV_INTO_STUDENTS_FIELD_TABLE"), QStringLiteral("TABLE_FIELD_NAME")}};
    return profile;
}

// Out of view: below the slot panel's visible height, until a placer moves the control in.
const QRect Parked(0, 530, 135, 20);

// Combines the designer window's own texts and positions with preview controls, and links them to
// the slot profile that places them and the dialog that changes a slot.
TSlotDesignerProfile makeStudentsDesigner() {
    TSlotDesignerProfile profile;
    profile.FormName = QStringLiteral("SetStudentsFieldForm");
    profile.Caption = QStringLiteral("学生资料字段设置窗口");
    profile.Hint = QStringLiteral(
        "备注字段、字符字段15、字符字段16可以输入160英文字符,其他字符字段可以输入50个英文字符");
    profile.HintGeometry = QRect(153, 223, 600, 16);
    profile.NoteButton = QRect(0, 190, 65, 20);
    const QString string = QStringLiteral("String");
    const QString typed = QStringLiteral("T");
    // The same three slots that the dialog pins; this row type takes the sizes as text.
    profile.Fixed = {
        {1, QStringLiteral("STUDENTS_ID"), QStringLiteral("学员编号"), string, typed, QStringLiteral("20"),
         QStringLiteral("10")},
        {2, QStringLiteral("STUDENTS_NAME"), QStringLiteral("学员姓名"), string, typed, QStringLiteral("50"),
         QStringLiteral("20")},
        {37, QStringLiteral("STUDENTS_TEXT_NOTE"), QStringLiteral("备注"), string, typed,
         QStringLiteral("160"), QStringLiteral("80")},
    };

    using K = TSlotControlKind;
    const QString edit = QStringLiteral("QVDBEdit_");
    const QString comboEdit = QStringLiteral("QVDBComboEdit_");
    // A control named by a placer of the designer's slot profile needs a preview of the same name
    // here, or there is nothing to move into the slot. The first three have their final place; the
    // others wait at Parked.
    profile.Previews = {
        {edit + QStringLiteral("STUDENTS_ID"), K::Text, QRect(63, 10, 135, 20)},
        {edit + QStringLiteral("STUDENTS_NAME"), K::Text, QRect(264, 10, 135, 20)},
        {edit + QStringLiteral("STUDENTS_TEXT_NOTE"), K::Text, QRect(63, 189, 740, 20)},
        {comboEdit + QStringLiteral("STUDENTS_BIRTHDAY"), K::Date, Parked},
        {QStringLiteral("QVDBComboBox_STUDENTS_SEX"), K::List, Parked},
        {edit + QStringLiteral("STUDENTS_SEX"), K::Text, Parked},
        {edit + QStringLiteral("STUDENTS_CARD_ID"), K::Text, Parked},
        {comboEdit + QStringLiteral("STUDENTS_TEXT_NOTE"), K::List, Parked},
    };
    for (int n = 1; n <= 5; ++n)
        profile.Previews.append(
            {comboEdit + QStringLiteral("STUDENTS_DATE_FIELD%1").arg(n), K::Date, Parked});
    // Three previews for each number: the list and plain forms of the text field, and the number
    // field. All are made beforehand, 48 in this loop, because a slot can be given any of them.
    for (int n = 1; n <= 16; ++n) {
        profile.Previews.append(
            {comboEdit + QStringLiteral("STUDENTS_TEXT_FIELD%1").arg(n), K::List, Parked});
        profile.Previews.append({edit + QStringLiteral("STUDENTS_TEXT_FIELD%1").arg(n), K::Text, Parked});
        profile.Previews.append({edit + QStringLiteral("STUDENTS_NUMBER_FIELD%1").arg(n), K::Number, Parked});
    }
    // Both accessors return function-local statics, so the stored pointers stay valid. Neither may
    // call StudentsSlotDesignerProfile, whose static is still being built at this point.
    profile.Layout = &StudentsDesignerSlotProfile();
    profile.Dialog = &StudentsSlotDialogProfile();
    return profile;
}

} // namespace

const TSlotProfile& StudentsDesignerSlotProfile() {
    static const TSlotProfile profile = makeStudentsDesignerProfile();
    return profile;
}

// The editor and viewer statics come from separate factory calls, so they are independent objects,
// but an edit to the editor's factory shows in both.
const TSlotProfile& StudentsEditorSlotProfile() {
    static const TSlotProfile profile = makeStudentsEditorProfile();
    return profile;
}

const TSlotProfile& StudentsViewerSlotProfile() {
    static const TSlotProfile profile = makeStudentsViewerProfile();
    return profile;
}

const TSlotDialogProfile& StudentsSlotDialogProfile() {
    static const TSlotDialogProfile profile = makeStudentsDialog();
    return profile;
}

const TSlotDesignerProfile& StudentsSlotDesignerProfile() {
    static const TSlotDesignerProfile profile = makeStudentsDesigner();
    return profile;
}
