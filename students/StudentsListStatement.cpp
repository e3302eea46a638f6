/*
 * Builds the text of one SELECT that joins students to their class row for the class name; both
 * conditions are spliced in as they come, so the caller quotes their values.
 */
#include "students/StudentsListStatement.h"

#include <QStringList>

QString StudentsListSQL(bool root, const QString& findCondition, const QString& nodeCondition) {
    const QString tables = root ? QStringLiteral("QV_SHOW_STUDENTS_TABLE A,QV_YEAR_CLASS_TABLE B")
                                : QStringLiteral("QV_STUDENTS_TABLE A,QV_YEAR_CLASS_TABLE B");
    // Without a find condition its AND goes too.
    if (findCondition.isEmpty())
        return QStringLiteral("SELECT B.YEAR_CLASS_NAME,A.* FROM ") + tables +
               QStringLiteral(" WHERE A.YEAR_CLASS_ID = B.YEAR_CLASS_ID AND ") + nodeCondition;
    return QStringLiteral("SELECT B.YEAR_CLASS_NAME,A.*FROM ") + tables +
           QStringLiteral(" WHERE A.YEAR_CLASS_ID = B.YEAR_CLASS_ID AND ") + findCondition +
           QStringLiteral(" AND ") + nodeCondition;
}
