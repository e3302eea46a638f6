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
    // expectedSize: the bytes the row will likely take (the previous row's size), so that
    // the buffer is allocated once and never shrunk.
    explicit Builder(int columns, qsizetype expectedSize = 0);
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

QByteArray encode(const QVector<QVariant>& values);
QVector<QVariant> decode(const QByteArray& row, int columns);
QVariant value(const QByteArray& row, int columns, int column);
bool isNull(const QByteArray& row, int columns, int column);

} // namespace RowCodec
