#include "platform/text/Gb18030.h"

#include "platform/base/Exceptions.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace Gb18030 {

namespace {

// Stateless: a text that ends half-way through a character is an error, not a character held
// back for bytes that never come.
constexpr auto WholeTexts = QStringConverter::Flag::Stateless;

// The stored bytes, with one byte in place of each half of a surrogate pair (whose bytes the
// length and the cutting count, and which encode refuses).
QByteArray storedBytes(const QString& text, bool* whole = nullptr) {
    QStringEncoder encoder("GB18030", WholeTexts);
    QByteArray out = encoder.encode(text);
    if (whole)
        *whole = encoder.isValid() && !encoder.hasError();
    return out;
}

// The bytes of the character stored at bytes[at]: one below 0x80; four where a digit follows
// the first byte, which no two-byte character has as its second.
int storedCharBytes(const QByteArray& bytes, qsizetype at) {
    if (uchar(bytes.at(at)) < 0x80)
        return 1;
    return at + 1 < bytes.size() && bytes.at(at + 1) >= '0' && bytes.at(at + 1) <= '9' ? 4 : 2;
}

bool pairAt(const QString& text, qsizetype i) {
    return text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
}

[[noreturn]] void refuse(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && (pairAt(text, i) || !text.at(i).isSurrogate()))
        i += pairAt(text, i) ? 2 : 1;
    if (i == text.size())
        throw EConvertError(QStringLiteral("“%1”不能保存").arg(text));
    throw EConvertError(QStringLiteral("“%1”中的字符 U+%2 不能保存")
                            .arg(text, QString::number(text.at(i).unicode(), 16).toUpper()));
}

} // namespace

int storedLength(const QString& text) {
    return int(storedBytes(text).size());
}

QString truncateToStored(const QString& text, int maxBytes) {
    if (maxBytes <= 0)
        return {};
    // Most texts fit: one encoding answers.
    const QByteArray bytes = storedBytes(text);
    if (bytes.size() <= maxBytes)
        return text;
    qsizetype at = 0;
    qsizetype i = 0;
    while (i < text.size() && at < bytes.size()) {
        const int n = storedCharBytes(bytes, at);
        if (at + n > maxBytes)
            break;
        at += n;
        i += pairAt(text, i) ? 2 : 1;
    }
    return text.left(i);
}

QByteArray encode(const QString& text) {
    bool whole = false;
    QByteArray out = storedBytes(text, &whole);
    if (!whole)
        refuse(text);
    return out;
}

QString decode(const QByteArray& bytes, bool* ok) {
    QStringDecoder stored("GB18030", WholeTexts);
    QString out = stored.decode(bytes);
    if (stored.isValid() && !stored.hasError()) {
        if (ok)
            *ok = true;
        return out;
    }
    QStringDecoder gbk("GBK", WholeTexts);
    out = gbk.decode(bytes);
    if (ok)
        *ok = gbk.isValid() && !gbk.hasError();
    return out;
}

} // namespace Gb18030
