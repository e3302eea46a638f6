/*
 * Splits an XML entry of a zip archive into tags and text while it is unpacked. next takes the
 * token at m_pos, find searches ahead from there, and fill unpacks another block when the buffer
 * runs out, dropping what lies before m_pos. A token's views point into that buffer, so they hold
 * only until the following next call. attribute and text work on a token's raw bytes, the one
 * finding a value, the other decoding it.
 */
#include "platform/sheet/XlsxSheetScanner.h"

#include <QFile>
#include <unzip.h>

namespace {

constexpr int BlockSize = 64 * 1024;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

QByteArrayView localName(QByteArrayView name) {
    const qsizetype colon = name.indexOf(':');
    return colon < 0 ? name : name.sliced(colon + 1);
}

void appendCodePoint(QString& out, uint code) {
    // 0 is also what toUInt gives for digits it cannot read, so such a reference adds nothing. A
    // code above 0xFFFF becomes a surrogate pair.
    if (code == 0 || code > 0x10FFFF)
        return;
    const char32_t c = code;
    out += QString::fromUcs4(&c, 1);
}

} // namespace

XlsxSheetScanner::XlsxSheetScanner(const QString& archive, const QString& part) {
    unzFile zip = unzOpen64(QFile::encodeName(archive).constData());
    m_zip = zip;
    // Part names of the format do not depend on case.
    m_open = zip && unzLocateFile(zip, part.toUtf8().constData(), 2) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK;
    m_failed = !m_open;
}

XlsxSheetScanner::~XlsxSheetScanner() {
    if (m_open)
        unzCloseCurrentFile(static_cast<unzFile>(m_zip));
    if (m_zip)
        unzClose(static_cast<unzFile>(m_zip));
}

// Offsets counted from m_pos stay right across this call, but pointers into the buffer do not: the
// bytes move to the front and resizing may reallocate. A token longer than a block makes the
// buffer grow until it fits.
bool XlsxSheetScanner::fill() {
    if (m_atEnd || !m_open)
        return false;
    // What was read before the current token is no longer needed.
    if (m_pos > 0) {
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
    const qsizetype had = m_buffer.size();
    m_buffer.resize(had + BlockSize);
    const int read = unzReadCurrentFile(static_cast<unzFile>(m_zip), m_buffer.data() + had, BlockSize);
    m_buffer.resize(had + std::max(read, 0));
    if (read < 0)
        m_failed = true;
    if (read <= 0) {
        m_atEnd = true;
        return false;
    }
    return true;
}

qsizetype XlsxSheetScanner::find(QByteArrayView needle, qsizetype from) {
    for (;;) {
        const qsizetype at = QByteArrayView(m_buffer).indexOf(needle, m_pos + from);
        if (at >= 0)
            return at - m_pos;
        // Taken before fill shifts the bytes. If 100 bytes held no "]]>", the search goes on at
        // 100 - 3 + 1 = 98, where its first two characters may already lie.
        const qsizetype scanned = m_buffer.size() - m_pos;
        if (!fill())
            return -1;
        // Look again where the needle could begin.
        from = std::max<qsizetype>(from, scanned - needle.size() + 1);
    }
}

bool XlsxSheetScanner::next(Token& token) {
    if (m_failed)
        return false;
    if (m_pos >= m_buffer.size() && !fill()) {
        // The input ended between two tokens, which is a failure unless a tag was seen and the
        // depth is back at 0.
        m_failed = m_failed || !m_sawRoot || m_depth != 0;
        return false;
    }
    const char* data = m_buffer.constData() + m_pos;
    if (*data != '<') {
        qsizetype end = find("<", 0);
        if (end < 0)
            end = m_buffer.size() - m_pos;
        token = Token{Kind::Text, {}, QByteArrayView(m_buffer.constData() + m_pos, end), false};
        m_pos += end;
        return true;
    }
    // "<!--", "<![CDATA[", "<?", "<!" and tags.
    if (find(">", 0) < 0) {
        m_failed = true;
        return false;
    }
    // Fetched again, as find may have moved the buffer. The bytes up to the first '>' are there
    // now, enough to tell the kinds apart.
    data = m_buffer.constData() + m_pos;
    const QByteArrayView rest(data, m_buffer.size() - m_pos);
    if (rest.startsWith("<!--") || rest.startsWith("<?") ||
        (rest.startsWith("<!") && !rest.startsWith("<![CDATA["))) {
        const QByteArrayView close = rest.startsWith("<!--") ? QByteArrayView("-->")
                                     : rest.startsWith("<?") ? QByteArrayView("?>")
                                                             : QByteArrayView(">");
        const qsizetype end = find(close, 2);
        if (end < 0) {
            m_failed = true;
            return false;
        }
        m_pos += end + close.size();
        return next(token);
    }
    if (rest.startsWith("<![CDATA[")) {
        const qsizetype end = find("]]>", 9);
        if (end < 0) {
            m_failed = true;
            return false;
        }
        // The 9 characters of the opening mark are left out, and the flag keeps text from decoding
        // entities.
        token = Token{Kind::Text, {}, QByteArrayView(m_buffer.constData() + m_pos + 9, end - 9), true};
        m_pos += end + 3;
        return true;
    }
    // A tag: up to the '>' outside quoted attribute values.
    qsizetype i = 1;
    // The '>' in a="x>y" does not end the tag, because quote is set there. The place is kept as
    // the offset i, since fill may move the buffer.
    char quote = 0;
    for (;;) {
        if (m_pos + i >= m_buffer.size() && !fill()) {
            m_failed = true;
            return false;
        }
        const char c = m_buffer.at(m_pos + i);
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            break;
        }
        ++i;
    }
    const QByteArrayView tag(m_buffer.constData() + m_pos + 1, i - 1);
    m_pos += i + 1;
    if (tag.startsWith('/')) {
        token = Token{Kind::End, localName(tag.sliced(1).trimmed()), {}, false};
        --m_depth;
        if (m_depth < 0)
            m_failed = true;
        return !m_failed;
    }
    // For c r="A1"/ the body loses the slash, the name is c, and the rest stays raw for attribute.
    // An empty element leaves the depth alone, as no End token follows it.
    const bool empty = tag.endsWith('/');
    const QByteArrayView body = empty ? tag.chopped(1) : tag;
    qsizetype nameEnd = 0;
    while (nameEnd < body.size() && !isSpace(body.at(nameEnd)))
        ++nameEnd;
    token = Token{empty ? Kind::Empty : Kind::Start, localName(body.first(nameEnd)), body.sliced(nameEnd), false};
    m_sawRoot = true;
    if (!empty)
        ++m_depth;
    return true;
}

// Walks name, equals sign and quoted value in turn: in r="B7" s="3" the search for s passes over r
// and B7, then returns 3. The value is still undecoded, a prefix on the name is ignored, and an
// unquoted value ends the search with an empty view.
QByteArrayView XlsxSheetScanner::attribute(QByteArrayView raw, QByteArrayView name) {
    qsizetype i = 0;
    while (i < raw.size()) {
        while (i < raw.size() && isSpace(raw.at(i)))
            ++i;
        const qsizetype nameStart = i;
        while (i < raw.size() && raw.at(i) != '=' && !isSpace(raw.at(i)))
            ++i;
        const QByteArrayView attributeName = localName(raw.sliced(nameStart, i - nameStart));
        while (i < raw.size() && (isSpace(raw.at(i)) || raw.at(i) == '='))
            ++i;
        if (i >= raw.size())
            break;
        const char quote = raw.at(i);
        if (quote != '"' && quote != '\'')
            break;
        const qsizetype valueStart = ++i;
        while (i < raw.size() && raw.at(i) != quote)
            ++i;
        if (attributeName == name)
            return raw.sliced(valueStart, i - valueStart);
        ++i;
    }
    return {};
}

// Each reference is decoded once, because from moves past its semicolon: an escaped ampersand
// followed by "lt;" does not turn into a less-than sign. An unknown name is dropped, and an
// ampersand with no semicolon after it is copied along with the rest.
QString XlsxSheetScanner::text(QByteArrayView raw, bool cdata) {
    if (cdata || !raw.contains('&'))
        return QString::fromUtf8(raw);
    QString out;
    qsizetype from = 0;
    for (;;) {
        const qsizetype amp = raw.indexOf('&', from);
        if (amp < 0) {
            out += QString::fromUtf8(raw.sliced(from));
            return out;
        }
        out += QString::fromUtf8(raw.sliced(from, amp - from));
        const qsizetype semicolon = raw.indexOf(';', amp);
        if (semicolon < 0) {
            out += QString::fromUtf8(raw.sliced(amp));
            return out;
        }
        const QByteArrayView entity = raw.sliced(amp + 1, semicolon - amp - 1);
        if (entity == "lt")
            out += QLatin1Char('<');
        else if (entity == "gt")
            out += QLatin1Char('>');
        else if (entity == "amp")
            out += QLatin1Char('&');
        else if (entity == "quot")
            out += QLatin1Char('"');
        else if (entity == "apos")
            out += QLatin1Char('\'');
        else if (entity.startsWith("#x") || entity.startsWith("#X"))
            appendCodePoint(out, entity.sliced(2).toByteArray().toUInt(nullptr, 16));
        else if (entity.startsWith('#'))
            appendCodePoint(out, entity.sliced(1).toByteArray().toUInt(nullptr, 10));
        from = semicolon + 1;
    }
}
