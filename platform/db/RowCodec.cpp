#include "platform/db/RowCodec.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cstring>

namespace RowCodec {

namespace {

enum Tag : char { TagNull = 0, TagInt = 1, TagDouble = 2, TagString = 3, TagBytes = 4, TagBool = 5 };

quint32 offsetAt(const char* data, int column)
{
    quint32 off;
    std::memcpy(&off, data + column * sizeof(quint32), sizeof off);
    return off;
}

void appendValue(QByteArray& data, const QVariant& value)
{
    if (value.isNull()) {
        data.append(char(TagNull));
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Long: {
        const qint64 v = value.toLongLong();
        data.append(char(TagInt));
        data.append(reinterpret_cast<const char*>(&v), sizeof v);
        return;
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double v = value.toDouble();
        data.append(char(TagDouble));
        data.append(reinterpret_cast<const char*>(&v), sizeof v);
        return;
    }
    case QMetaType::Bool:
        data.append(char(TagBool));
        data.append(char(value.toBool() ? 1 : 0));
        return;
    case QMetaType::QByteArray: {
        const QByteArray b = value.toByteArray();
        data.append(char(TagBytes));
        data.append(b);
        return;
    }
    case QMetaType::QDate:
        return appendValue(data, value.toDate().toString(Qt::ISODate));
    case QMetaType::QDateTime:
        return appendValue(data, value.toDateTime().toString(Qt::ISODate));
    case QMetaType::QTime:
        return appendValue(data, value.toTime().toString(QStringLiteral("HH:mm:ss")));
    default: {
        const QString s = value.toString();
        data.append(char(TagString));
        data.append(reinterpret_cast<const char*>(s.constData()), s.size() * qsizetype(sizeof(QChar)));
        return;
    }
    }
}

QVariant readValue(const char* p, quint32 length)
{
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
    default:
        return QVariant();
    }
}

} // namespace

Builder::Builder(int columns) : m_columns(columns)
{
    m_data.resize(qsizetype(columns) * qsizetype(sizeof(quint32)));
    m_data.reserve(m_data.size() + columns * 16);
}

void Builder::add(const QVariant& value)
{
    const quint32 off = quint32(m_data.size());
    std::memcpy(m_data.data() + m_next * sizeof(quint32), &off, sizeof off);
    ++m_next;
    appendValue(m_data, value);
}

QByteArray Builder::finish()
{
    while (m_next < m_columns)
        add(QVariant());
    m_data.squeeze();
    return std::move(m_data);
}

QByteArray encode(const QVector<QVariant>& values)
{
    Builder b(int(values.size()));
    for (const QVariant& v : values)
        b.add(v);
    return b.finish();
}

QVariant value(const QByteArray& row, int columns, int column)
{
    if (column < 0 || column >= columns || row.isEmpty())
        return {};
    const char* data = row.constData();
    const quint32 start = offsetAt(data, column);
    const quint32 end = column + 1 < columns ? offsetAt(data, column + 1) : quint32(row.size());
    return readValue(data + start, end - start);
}

bool isNull(const QByteArray& row, int columns, int column)
{
    if (column < 0 || column >= columns || row.isEmpty())
        return true;
    return row.constData()[offsetAt(row.constData(), column)] == TagNull;
}

QVector<QVariant> decode(const QByteArray& row, int columns)
{
    QVector<QVariant> out;
    out.reserve(columns);
    for (int i = 0; i < columns; ++i)
        out.append(value(row, columns, i));
    return out;
}

} // namespace RowCodec
