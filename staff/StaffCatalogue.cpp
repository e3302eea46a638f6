#include "staff/StaffCatalogue.h"

#include "platform/db/TDatabase.h"
#include "platform/db/TTransaction.h"

#include <QSqlQuery>

const QList<TStaffCatalogueRow>& DefaultStaffCatalogue() {
    const QString text = QStringLiteral("String");
    const QString date = QStringLiteral("Date");
    const QString number = QStringLiteral("Float");
    const QString typed = QStringLiteral("T");
    const QString listed = QStringLiteral("DT");
    const QString dated = QStringLiteral("D");
    const QString yes = QStringLiteral("是");
    static const QList<TStaffCatalogueRow> rows{
        {1, QStringLiteral("EMPLOYEE_ID"), QStringLiteral("教师编号"), text, typed, 13, 10, yes},
        {2, QStringLiteral("EMPLOYEE_NAME"), QStringLiteral("教师姓名"), text, typed, 20, 10, yes},
        {3, QStringLiteral("EMPLOYEE_SEX"), QStringLiteral("性别"), text, QStringLiteral("B"), 50, 4, {}},
        {4, QStringLiteral("EMPLOYEE_BIRTHDAY"), QStringLiteral("出生日期"), text, dated, 0, 10, yes},
        {5, QStringLiteral("EMPLOYEE_CARD_ID"), QStringLiteral("身份证号"), text, typed, 50, 20, {}},
        {6, QStringLiteral("EMPLOYEE_TEXT_FIELD1"), QStringLiteral("籍贯"), text, listed, 50, 20, {}},
        {7, QStringLiteral("EMPLOYEE_TEXT_FIELD2"), QStringLiteral("民族"), text, listed, 50, 20, {}},
        {8, QStringLiteral("EMPLOYEE_TEXT_FIELD3"), QStringLiteral("文化水平"), text, listed, 50, 20, {}},
        {9, QStringLiteral("EMPLOYEE_TEXT_FIELD4"), QStringLiteral("技术职称"), text, listed, 50, 20, {}},
        {10, QStringLiteral("EMPLOYEE_TEXT_FIELD5"), QStringLiteral("工作职务"), text, listed, 50, 20, {}},
        {11, QStringLiteral("EMPLOYEE_DATE_FIELD1"), QStringLiteral("进单位日期"), date, dated, 0, 10, yes},
        {12, QStringLiteral("EMPLOYEE_TEXT_FIELD6"), QStringLiteral("是否签合同"), text, listed, 50, 20, {}},
        {13, QStringLiteral("EMPLOYEE_DATE_FIELD2"), QStringLiteral("合同起日"), date, dated, 0, 10, yes},
        {14, QStringLiteral("EMPLOYEE_DATE_FIELD3"), QStringLiteral("合同止日"), date, dated, 0, 10, yes},
        {15, QStringLiteral("EMPLOYEE_TEXT_FIELD8"), QStringLiteral("联系电话"), text, typed, 50, 20, {}},
        {16, QStringLiteral("EMPLOYEE_NUMBER_FIELD1"), QStringLiteral("养老保险"), number, typed, 0, 10, yes},
        {17, QStringLiteral("EMPLOYEE_NUMBER_FIELD2"), QStringLiteral("医疗保险"), number, typed, 0, 10, yes},
        {18, QStringLiteral("EMPLOYEE_NUMBER_FIELD3"), QStringLiteral("基本工资"), number, typed, 0, 10, yes},
        {19, QStringLiteral("EMPLOYEE_NUMBER_FIELD4"), QStringLiteral("职务津贴"), number, typed, 0, 10, yes},
        {37, QStringLiteral("EMPLOYEE_TEXT_NOTE"), QStringLiteral("备注"), text, typed, 160, 80, {}},
    };
    return rows;
}

bool SeedStaffCatalogue(TDatabase& database) {
    TTransaction transaction(database);
    // Counted inside the transaction, so that two windows seeding at once write one set.
    QSqlQuery count = database.exec(QStringLiteral("SELECT COUNT(*) FROM SYS_EMPLOYEE_FIELD_TABLE"));
    if (count.next() && count.value(0).toInt() > 0)
        return false;
    for (const TStaffCatalogueRow& row : DefaultStaffCatalogue()) {
        database.exec(QStringLiteral(
                          "INSERT INTO SYS_EMPLOYEE_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, "
                          "FIELD_WIDTH, FIELD_DISPLAY_WIDTH, FIELD_FIND_TYPE, FIELD_ORDER_TYPE, FIELD_ORDER) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                      {row.FieldName, row.DisplayName, row.FieldType, row.Width, row.DisplayWidth,
                       row.FindType, row.OrderType.isEmpty() ? QVariant() : QVariant(row.OrderType),
                       row.Order});
    }
    transaction.commit();
    return true;
}
