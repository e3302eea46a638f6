#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The sheet part of a .xlsx archive read as it is unpacked, a token at a time: start and end
// tags with their attributes, and the text between them. It knows only what a sheet part
// holds (elements, attributes, text, character references, CDATA, comments and processing
// instructions), which lets it read a large sheet several times faster than a general XML
// reader; the other parts of the workbook are small and go through one.
class XlsxSheetScanner {
public:
    XlsxSheetScanner(const QString& archive, const QString& part);
    ~XlsxSheetScanner();
    XlsxSheetScanner(const XlsxSheetScanner&) = delete;
    XlsxSheetScanner& operator=(const XlsxSheetScanner&) = delete;

    enum class Kind { Start, End, Empty, Text };
    struct Token {
        Kind kind = Kind::Text;
        // The element's name without its namespace prefix (tags only).
        QByteArrayView name;
        // The raw attribute text of a start tag, or the raw text (character data).
        QByteArrayView raw;
        bool cdata = false;
    };

    bool isOpen() const { return m_open; }
    // Damaged: the archive could not be read, or the XML ended before its root element did.
    bool failed() const { return m_failed; }

    // The next token; false at the end of the part or when it turns out damaged. The views
    // stay valid until the next call.
    bool next(Token& token);

    // An attribute's value from a start tag's raw attribute text, by its name without prefix.
    static QByteArrayView attribute(QByteArrayView raw, QByteArrayView name);
    // Character data or an attribute value as text, with its references resolved.
    static QString text(QByteArrayView raw, bool cdata = false);

private:
    // Reads more of the part after what is buffered; false at its end.
    bool fill();
    // The position of needle at or after from, reading more as needed; -1 at the end.
    qsizetype find(QByteArrayView needle, qsizetype from);

    void* m_zip = nullptr;
    bool m_open = false;
    bool m_failed = false;
    bool m_atEnd = false;
    int m_depth = 0;
    bool m_sawRoot = false;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
};
