#include "framework/QVPanelUnit.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// A rectangle given by its edges, the right and bottom ones outside it.
QRect edges(int left, int top, int right, int bottom) {
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

} // namespace

TQVPanel::TQVPanel(QWidget* parent)
    : QWidget(parent) {
    resize(185, 41);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The child area reaches past the edges by a negative margin, which the safe area would cut.
    setAttribute(Qt::WA_ContentsMarginsRespectsSafeArea, false);
    updateChildArea();
}

template <typename T> void TQVPanel::change(T& member, T value) {
    if (member == value)
        return;
    member = value;
    update();
}

void TQVPanel::SetCaption(const QString& caption) {
    change(m_caption, caption);
}

void TQVPanel::SetAlignment(Qt::Alignment alignment) {
    change(m_alignment, alignment & Qt::AlignHorizontal_Mask);
}

void TQVPanel::SetBorderLine(TBorderLine borderLine) {
    change(m_borderLine, borderLine);
}

void TQVPanel::SetColor(TColor color) {
    change(m_color, color);
}

void TQVPanel::SetColor_High(TColor color) {
    change(m_colorHigh, color);
}

void TQVPanel::SetColor_Low(TColor color) {
    change(m_colorLow, color);
}

void TQVPanel::SetFaceColor(TColor color) {
    change(m_faceColor, color);
}

void TQVPanel::SetShadowColor(TColor color) {
    change(m_shadowColor, color);
}

void TQVPanel::SetShadowWidth(int width) {
    change(m_shadowWidth, qBound(0, width, 10));
    updateChildArea();
}

void TQVPanel::SetTextStyle(TTextStyle style) {
    change(m_textStyle, style);
}

void TQVPanel::updateChildArea() {
    // The inner rectangle (less the one-pixel bevel), grown by half the shadow and moved back
    // up and left by as much: children cover the face, not the shadow.
    const int half = m_shadowWidth / 2;
    setContentsMargins(1 - 2 * half, 1 - 2 * half, 1, 1);
}

void TQVPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int w = width();
    const int h = height();
    const int s = m_shadowWidth;
    const int half = s / 2;

    painter.fillRect(rect(), TColorToQColor(m_color));
    const QRect shadow = edges(2 * half, 2 * half, w, h);
    painter.fillRect(shadow, TColorToQColor(m_shadowColor));
    const QRect face = shadow.translated(-s, -s);
    painter.fillRect(face, TColorToQColor(m_faceColor));

    if (m_borderLine != blNone) {
        // Each stroke stops one pixel short of its end point, so the corners belong to one colour.
        const int right = w - s - 1;
        const int bottom = h - s - 1;
        const QColor first = TColorToQColor(m_borderLine == blRaised ? m_colorHigh : m_colorLow);
        const QColor second = TColorToQColor(m_borderLine == blRaised ? m_colorLow : m_colorHigh);
        painter.setPen(first);
        painter.drawLine(0, bottom, 0, 1);
        painter.drawLine(0, 0, right - 1, 0);
        painter.setPen(second);
        painter.drawLine(right, 0, right, bottom - 1);
        painter.drawLine(right, bottom, 1, bottom);
    }

    const int flags = int(m_alignment) | Qt::AlignVCenter | Qt::TextExpandTabs | Qt::TextSingleLine;
    painter.setFont(font());
    const int textHeight = QFontMetrics(font()).height();
    QRect band = face;
    const int top = (face.top() + face.bottom() + 1 - textHeight) / 2;
    band.setTop(top);
    band.setBottom(top + textHeight - 1);
    if (m_textStyle == txRaised || m_textStyle == txLowered) {
        const int offset = m_textStyle == txRaised ? -1 : 1;
        painter.setPen(TColorToQColor(m_colorHigh));
        painter.drawText(band.translated(offset, offset), flags, m_caption);
    }
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(band, flags, m_caption);
}
