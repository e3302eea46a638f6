/*
 * Supplies the fixed descriptions from which the record editor family makes the student's entry
 * window and its viewing counterpart. Both take the same caption, title position, order field and
 * photograph profile. They differ in their slot profile and in their buttons, so a change to the
 * shared constants reaches both windows.
 */
#include "students/profiles/StudentsEditorProfiles.h"

#include "framework/QVAuditColumns.h"
#include "students/profiles/StudentsPhotographProfile.h"
#include "students/profiles/StudentsSlotProfiles.h"

namespace {

// A QString is initialised when the program starts, and the profiles read it on their first call,
// so no global initialiser elsewhere may call them.
const QString Caption = QStringLiteral("学生资料录入编辑窗口");
const QRect TitleLabel(5, 4, 940, 24);
const QString OrderField = QStringLiteral("STUDENTS_ORDER_ID");

} // namespace

const TRecordEditorProfile& StudentsEditorProfile() {
    using R = TEditorButtonRole;
    // The photograph button runs from 180 to 260 and the copy button starts at 264, a gap of 4.
    // CopyOwnFields names the fields that describe one record alone: its id, order, status,
    // verification and audit data.
    static const TRecordEditorProfile profile{
        .Name = QStringLiteral("EditStudentsForm"),
        .Caption = Caption,
        .Slots = StudentsEditorSlotProfile(),
        .Photograph = StudentsPhotographProfile(),
        .Pickers = true,
        .TitleLabel = TitleLabel,
        .RaisedPhotoPanel = true,
        .StretchedPhoto = true,
        .OrderField = OrderField,
        .OrderWidth = 110,
        .OrderMaxLength = 0,
        .SideButtons = {{QStringLiteral("button_photo"), QStringLiteral("照片选择"), QRect(180, 0, 80, 24),
                         R::Photograph},
                        {QStringLiteral("Button_Copy"), QStringLiteral("学生资料复制"),
                         QRect(264, 0, 100, 24), R::Copy}},
        .ButtonRow = TEditorButtonRow::Flowing,
        .NumberChecks = {QStringLiteral("STUDENTS_RECORD_ID"), QStringLiteral("STUDENTS_ID")},
        .CopyOwnFields = {QStringLiteral("STUDENTS_RECORD_ID"), QStringLiteral("STUDENTS_ORDER_ID"),
                          QStringLiteral("STATUS"), QStringLiteral("VERIFY_NAME"),
                          QStringLiteral("VERIFY_DATE"), AuditColumn::CreateName, AuditColumn::CreateDate,
                          AuditColumn::EditName, AuditColumn::EditDate}};
    return profile;
}

const TRecordEditorProfile& StudentsViewerProfile() {
    // The upper buttons touch: 315 + 107 = 422 and 422 + 107 = 529. They name no role, so the
    // default of the button type applies.
    static const TRecordEditorProfile profile{
        .Name = QStringLiteral("ShowStudentsForm"),
        .Caption = Caption,
        .Slots = StudentsViewerSlotProfile(),
        .Photograph = StudentsPhotographProfile(),
        .TitleLabel = TitleLabel,
        .RaisedPhotoPanel = true,
        .OrderField = OrderField,
        .SideButtons = {{QStringLiteral("button_Note"), QStringLiteral("学生附注"), QRect(315, 9, 107, 27)},
                        {QStringLiteral("Button_Picture"), QStringLiteral("学生图片资料"),
                         QRect(422, 9, 107, 27)},
                        {QStringLiteral("Button_File"), QStringLiteral("学生电子文档"),
                         QRect(529, 9, 107, 27)}},
        .ButtonRow = TEditorButtonRow::MovesOnly,
        .ButtonsLeft = 288};
    return profile;
}
