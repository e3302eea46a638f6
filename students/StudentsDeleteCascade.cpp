#include "students/StudentsDeleteCascade.h"

#include "platform/db/TDatabase.h"
#include "records/attachments/AttachmentFiles.h"

#include <QSqlQuery>

namespace {

// One step: the content files of the rows it removes (those with a title), then the rows. A
// step that binds the key finds its rows by it; the others carry their whole condition.
struct Step {
    QString table;
    QString id;
    QString title;
    QString where;
    bool bindsKey;
    QString failure;
};

void runSteps(const TDatabase& database, const QList<Step>& steps, const QString& key, QStringList& removed) {
    for (const Step& step : steps) {
        const QVariantList values = step.bindsKey ? QVariantList{key} : QVariantList{};
        try {
            if (!step.id.isEmpty()) {
                QSqlQuery rows = database.exec(
                    QStringLiteral("SELECT %1,%2 FROM %3").arg(step.id, step.title, step.table) + step.where,
                    values);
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
}

// What hangs on score records: their documents, pictures and comments, found by `where`.
QList<Step> scoreSteps(const QString& where, bool bindsKey, const QStringList& failures) {
    return {{QStringLiteral("QV_STUDENTS_SUBJECT_MASTER_FILE_TABLE"), QStringLiteral("FILE_RECORD_ID"),
             QStringLiteral("FILE_TITLE_NAME"), where, bindsKey, failures.at(0)},
            {QStringLiteral("QV_STUDENTS_SUBJECT_MASTER_PICTURE_TABLE"), QStringLiteral("PICTURE_RECORD_ID"),
             QStringLiteral("PICTURE_TITLE_NAME"), where, bindsKey, failures.at(1)},
            {QStringLiteral("QV_STUDENTS_SUBJECT_NOTE_TABLE"), QString(), QString(), where, bindsKey,
             failures.at(2)}};
}

} // namespace

void DeleteStudentDependants(const TDatabase& database, const QString& studentKey, QStringList& files) {
    const QString byStudent = QStringLiteral(" WHERE STUDENTS_RECORD_ID = ?");
    const QString orphans = QStringLiteral(
        " WHERE NOT(SUBJECT_RECORD_ID IN( SELECT SUBJECT_RECORD_ID FROM QV_STUDENTS_SUBJECT_TABLE))");
    QList<Step> steps{
        {QStringLiteral("QV_STUDENTS_MASTER_FILE_TABLE"), QStringLiteral("FILE_RECORD_ID"),
         QStringLiteral("FILE_TITLE_NAME"), byStudent, true,
         QStringLiteral("该学生的电子文档记录删除过程发生错误")},
        {QStringLiteral("QV_STUDENTS_MASTER_PICTURE_TABLE"), QStringLiteral("PICTURE_RECORD_ID"),
         QStringLiteral("PICTURE_TITLE_NAME"), byStudent, true,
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
    QStringList removed;
    runSteps(database, steps, studentKey, removed);
    // The photograph goes with the student, whichever window deletes it.
    if (!studentKey.isEmpty())
        removed << AttachmentFiles::ContentFile(studentKey);
    files << removed;
}

void DeleteScoreDependants(const TDatabase& database, const QString& scoreKey, QStringList& files) {
    QStringList removed;
    runSteps(database,
             scoreSteps(QStringLiteral(" WHERE SUBJECT_RECORD_ID = ?"), true,
                        {QStringLiteral("该学生成绩的电子文档记录删除过程发生错误"),
                         QStringLiteral("该学生成绩的图片资料删除过程发生错误"),
                         QStringLiteral("该学生成绩的考试评语删除过程发生错误")}),
             scoreKey, removed);
    files << removed;
}
