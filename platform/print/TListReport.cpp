#include "platform/print/TListReport.h"

#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace {

// The bands, in millimetres.
constexpr double TitleHeight = 14;
constexpr double SubtitleHeight = 7;
constexpr double HeadHeight = 7;
constexpr double RowHeight = 6;
constexpr double FooterHeight = 8;
constexpr double CellPadding = 1;

} // namespace

TListReport::TListReport()
    : PageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                 QPageLayout::Millimeter) {
    TitleFont.setPointSize(16);
    TitleFont.setBold(true);
    Font.setPointSize(10);
}

double TListReport::headTop() const {
    return TitleHeight + (Subtitle.isEmpty() ? 0 : SubtitleHeight);
}

int TListReport::RowsOnPage() const {
    const double room =
        PageLayout.paintRect(QPageLayout::Millimeter).height() - headTop() - HeadHeight - FooterHeight;
    return std::clamp(int(room / RowHeight), 1, std::max(1, RowsPerPage));
}

int TListReport::PageCount() const {
    const int perPage = RowsOnPage();
    return std::max(1, (RowCount() + perPage - 1) / perPage);
}

void TListReport::PaintPage(QPainter& painter, int page) const {
    QPaintDevice* device = painter.device();
    const double dotsX = device->logicalDpiX() / 25.4;
    const double dotsY = device->logicalDpiY() / 25.4;
    const QRectF paper = PageLayout.paintRect(QPageLayout::Millimeter);
    auto area = [&](double x, double y, double w, double h) {
        return QRectF(x * dotsX, y * dotsY, w * dotsX, h * dotsY);
    };
    double tableWidth = 0;
    for (const TListColumn& column : Columns)
        tableWidth += column.WidthMm;
    const double left = std::max(0.0, (paper.width() - tableWidth) / 2);

    painter.save();
    painter.setPen(QPen(Qt::black, 0.2 * dotsX));
    painter.setFont(TitleFont);
    painter.drawText(area(0, 0, paper.width(), TitleHeight), Qt::AlignCenter, Title);
    const double headTop = this->headTop();

    // One band of cells: the column heads or a detail row.
    auto band = [&](double top, double height, const QStringList& texts, bool head) {
        double x = left;
        for (int c = 0; c < Columns.size(); ++c) {
            const TListColumn& column = Columns.at(c);
            const QRectF cell = area(x, top, column.WidthMm, height);
            painter.drawRect(cell);
            const QRectF text = cell.adjusted(CellPadding * dotsX, 0, -CellPadding * dotsX, 0);
            painter.drawText(text, (head ? Qt::AlignCenter : column.Alignment) | Qt::TextSingleLine,
                             texts.value(c));
            x += column.WidthMm;
        }
    };
    painter.setFont(Font);
    if (!Subtitle.isEmpty())
        painter.drawText(area(left, TitleHeight, tableWidth, SubtitleHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, Subtitle);
    QStringList heads;
    for (const TListColumn& column : Columns)
        heads << column.Caption;
    band(headTop, HeadHeight, heads, true);
    const int perPage = RowsOnPage();
    const int first = (page - 1) * perPage;
    for (int r = 0; r < perPage; ++r) {
        const int row = first + r;
        band(headTop + HeadHeight + r * RowHeight, RowHeight,
             row < RowCount() ? m_rows.at(row) : QStringList(), false);
    }

    const QRectF footer = area(left, paper.height() - FooterHeight, tableWidth, FooterHeight);
    painter.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter,
                     Footer.TotalPrefix + QString::number(PageCount()) + Footer.TotalSuffix);
    painter.drawText(footer, Qt::AlignHCenter | Qt::AlignVCenter,
                     Footer.PagePrefix + QString::number(page) + Footer.PageSuffix);
    painter.drawText(footer, Qt::AlignRight | Qt::AlignVCenter,
                     Footer.DatePrefix + Footer.Date.toString(QStringLiteral("yyyy-MM-dd")));
    painter.restore();
}

bool TListReport::Print(QPagedPaintDevice& device) const {
    device.setPageLayout(PageLayout);
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (int page = 1; page <= PageCount(); ++page) {
        if (page > 1)
            device.newPage();
        PaintPage(painter, page);
    }
    return painter.end();
}
