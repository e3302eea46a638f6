#pragma once

#include <QString>

enum class TFieldType {
    ftUnknown,
    ftString,
    ftInteger,
    ftFloat,
    ftDate,
    ftTime,
    ftDateTime,
    ftBoolean,
    ftMemo,
    ftBlob
};

// A column's kind and size as its table declares them ("VARCHAR(20)", "DATE", "FLOAT").
struct ColumnType {
    TFieldType type = TFieldType::ftUnknown;
    int size = 0; // bytes, for strings
};

// Reads a declared SQLite column type. Unknown or empty declarations give ftUnknown.
ColumnType ParseDeclaredType(const QString& declared);
