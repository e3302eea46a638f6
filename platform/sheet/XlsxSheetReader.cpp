#include "platform/sheet/XlsxSheetReader.h"

#include "platform/sheet/XlsxSheetScanner.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

#include <limits>
#include <unzip.h>

// One part of a .xlsx archive parsed as it is unpacked: the XML reader is fed the part's bytes
// a block at a time, so that no part is ever held whole.
class XlsxSheetStream {
public:
    XlsxSheetStream(const QString& archive, const QString& part) {
        m_zip = unzOpen64(QFile::encodeName(archive).constData());
        // Part names of the format do not depend on case.
        m_open = m_zip && unzLocateFile(m_zip, part.toUtf8().constData(), 2) == UNZ_OK &&
                 unzOpenCurrentFile(m_zip) == UNZ_OK;
        m_failed = !m_open;
    }
    ~XlsxSheetStream() {
        if (m_open)
            unzCloseCurrentFile(m_zip);
        if (m_zip)
            unzClose(m_zip);
    }
    XlsxSheetStream(const XlsxSheetStream&) = delete;
    XlsxSheetStream& operator=(const XlsxSheetStream&) = delete;

    bool isOpen() const { return m_open; }
    // Damaged: the archive or the XML could not be read to the end.
    bool failed() const { return m_failed; }
    QXmlStreamReader& xml() { return m_xml; }

    // The next XML token; false at the end of the part or when it is damaged.
    bool readNext() {
        if (m_failed)
            return false;
        for (;;) {
            const QXmlStreamReader::TokenType token = m_xml.readNext();
            if (m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError) {
                const int read = unzReadCurrentFile(m_zip, m_buffer, sizeof m_buffer);
                if (read > 0) {
                    m_xml.addData(QByteArray(m_buffer, read));
                    continue;
                }
                m_failed = read < 0 || !m_sawEnd;
                return false;
            }
            if (m_xml.hasError()) {
                m_failed = true;
                return false;
            }
            if (token == QXmlStreamReader::EndDocument) {
                m_sawEnd = true;
                return false;
            }
            return true;
        }
    }

    // The text of the element just started, up to its end, with nested elements' text.
    QString readElementText() {
        QString text;
        int depth = 1;
        while (depth > 0 && readNext()) {
            if (m_xml.isStartElement())
                ++depth;
            else if (m_xml.isEndElement())
                --depth;
            else if (m_xml.isCharacters())
                text += m_xml.text();
        }
        return text;
    }

private:
    unzFile m_zip = nullptr;
    bool m_open = false;
    bool m_failed = false;
    bool m_sawEnd = false;
    QXmlStreamReader m_xml;
    char m_buffer[64 * 1024];
};

namespace {

// The column of a cell reference: "B7" -> 1.
int columnOf(QStringView reference) {
    int column = 0;
    for (QChar c : reference) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            column = column * 26 + (c.unicode() - 'A' + 1);
        else if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            column = column * 26 + (c.unicode() - 'a' + 1);
        else
            break;
        if (column > 16384)
            return -1;
    }
    return column - 1;
}

enum StyleKind { Plain = 0, DateKind = 1, TimeKind = 2, DateTimeKind = 3 };

// What a number format shows: the built-in ones by their number, the workbook's own by the
// letters left once quoted text, bracketed sections and escaped characters are taken out.
int formatKind(int id, const QHash<int, QString>& custom) {
    if (custom.contains(id)) {
        QString code;
        bool quoted = false;
        bool bracket = false;
        const QString& text = custom.value(id);
        for (int i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (quoted) {
                quoted = c != QLatin1Char('"');
            } else if (bracket) {
                bracket = c != QLatin1Char(']');
            } else if (c == QLatin1Char('"')) {
                quoted = true;
            } else if (c == QLatin1Char('[')) {
                bracket = true;
            } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
                ++i;
            } else {
                code += c.toLower();
            }
        }
        const bool time = code.contains(QLatin1Char('h')) || code.contains(QLatin1Char('s'));
        const bool date = code.contains(QLatin1Char('y')) || code.contains(QLatin1Char('d')) ||
                          (code.contains(QLatin1Char('m')) && !time);
        return (date ? DateKind : Plain) | (time ? TimeKind : Plain);
    }
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || id == 36 || (id >= 50 && id <= 54) || id == 57 || id == 58)
        return DateKind;
    if ((id >= 18 && id <= 21) || (id >= 32 && id <= 35) || (id >= 45 && id <= 47) || id == 55 || id == 56)
        return TimeKind;
    if (id == 22)
        return DateTimeKind;
    return Plain;
}

bool isTrue(QStringView value) {
    return value == QLatin1String("1") || value == QLatin1String("true");
}

} // namespace

XlsxSheetReader::~XlsxSheetReader() = default;

std::unique_ptr<TSheetReader> XlsxSheetReader::Open(const QString& path, QString& error, TOpenCheck check) {
    std::unique_ptr<XlsxSheetReader> reader(new XlsxSheetReader);
    reader->m_path = path;
    if (!reader->readParts(error))
        return nullptr;
    reader->Rewind();
    int number = 0;
    QStringList firstRow;
    // The headings are the sheet's first row; a sheet that begins lower has none.
    if (reader->nextSheetRow(number, firstRow) && number == 1)
        reader->setHeadings(firstRow);
    // One pass over the whole sheet counts its rows and finds a damaged part before anything
    // is imported.
    if (check == TOpenCheck::WholeSheet)
        reader->RowCount();
    if (reader->m_stream->failed() || !reader->m_error.isEmpty()) {
        error = QStringLiteral("Excel文件已损坏");
        return nullptr;
    }
    reader->Rewind();
    return reader;
}

bool XlsxSheetReader::readParts(QString& error) {
    QString relationId;
    {
        XlsxSheetStream workbook(m_path, QStringLiteral("xl/workbook.xml"));
        if (!workbook.isOpen()) {
            error = QStringLiteral("Excel文件已损坏或不是Excel工作簿");
            return false;
        }
        while (workbook.readNext()) {
            QXmlStreamReader& xml = workbook.xml();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("workbookPr"))
                m_system1904 = isTrue(xml.attributes().value(QLatin1String("date1904")));
            if (xml.name() == QLatin1String("sheet") && relationId.isEmpty()) {
                for (const QXmlStreamAttribute& attribute : xml.attributes()) {
                    if (attribute.name() == QLatin1String("id") && !attribute.namespaceUri().isEmpty())
                        relationId = attribute.value().toString();
                }
            }
        }
        if (workbook.failed() || relationId.isEmpty()) {
            error = QStringLiteral("Excel文件里没有工作表");
            return false;
        }
    }
    {
        XlsxSheetStream relations(m_path, QStringLiteral("xl/_rels/workbook.xml.rels"));
        while (relations.readNext()) {
            QXmlStreamReader& xml = relations.xml();
            if (xml.isStartElement() && xml.name() == QLatin1String("Relationship") &&
                xml.attributes().value(QLatin1String("Id")) == relationId) {
                const QString target = xml.attributes().value(QLatin1String("Target")).toString();
                m_sheetPart = target.startsWith(QLatin1Char('/')) ? target.mid(1)
                                                                  : QDir::cleanPath(QStringLiteral("xl/") + target);
            }
        }
        if (m_sheetPart.isEmpty() || !XlsxSheetScanner(m_path, m_sheetPart).isOpen()) {
            error = QStringLiteral("Excel文件里的工作表不能读取");
            return false;
        }
    }
    {
        XlsxSheetStream strings(m_path, QStringLiteral("xl/sharedStrings.xml"));
        int phonetic = 0;
        QString current;
        while (strings.readNext()) {
            QXmlStreamReader& xml = strings.xml();
            if (xml.isStartElement()) {
                if (xml.name() == QLatin1String("si"))
                    current.clear();
                else if (xml.name() == QLatin1String("rPh"))
                    ++phonetic;
                else if (xml.name() == QLatin1String("t") && phonetic == 0)
                    current += strings.readElementText();
            } else if (xml.isEndElement()) {
                if (xml.name() == QLatin1String("si"))
                    m_sharedStrings.append(current);
                else if (xml.name() == QLatin1String("rPh"))
                    --phonetic;
            }
        }
        if (strings.isOpen() && strings.failed()) {
            error = QStringLiteral("Excel文件已损坏");
            return false;
        }
    }
    {
        XlsxSheetStream styles(m_path, QStringLiteral("xl/styles.xml"));
        QHash<int, QString> custom;
        bool cellFormats = false;
        while (styles.readNext()) {
            QXmlStreamReader& xml = styles.xml();
            if (xml.isStartElement()) {
                if (xml.name() == QLatin1String("numFmt"))
                    custom.insert(xml.attributes().value(QLatin1String("numFmtId")).toInt(),
                                  xml.attributes().value(QLatin1String("formatCode")).toString());
                else if (xml.name() == QLatin1String("cellXfs"))
                    cellFormats = true;
                else if (xml.name() == QLatin1String("xf") && cellFormats)
                    m_styleKinds.append(formatKind(xml.attributes().value(QLatin1String("numFmtId")).toInt(), custom));
            } else if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs")) {
                cellFormats = false;
            }
        }
    }
    return true;
}

int XlsxSheetReader::RowCount() {
    if (m_rowCount >= 0)
        return m_rowCount;
    // A pass of its own over the sheet, so that reading goes on where it was.
    auto pending = std::move(m_stream);
    m_stream = std::make_unique<XlsxSheetScanner>(m_path, m_sheetPart);
    int last = 0;
    int number = 0;
    QStringList cells;
    while (nextSheetRow(number, cells))
        last = number;
    if (m_stream->failed())
        m_error = QStringLiteral("Excel文件已损坏");
    m_stream = std::move(pending);
    m_rowCount = last > 1 ? last - 1 : 0;
    return m_rowCount;
}

void XlsxSheetReader::Rewind() {
    m_stream = std::make_unique<XlsxSheetScanner>(m_path, m_sheetPart);
    m_pendingNumber = 0;
    m_pendingCells.clear();
    m_nextNumber = 2;
}

bool XlsxSheetReader::NextRow(QStringList& cells) {
    if (m_rowCount >= 0 && m_nextNumber - 1 > m_rowCount)
        return false;
    while (m_pendingNumber != std::numeric_limits<int>::max() && m_pendingNumber < m_nextNumber) {
        if (!nextSheetRow(m_pendingNumber, m_pendingCells))
            m_pendingNumber = std::numeric_limits<int>::max();
    }
    if (m_stream->failed()) {
        m_error = QStringLiteral("Excel文件已损坏");
        return false;
    }
    // Past the last row that holds a value.
    if (m_pendingNumber == std::numeric_limits<int>::max())
        return false;
    if (m_pendingNumber == m_nextNumber) {
        cells = m_pendingCells;
    } else {
        // A row the sheet leaves out is a blank row.
        cells = QStringList();
        for (int i = 0; i < m_headings.size(); ++i)
            cells << QString();
    }
    ++m_nextNumber;
    return true;
}

bool XlsxSheetReader::nextSheetRow(int& number, QStringList& cells) {
    using Kind = XlsxSheetScanner::Kind;
    XlsxSheetScanner& stream = *m_stream;
    XlsxSheetScanner::Token token;
    int previous = number;
    while (stream.next(token)) {
        if ((token.kind != Kind::Start && token.kind != Kind::Empty) || token.name != "row")
            continue;
        bool numbered = false;
        const int stated = XlsxSheetScanner::attribute(token.raw, "r").toByteArray().toInt(&numbered);
        number = numbered && stated > 0 ? stated : previous + 1;
        previous = number;
        // The heading row gives as many columns as it reaches; the others as many as there
        // are headings.
        const int width = number == 1 ? -1 : int(m_headings.size());
        cells.clear();
        if (width > 0) {
            for (int i = 0; i < width; ++i)
                cells << QString();
        }
        if (token.kind == Kind::Empty)
            continue;
        bool anyValue = false;
        int nextColumn = 0;
        Cell cell;
        bool inCell = false;
        auto finishCell = [&] {
            inCell = false;
            nextColumn = cell.column + 1;
            if (cell.column < 0)
                return;
            const QString text = cellText(cell);
            if (width < 0) {
                while (cells.size() <= cell.column)
                    cells << QString();
            } else if (cell.column >= width) {
                return;
            }
            cells[cell.column] = text;
            anyValue = anyValue || !text.trimmed().isEmpty();
        };
        while (stream.next(token)) {
            if (token.kind == Kind::End && token.name == "row")
                break;
            if ((token.kind == Kind::Start || token.kind == Kind::Empty) && token.name == "c") {
                const QByteArrayView reference = XlsxSheetScanner::attribute(token.raw, "r");
                cell = Cell();
                cell.column = reference.isEmpty() ? nextColumn : columnOf(QString::fromLatin1(reference));
                cell.type = QString::fromLatin1(XlsxSheetScanner::attribute(token.raw, "t"));
                cell.style = XlsxSheetScanner::attribute(token.raw, "s").toByteArray().toInt();
                inCell = true;
                if (token.kind == Kind::Empty)
                    finishCell();
            } else if (inCell && token.kind == Kind::Start && (token.name == "v" || token.name == "t")) {
                // The element's text, with that of elements inside it.
                int depth = 1;
                while (depth > 0 && stream.next(token)) {
                    if (token.kind == Kind::Start)
                        ++depth;
                    else if (token.kind == Kind::End)
                        --depth;
                    else if (token.kind == Kind::Text)
                        cell.value += XlsxSheetScanner::text(token.raw, token.cdata);
                }
            } else if (inCell && token.kind == Kind::End && token.name == "c") {
                finishCell();
            }
        }
        if (anyValue)
            return true;
    }
    return false;
}

QString XlsxSheetReader::cellText(const Cell& cell) const {
    if (cell.type == QLatin1String("s")) {
        bool number = false;
        const int index = cell.value.trimmed().toInt(&number);
        return number && index >= 0 && index < m_sharedStrings.size() ? m_sharedStrings.at(index) : QString();
    }
    if (cell.type == QLatin1String("inlineStr") || cell.type == QLatin1String("str") ||
        cell.type == QLatin1String("e"))
        return cell.value;
    if (cell.type == QLatin1String("b"))
        return isTrue(cell.value.trimmed()) ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    if (cell.type == QLatin1String("d")) {
        QString text = cell.value.trimmed();
        text.replace(QLatin1Char('T'), QLatin1Char(' '));
        if (text.endsWith(QLatin1String(" 00:00:00")))
            text.chop(9);
        return text;
    }
    bool number = false;
    const double value = cell.value.trimmed().toDouble(&number);
    if (!number)
        return cell.value;
    const int kind = cell.style >= 0 && cell.style < m_styleKinds.size() ? m_styleKinds.at(cell.style) : Plain;
    if (kind != Plain)
        return SheetText::FromSerial(value, kind & DateKind, kind & TimeKind, m_system1904);
    return SheetText::Number(value);
}
