#include "platform/db/TField.h"

#include "platform/base/Exceptions.h"
#include "platform/db/TDataSet.h"
#include "platform/text/Gbk.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

TField::TField(TDataSet* dataSet, QString name, ColumnType type, int slot, TFieldKind kind)
    : m_dataSet(dataSet)
    , m_name(std::move(name))
    , m_type(type)
    , m_slot(slot)
    , m_kind(kind) {}

bool TField::IsNumeric() const {
    return m_type.type == TFieldType::ftInteger || m_type.type == TFieldType::ftFloat;
}

int TField::Index() const {
    return m_dataSet->FieldIndexOf(this);
}

void TField::SetIndex(int index) {
    m_dataSet->MoveField(this, index);
}

Qt::Alignment TField::Alignment() const {
    return IsNumeric() ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter;
}

QVariant TField::Value() const {
    return m_dataSet->FieldValue(this);
}

void TField::SetValue(const QVariant& value) {
    QVariant v = value;
    if (m_type.type == TFieldType::ftString && m_type.size > 0 && !v.isNull()) {
        const QString s = v.toString();
        if (Gbk::byteLength(s) > m_type.size)
            v = Gbk::truncateToBytes(s, m_type.size);
    }
    m_dataSet->SetFieldValue(this, v);
}

QVariant TField::OldValue() const {
    return m_dataSet->FieldOldValue(this);
}

void TField::SetAsString(const QString& text) {
    SetValue(Parse(text));
}

double TField::AsFloat() const {
    return Float(Value());
}

double TField::Float(const QVariant& value) const {
    if (value.isNull())
        return 0;
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok)
        throw BadData(value.toString());
    return d;
}

qlonglong TField::AsInteger() const {
    const QVariant v = Value();
    if (v.isNull())
        return 0;
    bool ok = false;
    const qlonglong i = v.toLongLong(&ok);
    if (ok)
        return i;
    const double d = v.toDouble(&ok);
    if (!ok)
        throw BadData(v.toString());
    return qlonglong(std::llround(d));
}

const QString& TField::BadDateText() {
    static const QString text = QStringLiteral("请按格式YYYY-MM-DD 输入日期");
    return text;
}

EConvertError TField::BadData(const QString& text) const {
    // The window's caption names the field for the user; a field without one is named by what
    // it was given, never by its column.
    const QString subject = m_displayLabel.isEmpty() ? QStringLiteral("“%1”").arg(text) : m_displayLabel;
    return EConvertError(subject + QStringLiteral("是错误的数据"));
}

namespace {

QString numberText(double d) {
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
        return QString::number(qlonglong(d));
    return QString::number(d, 'f', QLocale::FloatingPointShortest);
}

// Dates are typed "yyyy-mm-dd" with one- or two-digit month and day; a two-digit year
// falls in 1970-2069.
QString parseDate(const QString& text, bool* ok) {
    static const QRegularExpression re(QStringLiteral(R"(^(\d{1,4})-(\d{1,2})-(\d{1,2})(?:[ T].*)?$)"));
    const auto m = re.match(text);
    *ok = false;
    if (!m.hasMatch())
        return {};
    int year = m.captured(1).toInt();
    if (m.captured(1).size() <= 2)
        year += year < 70 ? 2000 : 1900;
    const QDate d(year, m.captured(2).toInt(), m.captured(3).toInt());
    if (!d.isValid())
        return {};
    *ok = true;
    return d.toString(Qt::ISODate);
}

} // namespace

QString TField::Text(const QVariant& value) const {
    if (value.isNull())
        return {};
    switch (m_type.type) {
    case TFieldType::ftFloat: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        return ok ? numberText(d) : value.toString();
    }
    case TFieldType::ftInteger: {
        bool ok = false;
        const qlonglong i = value.toLongLong(&ok);
        if (ok)
            return QString::number(i);
        const double d = value.toDouble(&ok);
        return ok ? numberText(d) : value.toString();
    }
    case TFieldType::ftBoolean:
        if (value.typeId() == QMetaType::QString)
            return value.toString();
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case TFieldType::ftDate:
        if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
            return value.toDate().toString(Qt::ISODate);
        return value.toString().left(10);
    case TFieldType::ftBlob:
        return QStringLiteral("(BLOB)");
    default:
        if (value.typeId() == QMetaType::Double)
            return numberText(value.toDouble());
        return value.toString();
    }
}

QVariant TField::Parse(const QString& text) const {
    const QString t = text.trimmed();
    switch (m_type.type) {
    case TFieldType::ftInteger: {
        if (t.isEmpty())
            return {};
        bool ok = false;
        const qlonglong i = t.toLongLong(&ok);
        if (!ok)
            throw BadData(t);
        return i;
    }
    case TFieldType::ftFloat: {
        if (t.isEmpty())
            return {};
        bool ok = false;
        const double d = t.toDouble(&ok);
        if (!ok)
            throw BadData(t);
        return d;
    }
    case TFieldType::ftDate: {
        if (t.isEmpty())
            return {};
        bool ok = false;
        const QString iso = parseDate(t, &ok);
        if (!ok)
            throw EConvertError(BadDateText());
        return iso;
    }
    case TFieldType::ftBoolean:
        if (t.isEmpty())
            return {};
        return t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1");
    default:
        return text;
    }
}
