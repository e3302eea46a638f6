/*
 * Draws a caption with an optional shadow or relief and keeps the widget sized to it. The setters
 * store a value and then repaint, re-measure or both, depending on what the value affects.
 * DoDrawText serves both paths: AdjustBounds calls it without a painter to measure, paintEvent
 * calls it to draw. A mnemonic in the caption is registered as a shortcut, and event() answers it
 * by moving the focus to the linked control.
 */
#include "windowkit/forms/QV3DLABELUnit.h"

#include <QEvent>
#include <QKeySequence>
#include <QPainter>
#include <QShortcutEvent>

TCustomExtLabel::TCustomExtLabel(QWidget* parent)
    : QWidget(parent) {
    resize(66, 18);
    // Tells Qt not to clear the background first, which holds only while paintEvent fills the
    // whole rectangle; SetTransparent therefore switches it together with the fill.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void TCustomExtLabel::SetCaption(const QString& caption) {
    if (caption == m_caption)
        return;
    m_caption = caption;
    updateShortcut();
    update();
    AdjustBounds();
}

void TCustomExtLabel::SetAlignment(Qt::Alignment alignment) {
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    update();
}

void TCustomExtLabel::SetAutoSize(bool autoSize) {
    if (autoSize == m_autoSize)
        return;
    m_autoSize = autoSize;
    AdjustBounds();
}

void TCustomExtLabel::SetWordWrap(bool wordWrap) {
    if (wordWrap == m_wordWrap)
        return;
    // This affects measuring only, since paintEvent wraps in either case.
    m_wordWrap = wordWrap;
    AdjustBounds();
}

void TCustomExtLabel::SetShowAccelChar(bool show) {
    if (show == m_showAccelChar)
        return;
    m_showAccelChar = show;
    updateShortcut();
    update();
}

void TCustomExtLabel::SetFocusControl(QWidget* control) {
    m_focusControl = control;
}

void TCustomExtLabel::SetTransparent(bool transparent) {
    if (transparent == m_transparent)
        return;
    m_transparent = transparent;
    setAttribute(Qt::WA_OpaquePaintEvent, !transparent);
    update();
}

void TCustomExtLabel::SetColor(TColor color) {
    m_color = color;
    update();
}

void TCustomExtLabel::SetLightColor(TColor color) {
    m_lightColor = color;
    update();
}

void TCustomExtLabel::SetDarkColor(TColor color) {
    m_darkColor = color;
    update();
}

void TCustomExtLabel::SetDrawType(TDrawType drawType) {
    m_drawType = drawType;
    AdjustBounds();
    update();
}

void TCustomExtLabel::SetShadowIndent(int indent) {
    if (indent < -50 || indent > 50)
        return;
    m_shadowIndent = indent;
    // The indent enters the size and the picture only for dtShadow; other effects just remember
    // it.
    if (m_drawType == dtShadow) {
        AdjustBounds();
        update();
    }
}

void TCustomExtLabel::MouseEnter() {
    if (OnMouseEnter)
        OnMouseEnter();
}

void TCustomExtLabel::MouseLeave() {
    if (OnMouseLeave)
        OnMouseLeave();
}

QRect TCustomExtLabel::DoDrawText(QPainter* painter, const QRect& rect, int flags, bool measuring) const {
    QString text = m_caption.left(255);
    // A caption with nothing visible is measured as one space, so the label keeps the height of a
    // line instead of collapsing.
    if (measuring && (text.isEmpty() || (m_showAccelChar && text == QLatin1String("&"))))
        text = QStringLiteral(" ");
    flags |= m_showAccelChar ? Qt::TextShowMnemonic : 0;
    if (measuring)
        return fontMetrics().boundingRect(rect, flags, text);

    painter->setFont(font());
    // A disabled label is drawn once in the disabled text colour, without effect copies.
    if (!isEnabled()) {
        painter->setPen(palette().color(QPalette::Disabled, QPalette::WindowText));
        painter->drawText(rect, flags, text);
        return rect;
    }
    const auto copy = [&](TColor color, int dx, int dy) {
        painter->setPen(TColorToQColor(color));
        painter->drawText(rect.translated(dx, dy), flags, text);
    };
    QRect textRect = rect;
    switch (m_drawType) {
    case dtNone:
        break;
    case dtShadow:
        if (m_shadowIndent >= 0) {
            copy(m_darkColor, m_shadowIndent, m_shadowIndent);
        } else {
            // The shadow stays at the origin and the text moves away from it.
            copy(m_darkColor, 0, 0);
            // With an indent of -3 the shadow is drawn at offset 0 and the text at 3, 3, so both
            // stay within the 3 extra pixels AdjustBounds adds.
            textRect.translate(-m_shadowIndent, -m_shadowIndent);
        }
        break;
    case dtLightRaised:
        copy(m_lightColor, -1, -1);
        break;
    case dtHeavyRaised:
        copy(m_lightColor, -1, -1);
        copy(m_darkColor, 1, 1);
        break;
    case dtLightInsert:
        copy(m_lightColor, 1, 1);
        break;
    case dtHeavyInsert:
        copy(m_lightColor, 1, 1);
        copy(m_darkColor, -1, -1);
        break;
    }
    // The text comes last so that it covers the copies where they overlap.
    painter->setPen(palette().color(QPalette::WindowText));
    painter->drawText(textRect, flags, text);
    return rect;
}

void TCustomExtLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!m_transparent)
        painter.fillRect(rect(), TColorToQColor(m_color));
    const int flags =
        int(m_alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop | Qt::TextExpandTabs | Qt::TextWordWrap;
    DoDrawText(&painter, rect(), flags, false);
}

void TCustomExtLabel::AdjustBounds() {
    if (!m_autoSize)
        return;
    int flags = Qt::TextExpandTabs;
    if (m_wordWrap)
        flags |= Qt::TextWordWrap;
    // With word wrap the current width is the limit and only the height is free; otherwise the
    // zero width imposes no limit because nothing wraps.
    const QRect measured = DoDrawText(nullptr, QRect(0, 0, m_wordWrap ? width() : 0, 0), flags, true);
    int left = x();
    if (m_alignment & Qt::AlignRight)
        left = left + width() - measured.width();
    // Leaves room for the effect: text measured at 60 by 14 gives 63 by 17 for a shadow indent of
    // 3 or -3, and 62 by 16 for any other type, dtNone included.
    const int extra = m_drawType == dtShadow ? qAbs(m_shadowIndent) : 2;
    setGeometry(left, y(), measured.width() + extra, measured.height() + extra);
}

void TCustomExtLabel::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    MouseEnter();
}

void TCustomExtLabel::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    MouseLeave();
}

void TCustomExtLabel::updateShortcut() {
    // The old shortcut must be released before its id is overwritten, or the former key would stay
    // grabbed. Id 0 means none is held.
    if (m_shortcutId != 0) {
        releaseShortcut(m_shortcutId);
        m_shortcutId = 0;
    }
    if (!m_showAccelChar)
        return;
    // A caption such as "&Name" yields Alt+N; without a mnemonic the sequence is empty and nothing
    // is grabbed.
    const QKeySequence accelerator = QKeySequence::mnemonic(m_caption);
    if (!accelerator.isEmpty())
        m_shortcutId = grabShortcut(accelerator);
}

bool TCustomExtLabel::event(QEvent* event) {
    if (event->type() == QEvent::Shortcut &&
        static_cast<QShortcutEvent*>(event)->shortcutId() == m_shortcutId) {
        // The QPointer turns null when the control is destroyed. The shortcut counts as handled
        // even if the focus cannot move.
        if (m_focusControl && isEnabled() && m_focusControl->isEnabled() &&
            m_focusControl->focusPolicy() != Qt::NoFocus)
            m_focusControl->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    return QWidget::event(event);
}

void TCustomExtLabel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A new font changes the text's measurements, so the size is worked out again.
    if (event->type() == QEvent::FontChange)
        AdjustBounds();
}
