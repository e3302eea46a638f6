/*
 * Holds the drawing and measuring helpers of the grids, which keep no state between calls. An
 * amount passes through MoneyDigits for its digits, MoneyCellCount for the number of cells and
 * DrawMoneyCells for the picture. Column widths go from characters to pixels through
 * FieldColumnWidth and CharsToPixels. DrawEmptyRows continues a grid's ruling below its last
 * record.
 */
#include "framework/QVGridPaint.h"

#include "platform/db/TField.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLocale>
#include <QPainter>
#include <QRect>
#include <QStyle>
#include <QStyleOption>
#include <QTableView>
#include <cmath>

QString GridNumberText(double value) {
    // The finite test and the limit keep the cast to an integer within range: 12.0 gives "12",
    // 12.5 goes on to the shortest form.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(qlonglong(value));
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

int RoundHalfEven(double x) {
    // nearbyint follows the current rounding mode, by default halves to even: 2.5 gives 2 and 3.5
    // gives 4.
    return int(std::nearbyint(x));
}

QString MoneyDigits(double amount, bool* negative) {
    // Rounding comes before the sign test: -86.4 becomes "-86.40", then "-8640", then "8640" with
    // negative set. -0.001 ends as "000" with negative cleared below. The pointer must not be
    // null.
    QString t = QString::asprintf("%.2f", amount);
    t.remove(QLatin1Char('.'));
    *negative = t.startsWith(QLatin1Char('-'));
    if (*negative)
        t = t.mid(1).trimmed();
    // An amount that rounds to zero is no debt.
    if (*negative && t.count(QLatin1Char('0')) == t.size())
        *negative = false;
    return t;
}

int MoneyCellCount(int digitsLength, int digitCount, int width) {
    int n = qMax(digitsLength, digitCount);
    const double fit = width / 11.0;
    // With 10 digits, a width of 100 fits 9.09 and gives 9 cells, while 105 fits 9.55 and rounds
    // back to 10.
    if (n > fit)
        n = RoundHalfEven(fit);
    return qMax(n, 0);
}

void DrawMoneyCells(QPainter& painter, const QRect& rect, const QString& digits, int cells, bool negative,
                    bool blank, const QBrush& brush, const QColor& fontColor) {
    painter.fillRect(rect, brush);
    if (cells <= 0)
        return;
    const QFontMetrics metrics(painter.font());
    const int cw = metrics.horizontalAdvance(QLatin1Char('0')) + 4;
    const int right = rect.left() + rect.width() - 1;
    const int textTop = rect.top() + (rect.height() - metrics.height()) / 2;
    static const QColor green(0x00, 0x80, 0x00);
    static const QColor red(0xFF, 0x00, 0x00);
    static const QColor grey(0x80, 0x80, 0x80);
    painter.save();
    for (int i = 1; i <= cells; ++i) {
        // Cell 1 is the rightmost and x is the cell's right edge. For "8640" the cells from the
        // right take 0, 4, 6 and 8; cells beyond the digits are ruled but stay empty.
        const int x = right - (i - 1) * cw;
        QString digit;
        if (blank)
            digit = QStringLiteral(" ");
        else if (i <= digits.size())
            digit = digits.at(digits.size() - i);
        painter.setPen(negative ? red : fontColor);
        painter.drawText(QRect(x - cw + 2, textTop, cw - 2, metrics.height()), Qt::AlignLeft | Qt::AlignTop,
                         digit);
        QColor line = grey;
        // The line at cell 3 parts units from tenths; those at 6, 9 and so on up to 18 part the
        // groups of thousands.
        if (i == 1 || (i >= 6 && i <= 18 && i % 3 == 0))
            line = green;
        else if (i == 3)
            line = red;
        painter.setPen(line);
        painter.drawLine(x, rect.top(), x, rect.bottom());
    }
    painter.restore();
}

void DrawCellText(QPainter& painter, const QRect& rect, const QString& text, Qt::Alignment alignment) {
    if (text.isEmpty())
        return;
    QRect area = rect.adjusted(2, 2, -3, 0);
    // Only the horizontal part of the alignment counts; whatever is neither right nor centred goes
    // left.
    Qt::Alignment h = Qt::AlignLeft;
    if (alignment & Qt::AlignRight)
        h = Qt::AlignRight;
    else if (alignment & Qt::AlignHCenter)
        h = Qt::AlignHCenter;
    painter.drawText(area, int(h | Qt::AlignTop) | Qt::TextSingleLine, text);
}

int CharsToPixels(int characters) {
    // 8 characters become 50 pixels; 10 give 62.5, which rounds to 62.
    return RoundHalfEven(characters / 0.16);
}

int FieldColumnWidth(const TField* field) {
    int characters = 10;
    if (field && field->DisplayWidth() > 0)
        characters = field->DisplayWidth();
    else if (field && field->DataType() == TFieldType::ftString)
        characters = qBound(4, field->Size(), 40);
    return CharsToPixels(characters);
}

void DrawEmptyRows(QPainter& painter, const QTableView& view,
                   const std::function<void(int column, const QRect& cell)>& cell) {
    const QAbstractItemModel* model = view.model();
    const int rows = model->rowCount();
    const int height = view.verticalHeader()->defaultSectionSize();
    const int bottom = view.viewport()->height();
    // Starts under the last record, or at the top when there are none. If the records already
    // reach the bottom, nothing is left to rule.
    int top = rows > 0 ? view.rowViewportPosition(rows - 1) + view.rowHeight(rows - 1) : 0;
    if (top < 0 || top >= bottom)
        return;
    QStyleOption option;
    option.initFrom(&view);
    const QColor grid =
        QColor::fromRgba(QRgb(view.style()->styleHint(QStyle::SH_Table_GridLineColor, &option, &view)));
    // The row height must be above zero for this loop to end; TQVGridBase sets at least 17.
    for (; top < bottom; top += height) {
        for (int column = 0; column < model->columnCount(); ++column) {
            if (view.isColumnHidden(column) || view.columnWidth(column) == 0)
                continue;
            // One pixel at the right and one at the bottom stay free for the grid lines.
            const QRect rect(view.columnViewportPosition(column), top, view.columnWidth(column) - 1,
                             height - 1);
            painter.fillRect(rect, view.palette().base());
            cell(column, rect);
            // Set again for each cell, since the callback may have changed the painter's pen.
            painter.setPen(grid);
            painter.drawLine(rect.right() + 1, rect.top(), rect.right() + 1, rect.bottom() + 1);
            painter.drawLine(rect.left(), rect.bottom() + 1, rect.right() + 1, rect.bottom() + 1);
        }
    }
}
