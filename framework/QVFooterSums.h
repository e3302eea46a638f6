#pragma once

#include <QString>
#include <vector>

class TDataSet;

enum class TFooterOperation { Sum, Average, Count };

// One footer value of a list grid.
struct TFooterSumItem {
    TFooterOperation Operation = TFooterOperation::Count;
    QString FieldName; // may be empty for a count: every record counts
    double Value = 0;
    double RunningSum = 0; // an average's sum of values
    int ValueCount = 0;    // an average's count of non-empty values
};

// The footer sum list of a list grid: the values its footers show, recalculated over the whole
// dataset. Sums are kept exact to the decimals of the data (at most 8), so that adding 0.1
// three times gives 0.3 and not a value with binary noise.
class TQVFooterSums {
public:
    bool Active = true;

    int Add(TFooterOperation operation, const QString& fieldName);
    void Clear() { m_items.clear(); }
    int Count() const { return int(m_items.size()); }
    const TFooterSumItem& Item(int index) const { return m_items.at(size_t(index)); }

    // Walks every record of the open dataset without moving its current record. Nothing
    // happens while the list is inactive or the dataset closed.
    void Recalculate(const TDataSet& dataSet);

private:
    std::vector<TFooterSumItem> m_items;
};
