#include "students/slots/SlotDesigner.h"

namespace {

// Out of view: below the slot panel's visible height, until a placer moves the control in.
const QRect Parked(0, 530, 135, 20);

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
    profile.Fixed = {
        {1, QStringLiteral("STUDENTS_ID"), QStringLiteral("学员编号"), string, typed, QStringLiteral("20"),
         QStringLiteral("10")},
        {2, QStringLiteral("STUDENTS_NAME"), QStringLiteral("学员姓名"), string, typed, QStringLiteral("50"),
         QStringLiteral("20")},
        {37, QStringLiteral("STUDENTS_TEXT_NOTE"), QStringLiteral("备注"), string, typed,
         QStringLiteral("160"), QStringLiteral("80")},
    };

    using K = TSlotPreviewKind;
    const QString edit = QStringLiteral("QVDBEdit_");
    const QString comboEdit = QStringLiteral("QVDBComboEdit_");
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
    for (int n = 1; n <= 16; ++n) {
        profile.Previews.append(
            {comboEdit + QStringLiteral("STUDENTS_TEXT_FIELD%1").arg(n), K::List, Parked});
        profile.Previews.append({edit + QStringLiteral("STUDENTS_TEXT_FIELD%1").arg(n), K::Text, Parked});
        profile.Previews.append({edit + QStringLiteral("STUDENTS_NUMBER_FIELD%1").arg(n), K::Number, Parked});
    }
    profile.Layout = &StudentsDesignerSlotProfile();
    profile.Dialog = &StudentsSlotDialogProfile();
    return profile;
}

} // namespace

const TSlotDesignerProfile& StudentsSlotDesignerProfile() {
    static const TSlotDesignerProfile profile = makeStudentsDesigner();
    return profile;
}
