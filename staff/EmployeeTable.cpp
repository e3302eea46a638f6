#include "staff/EmployeeTable.h"

#include "framework/QVGlobal.h"

#include <QStringList>

const QString EmployeeServing = QStringLiteral("在职教师");
const QString EmployeeDeparted = QStringLiteral("离职教师");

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

namespace {

// A duplicate check of one column against the staff table, refused with the message.
TCheckData duplicateCheck(const char* field, const QString& selected, bool skipIfEmpty,
                          const QString& message) {
    TCheckData check;
    check.Groups[0] = {
        .FieldName = QLatin1String(field), .CheckField = QLatin1String(field), .Kind = QStringLiteral("C")};
    check.BaseSQL = QStringLiteral("SELECT %1 FROM QV_EMPLOYEE_TABLE WHERE ").arg(selected);
    check.TriggerField = QLatin1String(field);
    check.RefuseIfFound = true;
    check.SkipIfEmpty = skipIfEmpty;
    check.Message = message;
    return check;
}

// A duplicate of a catalogued field, by its caption.
QString duplicateMessage(const char* field) {
    return GEmployeeFieldCaptions.value(QLatin1String(field)) + QStringLiteral("重复");
}

} // namespace

QList<TInsertData> EmployeeInsertRules(bool numbered) {
    QList<TInsertData> rules{
        {.FieldName = QStringLiteral("EMPLOYEE_RECORD_ID"),
         .Width = 12,
         .Kind = QStringLiteral("T"),
         .Prefix = QStringLiteral("E")},
        {.FieldName = QStringLiteral("EMPLOYEE_ORDER_ID"),
         .Caption = QStringLiteral("序号"),
         .Width = 5,
         .Kind = QStringLiteral("C")},
    };
    if (numbered)
        rules.append({.FieldName = QStringLiteral("EMPLOYEE_ID"),
                      .Caption = GEmployeeFieldCaptions.value(QStringLiteral("EMPLOYEE_ID")),
                      .Width = 5,
                      .Kind = QStringLiteral("C")});
    rules.append({.FieldName = QStringLiteral("EMPLOYEE_TYPE"),
                  .Value = EmployeeServing,
                  .Kind = QStringLiteral("A")});
    return rules;
}

TCheckDataArray EmployeeChecks() {
    return TCheckDataArray{
        duplicateCheck("EMPLOYEE_ID", QStringLiteral("EMPLOYEE_ID"), false, QStringLiteral("教师编号重复")),
        duplicateCheck("EMPLOYEE_NAME", QStringLiteral("EMPLOYEE_NAME"), true,
                       duplicateMessage("EMPLOYEE_NAME")),
        duplicateCheck("EMPLOYEE_CARD_ID", QStringLiteral("EMPLOYEE_ID"), true,
                       duplicateMessage("EMPLOYEE_CARD_ID")),
        duplicateCheck("EMPLOYEE_RECORD_ID", QStringLiteral("EMPLOYEE_RECORD_ID"), false,
                       QStringLiteral("纪录编号重复"))};
}
