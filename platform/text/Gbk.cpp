#include "platform/text/Gbk.h"

#include <QString>

namespace Gbk {

namespace {

// GBK: ASCII takes one byte, everything else two (or is unrepresentable, counted as two).
int charBytes(char32_t ucs4) {
    return ucs4 < 0x80 ? 1 : 2;
}

} // namespace

int byteLength(const QString& text) {
    // Read in place, without a copy: long exports count every value.
    int bytes = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c.unicode() < 0x80) {
            ++bytes;
            continue;
        }
        // A surrogate pair is one character.
        if (c.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate())
            ++i;
        bytes += 2;
    }
    return bytes;
}

QString truncateToBytes(const QString& text, int maxBytes) {
    if (maxBytes <= 0)
        return {};
    int bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const bool pair =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1)) : text.at(i).unicode();
        const int n = charBytes(c);
        if (bytes + n > maxBytes)
            break;
        bytes += n;
        i += pair ? 2 : 1;
    }
    return text.left(i);
}

} // namespace Gbk
