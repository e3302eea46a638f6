#pragma once

#include "reports/TLogFont.h"
#include "reports/TRect.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

class TReportCell;
class TReportLine;
class TReportTemplate;

// What the grid control does to a template apart from showing it: the selection, the hit test,
// the layout pass with the areas it changed, the editing operations (new table, lines, cells,
// merging, splitting, formats) and the ends of the border drags. No window is needed, so every
// operation is tested on the model; the control is painting and mouse handling over it.
class TReportEditor {
public:
    // The text of the box a new table on a template with lines shows (caption "警告").
    static const QString NewTableRefusedText;

    explicit TReportEditor(TReportTemplate& page);

    TReportTemplate& Page() const { return m_page; }

    // The selection: merge owners and unmerged cells, never slaves; not owned.
    QList<TReportCell*> SelectedCells;
    // The cell added to the selection last, and a copy of its font taken then.
    TReportCell* CurrentCell = nullptr;
    TLogFont CurrentFont;
    // The cell under the in-place editor.
    TReportCell* EditCell = nullptr;
    // Called with every page area whose picture changed (a selection highlight, a moved line).
    std::function<void(const TRect&)> OnInvalidate;
    // Called when an operation frees the edited cell, before EditCell is cleared: whoever
    // edits it in place stops.
    std::function<void()> OnEditCellFreed;

    bool IsCellSelected(const TReportCell* cell) const;
    // False for none or a selected cell; else appends it and makes it the current cell.
    bool AddSelectedCell(TReportCell* cell);
    bool RemoveSelectedCell(TReportCell* cell);
    void ClearSelect();
    // The cell under a page point: a point on the edge between two lines belongs to the lower
    // one, and a point in a slave to its owner.
    TReportCell* CellFromPoint(int x, int y) const;

    // The layout pass; reports the lines that moved.
    void UpdateLines();
    // Frees every line; nothing is selected or current afterwards.
    void ClearTemplate();
    // Forgets the selection, the current and the edited cell: before the lines are replaced.
    void ForgetCells();

    bool CanAdd() const { return SelectedCells.size() <= 1; }
    bool CanInsert() const { return !SelectedCells.isEmpty(); }
    bool CanSplit() const;

    // False, changing nothing, when the template has lines already; the caller shows
    // NewTableRefusedText.
    bool NewTable(int columns, int lines);
    void AddLine();
    void InsertLine();
    void DeleteLine();
    void AddCell();
    void InsertCell();
    void DeleteCell();
    void CombineCell();
    void SplitCell();
    void VSplitCell(int count);
    void SetCellLines(bool left, bool top, bool right, bool bottom, std::int32_t leftWidth,
                      std::int32_t topWidth, std::int32_t rightWidth, std::int32_t bottomWidth);
    void SetCellDiagonal(std::int32_t bits);
    void SetCellFont(const TLogFont& font);
    void SetCellTextColor(std::uint32_t color);
    void SetCellColor(std::uint32_t textColor, std::uint32_t backColor);
    void SetCellAlign(std::int32_t horizontal, std::int32_t vertical);
    void SetSelectionText(const QString& text);
    void SetSelectionDispFormat(const QString& format);

    // Border drags. A line drag ends with the line of cell (or of the lowest slave of an owner)
    // that much higher, never lower than its cells need.
    void EndLineDrag(TReportCell* cell, int y);
    // The cells whose right edge a column drag at cell's right edge moves, and how far it may go.
    struct ColumnDrag {
        QList<TReportCell*> Cells;
        int Lowest = 0;
        int Highest = 0;
    };
    ColumnDrag StartColumnDrag(TReportCell* cell, int clientWidth) const;
    // Moves the border to x, the right neighbours following; false, changing nothing, when a
    // slave or a merged cell reaching lower than the dragged cells stands right of the border.
    bool EndColumnDrag(const ColumnDrag& drag, int x);

private:
    void invalidate(const TRect& rect) const;
    void invalidateGrown(const TRect& rect) const;
    // A cell about to be freed is no longer selected, current or edited.
    void forget(const TReportCell* cell);
    TReportCell* rightNeighbour(const TReportCell* cell) const;
    void freeCell(TReportCell* cell);

    TReportTemplate& m_page;
};
