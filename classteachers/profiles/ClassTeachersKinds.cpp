#include "classteachers/profiles/ClassTeachersKinds.h"

#include "classteachers/profiles/ClassTeachersAttachmentProfiles.h"
#include "records/kinds/RecordKinds.h"
#include "students/profiles/StudentsKinds.h"

void RegisterClassTeachersKinds() {
    RecordKinds::Register(
        {.Name = ClassTeacherKind,
         .Table = QStringLiteral("QV_STUDENTS_EMPLOYEE_TABLE"),
         .KeyColumn = QStringLiteral("STUDENTS_EMPLOYEE_ID"),
         .Owner = YearClassKind,
         .OwnerColumn = QStringLiteral("YEAR_CLASS_ID"),
         .Attachments = {{.Profile = &ClassTeachersFileProfile(),
                          .Failure = {.Alone = QStringLiteral("该教师的电子文档记录删除过程发生错误")}},
                         {.Profile = &ClassTeachersPictureProfile(),
                          .Failure = {.Alone = QStringLiteral("该教师的图片记录删除过程发生错误")}}}});
}
