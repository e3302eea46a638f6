/*
 * Carries out the designer's edits on a page it borrows by reference: selecting, adding, deleting,
 * merging, splitting and resizing. The selection, the current cell and the cell being edited are
 * plain pointers into the page, so a cell has to be forgotten before it is freed. An edit that
 * affects the layout changes the cells, reports rectangles to repaint through OnInvalidate and
 * ends with UpdateLines, which lays the page out and reports the lines that moved. Merging and
 * column dragging make their checks before they change anything.
 */
#include "reports/TReportEditor.h"

#include "reports/TReportCell.h"
#include "reports/TReportLine.h"
#include "reports/TReportTemplate.h"

#include <QHash>
#include <algorithm>

const QString TReportEditor::NewTableRefusedText = QStringLiteral("关闭正在编辑的报表后，才能建立新表格。");

namespace {

// Finds the cell by its address. Callers use the result as an offset, so they need a cell that is
// in its own line.
qsizetype indexInLine(const TReportCell* cell) {
    const auto& cells = cell->OwnerLine->Cells;
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i].get() == cell)
            return qsizetype(i);
    return -1;
}

qsizetype indexOfLine(const TReportTemplate& page, const TReportLine* line) {
    for (size_t i = 0; i < page.Lines.size(); ++i)
        if (page.Lines[i].get() == line)
            return qsizetype(i);
    return -1;
}

// Takes a cell out of its line; the caller frees it.
std::unique_ptr<TReportCell> takeFromLine(TReportCell* cell) {
    auto& cells = cell->OwnerLine->Cells;
    const auto at = cells.begin() + indexInLine(cell);
    std::unique_ptr<TReportCell> taken = std::move(*at);
    cells.erase(at);
    return taken;
}

TReportCell* insertIntoLine(TReportLine* line, qsizetype index) {
    auto cell = std::make_unique<TReportCell>();
    cell->SetOwnerLine(line);
    // Only the slots shift when the vector grows. The cells stay at their addresses, so pointers
    // held by the selection and by merges remain valid. The line owns the new cell.
    return line->Cells.insert(line->Cells.begin() + index, std::move(cell))->get();
}

} // namespace

TReportEditor::TReportEditor(TReportTemplate& page)
    : m_page(page) {}

void TReportEditor::invalidate(const TRect& rect) const {
    if (OnInvalidate)
        OnInvalidate(rect);
}

// One pixel more on every side: the borders drawn on the edges.
void TReportEditor::invalidateGrown(const TRect& rect) const {
    invalidate({rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1});
}

bool TReportEditor::IsCellSelected(const TReportCell* cell) const {
    return cell && SelectedCells.contains(cell);
}

bool TReportEditor::AddSelectedCell(TReportCell* cell) {
    if (!cell || IsCellSelected(cell))
        return false;
    SelectedCells.append(cell);
    // The cell selected last becomes the current one, and deselecting it later does not change
    // CurrentCell.
    CurrentCell = cell;
    CurrentFont = cell->LogFont;
    invalidate(cell->CellRect);
    return true;
}

bool TReportEditor::RemoveSelectedCell(TReportCell* cell) {
    if (!IsCellSelected(cell))
        return false;
    invalidate(cell->CellRect);
    SelectedCells.removeAll(cell);
    return true;
}

void TReportEditor::ClearSelect() {
    while (!SelectedCells.isEmpty())
        RemoveSelectedCell(SelectedCells.first());
}

TReportCell* TReportEditor::CellFromPoint(int x, int y) const {
    TReportCell* found = nullptr;
    for (const auto& line : m_page.Lines) {
        // Both ends of a line count here, but a cell leaves out its lower edge. For lines from 0
        // to 20 and from 20 to 40, y = 20 looks at both and ends up with the cell of the second.
        if (y < line->LineTop || y > line->LineTop + line->GetLineHeight())
            continue;
        for (const auto& cell : line->Cells) {
            const TRect& r = cell->CellRect;
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
                // A slave answers with its owner, so a click anywhere in a merged block reaches
                // the cell that is drawn.
                found = cell->OwnerCell ? cell->OwnerCell : cell.get();
                break;
            }
        }
    }
    return found;
}

void TReportEditor::UpdateLines() {
    QList<TRect> before;
    for (const auto& line : m_page.Lines)
        before << line->LineRect;
    m_page.UpdateLines();
    for (size_t i = 0; i < m_page.Lines.size(); ++i) {
        const TReportLine& line = *m_page.Lines[i];
        const TRect old = i < size_t(before.size()) ? before[qsizetype(i)] : TRect{};
        const TRect& now = line.LineRect;
        if (old == now)
            continue;
        // A merged block is drawn from its owner, whose line may not have changed, so it has to be
        // reported when only a slave's line did.
        for (const auto& cell : line.Cells)
            if (cell->OwnerCell)
                invalidate(cell->OwnerCell->CellRect);
        invalidate({old.left, old.top, old.right + 1, old.bottom + 1});
        invalidate({now.left, now.top, now.right + 1, now.bottom + 1});
    }
}

void TReportEditor::ForgetCells() {
    SelectedCells.clear();
    CurrentCell = nullptr;
    EditCell = nullptr;
}

void TReportEditor::ClearTemplate() {
    ForgetCells();
    m_page.ClearTemplate();
    invalidate({0, 0, m_page.PageWidth, m_page.PageHeight});
}

void TReportEditor::forget(const TReportCell* cell) {
    SelectedCells.removeAll(cell);
    if (CurrentCell == cell)
        CurrentCell = nullptr;
    if (EditCell == cell) {
        // The handler runs while EditCell is still set and the cell still exists.
        if (OnEditCellFreed)
            OnEditCellFreed();
        EditCell = nullptr;
    }
}

void TReportEditor::freeCell(TReportCell* cell) {
    forget(cell);
    // The returned owner is dropped at once, which destroys the cell, and its destructor loosens
    // the merge links. The pointer must not be used afterwards.
    takeFromLine(cell);
}

TReportCell* TReportEditor::rightNeighbour(const TReportCell* cell) const {
    const qsizetype at = indexInLine(cell);
    return at + 1 < cell->OwnerLine->CellCount() ? cell->OwnerLine->CellAt(at + 1) : nullptr;
}

bool TReportEditor::CanSplit() const {
    return SelectedCells.size() == 1 && SelectedCells.first()->SlaveCount() > 0;
}

bool TReportEditor::NewTable(int columns, int lines) {
    // False means only that the page already has lines. Counts below 1 make nothing and still
    // return true.
    if (m_page.LineCount() > 0)
        return false;
    if (columns < 1 || lines < 1)
        return true;
    TReportLine* first = m_page.AppendLine();
    first->LineTop = m_page.TopMarginPx;
    // The page's own width: the window may show it at another zoom.
    first->CreateLine(m_page.LeftMarginPx, columns,
                      m_page.PageWidth - m_page.LeftMarginPx - m_page.RightMarginPx);
    first->LineIndex = 0;
    for (int i = 1; i < lines; ++i)
        AddLine();
    // A table of one line is laid out too.
    UpdateLines();
    return true;
}

void TReportEditor::AddLine() {
    if (!CanAdd() || m_page.LineCount() == 0)
        return;
    const TReportLine* last = m_page.Lines.back().get();
    TReportLine* line = m_page.AppendLine();
    // The top is set before the cells are copied, since a cell's rectangle and the search for the
    // bottom-most slave read it from the line.
    line->LineTop = last->LineTop + last->GetLineHeight();
    line->CopyLine(*last, false);
    line->LineIndex = std::int32_t(m_page.LineCount() - 1);
    UpdateLines();
}

void TReportEditor::InsertLine() {
    if (!CanInsert())
        return;
    const TReportLine* below = SelectedCells.first()->OwnerLine;
    TReportLine* line = m_page.InsertLine(indexOfLine(m_page, below));
    line->LineTop = below->LineTop;
    line->CopyLine(*below, true);
    line->LineIndex = below->LineIndex;
    UpdateLines();
}

void TReportEditor::DeleteLine() {
    if (SelectedCells.isEmpty())
        return;
    // Noted before ClearSelect empties the list they come from; several cells of one line count
    // once.
    QList<const TReportLine*> noted;
    for (const TReportCell* cell : std::as_const(SelectedCells))
        if (!noted.contains(cell->OwnerLine))
            noted << cell->OwnerLine;
    ClearSelect();
    for (qsizetype i = m_page.LineCount() - 1; i >= 0; --i) {
        TReportLine* line = m_page.LineAt(i);
        if (!noted.contains(line))
            continue;
        invalidateGrown(line->LineRect);
        for (const auto& cell : line->Cells) {
            // A slave leaves a block whose owner may stay, and the slaves of an owner deleted here
            // become cells of their own, with their height measured afresh.
            if (cell->OwnerCell)
                cell->OwnerCell->RemoveSlave(cell.get());
            cell->RemoveAllSlaves();
            forget(cell.get());
        }
        m_page.Lines.erase(m_page.Lines.begin() + i);
    }
    UpdateLines();
}

void TReportEditor::AddCell() {
    if (SelectedCells.size() != 1)
        return;
    TReportLine* line = SelectedCells.first()->OwnerLine;
    const TReportCell* last = line->Cells.back().get();
    TReportCell* cell = insertIntoLine(line, line->CellCount());
    cell->CopyCell(*last, false);
    // Right of a merged block the new cell belongs to no merge: a slave there would never be
    // drawn nor chosen.
    if (cell->OwnerCell)
        cell->OwnerCell->RemoveSlave(cell);
    cell->CellLeft = last->CellLeft + last->CellWidth;
    UpdateLines();
}

void TReportEditor::InsertCell() {
    if (SelectedCells.size() != 1)
        return;
    TReportCell* selected = SelectedCells.first();
    TReportCell* cell = insertIntoLine(selected->OwnerLine, indexInLine(selected));
    // The copy stands left of the selected cell. If that cell owns a merge, only its layout and
    // look are taken over, not its slaves.
    cell->CopyCell(*selected, false);
    UpdateLines();
}

void TReportEditor::DeleteCell() {
    if (SelectedCells.isEmpty())
        return;
    // Copies of both lists are walked, because freeing a cell takes it out of the selection and
    // out of its owner's slaves.
    const QList<TReportCell*> selected = SelectedCells;
    for (qsizetype i = selected.size() - 1; i >= 0; --i) {
        TReportCell* cell = selected[i];
        const QList<TReportCell*> slaves = cell->SlaveCells;
        for (qsizetype s = slaves.size() - 1; s >= 0; --s)
            freeCell(slaves[s]);
        cell->SlaveCells.clear();
        invalidate(cell->CellRect);
        freeCell(cell);
    }
    SelectedCells.clear();
    for (qsizetype i = m_page.LineCount() - 1; i >= 0; --i)
        if (m_page.LineAt(i)->CellCount() == 0) {
            invalidateGrown(m_page.LineAt(i)->LineRect);
            m_page.Lines.erase(m_page.Lines.begin() + i);
        }
    UpdateLines();
}

void TReportEditor::CombineCell() {
    if (SelectedCells.size() < 2)
        return;
    QList<TReportCell*> working = SelectedCells;
    for (const TReportCell* cell : std::as_const(SelectedCells))
        for (TReportCell* slave : cell->SlaveCells)
            if (!working.contains(slave))
                working << slave;

    // The span of the working cells in each line; every line must span the same columns.
    struct Span {
        std::int32_t Left = 65535;
        std::int32_t Right = 0;
    };
    QHash<const TReportLine*, Span> spans;
    for (const TReportCell* cell : std::as_const(working)) {
        Span& span = spans[cell->OwnerLine];
        span.Left = std::min(span.Left, cell->CellLeft);
        span.Right = std::max(span.Right, cell->CellRect.right);
    }
    const Span first = spans.begin().value();
    // Cells from 40 to 100 and from 100 to 200 in one line fit a single cell from 40 to 200 in the
    // next. If that one ended at 180, the call would stop here with the page untouched.
    for (const Span& span : std::as_const(spans))
        if (span.Left != first.Left || span.Right != first.Right)
            return;

    QList<TReportCell*> staying;
    for (const auto& line : m_page.Lines) {
        if (!spans.contains(line.get()))
            continue;
        QList<TReportCell*> cells;
        for (const auto& cell : line->Cells)
            if (working.contains(cell.get()))
                cells << cell.get();
        // The leftmost cell of each line takes in the widths of the others: 60 and 100 make 160.
        // The others are freed together with their texts.
        TReportCell* kept = cells.first();
        for (qsizetype i = 1; i < cells.size(); ++i) {
            kept->SetCellWidth(kept->CellWidth + cells[i]->CellWidth);
            working.removeAll(cells[i]);
            freeCell(cells[i]);
        }
        staying << kept;
    }
    // The lines were walked from the top, so the first kept cell is the topmost one. AddSlave
    // gathers the texts of the lower ones in it. With a single line there is nothing to tie.
    TReportCell* owner = staying.first();
    for (qsizetype i = 1; i < staying.size(); ++i)
        owner->AddSlave(staying[i]);
    for (const TReportCell* cell : std::as_const(staying))
        invalidate(cell->CellRect);
    ClearSelect();
    AddSelectedCell(owner);
    UpdateLines();
}

void TReportEditor::SplitCell() {
    if (!CanSplit())
        return;
    TReportCell* owner = SelectedCells.first();
    for (const TReportCell* slave : std::as_const(owner->SlaveCells))
        invalidate(slave->CellRect);
    owner->RemoveAllSlaves();
    UpdateLines();
}

void TReportEditor::VSplitCell(int count) {
    if (SelectedCells.size() != 1 || count < 1)
        return;
    TReportCell* cell = SelectedCells.first();
    invalidate(cell->CellRect);
    const std::int32_t width = cell->CellWidth;
    // At most one part for every 12 pixels, rounded: a width of 100 allows 8, even when 10 are
    // asked for. A very narrow cell still counts as one part.
    const int n = std::max(1, std::min(count, int(width / 12.0 + 0.5)));
    const std::int32_t part = width / n;
    const std::int32_t rest = width % n;
    cell->SetCellWidth(part);
    const QList<TReportCell*> slaves = cell->SlaveCells;
    for (TReportCell* slave : slaves)
        slave->SetCellWidth(part);
    for (int k = 1; k < n; ++k) {
        TReportCell* made = insertIntoLine(cell->OwnerLine, indexInLine(cell) + 1);
        made->CopyCell(*cell, false);
        // The pixels left over go to the part made last, so that the widths add up. Since each
        // part is put directly right of the cell, 100 in three becomes 33, 34 and 33 from left to
        // right.
        if (k == n - 1)
            made->SetCellWidth(part + rest);
        // Each slave's line gets the same cells in the same order, so a new part becomes a merged
        // block over the same lines.
        for (TReportCell* slave : slaves) {
            TReportCell* below = insertIntoLine(slave->OwnerLine, indexInLine(slave) + 1);
            below->CopyCell(*made, false);
            made->AddSlave(below);
        }
    }
    UpdateLines();
}

void TReportEditor::SetCellLines(bool left, bool top, bool right, bool bottom, std::int32_t leftWidth,
                                 std::int32_t topWidth, std::int32_t rightWidth, std::int32_t bottomWidth) {
    for (TReportCell* cell : std::as_const(SelectedCells)) {
        cell->SetLeftLine(left);
        cell->SetLeftLineWidth(leftWidth);
        cell->SetTopLine(top);
        cell->SetTopLineWidth(topWidth);
        cell->SetRightLine(right);
        cell->SetRightLineWidth(rightWidth);
        cell->SetBottomLine(bottom);
        cell->SetBottomLineWidth(bottomWidth);
        invalidateGrown(cell->CellRect);
    }
    UpdateLines();
}

void TReportEditor::SetCellDiagonal(std::int32_t bits) {
    for (TReportCell* cell : std::as_const(SelectedCells)) {
        cell->Diagonal = bits;
        invalidate(cell->CellRect);
    }
}

void TReportEditor::SetCellFont(const TLogFont& font) {
    for (TReportCell* cell : std::as_const(SelectedCells)) {
        cell->SetLogFont(font);
        invalidateGrown(cell->CellRect);
    }
    UpdateLines();
}

void TReportEditor::SetCellTextColor(std::uint32_t color) {
    for (TReportCell* cell : std::as_const(SelectedCells)) {
        cell->SetTextColor(color);
        invalidate(cell->CellRect);
    }
}

void TReportEditor::SetCellColor(std::uint32_t textColor, std::uint32_t backColor) {
    for (TReportCell* cell : std::as_const(SelectedCells))
        cell->SetBackColor(backColor);
    // Comes last because it reports the cells for repainting, for both colours.
    SetCellTextColor(textColor);
}

void TReportEditor::SetCellAlign(std::int32_t horizontal, std::int32_t vertical) {
    for (TReportCell* cell : std::as_const(SelectedCells)) {
        cell->HorzAlign = horizontal;
        cell->VertAlign = vertical;
        invalidate(cell->CellRect);
    }
    UpdateLines();
}

void TReportEditor::SetSelectionText(const QString& text) {
    // The needed heights are measured at once, but the lines are neither laid out nor reported;
    // that is left to the caller.
    for (TReportCell* cell : std::as_const(SelectedCells))
        cell->SetCellText(text);
}

void TReportEditor::SetSelectionDispFormat(const QString& format) {
    for (TReportCell* cell : std::as_const(SelectedCells))
        cell->SetCellDispFormat(format);
}

void TReportEditor::EndLineDrag(TReportCell* cell, int y) {
    // The lower edge of a merged block is that of its lowest line, so the drag sets that line's
    // height. With the line's top at 100, y = 150 gives 50.
    TReportCell* target = cell;
    for (TReportCell* slave : std::as_const(cell->SlaveCells))
        if (slave->GetCellTop() > target->GetCellTop())
            target = slave;
    target->CalcMinHeight();
    target->OwnerLine->SetDragHeight(y - target->OwnerLine->LineTop);
    UpdateLines();
}

TReportEditor::ColumnDrag TReportEditor::StartColumnDrag(TReportCell* cell, int clientWidth) const {
    ColumnDrag drag;
    const TReportCell* next = rightNeighbour(cell);
    // The cell and its right neighbour each keep 10 pixels: with edges at 100, 200 and 300, the
    // drag runs from 110 to 290.
    drag.Lowest = cell->CellLeft + 10;
    drag.Highest = next ? next->CellRect.right - 10 : clientWidth - 10;
    const std::int32_t edge = cell->CellRect.right;
    // A selection that touches the edge limits the drag to the rows of selected cells; otherwise
    // the edge moves in all lines that have it. A neighbour's owner is asked too, because a merged
    // block is selected through its owner.
    const bool everyLine = SelectedCells.isEmpty() || !(IsCellSelected(cell) || IsCellSelected(next) ||
                                                        (next && IsCellSelected(next->OwnerCell)));
    for (const auto& line : m_page.Lines)
        for (const auto& candidate : line->Cells) {
            if (candidate->CellRect.right != edge)
                continue;
            const TReportCell* right = rightNeighbour(candidate.get());
            if (everyLine || IsCellSelected(candidate.get()) || IsCellSelected(right)) {
                drag.Cells << candidate.get();
                drag.Lowest = std::max(drag.Lowest, candidate->CellLeft + 10);
                if (right)
                    drag.Highest = std::min(drag.Highest, right->CellRect.right - 10);
            }
            if (!everyLine)
                break;
        }
    return drag;
}

bool TReportEditor::EndColumnDrag(const ColumnDrag& drag, int x) {
    if (drag.Cells.isEmpty())
        return false;
    QList<TReportCell*> cells = drag.Cells;
    // Slaves move with their owner, so that a merged block keeps one width.
    for (const TReportCell* cell : drag.Cells)
        for (TReportCell* slave : cell->SlaveCells)
            if (!cells.contains(slave))
                cells << slave;
    const TReportCell* firstRight = rightNeighbour(cells.first());
    // A merged block right of the edge must lie within the dragged lines. A slave here means that
    // its owner is in another line, and a neighbour reaching below the dragged cells has lines
    // that would stay behind. Both refuse the drag before anything is changed.
    if (firstRight && firstRight->OwnerCell)
        return false;
    std::int32_t lowest = 0;
    for (const TReportCell* cell : std::as_const(cells))
        lowest = std::max(lowest, cell->CellRect.bottom);
    for (const TReportCell* cell : std::as_const(cells))
        if (const TReportCell* right = rightNeighbour(cell); right && right->CellRect.bottom > lowest)
            return false;
    for (TReportCell* cell : std::as_const(cells)) {
        const TRect oldRect = cell->CellRect;
        const std::int32_t oldWidth = cell->CellWidth;
        cell->SetCellWidth(x - cell->CellLeft);
        // Taken from the width really set, as SetCellWidth holds at least 10. For a cell at 100 of
        // width 100, x = 230 gives 30: the neighbour starts 30 later and is 30 narrower, so its
        // right edge stays while x is within the drag's range.
        const std::int32_t moved = cell->CellWidth - oldWidth;
        invalidate(oldRect);
        invalidate(cell->CellRect);
        if (TReportCell* right = rightNeighbour(cell)) {
            const TRect rightRect = right->CellRect;
            right->SetCellLeft(right->CellLeft + moved);
            right->SetCellWidth(right->CellWidth - moved);
            invalidate(rightRect);
            invalidate(right->CellRect);
        }
    }
    UpdateLines();
    return true;
}
