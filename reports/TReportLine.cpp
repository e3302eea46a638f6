/*
 * Lays out one report line: cells stand side by side, and the line is as high as its neediest cell
 * or the dragged height, whichever is larger. After cells change, CalcLineHeight has to run before
 * GetLineRect, which builds on the left edges and height it sets.
 */
#include "reports/TReportLine.h"

#include "reports/TReportCell.h"
#include "reports/TReportTemplate.h"

#include <algorithm>

TReportLine::TReportLine() = default;

// Popping fixes the order of destruction, which the vector's own destructor leaves unspecified.
TReportLine::~TReportLine() {
    while (!Cells.empty())
        Cells.pop_back();
}

TReportCell* TReportLine::AppendCell() {
    Cells.push_back(std::make_unique<TReportCell>());
    TReportCell* cell = Cells.back().get();
    cell->SetOwnerLine(this);
    return cell;
}

void TReportLine::CalcLineHeight() {
    MinHeight = 0;
    for (size_t i = 0; i < Cells.size(); ++i) {
        TReportCell& cell = *Cells[i];
        MinHeight = std::max(MinHeight, cell.GetCellHeight());
        cell.CellIndex = std::int32_t(i);
        if (i == 0) {
            // Without a template the first cell keeps its left edge, and the others still follow
            // from it.
            if (OwnerControl)
                cell.SetCellLeft(OwnerControl->LeftMarginPx);
        } else {
            const TReportCell& previous = *Cells[i - 1];
            cell.SetCellLeft(previous.CellLeft + previous.CellWidth);
        }
    }
}

TRect TReportLine::GetLineRect() {
    std::int32_t width = 0;
    for (size_t i = 0; i < Cells.size(); ++i) {
        TReportCell& cell = *Cells[i];
        cell.CellIndex = std::int32_t(i);
        cell.CalcCellRect();
        width += cell.CellWidth;
    }
    // An empty line keeps its earlier left edge and gets zero width.
    if (!Cells.empty())
        LineRect.left = Cells.front()->CellLeft;
    LineRect.top = LineTop;
    LineRect.bottom = LineTop + GetLineHeight();
    LineRect.right = LineRect.left + width;
    return LineRect;
}

void TReportLine::CopyLine(const TReportLine& source, bool insertMode) {
    DragHeight = 0;
    MinHeight = 20;
    OwnerControl = source.OwnerControl;
    for (const auto& sourceCell : source.Cells)
        AppendCell()->CopyCell(*sourceCell, insertMode);
}

void TReportLine::CreateLine(std::int32_t left, int count, std::int32_t width) {
    if (count <= 0)
        return;
    // Rounded to the nearest pixel, so the cells may miss the requested width: 200 over 3 gives 67
    // each, 201 together.
    const auto cellWidth = std::int32_t(double(width) / count + 0.5);
    for (int i = 0; i < count; ++i) {
        TReportCell* cell = AppendCell();
        cell->CellIndex = i;
        cell->CellLeft = left + i * cellWidth;
        cell->SetCellWidth(cellWidth);
    }
}

std::int32_t TReportLine::GetLineHeight() const {
    return std::max(DragHeight, MinHeight);
}

void TReportLine::SetLineTop(std::int32_t top) {
    if (top == LineTop)
        return;
    // Cells follow at once, but LineRect stays as it was until GetLineRect runs.
    LineTop = top;
    for (const auto& cell : Cells)
        cell->CalcCellRect();
}
