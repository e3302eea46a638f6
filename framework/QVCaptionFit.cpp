#include "framework/QVCaptionFit.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <algorithm>

namespace {

// The smallest pixel size a caption narrows to: smaller Chinese characters are no longer read.
constexpr int SmallestPixelSize = 9;

// The caption's own font, before any fitting narrowed it.
const char* const OwnFont = "qvCaptionOwnFont";

// The caption's lines as the label draws them: wrapped within the width.
QSize linesOf(const QString& text, const QFont& font, int width) {
    return QFontMetrics(font)
        .boundingRect(QRect(0, 0, width, 10000), Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap, text)
        .size();
}

} // namespace

void FitCaption(QLabel& caption, const QRect& room) {
    QVariant own = caption.property(OwnFont);
    if (!own.isValid()) {
        own = caption.font();
        caption.setProperty(OwnFont, own);
    }
    QFont font = own.value<QFont>();
    caption.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const int margin = caption.margin();
    const int width = std::max(1, room.width() - 2 * margin);
    if (QFontMetrics(font).horizontalAdvance(caption.text()) <= width) {
        caption.setFont(font);
        caption.setWordWrap(false);
        caption.setGeometry(room.left(), caption.y(), room.width(), caption.height());
        return;
    }
    QSize lines = linesOf(caption.text(), font, width);
    for (int size = QFontInfo(font).pixelSize() - 1;
         lines.height() > room.height() && size >= SmallestPixelSize; --size) {
        font.setPixelSize(size);
        lines = linesOf(caption.text(), font, width);
    }
    caption.setFont(font);
    caption.setWordWrap(true);
    const int height = std::max(room.height(), lines.height() + 2 * margin);
    caption.setGeometry(room.left(), room.center().y() - (height - 1) / 2, room.width(), height);
}
