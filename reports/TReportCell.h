#pragma once

#include "reports/TLogFont.h"
#include "reports/TRect.h"
#include "reports/TReportPicture.h"

#include <QList>
#include <QString>
#include <cstdint>

class QPainter;
class TReportLine;

// One cell of a template line: its text or field reference, borders, diagonals, colours,
// alignment, font and picture, and its place in a merge. Positions are page pixels.
//
// The fields are open because the stream and the copies set them as stored; edits go through
// the setters, which keep the cell's heights and rectangles current.
class TReportCell {
public:
    TReportCell() = default;
    // Leaves its merge: a slave leaves its owner's list, an owner's slaves are released.
    ~TReportCell();
    TReportCell(const TReportCell&) = delete;
    TReportCell& operator=(const TReportCell&) = delete;

    std::int32_t CellLeftMargin = 5;
    TReportLine* OwnerLine = nullptr;
    TReportCell* OwnerCell = nullptr;
    QList<TReportCell*> SlaveCells;
    std::int32_t CellIndex = -1;
    std::int32_t CellLeft = 0;
    std::int32_t CellWidth = 0;
    TRect CellRect;
    TRect TextRect;
    std::int32_t CellHeight = 0;
    std::int32_t RequiredCellHeight = 0;
    std::int32_t MergedTextHeight = 0;
    bool LeftLine = true;
    std::int32_t LeftLineWidth = 1;
    bool TopLine = true;
    std::int32_t TopLineWidth = 1;
    bool RightLine = true;
    std::int32_t RightLineWidth = 1;
    bool BottomLine = true;
    std::int32_t BottomLineWidth = 1;
    std::int32_t Diagonal = 0;
    std::uint32_t TextColor = 0x000000;
    std::uint32_t BackColor = 0xFFFFFF;
    std::int32_t HorzAlign = 0;
    std::int32_t VertAlign = 1;
    QString CellText;
    QString CellDispFormat;
    TReportPicture Picture;
    bool HasPicture = false;
    TLogFont LogFont = TLogFont::CellDefault();

    void SetOwnerLine(TReportLine* line);
    void SetOwnerCell(TReportCell* cell);
    int SlaveCount() const { return int(SlaveCells.size()); }

    void AddSlave(TReportCell* cell);
    void RemoveAllSlaves();
    void RemoveSlave(TReportCell* cell);

    void SetCellLeft(std::int32_t x);
    void SetCellWidth(std::int32_t width);
    void SetLeftLine(bool on);
    void SetLeftLineWidth(std::int32_t width);
    void SetTopLine(bool on);
    void SetTopLineWidth(std::int32_t width);
    void SetRightLine(bool on);
    void SetRightLineWidth(std::int32_t width);
    void SetBottomLine(bool on);
    void SetBottomLineWidth(std::int32_t width);
    void SetCellText(const QString& text);
    void SetLogFont(const TLogFont& font);
    void SetTextColor(std::uint32_t color) { TextColor = color; }
    void SetBackColor(std::uint32_t color) { BackColor = color; }
    void SetCellDispFormat(const QString& format);

    std::int32_t GetCellTop() const;
    std::int32_t GetOwnerLineHeight() const;
    std::int32_t GetCellHeight() const;

    // The height the cell's content needs: RequiredCellHeight, and for a merge owner also
    // MergedTextHeight and the heights of its slaves.
    void CalcMinHeight();
    // CellRect and TextRect from the cell's line and, for an owner, its slaves' lines.
    void CalcCellRect();
    // Copies the layout and look of source, not its text, format, picture or line. A copy of
    // a slave joins the same merge: right before the source in insert mode, else at the end.
    void CopyCell(const TReportCell& source, bool insertMode);

    // Draws the cell in page pixels: background, borders (grey grid lines for unset borders
    // unless printLook), diagonals and text. A slave draws nothing; the picture is drawn by
    // whoever shows or prints the page, through PaintPicture before the cell.
    void PaintCell(QPainter& painter, bool printLook) const;
    // Draws the picture in page pixels, as large as the cell's rectangle holds it 3 pixels inside
    // its borders, centred and keeping its aspect ratio: the same on screen and on paper.
    void PaintPicture(QPainter& painter) const;

private:
    void calcSlaveHeight();
    void layoutChanged();
};
