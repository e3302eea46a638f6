#include "staff/profiles/StaffEditorProfile.h"

#include "framework/QVAuditColumns.h"
#include "staff/profiles/StaffPhotographProfile.h"
#include "staff/profiles/StaffSlotProfiles.h"

const TRecordEditorProfile& StaffEditorProfile() {
    using R = TEditorButtonRole;
    static const TRecordEditorProfile profile{
        .Name = QStringLiteral("EditEmployeeForm"),
        .Caption = QStringLiteral("员工资料录入编辑窗口"),
        .Slots = StaffEditorSlotProfile(),
        .Photograph = StaffPhotographProfile(),
        .Pickers = true,
        .TitleLabel = QRect(3, 4, 940, 24),
        .GoldTitle = true,
        .OrderField = QStringLiteral("EMPLOYEE_ORDER_ID"),
        .OrderCaption = QRect(6, 6, 54, 14),
        .OrderCaptionRight = true,
        .PlainOrder = true,
        .SideButtons = {{QStringLiteral("Button_Type"), QStringLiteral("部门选择"), QRect(315, 9, 107, 27),
                         R::Own, true},
                        {QStringLiteral("button_photo"), QStringLiteral("照片选择"), QRect(422, 9, 107, 27),
                         R::Photograph},
                        {QStringLiteral("Button_Copy"), QStringLiteral("员工资料复制"),
                         QRect(529, 9, 107, 27), R::Copy}},
        .PointingSideButtons = true,
        .ButtonsLeft = 100,
        .NumberChecks = {QStringLiteral("EMPLOYEE_ID")},
        .CopyOwnFields = {QStringLiteral("EMPLOYEE_RECORD_ID"), QStringLiteral("EMPLOYEE_ORDER_ID"),
                          AuditColumn::CreateName, AuditColumn::CreateDate},
        .CopyOwnRuleKinds = {QStringLiteral("C"), QStringLiteral("T"), QStringLiteral("Y"),
                             QStringLiteral("M"), QStringLiteral("D")},
        .CopySavedAtOnce = true};
    return profile;
}
