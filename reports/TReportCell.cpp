/*
 * Keeps a table cell's text, borders and merge links in step with its measured height and its
 * rectangles, and draws it. Changes of width and borders first measure (CalcMinHeight) and then
 * place (CalcCellRect), because placing reads the measured heights. A merge is one level deep: an
 * owner lists its slaves and a slave points back, so both ends have to change together. The owner
 * holds the text, while the slaves lend the height of their lines. Painting only reads the stored
 * rectangles, so the layout must come first.
 */
#include "reports/TReportCell.h"

#include "platform/gui/Colors.h"
#include "reports/TReportLine.h"
#include "reports/TReportTemplate.h"
#include "reports/TReportText.h"

#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <algorithm>

namespace {

constexpr int SmallestWidth = 10;
constexpr std::uint32_t White = 0xFFFFFF;
// The order matches the end points in PaintCell: the first three bits start at the top left
// corner, the last three at the top right.
constexpr std::int32_t DiagonalBits[6] = {0x1, 0x2, 0x4, 0x100, 0x200, 0x400};
// Page pixels between a cell's borders and its picture.
constexpr double PictureInset = 3;

int roundHalfUp(double value) {
    return int(value + 0.5);
}

// The height of an empty cell: one line's room between its top and bottom borders. Heights are
// held to what a page holds, however wide the borders or long the text.
std::int32_t minimumHeight(const TReportCell& cell) {
    // With both widths at 1 the sum is 20. A width counts even when its border is switched off.
    return TReportTemplate::ClampExtent(qint64(18) + cell.TopLineWidth + cell.BottomLineWidth);
}

} // namespace

TReportCell::~TReportCell() {
    if (OwnerCell)
        OwnerCell->SlaveCells.removeAll(this);
    // A slave is released only if it still points here, as the open fields can give it another
    // owner.
    for (TReportCell* slave : std::as_const(SlaveCells))
        if (slave->OwnerCell == this)
            slave->OwnerCell = nullptr;
}

void TReportCell::SetOwnerLine(TReportLine* line) {
    if (line)
        OwnerLine = line;
}

void TReportCell::SetOwnerCell(TReportCell* cell) {
    // Sets this end of the link only; the owner's SlaveCells is left to the caller.
    OwnerCell = cell;
}

void TReportCell::AddSlave(TReportCell* cell) {
    if (!cell || cell == this || SlaveCells.contains(cell))
        return;
    // A cell is the slave of one owner at a time.
    if (cell->OwnerCell)
        cell->OwnerCell->RemoveSlave(cell);
    // The link is set before the text is cleared, so that SetCellText measures the cell as a
    // slave. The owner's MergedTextHeight stays as it was until its next CalcMinHeight.
    cell->OwnerCell = this;
    CellText += cell->CellText;
    cell->SetCellText(QString());
    SlaveCells.append(cell);
    // A slave that owned cells itself hands them over, which keeps the merge one level deep. The
    // list is copied first because RemoveAllSlaves empties it.
    const QList<TReportCell*> taken = cell->SlaveCells;
    cell->RemoveAllSlaves();
    for (TReportCell* slave : taken) {
        SlaveCells.append(slave);
        slave->OwnerCell = this;
    }
}

void TReportCell::RemoveAllSlaves() {
    for (TReportCell* slave : std::as_const(SlaveCells)) {
        // The link goes first, so that CalcMinHeight measures the cell's own text and not its
        // share of the merge.
        slave->OwnerCell = nullptr;
        slave->CalcMinHeight();
    }
    SlaveCells.clear();
}

void TReportCell::RemoveSlave(TReportCell* cell) {
    if (!cell || !SlaveCells.removeAll(cell))
        return;
    cell->OwnerCell = nullptr;
}

void TReportCell::SetCellLeft(std::int32_t x) {
    if (x == CellLeft)
        return;
    CellLeft = x;
    CalcCellRect();
}

void TReportCell::SetCellWidth(std::int32_t width) {
    if (width == CellWidth)
        return;
    // A request for 4 gives a cell of 10, so callers must read the width back.
    CellWidth = std::max(width, SmallestWidth);
    layoutChanged();
}

void TReportCell::layoutChanged() {
    CalcMinHeight();
    CalcCellRect();
}

void TReportCell::SetLeftLine(bool on) {
    if (on != LeftLine) {
        LeftLine = on;
        layoutChanged();
    }
}

void TReportCell::SetLeftLineWidth(std::int32_t width) {
    if (width != LeftLineWidth) {
        LeftLineWidth = width;
        layoutChanged();
    }
}

void TReportCell::SetTopLine(bool on) {
    if (on != TopLine) {
        TopLine = on;
        layoutChanged();
    }
}

void TReportCell::SetTopLineWidth(std::int32_t width) {
    if (width != TopLineWidth) {
        TopLineWidth = width;
        layoutChanged();
    }
}

void TReportCell::SetRightLine(bool on) {
    if (on != RightLine) {
        RightLine = on;
        layoutChanged();
    }
}

void TReportCell::SetRightLineWidth(std::int32_t width) {
    if (width != RightLineWidth) {
        RightLineWidth = width;
        layoutChanged();
    }
}

void TReportCell::SetBottomLine(bool on) {
    if (on != BottomLine) {
        BottomLine = on;
        layoutChanged();
    }
}

void TReportCell::SetBottomLineWidth(std::int32_t width) {
    if (width != BottomLineWidth) {
        BottomLineWidth = width;
        layoutChanged();
    }
}

void TReportCell::SetCellText(const QString& text) {
    if (text == CellText)
        return;
    CellText = text;
    CalcMinHeight();
}

void TReportCell::SetLogFont(const TLogFont& font) {
    LogFont = font;
    CalcMinHeight();
}

void TReportCell::SetCellDispFormat(const QString& format) {
    CellDispFormat = format;
}

std::int32_t TReportCell::GetCellTop() const {
    return OwnerLine ? OwnerLine->LineTop : 0;
}

std::int32_t TReportCell::GetOwnerLineHeight() const {
    return OwnerLine ? OwnerLine->GetLineHeight() : 0;
}

std::int32_t TReportCell::GetCellHeight() const {
    return OwnerLine ? std::max(RequiredCellHeight, CellHeight) : 0;
}

void TReportCell::CalcMinHeight() {
    const std::int32_t minimum = minimumHeight(*this);
    // With the margin of 5, a cell up to 10 wide has no room for text, so nothing is measured, not
    // even for a slave.
    if (CellWidth <= 2 * CellLeftMargin) {
        RequiredCellHeight = minimum;
        return;
    }
    if (OwnerCell) {
        calcSlaveHeight();
        return;
    }
    // An empty cell is as high as one line of Chinese text; a text that ends with a line
    // break gets the empty line after it, which the line breaking does not count.
    // The text is measured as wide as it is drawn (its text rectangle), so that a text that
    // just fills the inner margins breaks where the drawing does and stays inside the cell.
    const QString text = CellText.isEmpty() ? QStringLiteral("汉") : CellText;
    // The same width CalcCellRect gives TextRect: a cell 100 wide is measured at 88, a merge owner
    // at 89, as its right inset is one pixel smaller.
    const std::int32_t width = CellWidth - 2 * CellLeftMargin - (SlaveCells.isEmpty() ? 2 : 1);
    int height = TReportText::MeasureHeight(LogFont, text, width, HorzAlign);
    if (CellText.size() >= 2 && CellText.endsWith(QStringLiteral("\r\n")))
        height += TReportText::MeasureHeight(LogFont, QStringLiteral("A"), width, HorzAlign);
    if (height <= 0)
        height = 16;
    // The 2 stands for one pixel above and one below the text, which CalcCellRect takes off again.
    // A text 16 high with borders of 1 needs 20, as much as an empty cell's minimum.
    const std::int32_t needed =
        TReportTemplate::ClampExtent(qint64(height) + 2 + TopLineWidth + BottomLineWidth);
    if (SlaveCells.isEmpty()) {
        RequiredCellHeight = needed;
        return;
    }
    MergedTextHeight = needed;
    RequiredCellHeight = minimum;
    // The owner's line has to be current before the slaves are measured, since they count its
    // height towards the text's.
    if (OwnerLine)
        OwnerLine->CalcLineHeight();
    for (TReportCell* slave : std::as_const(SlaveCells))
        slave->CalcMinHeight();
}

// A merge owner's own line needs only the minimum; what its text lacks over all its lines is
// added to the line of its bottom-most slave.
void TReportCell::calcSlaveHeight() {
    RequiredCellHeight = minimumHeight(*this);
    qint64 sum = 0;
    std::int32_t bottomTop = 0;
    const TReportCell* bottom = nullptr;
    for (TReportCell* slave : std::as_const(OwnerCell->SlaveCells)) {
        // Back to the minimum first, with the line following, so that height added by an earlier
        // call is not counted again in the sum.
        slave->RequiredCellHeight = minimumHeight(*slave);
        if (slave->OwnerLine)
            slave->OwnerLine->CalcLineHeight();
        sum += slave->GetOwnerLineHeight();
        // Of slaves with equal tops the first one counts. While all tops are still 0 no slave is
        // the bottom one, and nothing is added.
        if (slave->GetCellTop() > bottomTop) {
            bottomTop = slave->GetCellTop();
            bottom = slave;
        }
    }
    if (bottom != this)
        return;
    const qint64 total = OwnerCell->GetOwnerLineHeight() + sum;
    // Example: an owner line and two slave lines of 20 each make 60. A text that needs 100 lacks
    // 40, so the bottom slave asks for 60 and the block reaches 100.
    if (total < OwnerCell->MergedTextHeight)
        RequiredCellHeight =
            TReportTemplate::ClampExtent(qint64(GetOwnerLineHeight()) + OwnerCell->MergedTextHeight - total);
}

void TReportCell::CalcCellRect() {
    const std::int32_t top = GetCellTop();
    std::int32_t height = GetOwnerLineHeight();
    std::int32_t needed = RequiredCellHeight;
    std::int32_t rightInset = CellLeftMargin + 1;
    if (!SlaveCells.isEmpty()) {
        // The slaves lie in lines of their own, so that their heights add up to no more than
        // the page's lines do.
        qint64 total = height;
        for (const TReportCell* slave : std::as_const(SlaveCells))
            total += slave->GetOwnerLineHeight();
        height = std::int32_t(std::min<qint64>(total, TReportTemplate::MaxPosition));
        needed = MergedTextHeight;
        rightInset = CellLeftMargin;
    }
    CellRect = {CellLeft, top, CellLeft + CellWidth, top + height};
    TextRect.left = CellRect.left + CellLeftMargin + 1;
    TextRect.top = CellRect.top + TopLineWidth + 1;
    TextRect.right = CellRect.right - rightInset;
    TextRect.bottom = TextRect.top + needed - 2 - TopLineWidth - BottomLineWidth;
    std::int32_t shift = 0;
    // In a cell 60 high that needs 20, the middle moves the text down by 20 and the bottom by 40.
    // An odd rest of 5 moves it by 3.
    if (VertAlign == 1)
        shift = roundHalfUp((height - needed) / 2.0);
    else if (VertAlign == 2)
        shift = height - needed;
    TextRect.top += shift;
    TextRect.bottom += shift;
}

void TReportCell::CopyCell(const TReportCell& source, bool insertMode) {
    CellLeftMargin = source.CellLeftMargin;
    CellIndex = source.CellIndex;
    CellLeft = source.CellLeft;
    CellWidth = source.CellWidth;
    CellHeight = source.CellHeight;
    RequiredCellHeight = source.RequiredCellHeight;
    LeftLine = source.LeftLine;
    LeftLineWidth = source.LeftLineWidth;
    TopLine = source.TopLine;
    TopLineWidth = source.TopLineWidth;
    RightLine = source.RightLine;
    RightLineWidth = source.RightLineWidth;
    BottomLine = source.BottomLine;
    BottomLineWidth = source.BottomLineWidth;
    Diagonal = source.Diagonal;
    TextColor = source.TextColor;
    BackColor = source.BackColor;
    HorzAlign = source.HorzAlign;
    VertAlign = source.VertAlign;
    LogFont = source.LogFont;
    // The rectangles belong to the source's place. The slave list is not taken over either, so the
    // copy of an owner starts without slaves.
    CellRect = {};
    TextRect = {};
    TReportCell* owner = source.OwnerCell;
    if (!owner)
        return;
    // Insert mode writes both ends of the link itself, because AddSlave would put the cell at the
    // end. The cell must not be in another merge yet, as no old link is undone here.
    if (insertMode) {
        const qsizetype at = owner->SlaveCells.indexOf(&source);
        owner->SlaveCells.insert(at < 0 ? owner->SlaveCells.size() : at, this);
        OwnerCell = owner;
    } else {
        owner->AddSlave(this);
    }
}

void TReportCell::PaintPicture(QPainter& painter) const {
    if (OwnerCell || !HasPicture || Picture.IsEmpty())
        return;
    const QImage image = Picture.Image();
    const QRectF room(CellRect.left + PictureInset, CellRect.top + PictureInset,
                      double(CellRect.Width()) - 2 * PictureInset,
                      double(CellRect.Height()) - 2 * PictureInset);
    if (image.isNull() || room.width() <= 0 || room.height() <= 0)
        return;
    // Small pictures are enlarged too: 20 by 10 in a room of 100 by 100 becomes 100 by 50.
    const QSizeF size = QSizeF(image.size()).scaled(room.size(), Qt::KeepAspectRatio);
    const QRectF target(room.center() - QPointF(size.width() / 2, size.height() / 2), size);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
    painter.restore();
}

void TReportCell::PaintCell(QPainter& painter, bool printLook) const {
    if (OwnerCell)
        return;
    painter.save();
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setBrush(Qt::NoBrush);
    const TRect& r = CellRect;
    // White is left unpainted so that a picture drawn beforehand stays visible. The fill leaves
    // out the rows of the top and bottom edges: a cell from 0 to 20 is filled from 1 to 19.
    if (BackColor != White)
        painter.fillRect(QRect(r.left, r.top + 1, r.right + 1 - r.left, r.bottom - r.top - 1),
                         TColorToQColor(BackColor));

    const QPen grid(QColor(192, 192, 192), 1);
    const auto border = [&](bool set, std::int32_t width, bool gridShown, QPoint from, QPoint to) {
        if (set)
            painter.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::SquareCap));
        else if (!printLook && gridShown)
            painter.setPen(grid);
        else
            return;
        painter.drawLine(from, to);
    };
    const bool firstLine = OwnerLine && OwnerLine->LineIndex == 0;
    // Neighbours share an edge, so the grey line between them is left to the cell on the left or
    // above. Only the first cell and the first line draw a grey left or top line of their own.
    border(LeftLine, LeftLineWidth, CellIndex == 0, {r.left, r.top}, {r.left, r.bottom});
    border(TopLine, TopLineWidth, firstLine, {r.left, r.top}, {r.right, r.top});
    border(RightLine, RightLineWidth, true, {r.right, r.top}, {r.right, r.bottom});
    border(BottomLine, BottomLineWidth, true, {r.left, r.bottom}, {r.right, r.bottom});

    if (Diagonal != 0) {
        painter.setPen(QPen(Qt::black, 1));
        const int midX = roundHalfUp((double(r.left) + r.right) / 2);
        const int midY = roundHalfUp((double(r.top) + r.bottom) / 2);
        const QPoint topLeft(r.left + 1, r.top + 1), topRight(r.right - 1, r.top + 1);
        const QPoint ends[6] = {{r.right - 1, r.bottom - 1}, {r.right - 1, midY}, {midX, r.bottom - 1},
                                {r.left + 1, r.bottom - 1},  {r.left + 1, midY},  {midX, r.bottom - 1}};
        // Bits combine: 0x101 draws both full diagonals, an X across the cell.
        for (int i = 0; i < 6; ++i)
            if (Diagonal & DiagonalBits[i])
                painter.drawLine(i < 3 ? topLeft : topRight, ends[i]);
    }

    if (!CellText.isEmpty()) {
        painter.setPen(TColorToQColor(TextColor));
        TReportText::Draw(painter, TextRect, LogFont, CellText, HorzAlign);
    }
    painter.restore();
}
