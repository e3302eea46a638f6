#include "staff/EmployeeTable.h"

#include "platform/db/TDatabase.h"
#include "platform/db/TSession.h"
#include "platform/db/TUpdateSQL.h"

namespace {

const QString Table = QStringLiteral("QV_EMPLOYEE_TABLE");

TDatabase& mainDatabase() {
    return TDatabase::byName(TSession::MainDatabaseName);
}

TUpdateSQL statements() {
    TUpdateSQL written;
    written.WriteTable(mainDatabase(), Table,
                       {QStringLiteral("COMPANY_ID"), QStringLiteral("EMPLOYEE_RECORD_ID")});
    return written;
}

} // namespace

QStringList EmployeeColumns() {
    return mainDatabase().tableColumns(Table);
}

QStringList EmployeeModifySQL() {
    return statements().ModifySQL;
}

QStringList EmployeeInsertSQL() {
    return statements().InsertSQL;
}

QStringList EmployeeDeleteSQL() {
    return statements().DeleteSQL;
}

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
