/*
 * Deletes the rows that depend on a student or on a score record and collects the content files to
 * remove later. Both functions describe the work as a list of TOwnedRows steps, one per table with
 * its condition and failure text, and let DeleteOwnedRows carry it out; the parent row itself is
 * left to the caller.
 */
#include "students/StudentsDeleteCascade.h"

#include "records/attachments/AttachmentFiles.h"

namespace {

const QString kFileId = QStringLiteral("FILE_RECORD_ID");
const QString kFileTitle = QStringLiteral("FILE_TITLE_NAME");
const QString kPictureId = QStringLiteral("PICTURE_RECORD_ID");
const QString kPictureTitle = QStringLiteral("PICTURE_TITLE_NAME");

// What hangs on score records: their documents, pictures and comments, found by `where`.
QList<TOwnedRows> scoreSteps(const QString& where, bool byOwner, const QStringList& failures) {
    // `failures` must hold three texts in the order documents, pictures, comments; at() picks them
    // by position.
    return {{QStringLiteral("QV_STUDENTS_SUBJECT_MASTER_FILE_TABLE"), kFileId, kFileTitle, where, byOwner,
             failures.at(0)},
            {QStringLiteral("QV_STUDENTS_SUBJECT_MASTER_PICTURE_TABLE"), kPictureId, kPictureTitle, where,
             byOwner, failures.at(1)},
            {QStringLiteral("QV_STUDENTS_SUBJECT_NOTE_TABLE"), QString(), QString(), where, byOwner,
             failures.at(2)}};
}

} // namespace

void DeleteStudentDependants(const TDatabase& database, const QString& studentKey, QStringList& files) {
    const QString byStudent = QStringLiteral(" WHERE STUDENTS_RECORD_ID = ?");
    // This condition has no parameter and names no student, so its steps pass false for byOwner.
    // It works only after the score rows are deleted: once score S1 is gone, a picture with
    // SUBJECT_RECORD_ID S1 matches nothing and is removed.
    const QString orphans = QStringLiteral(
        " WHERE NOT(SUBJECT_RECORD_ID IN( SELECT SUBJECT_RECORD_ID FROM QV_STUDENTS_SUBJECT_TABLE))");
    QList<TOwnedRows> steps{
        {QStringLiteral("QV_STUDENTS_MASTER_FILE_TABLE"), kFileId, kFileTitle, byStudent, true,
         QStringLiteral("该学生的电子文档记录删除过程发生错误")},
        {QStringLiteral("QV_STUDENTS_MASTER_PICTURE_TABLE"), kPictureId, kPictureTitle, byStudent, true,
         QStringLiteral("该学生的图片资料删除过程发生错误")},
        {QStringLiteral("QV_STUDENTS_SUBJECT_TABLE"), QString(), QString(), byStudent, true,
         QStringLiteral("该学生的成绩资料的删除过程发生错误")},
    };
    // The scores are gone: what hung on them goes too.
    steps += scoreSteps(orphans, false,
                        {QStringLiteral("该学生的成绩的电子文档记录删除过程发生错误"),
                         QStringLiteral("该学生的成绩的图片资料删除过程发生错误"),
                         QStringLiteral("该学生的成绩附注删除过程发生错误")});
    steps.append({QStringLiteral("QV_STUDENTS_NOTE_TABLE"), QString(), QString(), byStudent, true,
                  QStringLiteral("该学生附注删除过程发生错误")});
    // A failing step throws before the last line, so the caller's `files` receives either the
    // whole list or nothing.
    QStringList removed;
    DeleteOwnedRows(database, steps, studentKey, removed);
    // The photograph goes with the student, whichever window deletes it.
    if (!studentKey.isEmpty())
        removed << AttachmentFiles::ContentFile(studentKey);
    files << removed;
}

void DeleteScoreDependants(const TDatabase& database, const QString& scoreKey, QStringList& files) {
    // Here the condition binds the score's own key, so these steps work while the score row still
    // stands.
    DeleteOwnedRows(database,
                    scoreSteps(QStringLiteral(" WHERE SUBJECT_RECORD_ID = ?"), true,
                               {QStringLiteral("该学生成绩的电子文档记录删除过程发生错误"),
                                QStringLiteral("该学生成绩的图片资料删除过程发生错误"),
                                QStringLiteral("该学生成绩的考试评语删除过程发生错误")}),
                    scoreKey, files);
}
