#include "staff/profiles/StaffSlotProfiles.h"

namespace {

TSlotProfile makeStaffEditorProfile() {
    const QString edit = QStringLiteral("QVDBEdit_");
    const QString comboEdit = QStringLiteral("QVDBComboEdit_");
    const QString text = QStringLiteral("EMPLOYEE_TEXT_FIELD");
    const QString birthday = QStringLiteral("EMPLOYEE_BIRTHDAY");
    const QString card = QStringLiteral("EMPLOYEE_CARD_ID");
    const QString sexList = QStringLiteral("QVDBComboBox_EMPLOYEE_SEX");

    TSlotPlacer dates{.FindTypes = {QStringLiteral("D")}};
    dates.Fields = NumberedSlotFields(QStringLiteral("EMPLOYEE_DATE_FIELD"), 5, comboEdit, {}, 3, 36, false);
    dates.Fields.append({.Field = birthday, .Control = comboEdit + birthday, .FirstSlot = 3, .LastSlot = 36});
    TSlotPlacer listTexts{.FindTypes = {QStringLiteral("DT")}};
    listTexts.Fields = NumberedSlotFields(text, 16, comboEdit, edit, 3, 36, true);
    TSlotPlacer texts{.FindTypes = {QStringLiteral("T")}};
    texts.Fields = NumberedSlotFields(text, 16, edit, comboEdit, 3, 36, true);
    TSlotPlacer numbers{.FindTypes = {QStringLiteral("T"), QStringLiteral("B")}};
    numbers.Fields = NumberedSlotFields(QStringLiteral("EMPLOYEE_NUMBER_FIELD"), 6, edit, {}, 1, 36, false);
    numbers.Fields.append({.Field = card, .Control = edit + card, .FirstSlot = 1, .LastSlot = 36});
    numbers.Fields.append(
        {.Field = QStringLiteral("EMPLOYEE_SEX"), .Control = sexList, .FirstSlot = 1, .LastSlot = 36});

    TSlotProfile profile;
    profile.StartingCaptions = {{1, QStringLiteral("员工编号")}, {2, QStringLiteral("档案名称")}};
    profile.FixedFields = {
        {.Field = QStringLiteral("EMPLOYEE_ID"),
         .Control = QStringLiteral("QVDBEdit41"),
         .Slot = 1,
         .TabOrder = 0,
         .FallbackCaption = QStringLiteral("员工编号"),
         .FallbackTabOrder = 1},
        {.Field = QStringLiteral("EMPLOYEE_NAME"),
         .Control = QStringLiteral("QVDBEdit5"),
         .Slot = 2,
         .TabOrder = 1,
         .FallbackCaption = QStringLiteral("员工名称"),
         .FallbackTabOrder = 2},
        {.Field = QStringLiteral("EMPLOYEE_TEXT_NOTE"),
         .Control = edit + QStringLiteral("EMPLOYEE_TEXT_NOTE"),
         .Slot = 37,
         .TabOrder = 37,
         .Left = 63,
         .Top = 190,
         .FallbackCaption = QStringLiteral("备注"),
         .FallbackTabOrder = 37},
    };
    profile.NoteControl = edit + QStringLiteral("EMPLOYEE_TEXT_NOTE");
    profile.Placers = {dates, listTexts, texts, numbers};
    profile.OverlayControl = sexList;
    profile.OverlayView = edit + QStringLiteral("EMPLOYEE_SEX");

    using K = TSlotControlKind;
    profile.Controls = {
        {.Name = QStringLiteral("QVDBEdit41"), .Left = 63, .Top = 10},
        {.Name = QStringLiteral("QVDBEdit5"), .Left = 264, .Top = 10},
        {.Name = sexList, .Kind = K::DropDown, .Items = {QStringLiteral("男"), QStringLiteral("女")}},
        // The view starts in the first row; the layout always moves it onto the drop-down.
        {.Name = profile.OverlayView, .ReadOnly = true, .Left = 63, .Top = 10},
        {.Name = comboEdit + birthday, .Kind = K::Date},
    };
    profile.Controls += NumberedSlotControls(comboEdit + QStringLiteral("EMPLOYEE_DATE_FIELD"), 5, K::Date);
    profile.Controls += NumberedSlotControls(comboEdit + text, 16, K::List);
    profile.Controls += NumberedSlotControls(edit + text, 16, K::Text);
    profile.Controls +=
        NumberedSlotControls(edit + QStringLiteral("EMPLOYEE_NUMBER_FIELD"), 6, K::Number, 12);
    profile.Controls.append({.Name = edit + card});
    profile.Controls.append({.Name = profile.NoteControl, .Width = 738});
    return profile;
}

} // namespace

const TSlotProfile& StaffEditorSlotProfile() {
    static const TSlotProfile profile = makeStaffEditorProfile();
    return profile;
}
