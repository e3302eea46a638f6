#pragma once

#include <QByteArray>
#include <QVariant>
#include <QVector>

// A row of a dataset kept as one compact buffer: an offset table, then one tagged value per
// column. A list of 100,000 rows of 70 columns held as QVariants would take several times
// the memory; values are decoded only when they are read (a grid reads one screen of them).
namespace RowCodec {

// Appends values column by column, then finish() gives the row.
class Builder {
public:
    explicit Builder(int columns);
    void add(const QVariant& value);
    void addNull();
    void addInt(qint64 value);
    void addDouble(double value);
    void addString(const char16_t* text, qsizetype length);
    void addBytes(const char* bytes, qsizetype length);
    QByteArray finish();

private:
    void begin(char tag);
    QByteArray m_data;
    int m_columns;
    int m_next = 0;
};

// A value as a reader found it, before it is laid into a row. Texts stay the UTF-8 bytes the
// reader hands out; a value becomes a QString only when it is read.
struct Cell {
    enum Kind : char { Null, Integer, Real, Utf8, Bytes };
    Kind kind = Null;
    qint64 integer = 0;
    double real = 0;
    const char* data = nullptr;
    qsizetype size = 0;
};

QByteArray encode(const QVector<QVariant>& values);
// One row from the cells of its columns, in one allocation of the exact size.
QByteArray encode(const Cell* cells, int columns);
QVector<QVariant> decode(const QByteArray& row, int columns);
QVariant value(const QByteArray& row, int columns, int column);
bool isNull(const QByteArray& row, int columns, int column);

} // namespace RowCodec
