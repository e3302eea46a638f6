#include "platform/db/FieldTypes.h"

#include <QRegularExpression>

ColumnType ParseDeclaredType(const QString& declared) {
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*([A-Za-z ]+?)\s*(?:\(\s*(\d+)\s*(?:,\s*\d+\s*)?\))?\s*$)"));
    const auto m = re.match(declared);
    if (!m.hasMatch())
        return {};
    const QString name = m.captured(1).toUpper();
    const int size = m.captured(2).toInt();
    if (name == QLatin1String("VARCHAR") || name == QLatin1String("CHAR") ||
        name == QLatin1String("NVARCHAR") || name == QLatin1String("CHARACTER") ||
        name == QLatin1String("VARYING CHARACTER"))
        return {TFieldType::ftString, size > 0 ? size : 255};
    if (name == QLatin1String("INTEGER") || name == QLatin1String("INT") ||
        name == QLatin1String("SMALLINT") || name == QLatin1String("BIGINT") ||
        name == QLatin1String("AUTOINC"))
        return {TFieldType::ftInteger, 0};
    if (name == QLatin1String("FLOAT") || name == QLatin1String("REAL") || name == QLatin1String("DOUBLE") ||
        name == QLatin1String("NUMERIC") || name == QLatin1String("DECIMAL") ||
        name == QLatin1String("MONEY"))
        return {TFieldType::ftFloat, 0};
    if (name == QLatin1String("DATE"))
        return {TFieldType::ftDate, 0};
    if (name == QLatin1String("TIME"))
        return {TFieldType::ftTime, 0};
    if (name == QLatin1String("DATETIME") || name == QLatin1String("TIMESTAMP"))
        return {TFieldType::ftDateTime, 0};
    if (name == QLatin1String("BOOLEAN") || name == QLatin1String("LOGICAL"))
        return {TFieldType::ftBoolean, 0};
    if (name == QLatin1String("MEMO") || name == QLatin1String("TEXT") || name == QLatin1String("CLOB"))
        return {TFieldType::ftMemo, 0};
    if (name == QLatin1String("BLOB") || name == QLatin1String("GRAPHIC") || name == QLatin1String("BINARY"))
        return {TFieldType::ftBlob, 0};
    return {};
}
