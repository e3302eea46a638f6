#include "staff/layout/profiles/StaffLayoutProfiles.h"

namespace {

const QString Edit = QStringLiteral("QVDBEdit_");
const QString ComboEdit = QStringLiteral("QVDBComboEdit_");
const QString Text = QStringLiteral("EMPLOYEE_TEXT_FIELD");
const QString Date = QStringLiteral("EMPLOYEE_DATE_FIELD");
const QString Number = QStringLiteral("EMPLOYEE_NUMBER_FIELD");
const QString Id = QStringLiteral("EMPLOYEE_ID");
const QString Name = QStringLiteral("EMPLOYEE_NAME");
const QString Sex = QStringLiteral("EMPLOYEE_SEX");
const QString Birthday = QStringLiteral("EMPLOYEE_BIRTHDAY");
const QString Card = QStringLiteral("EMPLOYEE_CARD_ID");
const QString Note = QStringLiteral("EMPLOYEE_TEXT_NOTE");

TSlotFieldControl single(const QString& field, const QString& control) {
    return {.Field = field, .Control = control, .FirstSlot = 3, .LastSlot = 36};
}

TSlotProfile makeDesignerLayout() {
    TSlotPlacer dates{.FindTypes = {QStringLiteral("D")},
                      .Fields = NumberedSlotFields(Date, 5, ComboEdit, {}, 3, 36, false)};
    dates.Fields.append(single(Birthday, ComboEdit + Birthday));
    const TSlotPlacer listTexts{.FindTypes = {QStringLiteral("DT")},
                                .Fields = NumberedSlotFields(Text, 16, ComboEdit, Edit, 3, 36, false)};
    TSlotPlacer texts{.FindTypes = {QStringLiteral("T"), QStringLiteral("B")},
                      .Fields = NumberedSlotFields(Text, 16, Edit, ComboEdit, 3, 36, false)};
    texts.Fields.append(single(Card, Edit + Card));
    texts.Fields.append(single(Sex, Edit + Sex));
    const TSlotPlacer numbers{.FindTypes = {QStringLiteral("T")},
                              .Fields = NumberedSlotFields(Number, 6, Edit, {}, 3, 36, false)};

    TSlotProfile profile;
    profile.ControlLefts = {63, 264, 466, 668};
    profile.Placers = {dates, listTexts, texts, numbers};
    // The fixed previews stand where the form puts them; their rows only caption the slots.
    profile.FixedFields = {{.Field = Id, .Slot = 1, .FallbackCaption = QStringLiteral("员工编号")},
                           {.Field = Name, .Slot = 2, .FallbackCaption = QStringLiteral("员工姓名")},
                           {.Field = Note, .Slot = 37, .FallbackCaption = QStringLiteral("备注")}};
    profile.PlacedWidth = 135;
    profile.RaisesPlaced = true;
    profile.ArrangesFreeSlots = false;
    return profile;
}

TSlotDialogProfile makeDialog() {
    const QString string = QStringLiteral("String");
    const QString date = QStringLiteral("Date");
    const QString typed = QStringLiteral("T");
    TSlotDialogProfile profile;
    profile.FormName = QStringLiteral("SelectEmployeeFieldForm");
    profile.Table = QStringLiteral("SYS_EMPLOYEE_FIELD_TABLE");
    for (int n = 1; n <= 16; ++n) {
        const bool wide = n >= 15;
        profile.Kinds.append({QStringLiteral("%1字符字段").arg(n), Text + QString::number(n), string,
                              wide ? 160 : 50, wide ? 80 : 20, typed});
    }
    for (int n = 1; n <= 5; ++n)
        profile.Kinds.append({QStringLiteral("%1日期字段").arg(n), Date + QString::number(n), date, 0, 10,
                              QStringLiteral("D")});
    for (int n = 1; n <= 6; ++n)
        profile.Kinds.append({QStringLiteral("%1数据字段").arg(n), Number + QString::number(n),
                              QStringLiteral("Float"), 0, 10, typed});
    profile.Kinds += QList<TSlotKind>{
        {QStringLiteral("编号字段"), Id, string, 20, 13, typed, true},
        {QStringLiteral("名称字段"), Name, string, 20, 20, typed, true},
        {QStringLiteral("性别字段"), Sex, string, 4, 2, QStringLiteral("B"), true},
        {QStringLiteral("生日字段"), Birthday, date, 0, 10, QStringLiteral("D"), true},
        {QStringLiteral("身份证字段"), Card, string, 20, 18, typed, true},
        {QStringLiteral("备注字段"), Note, string, 160, 80, typed, true},
    };

    using M = TSlotInputMode;
    for (int n = 1; n <= 5; ++n)
        profile.ShowRules.append({.Field = Date + QString::number(n), .ModeEnabled = false});
    profile.ShowRules += QList<TSlotShowRule>{
        {.Field = Id, .KindEnabled = false, .Mode = M::Direct, .ModeEnabled = false},
        {.Field = Name, .KindEnabled = false, .Mode = M::Direct, .ModeEnabled = false},
        {.Field = Sex, .Mode = M::Choose, .ModeEnabled = false},
        {.Field = Birthday, .Mode = M::Choose, .ModeEnabled = false},
        {.Field = Card, .Mode = M::Direct, .ModeEnabled = false},
        {.Field = Note, .KindEnabled = false, .Mode = M::Direct, .ModeEnabled = false},
    };
    // A birthday or an identity card picked anew leaves the input mode free ("生日字段" holds
    // no "日期字段").
    profile.ChangeRules = {
        {QStringLiteral("日期字段"), false, M::Choose}, {QStringLiteral("数据字段"), false, M::Direct},
        {QStringLiteral("编号字段"), true, M::Direct},  {QStringLiteral("名称字段"), true, M::Direct},
        {QStringLiteral("备注字段"), true, M::Direct},
    };
    profile.Pinned = {
        {QStringLiteral("编号字段"), QStringLiteral("1"), QStringLiteral("第一个字段才能是\"编号字段\"")},
        {QStringLiteral("名称字段"), QStringLiteral("2"), QStringLiteral("第二个字段才能是\"名称字段\"")},
        {QStringLiteral("备注字段"), QStringLiteral("37"), QStringLiteral("最后一个字段才能是\"备注字段\"")},
    };
    // One layout for every member of staff, in service or departed.
    profile.Records = {.Table = QStringLiteral("QV_EMPLOYEE_TABLE")};
    return profile;
}

// Below the slot area's visible 260 pixels, until a placer moves the preview in.
const QRect Parked(0, 539, 135, 20);

TSlotDesignerProfile makeDesigner() {
    const QString string = QStringLiteral("String");
    const QString typed = QStringLiteral("T");
    TSlotDesignerProfile profile;
    profile.FormName = QStringLiteral("SetEmployeeFieldForm");
    profile.Caption = QStringLiteral("员工资料字段设置窗口");
    profile.Hint = QStringLiteral(
        "备注字段、字符字段15、字符字段16可以输入160英文字符,其他字符字段可以输入50个英文字符");
    profile.HintGeometry = QRect(153, 223, 504, 16);
    profile.HintColor = 0x0000FF;
    profile.NoteButton = QRect(0, 190, 65, 20);
    profile.Fixed = {
        {1, Id, QStringLiteral("员工编号"), string, typed, QStringLiteral("20"), QStringLiteral("10")},
        {2, Name, QStringLiteral("员工姓名"), string, typed, QStringLiteral("50"), QStringLiteral("20")},
        {37, Note, QStringLiteral("备注"), string, typed, QStringLiteral("160"), QStringLiteral("80")},
    };

    using K = TSlotControlKind;
    profile.Previews = {
        {.Name = Edit + Id, .Geometry = QRect(63, 10, 135, 20), .TabOrder = 0},
        {.Name = Edit + Name, .Geometry = QRect(264, 10, 135, 20), .TabOrder = 2},
        {.Name = Edit + Note, .Geometry = QRect(63, 189, 740, 20), .TabOrder = 33},
        {.Name = ComboEdit + Birthday, .Kind = K::Date, .Geometry = Parked},
        {.Name = Edit + Card, .Geometry = Parked},
        {.Name = Edit + Sex, .Geometry = Parked, .Enabled = false},
    };
    profile.Previews += NumberedSlotPreviews(ComboEdit + Date, 5, K::Date, Parked);
    profile.Previews += NumberedSlotPreviews(ComboEdit + Text, 16, K::List, Parked);
    profile.Previews += NumberedSlotPreviews(Edit + Text, 16, K::Text, Parked);
    profile.Previews += NumberedSlotPreviews(Edit + Number, 6, K::Number, Parked);
    profile.Layout = &StaffDesignerSlotProfile();
    profile.Dialog = &StaffSlotDialogProfile();
    return profile;
}

} // namespace

const TSlotProfile& StaffDesignerSlotProfile() {
    static const TSlotProfile profile = makeDesignerLayout();
    return profile;
}

const TSlotDialogProfile& StaffSlotDialogProfile() {
    static const TSlotDialogProfile profile = makeDialog();
    return profile;
}

const TSlotDesignerProfile& StaffSlotDesignerProfile() {
    static const TSlotDesignerProfile profile = makeDesigner();
    return profile;
}
