/*
 * Paints a tool button in two passes: the style draws the button with its text removed, then the
 * caption goes over it in the rectangle and font that the two public methods give. The font is
 * fitted to the size of that same rectangle, so the two must stay in step.
 */
#include "records/slots/SlotCaptionButton.h"

#include "framework/QVCaptionFit.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace {

// The strip at each side the caption keeps clear: the preview after the button covers its last
// pixels.
constexpr int CaptionMargin = 3;

} // namespace

TSlotCaptionButton::TSlotCaptionButton(QWidget* parent)
    : QToolButton(parent) {}

QRect TSlotCaptionButton::CaptionRect() const {
    // A button 65 wide leaves 59 for the caption.
    return rect().adjusted(CaptionMargin, 0, -CaptionMargin, 0);
}

QFont TSlotCaptionButton::CaptionFont() const {
    return ::CaptionFont(text(), font(), CaptionRect().size());
}

void TSlotCaptionButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // Left in, the text would be drawn twice: once by the style, unfitted, and once below.
    option.text.clear();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
    painter.setFont(CaptionFont());
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(CaptionRect(), Qt::AlignCenter | Qt::TextWordWrap, text());
}
