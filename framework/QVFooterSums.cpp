#include "framework/QVFooterSums.h"

#include "framework/QVValueFun.h"
#include "platform/db/TDataSet.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int decimalsOf(const QString& text) {
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    return point < 0 ? 0 : int(text.size() - point - 1);
}

// The decimals of a number written in its shortest form, as the grid shows numbers; written
// with the C library, since a sum reads every row of the list.
int shortestDecimals(double value) {
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    const char* point = static_cast<const char*>(std::memchr(buffer, '.', size_t(result.ptr - buffer)));
    return point ? int(result.ptr - point - 1) : 0;
}

// The running sum written with m decimals and read back: what keeps it exact to m decimals.
double roundTo(double value, int decimals) {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%20.*f", decimals, value);
    return std::strtod(buffer, nullptr);
}

} // namespace

int TQVFooterSums::Add(TFooterOperation operation, const QString& fieldName) {
    TFooterSumItem item;
    item.Operation = operation;
    item.FieldName = fieldName;
    m_items.push_back(item);
    return Count() - 1;
}

void TQVFooterSums::Recalculate(const TDataSet& dataSet) {
    if (!Active || !dataSet.IsOpen())
        return;
    std::vector<const TField*> fields;
    for (TFooterSumItem& item : m_items) {
        item.Value = item.RunningSum = 0;
        item.ValueCount = 0;
        fields.push_back(item.FieldName.isEmpty() ? nullptr : dataSet.FindField(item.FieldName));
    }
    // One count of decimals for the whole recalculation: a sum meets the widest value of any
    // column from that record on.
    int decimals = 0;
    const int rows = dataSet.RecordCount();
    for (int row = 0; row < rows; ++row) {
        for (size_t i = 0; i < m_items.size(); ++i) {
            TFooterSumItem& item = m_items[i];
            const TField* field = fields[i];
            if (item.Operation == TFooterOperation::Count) {
                if (!field) {
                    if (item.FieldName.isEmpty())
                        ++item.Value;
                } else if (!dataSet.RowIsNull(row, field)) {
                    ++item.Value;
                }
                continue;
            }
            if (!field)
                continue;
            const QVariant value = dataSet.RowValue(row, field);
            if (value.isNull())
                continue;
            // A number field's text is its value in the shortest form; any other field's text is
            // read as a money text.
            double number = 0;
            int places = 0;
            bool isNumber = false;
            if (field->IsNumeric()) {
                number = value.toDouble(&isNumber);
                if (isNumber)
                    places = shortestDecimals(number);
            }
            if (!isNumber) {
                const QString text = field->Text(value);
                number = MoneyStrToFloat(text);
                places = decimalsOf(text);
            }
            if (item.Operation == TFooterOperation::Average) {
                ++item.ValueCount;
                item.RunningSum += number;
                continue;
            }
            decimals = std::min(8, std::max({decimals, places, shortestDecimals(item.Value)}));
            item.Value = roundTo(number + item.Value, decimals);
        }
    }
    for (TFooterSumItem& item : m_items)
        if (item.Operation == TFooterOperation::Average)
            item.Value = item.ValueCount == 0 ? 0 : item.RunningSum / item.ValueCount;
}
