#include "classteachers/profiles/ClassTeachersSlotProfiles.h"

namespace {

const QString Edit = QStringLiteral("QVDBEdit_");
const QString ComboEdit = QStringLiteral("QVDBComboEdit_");
const QString Text = QStringLiteral("STUDENTS_E_TEXT_FIELD");
const QString Date = QStringLiteral("STUDENTS_E_DATE_FIELD");
const QString Number = QStringLiteral("STUDENTS_E_NUMBER_FIELD");
const QString Name = QStringLiteral("STUDENTS_EMPLOYEE_NAME");
const QString Note = QStringLiteral("STUDENTS_E_TEXT_NOTE");

TSlotFieldControl single(const QString& field, const QString& control) {
    return {.Field = field, .Control = control, .FirstSlot = 1, .LastSlot = 20};
}

// The placers of both the panel and the designer: every field in slots 1 to 20; on the panel the
// texts are their slots' text controls.
QList<TSlotPlacer> placers(bool textSlots) {
    TSlotPlacer dates{.FindTypes = {QStringLiteral("D")},
                      .Fields = NumberedSlotFields(Date, 3, ComboEdit, {}, 1, 20, false)};
    TSlotPlacer listTexts{.FindTypes = {QStringLiteral("DT")},
                          .Fields = NumberedSlotFields(Text, 8, ComboEdit, Edit, 1, 20, textSlots)};
    listTexts.Fields.append(single(Name, ComboEdit + Name));
    TSlotPlacer texts{.FindTypes = {QStringLiteral("T")},
                      .Fields = NumberedSlotFields(Text, 8, Edit, ComboEdit, 1, 20, textSlots)};
    // On the panel a typed note row may also stand in a slot; the designer moves the note's
    // preview by its name only.
    if (textSlots)
        texts.Fields.append(single(Note, Edit + Note));
    TSlotPlacer numbers{.FindTypes = {QStringLiteral("T")},
                        .Fields = NumberedSlotFields(Number, 4, Edit, {}, 1, 20, false)};
    return {dates, listTexts, texts, numbers};
}

TSlotProfile makePanel() {
    TSlotProfile profile;
    profile.Slots = 20;
    profile.NoteSlot = 21;
    profile.FirstControlTop = 7;
    profile.CaptionOffset = 3;
    profile.NoteCaptionOffset = 2;
    profile.NoteTop = 107;
    profile.NoteCaptionTop = 110;
    profile.FirstWideningSlot = 2;
    profile.SizesPanel = true;
    profile.FixedFields = {
        {.Field = Note, .Control = Edit + Note, .Slot = 21, .TabOrder = 21, .Left = 63, .Top = 107}};
    profile.NoteControl = Edit + Note;
    profile.Placers = placers(true);

    using K = TSlotControlKind;
    // The name's button picks from the staff (set by the window); Enter only moves on.
    profile.Controls = {{.Name = ComboEdit + Name, .Kind = K::List, .PicksOnEnter = false}};
    profile.Controls += NumberedSlotControls(ComboEdit + Date, 3, K::Date);
    profile.Controls += NumberedSlotControls(ComboEdit + Text, 8, K::List);
    profile.Controls += NumberedSlotControls(Edit + Text, 8, K::Text);
    profile.Controls += NumberedSlotControls(Edit + Number, 4, K::Number, 12);
    profile.Controls.append({.Name = Edit + Note, .Width = 738});
    profile.FormParkTop = 400;
    return profile;
}

TSlotProfile makeDesignerLayout() {
    TSlotProfile profile;
    profile.Slots = 20;
    profile.NoteSlot = 21;
    profile.ControlLefts = {63, 264, 466, 668};
    profile.Placers = placers(false);
    profile.FixedFields = {{.Field = Note, .Control = Edit + Note, .Slot = 21, .Left = 63, .Top = 110}};
    profile.PlacedWidth = 135;
    profile.RaisesPlaced = true;
    profile.ArrangesFreeSlots = false;
    return profile;
}

TSlotDialogProfile makeDialog() {
    const QString string = QStringLiteral("String");
    const QString typed = QStringLiteral("T");
    TSlotDialogProfile profile;
    profile.FormName = QStringLiteral("SelectStudentsEmployeeFieldForm");
    profile.Table = QStringLiteral("SYS_STUDENTS_EMPLOYEE_FIELD_TABLE");
    for (int n = 1; n <= 8; ++n)
        profile.Kinds.append(
            {QStringLiteral("%1字符字段").arg(n), Text + QString::number(n), string, 50, 20, typed});
    for (int n = 1; n <= 3; ++n)
        profile.Kinds.append({QStringLiteral("%1日期字段").arg(n), Date + QString::number(n),
                              QStringLiteral("Date"), 0, 10, QStringLiteral("D")});
    for (int n = 1; n <= 4; ++n)
        profile.Kinds.append({QStringLiteral("%1数据字段").arg(n), Number + QString::number(n),
                              QStringLiteral("Float"), 0, 10, typed});
    // The name is the teacher picked from the staff, whatever the slot calls it.
    profile.Kinds.append({QStringLiteral("姓名字段"), Name, string, 20, 13, typed, true});
    profile.Kinds.append({QStringLiteral("备注字段"), Note, string, 160, 80, typed, true});

    using M = TSlotInputMode;
    for (int n = 1; n <= 3; ++n)
        profile.ShowRules.append({.Field = Date + QString::number(n), .ModeEnabled = false});
    // The name has no preset: its slot opens with an empty kind box.
    profile.ShowRules.append({.Field = Name, .ShowsKind = false});
    profile.ShowRules.append({.Field = Note, .KindEnabled = false, .Mode = M::Direct, .ModeEnabled = false});
    profile.ChangeRules = {
        {QStringLiteral("日期字段"), false, M::Choose},
        {QStringLiteral("数据字段"), false, M::Direct},
        {QStringLiteral("姓名字段"), true, M::Choose},
        {QStringLiteral("备注字段"), true, M::Direct},
    };
    profile.Pinned = {
        {QStringLiteral("备注字段"), QStringLiteral("21"), QStringLiteral("最后一个字段才能是\"备注字段\"")}};
    // One layout for the teachers of every class of every year.
    profile.Records = {.Table = QStringLiteral("QV_STUDENTS_EMPLOYEE_TABLE")};
    return profile;
}

// Below the designer's visible slot area, until a placer moves a preview in.
const QRect Parked(0, 539, 135, 20);

TSlotDesignerProfile makeDesigner() {
    using K = TSlotControlKind;
    TSlotDesignerProfile profile;
    profile.FormName = QStringLiteral("SetStudentsEmployeeFieldForm");
    profile.Caption = QStringLiteral("授课教师资料字段设置窗口");
    profile.ClientHeight = 233;
    profile.Hint = QStringLiteral(
        "备注字段、字符字段6 、字符字段7、字符字段8可以输入160英文字符,其他字符字段可以输入50个英文字符");
    profile.HintGeometry = QRect(123, 138, 640, 16);
    profile.HintColor = 0x0000FF;
    profile.Slots = 20;
    profile.NoteSlot = 21;
    profile.NoteButton = QRect(0, 110, 65, 20);
    profile.Fixed = {{21, Note, QStringLiteral("备注"), QStringLiteral("String"), QStringLiteral("T"),
                      QStringLiteral("160"), QStringLiteral("80")}};
    profile.DisabledSlots = {1};
    // The note's preview stands below and left of the slot area until the note's row moves it.
    profile.Previews = {{.Name = Edit + Note, .Geometry = QRect(-740, 539, 740, 20)},
                        {.Name = ComboEdit + Name, .Kind = K::List, .Geometry = Parked}};
    profile.Previews += NumberedSlotPreviews(ComboEdit + Date, 3, K::Date, Parked);
    profile.Previews += NumberedSlotPreviews(ComboEdit + Text, 8, K::List, Parked);
    profile.Previews += NumberedSlotPreviews(Edit + Text, 8, K::Text, Parked);
    profile.Previews += NumberedSlotPreviews(Edit + Number, 4, K::Number, Parked);
    profile.Layout = &ClassTeachersDesignerSlotProfile();
    profile.Dialog = &ClassTeachersSlotDialogProfile();
    return profile;
}

} // namespace

const TSlotProfile& ClassTeachersPanelSlotProfile() {
    static const TSlotProfile profile = makePanel();
    return profile;
}

const TSlotProfile& ClassTeachersDesignerSlotProfile() {
    static const TSlotProfile profile = makeDesignerLayout();
    return profile;
}

const TSlotDialogProfile& ClassTeachersSlotDialogProfile() {
    static const TSlotDialogProfile profile = makeDialog();
    return profile;
}

const TSlotDesignerProfile& ClassTeachersSlotDesignerProfile() {
    static const TSlotDesignerProfile profile = makeDesigner();
    return profile;
}
