#include "staff/profiles/StaffKinds.h"

#include "records/kinds/RecordKinds.h"
#include "staff/profiles/StaffAttachmentProfiles.h"
#include "staff/profiles/StaffNoteProfiles.h"
#include "staff/profiles/StaffPhotographProfile.h"

void RegisterStaffKinds() {
    // The resume and the note are one row: it goes in one step.
    const TStepFailure memos{.Alone = QStringLiteral("该教师的简历和附注删除过程发生错误")};
    RecordKinds::Register(
        {.Name = StaffMemberKind,
         .Table = QStringLiteral("QV_EMPLOYEE_TABLE"),
         .KeyColumn = QStringLiteral("EMPLOYEE_RECORD_ID"),
         // 移动 puts a member into another department.
         .PlaceColumn = QStringLiteral("COMPANY_ID"),
         .MovedWords = QStringLiteral("该记录已被其它用户移动到其它部门，不能保存"),
         .Attachments = {{.Profile = &StaffFileProfile(),
                          .Failure = {.Alone = QStringLiteral("该教师的电子文档记录删除过程发生错误")}},
                         {.Profile = &StaffPictureProfile(),
                          .Failure = {.Alone = QStringLiteral("该教师的图片记录删除过程发生错误")}}},
         .Notes = {{.Profile = &EmployeeResumeProfile(), .Failure = memos},
                   {.Profile = &EmployeeNoteProfile(), .Failure = memos}},
         .Photograph = &StaffPhotographProfile(),
         .Purge = TPurgeGroup::Staff});
    // The school is the tree's root, under a parent key no row holds; no purge empties the tree.
    RecordKinds::Register({.Name = DepartmentKind,
                           .Table = QStringLiteral("SYS_COMPANY_TABLE"),
                           .KeyColumn = QStringLiteral("COMPANY_ID"),
                           .Tree = {.ParentColumn = QStringLiteral("PRIOR_ID"),
                                    .NameColumn = QStringLiteral("COMPANY_NAME"),
                                    .Top = QStringLiteral("G002"),
                                    .Members = {StaffMemberKind},
                                    .NodeCaption = QStringLiteral("部门"),
                                    .MembersCaption = QStringLiteral("教师资料")}});
}
