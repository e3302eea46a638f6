#include "framework/QVAuditColumns.h"

QList<TFieldsData> AuditColumns(bool findable, const QString& tableAlias) {
    const struct {
        const char* field;
        QString caption;
        bool date;
    } columns[] = {{"CREATE_NAME", QStringLiteral("建档人员"), false},
                   {"CREATE_DATE", QStringLiteral("建档日期"), true},
                   {"EDIT_NAME", QStringLiteral("修改人员"), false},
                   {"EDIT_DATE", QStringLiteral("修改日期"), true}};
    QList<TFieldsData> described;
    for (const auto& column : columns) {
        const QString kind = column.date ? QStringLiteral("D") : QStringLiteral("C");
        described << TFieldsData{.FieldName = QLatin1String(column.field),
                                 .Caption = column.caption,
                                 .Kind = kind,
                                 .TableAlias = tableAlias,
                                 .FindType =
                                     findable ? (column.date ? kind : QStringLiteral("T")) : QString(),
                                 .Visible = true};
    }
    return described;
}
