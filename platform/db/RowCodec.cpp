#include "platform/db/RowCodec.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <algorithm>
#include <cstring>

namespace RowCodec {

namespace {

enum Tag : char {
    TagNull = 0,
    TagInt = 1,
    TagDouble = 2,
    TagString = 3,
    TagBytes = 4,
    TagBool = 5,
    TagUtf8 = 6
};

quint32 offsetAt(const char* data, int column) {
    quint32 off;
    std::memcpy(&off, data + column * sizeof(quint32), sizeof off);
    return off;
}

QVariant readValue(const char* p, quint32 length) {
    const char tag = *p++;
    --length;
    switch (tag) {
    case TagInt: {
        qint64 v;
        std::memcpy(&v, p, sizeof v);
        return QVariant(qlonglong(v));
    }
    case TagDouble: {
        double v;
        std::memcpy(&v, p, sizeof v);
        return QVariant(v);
    }
    case TagBool:
        return QVariant(*p != 0);
    case TagBytes:
        return QVariant(QByteArray(p, qsizetype(length)));
    case TagString:
        return QVariant(QString(reinterpret_cast<const QChar*>(p), qsizetype(length / sizeof(QChar))));
    case TagUtf8:
        return QVariant(QString::fromUtf8(p, qsizetype(length)));
    default:
        return QVariant();
    }
}

} // namespace

Builder::Builder(int columns)
    : m_columns(columns) {
    const qsizetype table = qsizetype(columns) * qsizetype(sizeof(quint32));
    m_data.reserve(table + columns * 16);
    m_data.resize(table);
}

void Builder::begin(char tag) {
    const quint32 off = quint32(m_data.size());
    std::memcpy(m_data.data() + m_next * sizeof(quint32), &off, sizeof off);
    ++m_next;
    m_data.append(tag);
}

void Builder::addNull() {
    begin(TagNull);
}

void Builder::addInt(qint64 value) {
    begin(TagInt);
    m_data.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void Builder::addDouble(double value) {
    begin(TagDouble);
    m_data.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void Builder::addString(const char16_t* text, qsizetype length) {
    begin(TagString);
    m_data.append(reinterpret_cast<const char*>(text), length * qsizetype(sizeof(char16_t)));
}

void Builder::addBytes(const char* bytes, qsizetype length) {
    begin(TagBytes);
    m_data.append(bytes, length);
}

void Builder::add(const QVariant& value) {
    if (value.isNull())
        return addNull();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Long:
        return addInt(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return addDouble(value.toDouble());
    case QMetaType::Bool:
        begin(TagBool);
        m_data.append(char(value.toBool() ? 1 : 0));
        return;
    case QMetaType::QByteArray: {
        const QByteArray& b = *static_cast<const QByteArray*>(value.constData());
        return addBytes(b.constData(), b.size());
    }
    case QMetaType::QDate:
        return add(value.toDate().toString(Qt::ISODate));
    case QMetaType::QDateTime:
        return add(value.toDateTime().toString(Qt::ISODate));
    case QMetaType::QTime:
        return add(value.toTime().toString(QStringLiteral("HH:mm:ss")));
    case QMetaType::QString: {
        const QString& text = *static_cast<const QString*>(value.constData());
        return addString(reinterpret_cast<const char16_t*>(text.constData()), text.size());
    }
    default: {
        const QString text = value.toString();
        return addString(reinterpret_cast<const char16_t*>(text.constData()), text.size());
    }
    }
}

QByteArray Builder::finish() {
    while (m_next < m_columns)
        add(QVariant());
    return std::move(m_data);
}

QByteArray encode(const QVector<QVariant>& values) {
    Builder b(int(values.size()));
    for (const QVariant& v : values)
        b.add(v);
    return b.finish();
}

QByteArray encode(const Cell* cells, int columns) {
    const qsizetype table = qsizetype(columns) * qsizetype(sizeof(quint32));
    qsizetype size = table + columns;
    for (int i = 0; i < columns; ++i) {
        switch (cells[i].kind) {
        case Cell::Integer:
            size += sizeof(qint64);
            break;
        case Cell::Real:
            size += sizeof(double);
            break;
        case Cell::Utf8:
        case Cell::Bytes:
            size += cells[i].size;
            break;
        case Cell::Null:
            break;
        }
    }
    QByteArray row(size, Qt::Uninitialized);
    char* const start = row.data();
    char* out = start + table;
    for (int i = 0; i < columns; ++i) {
        const quint32 off = quint32(out - start);
        std::memcpy(start + i * sizeof(quint32), &off, sizeof off);
        const Cell& c = cells[i];
        switch (c.kind) {
        case Cell::Integer:
            *out++ = TagInt;
            std::memcpy(out, &c.integer, sizeof c.integer);
            out += sizeof c.integer;
            break;
        case Cell::Real:
            *out++ = TagDouble;
            std::memcpy(out, &c.real, sizeof c.real);
            out += sizeof c.real;
            break;
        case Cell::Utf8:
        case Cell::Bytes:
            *out++ = c.kind == Cell::Utf8 ? TagUtf8 : TagBytes;
            if (c.size > 0)
                std::memcpy(out, c.data, size_t(c.size));
            out += c.size;
            break;
        case Cell::Null:
            *out++ = TagNull;
            break;
        }
    }
    return row;
}

QVariant value(const QByteArray& row, int columns, int column) {
    if (column < 0 || column >= columns || row.isEmpty())
        return {};
    const char* data = row.constData();
    const quint32 start = offsetAt(data, column);
    const quint32 end = column + 1 < columns ? offsetAt(data, column + 1) : quint32(row.size());
    return readValue(data + start, end - start);
}

bool isNull(const QByteArray& row, int columns, int column) {
    if (column < 0 || column >= columns || row.isEmpty())
        return true;
    return row.constData()[offsetAt(row.constData(), column)] == TagNull;
}

QVector<QVariant> decode(const QByteArray& row, int columns) {
    QVector<QVariant> out;
    out.reserve(columns);
    for (int i = 0; i < columns; ++i)
        out.append(value(row, columns, i));
    return out;
}

} // namespace RowCodec
