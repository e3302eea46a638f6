/*
 * Tells the record kit how a class and a student hang together, so that shared code can get from
 * either to its dependent rows. Each registration joins a table and key column to attachments,
 * notes and other dependants, mostly given as pointers to profiles. The two kinds refer to each
 * other by name: the tree node lists the student as a member, and the student names the node as
 * owner through YEAR_CLASS_ID.
 */
#include "students/profiles/StudentsKinds.h"

#include "records/kinds/RecordKinds.h"
#include "students/profiles/StudentsAttachmentProfiles.h"
#include "students/profiles/StudentsCatalogueProfile.h"
#include "students/profiles/StudentsNoteProfiles.h"
#include "students/profiles/StudentsPhotographProfile.h"
#include "students/profiles/StudentsSlotProfiles.h"

// The class names StudentKind among its members before that kind is registered; the link is only a
// string. The profile functions defined beside this one return function-local statics, so pointers
// to them stay valid.
void RegisterStudentsKinds() {
    // A node's own failures are the tree's one message.
    RecordKinds::Register(
        {.Name = YearClassKind,
         .Table = QStringLiteral("QV_YEAR_CLASS_TABLE"),
         .KeyColumn = QStringLiteral("YEAR_CLASS_ID"),
         // 批处理 moves students into another class, of this year or another.
         .MovedWords = QStringLiteral("该记录已被其它用户移动到其它学年或班级，不能保存"),
         // The school years hang on the tree's root, which no row holds.
         .Tree = {.ParentColumn = QStringLiteral("PRIOR_ID"),
                  .NameColumn = QStringLiteral("YEAR_CLASS_NAME"),
                  .Top = QStringLiteral("G001"),
                  .Members = {StudentKind},
                  .NodeCaption = QStringLiteral("学年班级(节点)"),
                  .MembersCaption = QStringLiteral("学生资料")},
         .Attachments = {{.Profile = &ClassFileProfile()}, {.Profile = &ClassPictureProfile()}},
         .Notes = {{.Profile = &ClassNoteProfile()}},
         .Catalogues = {&StudentsCatalogueProfile()},
         .KeyedRows = {{QStringLiteral("QV_INTO_STUDENTS_FIELD_TABLE"), QStringLiteral("YEAR_CLASS_ID")}},
         .Purge = TPurgeGroup::Students});
    // Each attachment and note has its own failure text here, unlike those of the class. The
    // catalogue is the same object that the class registers, so both kinds work from one set of
    // fields.
    RecordKinds::Register(
        {.Name = StudentKind,
         .Table = QStringLiteral("QV_STUDENTS_TABLE"),
         .KeyColumn = QStringLiteral("STUDENTS_RECORD_ID"),
         .Owner = YearClassKind,
         .OwnerColumn = QStringLiteral("YEAR_CLASS_ID"),
         .Attachments = {{.Profile = &StudentsFileProfile(),
                          .Failure = {.Alone = QStringLiteral("该学生的电子文档记录删除过程发生错误")}},
                         {.Profile = &StudentsPictureProfile(),
                          .Failure = {.Alone = QStringLiteral("该学生的图片资料删除过程发生错误")}}},
         .Notes = {{.Profile = &StudentsNoteProfile(),
                    .Failure = {.Alone = QStringLiteral("该学生附注删除过程发生错误")}}},
         .Photograph = &StudentsPhotographProfile(),
         // The list's root and the registration sheet read the students' shape from them.
         .PurgedTables = {QStringLiteral("QV_STUDENTS_PRINT_TABLE"),
                          QStringLiteral("QV_SHOW_STUDENTS_TABLE")},
         .Layout = {.Slots = &StudentsSlotDialogProfile(),
                    .Catalogue = &StudentsCatalogueProfile(),
                    .Caption = QStringLiteral("学生资料")}});
}
