#include "students/StudentsDeleteCascade.h"

#include "platform/db/TDatabase.h"
#include "records/attachments/AttachmentFiles.h"

#include <QSqlQuery>

namespace {

const QString Orphans = QStringLiteral(" WHERE NOT(SUBJECT_RECORD_ID IN( SELECT SUBJECT_RECORD_ID FROM QV_STUDENTS_SUBJECT_TABLE))");

// One step: the content files of the rows it removes (those with a title), then the rows.
struct Step {
    QString table;
    QString id;
    QString title;
    QString where;
    bool byStudent;
    QString failure;
};

} // namespace

void DeleteStudentDependants(const TDatabase& database, const QString& studentKey, QStringList& files) {
    const QString byStudent = QStringLiteral(" WHERE STUDENTS_RECORD_ID = ?");
    const Step steps[] = {
        {QStringLiteral("QV_STUDENTS_MASTER_FILE_TABLE"), QStringLiteral("FILE_RECORD_ID"),
         QStringLiteral("FILE_TITLE_NAME"), byStudent, true, QStringLiteral("该学生的电子文档记录删除过程发生错误")},
        {QStringLiteral("QV_STUDENTS_MASTER_PICTURE_TABLE"), QStringLiteral("PICTURE_RECORD_ID"),
         QStringLiteral("PICTURE_TITLE_NAME"), byStudent, true, QStringLiteral("该学生的图片资料删除过程发生错误")},
        {QStringLiteral("QV_STUDENTS_SUBJECT_TABLE"), QString(), QString(), byStudent, true,
         QStringLiteral("该学生的成绩资料的删除过程发生错误")},
        {QStringLiteral("QV_STUDENTS_SUBJECT_MASTER_FILE_TABLE"), QStringLiteral("FILE_RECORD_ID"),
         QStringLiteral("FILE_TITLE_NAME"), Orphans, false, QStringLiteral("该学生的成绩的电子文档记录删除过程发生错误")},
        {QStringLiteral("QV_STUDENTS_SUBJECT_MASTER_PICTURE_TABLE"), QStringLiteral("PICTURE_RECORD_ID"),
         QStringLiteral("PICTURE_TITLE_NAME"), Orphans, false, QStringLiteral("该学生的成绩的图片资料删除过程发生错误")},
        {QStringLiteral("QV_STUDENTS_SUBJECT_NOTE_TABLE"), QString(), QString(), Orphans, false,
         QStringLiteral("该学生的成绩附注删除过程发生错误")},
        {QStringLiteral("QV_STUDENTS_NOTE_TABLE"), QString(), QString(), byStudent, true,
         QStringLiteral("该学生附注删除过程发生错误")},
    };
    QStringList removed;
    for (const Step& step : steps) {
        const QVariantList values = step.byStudent ? QVariantList{studentKey} : QVariantList{};
        try {
            if (!step.id.isEmpty()) {
                QSqlQuery rows = database.exec(
                    QStringLiteral("SELECT %1,%2 FROM %3").arg(step.id, step.title, step.table) + step.where, values);
                while (rows.next()) {
                    if (!rows.value(1).toString().isEmpty())
                        removed << AttachmentFiles::ContentFile(rows.value(0).toString());
                }
            }
            database.exec(QStringLiteral("DELETE FROM ") + step.table + step.where, values);
        } catch (const std::exception&) {
            throw EStudentDependantsError(step.failure);
        }
    }
    // The photograph goes with the student, whichever window deletes it.
    if (!studentKey.isEmpty())
        removed << AttachmentFiles::ContentFile(studentKey);
    files << removed;
}
