#pragma once

#include <QBrush>
#include <QColor>
#include <QFlags>
#include <QFont>
#include <QString>
#include <functional>

class QPainter;
class QRect;
class QTableView;
class TField;

// The drawing both data grids share: the cell state a window's colouring hook sees, the text
// placement of a data cell and the ledger digit cells of money columns.

enum TGridDrawStateFlag { gdSelected = 0x1, gdFocused = 0x2, gdFixed = 0x4 };
Q_DECLARE_FLAGS(TGridDrawState, TGridDrawStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TGridDrawState)

// What a window may change before a data cell is drawn: its font, the colour of its text and
// the brush its background is filled with. Row is the record being drawn (0-based): the hook
// reads that record's values with the dataset's RowValue or RowText, since the dataset's
// current record is another.
struct TGridCanvas {
    QFont Font;
    QColor FontColor;
    QBrush Brush;
    int Row = -1;
};

// Fired before the text of each data cell is drawn.
using TApplyCellAttrEvent = std::function<void(TField* field, TGridCanvas& canvas, TGridDrawState state)>;

// A number as the grids show it: whole numbers without decimals, others in their shortest form.
QString GridNumberText(double value);

// [x]: x rounded to the nearest integer, halves to even.
int RoundHalfEven(double x);

// The digits of an amount for its ledger cells: two decimals with the point removed, without
// the sign (86.4 gives "8640", 0 gives "000"); negative tells that the amount is below zero.
QString MoneyDigits(double amount, bool* negative);

// Digit cells of a money cell: the longer of the digits and the column's minimum, but no more
// than fit the width at 11 pixels a cell (rounded).
int MoneyCellCount(int digitsLength, int digitCount, int width);

// Draws `cells` ledger cells from the right edge of the rectangle: one digit of `digits` each,
// counted from the right, or a blank when `blank` is set (the cell's own text is empty); red
// digits for a negative amount; ruled between the cells, green after the hundredths and at
// the thousands, red at the decimal point. The rectangle is filled with the brush first.
void DrawMoneyCells(QPainter& painter, const QRect& rect, const QString& digits, int cells, bool negative,
                    bool blank, const QBrush& brush, const QColor& fontColor);

// A display width in characters as pixels, at the stored layouts' 0.16 characters a pixel.
int CharsToPixels(int characters);
// The width a column of the field opens with: its display width, else as many characters as a
// string holds (long texts cut to a readable column), else ten.
int FieldColumnWidth(const TField* field);

// Rules empty rows below the last record of a grid's rows down to its bottom; `cell` may draw
// more into each empty cell of a column.
void DrawEmptyRows(QPainter& painter, const QTableView& view,
                   const std::function<void(int column, const QRect& cell)>& cell);

// Writes a cell text the way the grids do: 2 pixels below the top, 2 from the left edge,
// 3 from the right edge or centred, by the alignment.
void DrawCellText(QPainter& painter, const QRect& rect, const QString& text, Qt::Alignment alignment);
