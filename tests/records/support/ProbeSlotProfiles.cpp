/*
 * Builds two slot profiles for the same set of fields: one lays out a panel of 20 slots with a
 * note in slot 21, the other describes the designer window for those slots. Each placer ties row
 * types to the controls that can show its fields, while separate lists declare the controls or
 * previews themselves, so a control name has to agree in both places. The two accessors at the end
 * build their profile on the first call and then hand out the same object. That first call must
 * come after this file's prefix strings are constructed, so not from another file's static
 * initialiser.
 */
#include "tests/records/support/ProbeSlotProfiles.h"

namespace {

// Control names are a prefix plus the field name, so the note field gives
// QVDBEdit_STUDENTS_E_TEXT_NOTE.
const QString Edit = QStringLiteral("QVDBEdit_");
const QString ComboEdit = QStringLiteral("QVDBComboEdit_");

// Covers a field without a number in its name, such as the teacher's name or the note, which
// NumberedSlotFields cannot generate.
TSlotFieldControl single(const QString& field, const QString& control, int firstSlot, int lastSlot,
                         const QString& twin = {}, bool textSlot = false) {
    return {.Field = field,
            .Control = control,
            .Twin = twin,
            .FirstSlot = firstSlot,
            .LastSlot = lastSlot,
            .TextSlot = textSlot};
}

TSlotProfile makeClassTeacherPanel() {
    const QString text = QStringLiteral("STUDENTS_E_TEXT_FIELD");
    const QString name = QStringLiteral("STUDENTS_EMPLOYEE_NAME");
    const QString note = QStringLiteral("STUDENTS_E_TEXT_NOTE");

    TSlotPlacer dates{.FindTypes = {QStringLiteral("D")}};
    dates.Fields =
        NumberedSlotFields(QStringLiteral("STUDENTS_E_DATE_FIELD"), 3, ComboEdit, {}, 1, 20, false);
    // The eight text fields appear in two placers with control and twin swapped: type DT takes the
    // combo edit, type T the plain edit.
    TSlotPlacer listTexts{.FindTypes = {QStringLiteral("DT")}};
    listTexts.Fields = NumberedSlotFields(text, 8, ComboEdit, Edit, 1, 20, true);
    // The name stands in this placer only, so no placer offers it a control for type T.
    listTexts.Fields.append(single(name, ComboEdit + name, 1, 20));
    TSlotPlacer texts{.FindTypes = {QStringLiteral("T")}};
    texts.Fields = NumberedSlotFields(text, 8, Edit, ComboEdit, 1, 20, true);
    // The note's control is listed twice: here for slots 1 to 20, and as the fixed field of slot
    // 21.
    texts.Fields.append(single(note, Edit + note, 1, 20));
    // Numbers share type T with the texts, so only the field name tells the two placers apart.
    TSlotPlacer numbers{.FindTypes = {QStringLiteral("T")}};
    numbers.Fields = NumberedSlotFields(QStringLiteral("STUDENTS_E_NUMBER_FIELD"), 4, Edit, {}, 1, 20, false);

    TSlotProfile profile;
    profile.Slots = 20;
    profile.NoteSlot = 21;
    // With four columns and rows 20 apart, slot 20 lies in the fifth row at 7 + 4 * 20 = 87, and
    // the note's line follows at 107.
    profile.FirstControlTop = 7;
    profile.CaptionOffset = 3;
    // Not derivable from the two tops below, which are 3 apart rather than 2.
    profile.NoteCaptionOffset = 2;
    profile.NoteTop = 107;
    profile.NoteCaptionTop = 110;
    profile.FirstWideningSlot = 2;
    profile.SizesPanel = true;
    profile.FixedFields = {
        {.Field = note, .Control = Edit + note, .Slot = 21, .TabOrder = 21, .Left = 63, .Top = 107}};
    profile.NoteControl = Edit + note;
    profile.Placers = {dates, listTexts, texts, numbers};

    using K = TSlotControlKind;
    // Has to include every control and twin named by the placers and the fixed field: 1 name, 3
    // dates, 8 lists, 8 texts, 4 numbers and the note, 25 in all.
    profile.Controls = {{.Name = ComboEdit + name, .Kind = K::List}};
    profile.Controls += NumberedSlotControls(ComboEdit + QStringLiteral("STUDENTS_E_DATE_FIELD"), 3, K::Date);
    profile.Controls += NumberedSlotControls(ComboEdit + text, 8, K::List);
    profile.Controls += NumberedSlotControls(Edit + text, 8, K::Text);
    profile.Controls +=
        NumberedSlotControls(Edit + QStringLiteral("STUDENTS_E_NUMBER_FIELD"), 4, K::Number, 12);
    profile.Controls.append({.Name = Edit + note, .Width = 738});
    profile.FormParkTop = 400;
    return profile;
}

// Below the designers' visible slot area, until a placer moves a preview in.
const QRect Parked(0, 539, 135, 20);
// Red sits in the low byte here (0xBBGGRR); read as 0xRRGGBB the same value would be blue.
const int Red = 0x0000FF;

// A designer's layout: its column Lefts, every placed preview 135 wide and brought to the front,
// nothing hidden, widened or lifted.
TSlotProfile designerLayout(int slots, const QList<TSlotPlacer>& placers,
                            const QList<TSlotFixedField>& fixed) {
    TSlotProfile profile;
    profile.Slots = slots;
    // 20 slots give 21, which must match the literal 21 in the caller's fixed field, note slot and
    // fixed row.
    profile.NoteSlot = slots + 1;
    profile.ControlLefts = {63, 264, 466, 668};
    profile.Placers = placers;
    profile.FixedFields = fixed;
    profile.PlacedWidth = 135;
    profile.RaisesPlaced = true;
    profile.ArrangesFreeSlots = false;
    return profile;
}

TSlotDialogProfile dialog(const QString& formName, const QString& table, const QString& yearColumn = {}) {
    TSlotDialogProfile profile;
    profile.FormName = formName;
    profile.Table = table;
    profile.YearColumn = yearColumn;
    return profile;
}

TSlotDesignerProfile makeClassTeacherDesigner() {
    const QString text = QStringLiteral("STUDENTS_E_TEXT_FIELD");
    const QString name = QStringLiteral("STUDENTS_EMPLOYEE_NAME");
    const QString note = QStringLiteral("STUDENTS_E_TEXT_NOTE");
    TSlotPlacer dates{.FindTypes = {QStringLiteral("D")},
                      .Fields = NumberedSlotFields(QStringLiteral("STUDENTS_E_DATE_FIELD"), 3, ComboEdit, {},
                                                   1, 20, false)};
    TSlotPlacer listTexts{.FindTypes = {QStringLiteral("DT")},
                          .Fields = NumberedSlotFields(text, 8, ComboEdit, Edit, 1, 20, false)};
    listTexts.Fields.append(single(name, ComboEdit + name, 1, 20));
    // Unlike the panel's text placer, this one leaves the note out, so the note has slot 21 only.
    TSlotPlacer texts{.FindTypes = {QStringLiteral("T")},
                      .Fields = NumberedSlotFields(text, 8, Edit, ComboEdit, 1, 20, false)};
    TSlotPlacer numbers{
        .FindTypes = {QStringLiteral("T")},
        .Fields = NumberedSlotFields(QStringLiteral("STUDENTS_E_NUMBER_FIELD"), 4, Edit, {}, 1, 20, false)};
    // Static because the profile is returned by value and keeps only pointers to the layout and
    // the dialog; locals would be gone by then.
    static const TSlotProfile layout =
        designerLayout(20, {dates, listTexts, texts, numbers},
                       {{.Field = note, .Control = Edit + note, .Slot = 21, .Left = 63, .Top = 110}});
    static const TSlotDialogProfile slotDialog = dialog(QStringLiteral("SelectStudentsEmployeeFieldForm"),
                                                        QStringLiteral("SYS_STUDENTS_EMPLOYEE_FIELD_TABLE"));

    using K = TSlotControlKind;
    TSlotDesignerProfile profile;
    profile.FormName = QStringLiteral("SetStudentsEmployeeFieldForm");
    profile.Caption = QStringLiteral("授课教师资料字段设置窗口");
    profile.ClientHeight = 233;
    profile.Hint = QStringLiteral(
        "备注字段、字符字段6 、字符字段7、字符字段8可以输入160英文字符,其他字符字段可以输入50个英文字符");
    profile.HintGeometry = QRect(123, 138, 640, 16);
    profile.HintColor = Red;
    profile.Slots = 20;
    profile.NoteSlot = 21;
    profile.NoteButton = QRect(0, 110, 65, 20);
    // The 160 repeats the note's limit stated in the hint, so change both together.
    profile.Fixed = {{21, note, QStringLiteral("备注"), QStringLiteral("String"), QStringLiteral("T"),
                      QStringLiteral("160"), QStringLiteral("80")}};
    profile.DisabledSlots = {1};
    // The note's preview stands below and left of the slot area until the note's row moves it.
    profile.Previews = {{.Name = Edit + note, .Geometry = QRect(-740, 539, 740, 20)},
                        {.Name = ComboEdit + name, .Kind = K::List, .Geometry = Parked}};
    // Parked starts at 539, well below the client height of 233, so a preview no placer has moved
    // stays out of view.
    profile.Previews +=
        NumberedSlotPreviews(ComboEdit + QStringLiteral("STUDENTS_E_DATE_FIELD"), 3, K::Date, Parked);
    profile.Previews += NumberedSlotPreviews(ComboEdit + text, 8, K::List, Parked);
    profile.Previews += NumberedSlotPreviews(Edit + text, 8, K::Text, Parked);
    profile.Previews +=
        NumberedSlotPreviews(Edit + QStringLiteral("STUDENTS_E_NUMBER_FIELD"), 4, K::Number, Parked);
    profile.Layout = &layout;
    profile.Dialog = &slotDialog;
    return profile;
}

} // namespace

const TSlotProfile& ClassTeacherPanelProbe() {
    static const TSlotProfile profile = makeClassTeacherPanel();
    return profile;
}

const TSlotDesignerProfile& ClassTeacherDesignerProbe() {
    static const TSlotDesignerProfile profile = makeClassTeacherDesigner();
    return profile;
}
