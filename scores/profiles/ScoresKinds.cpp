/*
 * Tells the record kit what score records and score sheets belong to and what goes with them. A
 * score record belongs to a student and has documents, pictures, a comment and a further table to
 * purge; a score sheet belongs to a school year and has a catalogue but names no table. The
 * registered pointers lead to profiles that are local statics of their accessors, so those made
 * here last until the program ends.
 */
#include "scores/profiles/ScoresKinds.h"

#include "records/kinds/RecordKinds.h"
#include "scores/ScoreTotals.h"
#include "scores/SubjectCatalogue.h"
#include "scores/layout/profiles/ScoresLayoutProfiles.h"
#include "scores/profiles/ScoresAttachmentProfiles.h"
#include "scores/profiles/ScoresNoteProfile.h"
#include "students/profiles/StudentsKinds.h"

void RegisterScoresKinds() {
    // Each failure has two texts: Alone for a score record deleted by itself, WithOwner for one
    // deleted along with its student.
    RecordKinds::Register(
        {.Name = ScoreRecordKind,
         .Table = QStringLiteral("QV_STUDENTS_SUBJECT_TABLE"),
         .KeyColumn = QStringLiteral("SUBJECT_RECORD_ID"),
         .Owner = StudentKind,
         .OwnerColumn = QStringLiteral("STUDENTS_RECORD_ID"),
         .RowsFailure = QStringLiteral("该学生的成绩资料的删除过程发生错误"),
         .Attachments =
             {{.Profile = &ScoresFileProfile(),
               .Failure = {.Alone = QStringLiteral("该学生成绩的电子文档记录删除过程发生错误"),
                           .WithOwner = QStringLiteral("该学生的成绩的电子文档记录删除过程发生错误")}},
              {.Profile = &ScoresPictureProfile(),
               .Failure = {.Alone = QStringLiteral("该学生成绩的图片资料删除过程发生错误"),
                           .WithOwner = QStringLiteral("该学生的成绩的图片资料删除过程发生错误")}}},
         .Notes = {{.Profile = &ScoresNoteProfile(),
                    .Failure = {.Alone = QStringLiteral("该学生成绩的考试评语删除过程发生错误"),
                                .WithOwner = QStringLiteral("该学生的成绩附注删除过程发生错误")}}},
         .PurgedTables = {QStringLiteral("QV_SUBJECT_TEST_SCORES_TABLE")},
         // Laid out by the score sheet of the student's school year: a total counts its scores.
         .Layout = {.Slots = &ScoresSlotDialogProfile(),
                    .Catalogue = &SubjectCatalogueProfile(),
                    .Caption = QStringLiteral("考试成绩"),
                    .Rederive = &RecountStudentScoreTotals}});
    RecordKinds::Register(
        {.Name = ScoreSheetKind, .Owner = YearClassKind, .Catalogues = {&SubjectCatalogueProfile()}});
}
