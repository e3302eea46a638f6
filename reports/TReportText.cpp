#include "reports/TReportText.h"

#include "reports/TLogFont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPointF>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The text's paragraphs: split at CR LF, CR and LF; a break at the end opens no paragraph.
QStringList paragraphs(const QString& text) {
    QStringList parts;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        parts << text.mid(start, i - start);
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n || parts.isEmpty())
        parts << text.mid(start);
    return parts;
}

Qt::Alignment alignment(int horzAlign) {
    switch (horzAlign) {
    case 1:
        return Qt::AlignHCenter;
    case 2:
        return Qt::AlignRight;
    default:
        return Qt::AlignLeft;
    }
}

// One paragraph broken into lines of the given width; returns the number of lines.
int breakParagraph(QTextLayout& layout, qreal width) {
    int lines = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return std::max(lines, 1);
}

std::unique_ptr<QTextLayout> makeLayout(const QString& paragraph, const QFont& font, int horzAlign) {
    auto layout = std::make_unique<QTextLayout>(paragraph, font);
    QTextOption option(alignment(horzAlign));
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    return layout;
}

} // namespace

namespace TReportText {

QStringList Lines(const TLogFont& font, const QString& text, int width, int horzAlign) {
    const QFont qfont = font.ToQFont();
    const qreal lineWidth = std::max(width, 1);
    QStringList lines;
    for (const QString& paragraph : paragraphs(text)) {
        if (paragraph.isEmpty()) {
            lines << QString();
            continue;
        }
        auto layout = makeLayout(paragraph, qfont, horzAlign);
        breakParagraph(*layout, lineWidth);
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            lines << paragraph.mid(line.textStart(), line.textLength());
        }
    }
    return lines;
}

int MeasureHeight(const TLogFont& font, const QString& text, int width, int horzAlign) {
    return int(Lines(font, text, width, horzAlign).size()) * font.LineHeight();
}

void Draw(QPainter& painter, const TRect& rect, const TLogFont& font, const QString& text, int horzAlign) {
    const QFont qfont = font.ToQFont();
    const int lineHeight = font.LineHeight();
    const qreal lineWidth = std::max(rect.Width(), 1);
    // The stand-in font's glyphs sit centred in the face's line height.
    const QFontMetricsF metrics(qfont);
    const qreal glyphOffset = (lineHeight - (metrics.ascent() + metrics.descent())) / 2;
    painter.save();
    painter.setFont(qfont);
    int top = rect.top;
    for (const QString& paragraph : paragraphs(text)) {
        if (paragraph.isEmpty()) {
            top += lineHeight;
            continue;
        }
        auto layout = makeLayout(paragraph, qfont, horzAlign);
        const int lines = breakParagraph(*layout, lineWidth);
        for (int i = 0; i < layout->lineCount(); ++i)
            layout->lineAt(i).setPosition(QPointF(0, i * lineHeight + glyphOffset));
        layout->draw(&painter, QPointF(rect.left, top));
        top += lines * lineHeight;
    }
    painter.restore();
}

} // namespace TReportText
