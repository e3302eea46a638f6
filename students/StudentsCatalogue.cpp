#include "students/StudentsCatalogue.h"

#include "platform/db/TDatabase.h"
#include "records/attachments/AttachmentFiles.h"

#include <QSqlQuery>

const QStringList& StudentsColumns() {
    static const QStringList columns = [] {
        QStringList list{QStringLiteral("STATUS"),
                         QStringLiteral("STUDENTS_ID"),
                         QStringLiteral("STUDENTS_NAME"),
                         QStringLiteral("STUDENTS_SEX"),
                         QStringLiteral("STUDENTS_BIRTHDAY"),
                         QStringLiteral("STUDENTS_CARD_ID"),
                         QStringLiteral("STUDENTS_ORDER_ID")};
        for (int n = 1; n <= 5; ++n)
            list << QStringLiteral("STUDENTS_DATE_FIELD%1").arg(n);
        for (int n = 1; n <= 16; ++n)
            list << QStringLiteral("STUDENTS_TEXT_FIELD%1").arg(n);
        list << QStringLiteral("STUDENTS_TEXT_NOTE");
        for (int n = 1; n <= 16; ++n)
            list << QStringLiteral("STUDENTS_NUMBER_FIELD%1").arg(n);
        list << QStringLiteral("VERIFY_NAME") << QStringLiteral("VERIFY_DATE") << QStringLiteral("EDIT_NAME")
             << QStringLiteral("EDIT_DATE") << QStringLiteral("CREATE_NAME") << QStringLiteral("CREATE_DATE")
             << QStringLiteral("YEAR_CLASS_ID") << QStringLiteral("STUDENTS_RECORD_ID")
             << QStringLiteral("STUDENTS_PICTURE");
        return list;
    }();
    return columns;
}

QStringList StudentsModifySQL() {
    QStringList assignments;
    for (const QString& column : StudentsColumns())
        assignments << column + QStringLiteral(" = :") + column;
    return {QStringLiteral("update QV_STUDENTS_TABLE"),
            QStringLiteral("set ") + assignments.join(QStringLiteral(", ")),
            QStringLiteral(
                "where YEAR_CLASS_ID = :OLD_YEAR_CLASS_ID and STUDENTS_RECORD_ID = :OLD_STUDENTS_RECORD_ID")};
}

QStringList StudentsInsertSQL() {
    const QStringList& columns = StudentsColumns();
    return {QStringLiteral("insert into QV_STUDENTS_TABLE"),
            QLatin1Char('(') + columns.join(QStringLiteral(", ")) + QLatin1Char(')'),
            QStringLiteral("values (:") + columns.join(QStringLiteral(", :")) + QLatin1Char(')')};
}

QString StudentsListSQL(bool root, const QString& findCondition, const QString& nodeCondition) {
    const QString tables = root ? QStringLiteral("QV_SHOW_STUDENTS_TABLE A,QV_YEAR_CLASS_TABLE B")
                                : QStringLiteral("QV_STUDENTS_TABLE A,QV_YEAR_CLASS_TABLE B");
    if (findCondition.isEmpty())
        return QStringLiteral("SELECT B.YEAR_CLASS_NAME,A.* FROM ") + tables +
               QStringLiteral(" WHERE A.YEAR_CLASS_ID = B.YEAR_CLASS_ID AND ") + nodeCondition;
    return QStringLiteral("SELECT B.YEAR_CLASS_NAME,A.*FROM ") + tables +
           QStringLiteral(" WHERE A.YEAR_CLASS_ID = B.YEAR_CLASS_ID AND ") + findCondition +
           QStringLiteral(" AND ") + nodeCondition;
}

namespace {

// The class's own attachments and those of its teachers: table, identifier and title columns,
// and the condition that picks the class's rows.
struct AttachmentTable {
    const char* table;
    const char* id;
    const char* title;
    const char* owner;
};

const AttachmentTable ClassAttachments[] = {
    {"QV_CLASS_MASTER_FILE_TABLE", "FILE_RECORD_ID", "FILE_TITLE_NAME", "YEAR_CLASS_ID = ?"},
    {"QV_CLASS_MASTER_PICTURE_TABLE", "PICTURE_RECORD_ID", "PICTURE_TITLE_NAME", "YEAR_CLASS_ID = ?"},
    {"QV_STUDENTS_EMPLOYEE_MASTER_FILE_TABLE", "FILE_RECORD_ID", "FILE_TITLE_NAME",
     "STUDENTS_EMPLOYEE_ID IN (SELECT STUDENTS_EMPLOYEE_ID FROM QV_STUDENTS_EMPLOYEE_TABLE WHERE "
     "YEAR_CLASS_ID = ?)"},
    {"QV_STUDENTS_EMPLOYEE_MASTER_PICTURE_TABLE", "PICTURE_RECORD_ID", "PICTURE_TITLE_NAME",
     "STUDENTS_EMPLOYEE_ID IN (SELECT STUDENTS_EMPLOYEE_ID FROM QV_STUDENTS_EMPLOYEE_TABLE WHERE "
     "YEAR_CLASS_ID = ?)"},
};

} // namespace

QStringList ClassAttachmentFiles(const TDatabase& database, const QString& classId) {
    QStringList files;
    for (const AttachmentTable& attachment : ClassAttachments) {
        QSqlQuery rows =
            database.exec(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4")
                              .arg(QLatin1String(attachment.id), QLatin1String(attachment.title),
                                   QLatin1String(attachment.table), QLatin1String(attachment.owner)),
                          {classId});
        while (rows.next()) {
            if (!rows.value(1).toString().isEmpty() && !rows.value(0).toString().isEmpty())
                files << AttachmentFiles::ContentFile(rows.value(0).toString());
        }
    }
    return files;
}

void DeleteClassRows(const TDatabase& database, const QString& classId) {
    // Attachments first: the teachers' go by the teachers still in place.
    for (const AttachmentTable& attachment : ClassAttachments)
        database.exec(QStringLiteral("DELETE FROM %1 WHERE %2")
                          .arg(QLatin1String(attachment.table), QLatin1String(attachment.owner)),
                      {classId});
    database.exec(QStringLiteral("DELETE FROM QV_STUDENTS_EMPLOYEE_TABLE WHERE YEAR_CLASS_ID = ?"),
                  {classId});
    database.exec(QStringLiteral("DELETE FROM QV_CLASS_NOTE_TABLE WHERE YEAR_CLASS_ID = ?"), {classId});
}

void DeleteYearRows(const TDatabase& database, const QString& yearId) {
    for (const char* statement : {"DELETE FROM SYS_STUDENTS_SUBJECT_FIELD_TABLE WHERE YEAR_CLASS_ID = ?",
                                  "DELETE FROM SYS_STUDENTS_FIELD_TABLE WHERE YEAR_CLASS_ID = ?",
                                  "DELETE FROM QV_INTO_STUDENTS_FIELD_TABLE WHERE YEAR_CLASS_ID = ?"})
        database.exec(QLatin1String(statement), {yearId});
    // Every list laid out from the year's catalogues keeps its users' columns under the year's
    // code: the students list, the score list and the two grids of the score statistics.
    const struct {
        const char* table;
        QString formName;
    } layouts[] = {
        {"SYS_STUDENTS_DBGRID_TABLE", yearId},
        {"SYS_SELECT_STUDENTS_SUBJECT_TABLE", QStringLiteral("SelectStudentsSubjectForm") + yearId},
        {"SYS_STUDENTS_SUBJECT_SUM_TABLE", yearId + QLatin1Char('1')},
        {"SYS_STUDENTS_SUBJECT_SUM_TABLE", yearId + QLatin1Char('2')}};
    for (const auto& layout : layouts)
        database.exec(QStringLiteral("DELETE FROM %1 WHERE FORM_NAME = ?").arg(QLatin1String(layout.table)),
                      {layout.formName});
}
