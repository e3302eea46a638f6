#pragma once

#include "reports/TReportLine.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class QIODevice;
class QRectF;
class QSizeF;
class QTransform;

// One template or one built page: the page geometry and the lines, in page pixels (pixels of
// the paper at 96 dots per inch and zoom 100, origin at the paper's top-left corner). The grid
// control shows one, the report engine builds pages as such, and the template stream stores
// exactly these fields.
class TReportTemplate {
public:
    // The messages of the three readers of the template stream.
    static const QString ControlFormatMessage; // "格式不正确"
    static const QString FileFormatMessage;    // "打开报表错误"
    static const QString StreamFormatMessage;  // "格式不正确..."

    // What a page holds, in page pixels: no length (page size, margin, width, height, border)
    // beyond MaxExtent, over eight metres of paper, and no more than MaxExtent lines, nor cells
    // in a line. Every position then lies within MaxPosition, every line under the one above at
    // its tallest, and the sums of the layout stay far inside 32 bits.
    static constexpr std::int32_t MaxExtent = 32767;
    static constexpr std::int32_t MaxPosition = MaxExtent * (MaxExtent + 1);
    // A computed length held to MaxExtent.
    static std::int32_t ClampExtent(qint64 length);

    // A new template: zoom 100, margins 20, 10, 20, 15 mm (left, right, top, bottom) and their
    // pixels, the paper size used without a printer, no lines.
    TReportTemplate();
    ~TReportTemplate();
    TReportTemplate(const TReportTemplate&) = delete;
    TReportTemplate& operator=(const TReportTemplate&) = delete;

    std::int32_t Zoom = 100;
    std::int32_t PageWidth = 758;
    std::int32_t PageHeight = 1037;
    std::int32_t LeftMarginMM = 20;
    std::int32_t TopMarginMM = 20;
    std::int32_t RightMarginMM = 10;
    std::int32_t BottomMarginMM = 15;
    std::int32_t LeftMarginPx = 0;
    std::int32_t TopMarginPx = 0;
    std::int32_t RightMarginPx = 0;
    std::int32_t BottomMarginPx = 0;
    // Carried through the stream, never interpreted.
    std::uint8_t ReservedByte = 1;
    std::int32_t ReservedValue1 = 2000;
    std::int32_t ReservedValue2 = 1;
    // The printer settings chosen for the template, as the printer's device mode holds them.
    std::int32_t PaperSize = 0;
    std::int32_t PaperOrientation = 0;
    std::int32_t PaperLength = 0;
    std::int32_t PaperWidth = 0;
    std::int32_t FooterLineIndex = 0;
    // Page size to keep; 0 takes the printer's page.
    std::int32_t SavedPageWidth = 0;
    std::int32_t SavedPageHeight = 0;
    std::vector<std::unique_ptr<TReportLine>> Lines;

    TReportLine* LineAt(qsizetype index) const { return Lines[size_t(index)].get(); }
    qsizetype LineCount() const { return qsizetype(Lines.size()); }
    // A new empty line owned by the template, at index (appended when index is the count).
    TReportLine* InsertLine(qsizetype index);
    TReportLine* AppendLine() { return InsertLine(LineCount()); }

    // Millimetres left, top, right, bottom.
    void GetMargin(std::int32_t& left, std::int32_t& top, std::int32_t& right, std::int32_t& bottom) const;
    // Stores the millimetres and their pixels, then lays the lines out; nothing when unchanged.
    void SetMargin(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);

    // Page pixels to millimetres on paper, where the printer reaches the part of the sheet
    // given (millimetres from the sheet's top-left corner): the page's corner at that part's
    // corner and the page as large as that part holds it, at one scale across and down, so
    // that a printout keeps the page's proportions whatever the shape of its paper. A sheet
    // the printer reaches whole, as the PDF does, is the part from (0, 0) of its size.
    QTransform PaperTransform(const QRectF& printableMillimetres) const;
    QTransform PaperTransform(const QSizeF& sheetMillimetres) const;

    // A page taken from a paper narrower than the lines drawn on it grows, keeping the paper's
    // proportions, until its widest line and the right margin fit: the page then prints whole
    // on that paper, smaller, rather than cut. Takes the laid-out line rectangles; the saved
    // size follows.
    void GrowToHoldLines();

    // The layout pass: merge owners' heights, line heights, line tops from the top margin and
    // every rectangle; renumbers lines and cells.
    void UpdateLines();
    // Frees every line.
    void ClearTemplate();

    // Writes the stream at position with magic 0xAA57 and zoom 100, leaving the device after
    // the trailer. Bytes beyond the trailer stay.
    void SaveTemplate(QIODevice& device, qint64 position);
    // Reads a stream written at position into a fresh template and takes it over only when it
    // is whole; throws EReportFormat(message) and keeps this template otherwise. The zoom reads
    // as 100 and the page size is kept as the saved one. No layout pass runs: stored
    // rectangles and heights stand until the holder runs one.
    void LoadTemplate(QIODevice& device, qint64 position, const QString& message);
    // The file is replaced whole or not at all; EFCreateError when it cannot be written.
    void SaveToFile(const QString& fileName);
    // EFOpenError when the file cannot be opened; EReportFormat(ControlFormatMessage) when it
    // holds no template.
    void LoadFromFile(const QString& fileName);
};
