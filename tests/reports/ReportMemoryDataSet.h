/*
 * Serves rows held in memory through the engine's data set interface, with no database behind it.
 * Moves change a row index and an end flag, and a bookmark is that index itself. The set starts
 * open, and closing it changes a flag only, so rows and position survive until it is opened again.
 */
#pragma once

#include "reports/fill/TReportDataSet.h"

#include <QStringList>
#include <QVariant>
#include <vector>

// A table in memory for the report engine's tests and benchmark: named columns of texts
// (QString), numbers (double) or pictures (QImage); a null QVariant is a null value.
class ReportMemoryDataSet : public TReportDataSet {
public:
    ReportMemoryDataSet(QStringList columns, std::vector<QVariantList> rows);

    // Back at zero once each DisableControls() has been matched by an EnableControls().
    int DisableCount = 0;

    bool Active() const override { return m_active; }
    void Open() override { m_active = true; }
    int RecordCount() const override { return int(m_rows.size()); }
    void First() override;
    void Next() override;
    void Prior() override;
    void Last() override;
    bool Eof() const override { return m_eof; }
    quint64 GetBookmark() const override { return quint64(m_current); }
    // Moves the row only; the end flag keeps its value.
    void GotoBookmark(quint64 bookmark) override { m_current = int(bookmark); }
    int FieldIndex(const QString& name) const override;
    FieldKind Kind(int field) const override;
    bool IsNull(int field) const override;
    double AsFloat(int field) const override;
    QString DisplayText(int field) const override;
    QImage Picture(int field) const override;
    void DisableControls() override { ++DisableCount; }
    void EnableControls() override { --DisableCount; }

    void Close() { m_active = false; }
    int Current() const { return m_current; }

private:
    const QVariant& value(int field) const;

    QStringList m_columns;
    std::vector<QVariantList> m_rows;
    // One kind per column, in the order of m_columns.
    std::vector<FieldKind> m_kinds;
    int m_current = 0;
    bool m_eof = false;
    bool m_active = true;
};
