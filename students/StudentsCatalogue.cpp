/*
 * Builds the SQL of the students list: the insert and modify statements come from the table's
 * declared columns, the select from conditions the caller supplies as text.
 */
#include "students/StudentsCatalogue.h"

#include "platform/db/TDatabase.h"
#include "platform/db/TSession.h"
#include "platform/db/TUpdateSQL.h"

namespace {

const QString Table = QStringLiteral("QV_STUDENTS_TABLE");

TDatabase& mainDatabase() {
    return TDatabase::byName(TSession::MainDatabaseName);
}

TUpdateSQL statements() {
    TUpdateSQL written;
    written.WriteTable(mainDatabase(), Table,
                       {QStringLiteral("YEAR_CLASS_ID"), QStringLiteral("STUDENTS_RECORD_ID")});
    return written;
}

} // namespace

QStringList StudentsColumns() {
    return mainDatabase().tableColumns(Table);
}

QStringList StudentsModifySQL() {
    return statements().ModifySQL;
}

QStringList StudentsInsertSQL() {
    return statements().InsertSQL;
}

// Table A holds the students and B the classes, and YEAR_CLASS_ID is in both, so a condition on it
// must say A or B. The node condition follows an AND and so may not be empty, while an empty find
// condition is left out.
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
