/*
 * Wraps a field caption, and narrows its font where needed, to stand in the room before its box.
 * FitCaption tries the caption's own font on one line first; when that is too wide it takes a font
 * from CaptionFont and measures the height with the same helper CaptionFont uses. The own font is
 * kept as a property on the label, so a later fitting in a wider room can grow back to it.
 */
#include "framework/QVCaptionFit.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <algorithm>

namespace {

// The smallest pixel size a caption narrows to: smaller Chinese characters are no longer read.
constexpr int SmallestPixelSize = 8;

// The caption's own font, before any fitting narrowed it.
const char* const OwnFont = "qvCaptionOwnFont";

// The caption's lines as they are drawn: wrapped within the width.
QSize linesOf(const QString& text, const QFont& font, int width) {
    return QFontMetrics(font)
        .boundingRect(QRect(0, 0, width, 10000), Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap, text)
        .size();
}

} // namespace

QFont CaptionFont(const QString& text, const QFont& own, const QSize& room) {
    QFont font = own;
    const int width = std::max(1, room.width());
    // QFontInfo gives a pixel size even for a font set in points, where QFont::pixelSize() is -1.
    for (int size = QFontInfo(font).pixelSize() - 1;
         linesOf(text, font, width).height() > room.height() && size >= SmallestPixelSize; --size)
        font.setPixelSize(size);
    return font;
}

void FitCaption(QLabel& caption, const QRect& room) {
    QVariant own = caption.property(OwnFont);
    if (!own.isValid()) {
        own = caption.font();
        caption.setProperty(OwnFont, own);
    }
    const QFont font = own.value<QFont>();
    caption.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const int margin = caption.margin();
    const int width = std::max(1, room.width() - 2 * margin);
    if (QFontMetrics(font).horizontalAdvance(caption.text()) <= width) {
        caption.setFont(font);
        caption.setWordWrap(false);
        caption.setGeometry(room.left(), caption.y(), room.width(), caption.height());
        return;
    }
    const QFont fitted = CaptionFont(caption.text(), font, QSize(width, room.height() - 2 * margin));
    caption.setFont(fitted);
    caption.setWordWrap(true);
    const int height = std::max(room.height(), linesOf(caption.text(), fitted, width).height() + 2 * margin);
    // A room from 10 to 29 has its centre at 19; a height of 30 then starts at 19 - 14 = 5 and
    // ends at 34, 5 pixels over on each side.
    caption.setGeometry(room.left(), room.center().y() - (height - 1) / 2, room.width(), height);
}
