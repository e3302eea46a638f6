#include "framework/QVAuditColumns.h"

QList<TFieldsData> AuditColumns(bool findable, const QString& tableAlias) {
    const struct {
        QLatin1String field;
        QString caption;
        bool date;
    } columns[] = {{AuditColumn::CreateName, QStringLiteral("建档人员"), false},
                   {AuditColumn::CreateDate, QStringLiteral("建档日期"), true},
                   {AuditColumn::EditName, QStringLiteral("修改人员"), false},
                   {AuditColumn::EditDate, QStringLiteral("修改日期"), true}};
    QList<TFieldsData> described;
    for (const auto& column : columns) {
        const QString kind = column.date ? QStringLiteral("D") : QStringLiteral("C");
        described << TFieldsData{.FieldName = column.field,
                                 .Caption = column.caption,
                                 .Kind = kind,
                                 .TableAlias = tableAlias,
                                 .FindType =
                                     findable ? (column.date ? kind : QStringLiteral("T")) : QString(),
                                 .Visible = true};
    }
    return described;
}
