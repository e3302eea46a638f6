#include "staff/EmployeeTable.h"

#include <QStringList>

QString EmployeeListSQL(const QString& deptId, const QString& findCondition) {
    QStringList conditions;
    if (!findCondition.isEmpty())
        conditions << findCondition;
    if (!deptId.isEmpty())
        conditions << QStringLiteral("SUBSTRING(COMPANY_ID FROM 1 FOR %1) = :DEPT").arg(deptId.size());
    conditions << QStringLiteral("EMPLOYEE_TYPE = :STATUS");
    return QStringLiteral("SELECT * FROM QV_EMPLOYEE_TABLE  WHERE ") +
           conditions.join(QStringLiteral(" AND "));
}
