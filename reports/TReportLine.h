#pragma once

#include "reports/TRect.h"
#include <cstdint>
#include <memory>
#include <vector>

class TReportCell;
class TReportTemplate;

// One line of a template: its cells from left to right, its height and its place.
class TReportLine {
public:
    TReportLine();
    // Frees the cells from the last.
    ~TReportLine();
    TReportLine(const TReportLine&) = delete;
    TReportLine& operator=(const TReportLine&) = delete;

    // The template that holds the line; none for lines a page builder keeps on its own.
    TReportTemplate* OwnerControl = nullptr;
    std::vector<std::unique_ptr<TReportCell>> Cells;
    std::int32_t LineIndex = 0;
    std::int32_t MinHeight = 0;
    std::int32_t DragHeight = 0;
    std::int32_t LineTop = 0;
    TRect LineRect;

    TReportCell* CellAt(qsizetype index) const { return Cells[size_t(index)].get(); }
    qsizetype CellCount() const { return qsizetype(Cells.size()); }
    // Appends a new cell owned by the line.
    TReportCell* AppendCell();

    // MinHeight from the cells, and the cells' indexes and left edges side by side.
    void CalcLineHeight();
    // Lays out every cell and returns the line's rectangle.
    TRect GetLineRect();
    // Cells like the source's (see TReportCell::CopyCell), MinHeight 20, never dragged.
    void CopyLine(const TReportLine& source, bool insertMode);
    // count new cells of equal width side by side from left.
    void CreateLine(std::int32_t left, int count, std::int32_t width);

    std::int32_t GetLineHeight() const;
    void SetDragHeight(std::int32_t height) { DragHeight = height; }
    void SetLineTop(std::int32_t top);
};
