#pragma once

#include "reports/TRect.h"

#include <QString>
#include <QStringList>

class QPainter;
class TLogFont;

// How a cell's text breaks into lines, measured and drawn the same way: at CR, LF and CR LF,
// at word boundaries, between Chinese characters, and inside a word wider than the line. A
// break that ends the text opens no further line. Lines are the font's LineHeight apart.
// Layout happens once in page pixels with unhinted metrics and is drawn under whatever
// transform the painter has, so a page breaks its lines alike on screen, printer and PDF.
namespace TReportText {

// The text's lines when broken to the given width (page pixels). A line keeps the blanks it
// ends with; line breaks are not part of any line.
QStringList Lines(const TLogFont& font, const QString& text, int width, int horzAlign);

// Height of the text's lines when broken to the given width (page pixels).
int MeasureHeight(const TLogFont& font, const QString& text, int width, int horzAlign);

// Draws the text into rect: lines from the top, broken to the rect's width, centred for
// horzAlign 1, right-aligned for 2, left for any other value. Lines below the rect are drawn
// too, as the cell's own text rectangle may be smaller than its text.
void Draw(QPainter& painter, const TRect& rect, const TLogFont& font, const QString& text, int horzAlign);

} // namespace TReportText
