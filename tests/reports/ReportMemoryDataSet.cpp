/*
 * Walks the rows with a cursor, m_current, and a separate end flag, m_eof, and reads each cell of
 * the current row through value(). The constructor settles the column kinds once, so Kind() never
 * looks at the rows again. The value readers need at least one row, since the vector's at() throws
 * on an empty table.
 */
#include "tests/reports/ReportMemoryDataSet.h"

ReportMemoryDataSet::ReportMemoryDataSet(QStringList columns, std::vector<QVariantList> rows)
    : m_columns(std::move(columns))
    , m_rows(std::move(rows)) {
    for (int c = 0; c < m_columns.size(); ++c) {
        FieldKind kind = FieldKind::Text;
        // A null or a text leaves the kind as it is, so a column of nulls alone stays Text.
        for (const QVariantList& row : m_rows) {
            if (row.at(c).typeId() == QMetaType::Double)
                kind = FieldKind::Number;
            else if (row.at(c).typeId() == QMetaType::QImage)
                kind = FieldKind::Graphic;
        }
        m_kinds.push_back(kind);
    }
    m_eof = m_rows.empty();
}

void ReportMemoryDataSet::First() {
    m_current = 0;
    m_eof = m_rows.empty();
}

// The step past the last row sets only the flag: with three rows the cursor stays at 2, and
// Prior() then goes to 1.
void ReportMemoryDataSet::Next() {
    if (m_current + 1 < int(m_rows.size()))
        ++m_current;
    else
        m_eof = true;
}

void ReportMemoryDataSet::Prior() {
    if (m_current > 0)
        --m_current;
    m_eof = false;
}

void ReportMemoryDataSet::Last() {
    m_current = std::max(0, int(m_rows.size()) - 1);
    m_eof = false;
}

int ReportMemoryDataSet::FieldIndex(const QString& name) const {
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns.at(c).compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

TReportDataSet::FieldKind ReportMemoryDataSet::Kind(int field) const {
    return m_kinds.at(size_t(field));
}

const QVariant& ReportMemoryDataSet::value(int field) const {
    return m_rows.at(size_t(m_current)).at(field);
}

bool ReportMemoryDataSet::IsNull(int field) const {
    return value(field).isNull();
}

double ReportMemoryDataSet::AsFloat(int field) const {
    return value(field).toDouble();
}

QString ReportMemoryDataSet::DisplayText(int field) const {
    const QVariant& v = value(field);
    if (v.isNull())
        return QString();
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3, and 512.0 as 512.
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

QImage ReportMemoryDataSet::Picture(int field) const {
    return value(field).value<QImage>();
}
