#pragma once

#include <QDate>
#include <QFont>
#include <QList>
#include <QPageLayout>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;
class QPainter;

// One column of a banded list: its caption, its width on the paper and how its texts align.
struct TListColumn {
    QString Caption;
    double WidthMm = 30;
    Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

// The page footer: "共:" pages "页" on the left, "第:" page "页" in the middle and
// "打印日期:" date on the right, with the captions the report is given.
struct TListFooter {
    QString TotalPrefix;
    QString TotalSuffix;
    QString PagePrefix;
    QString PageSuffix;
    QString DatePrefix;
    QDate Date;
};

// A banded list report: on every page the title, an optional line under it at the table's
// left (the school on a department list), the column heads, a fixed number of detail
// rows in ruled cells (the last page is filled up with empty ones) and the page footer. It is
// laid out on the paper of its page layout, in millimetres, so that the preview, the printer
// and a PDF file get the same pages; it paints onto any QPainter page.
class TListReport {
public:
    TListReport();

    QString Title;
    // No band when empty.
    QString Subtitle;
    QFont TitleFont;
    QFont Font;
    QList<TListColumn> Columns;
    TListFooter Footer;
    // The detail rows a page holds, fewer where the paper is too short for them.
    int RowsPerPage = 38;
    // A4 portrait with margins of 15 mm unless set otherwise.
    QPageLayout PageLayout;

    // One text per column.
    void SetRows(QList<QStringList> rows) { m_rows = std::move(rows); }
    int RowCount() const { return int(m_rows.size()); }
    const QList<QStringList>& Rows() const { return m_rows; }

    // The rows that fit on a page, and the pages of the whole list (at least one).
    int RowsOnPage() const;
    int PageCount() const;

    // Paints page (from 1) with the painter's origin at the top left corner of the paper's
    // printable area, as a printer or a PDF writer hands it.
    void PaintPage(QPainter& painter, int page) const;
    // Every page onto the device, which takes the report's page layout first. False when the
    // device cannot be painted on.
    bool Print(QPagedPaintDevice& device) const;

private:
    // Where the column heads begin, below the title and the subtitle.
    double headTop() const;

    QList<QStringList> m_rows;
};
