#include "students/StudentsCatalogue.h"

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
