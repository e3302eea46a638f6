#include "tests/support/TwinWorkbook.h"

#include <QFile>
#include <QMap>
#include <QStringList>

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <unzip.h>
#include <zip.h>

#include <algorithm>
#include <cstring>

namespace {

QByteArray u16(int value) {
    return QByteArray(1, char(value & 0xFF)) + char((value >> 8) & 0xFF);
}

QByteArray u32(quint32 value) {
    return u16(int(value & 0xFFFF)) + u16(int(value >> 16));
}

QByteArray f64(double value) {
    QByteArray bytes(8, '\0');
    std::memcpy(bytes.data(), &value, 8);
    return bytes;
}

QByteArray record(int type, const QByteArray& bytes) {
    return u16(type) + u16(int(bytes.size())) + bytes;
}

// A text as the format's records write it: its length (in a byte or two), the byte of its width,
// its characters in UTF-16.
QByteArray unicode(const QString& text, bool shortLength) {
    QByteArray bytes = shortLength ? QByteArray(1, char(text.size())) : u16(int(text.size()));
    bytes += '\x01';
    for (const QChar c : text)
        bytes += u16(c.unicode());
    return bytes;
}

// The cells' number formats, each its own number from 164 on, and a cell format (XF) for each
// after the sixteen a workbook begins with and General's.
struct Formats {
    QStringList Codes;
    int cellFormat(const QString& code) const { return code.isEmpty() ? 15 : 16 + int(Codes.indexOf(code)); }
};

QString escaped(QString text) {
    return text.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;").replace('"', "&quot;");
}

QString reference(int row, int column) {
    QString letters;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar('A' + (c - 1) % 26));
    return letters + QString::number(row + 1);
}

} // namespace

void TwinWorkbook::Text(int row, int column, const QString& text) {
    Cell cell{row, column, Cell::TextCell};
    cell.Text = text;
    m_cells << cell;
}

void TwinWorkbook::Number(int row, int column, double value, const QString& format) {
    Cell cell{row, column, Cell::NumberCell};
    cell.Value = value;
    cell.Format = format;
    m_cells << cell;
}

void TwinWorkbook::TextFormula(int row, int column, const QString& formula, const QByteArray& tokens,
                               const QString& result, TKept kept) {
    Cell cell{row, column, Cell::FormulaCell};
    cell.Formula = formula;
    cell.Tokens = tokens;
    cell.Text = result;
    cell.Kept = kept;
    m_cells << cell;
}

bool TwinWorkbook::WriteXls(const QString& path) const {
    Formats formats;
    QStringList strings;
    int rows = 0;
    int columns = 0;
    for (const Cell& cell : m_cells) {
        if (!cell.Format.isEmpty() && !formats.Codes.contains(cell.Format))
            formats.Codes << cell.Format;
        if (cell.Kind == Cell::TextCell && !strings.contains(cell.Text))
            strings << cell.Text;
        rows = std::max(rows, cell.Row + 1);
        columns = std::max(columns, cell.Column + 1);
    }
    const QByteArray bof = u16(0x0600) + u16(0x0005) + QByteArray(12, '\0');
    QByteArray globals = record(0x0809, bof) + record(0x0042, u16(1200));
    for (qsizetype i = 0; i < formats.Codes.size(); ++i)
        globals += record(0x041E, u16(int(164 + i)) + unicode(formats.Codes.at(i), false));
    // Sixteen style formats and General's cell format, then one a format.
    const auto xf = [](int format, bool style) {
        return record(0x00E0, u16(0) + u16(format) + u16(style ? 0xFFF5 : 0x0001) + QByteArray(14, '\0'));
    };
    for (int i = 0; i < 15; ++i)
        globals += xf(0, true);
    globals += xf(0, false);
    for (qsizetype i = 0; i < formats.Codes.size(); ++i)
        globals += xf(int(164 + i), false);
    QByteArray sst = u32(quint32(strings.size())) + u32(quint32(strings.size()));
    for (const QString& text : strings)
        sst += unicode(text, false);
    // The sheet's place follows the globals, whose length its BOUNDSHEET record does not change.
    const QByteArray boundSheetName = unicode(QStringLiteral("学生"), true);
    const qsizetype globalsSize = globals.size() + 4 + 6 + boundSheetName.size() + 4 + sst.size() + 4;
    globals += record(0x0085, u32(quint32(globalsSize)) + u16(0) + boundSheetName);
    globals += record(0x00FC, sst) + record(0x000A, {});

    QByteArray sheet = record(0x0809, u16(0x0600) + u16(0x0010) + QByteArray(12, '\0'));
    sheet += record(0x0200, u32(0) + u32(quint32(rows)) + u16(0) + u16(columns) + u16(0));
    for (const Cell& cell : m_cells) {
        const QByteArray start = u16(cell.Row) + u16(cell.Column) + u16(formats.cellFormat(cell.Format));
        switch (cell.Kind) {
        case Cell::TextCell:
            sheet += record(0x00FD, start + u32(quint32(strings.indexOf(cell.Text))));
            break;
        case Cell::NumberCell:
            sheet += record(0x0203, start + f64(cell.Value));
            break;
        case Cell::FormulaCell: {
            // Computed: a text result, told in the STRING record after it; else the number 0.
            const bool computed = cell.Kept == TKept::Computed;
            const QByteArray result = computed ? QByteArray("\0\0\0\0\0\0\xFF\xFF", 8) : f64(0);
            sheet +=
                record(0x0006, start + result + u16(0) + u32(0) + u16(int(cell.Tokens.size())) + cell.Tokens);
            if (computed)
                sheet += record(0x0207, unicode(cell.Text, false));
            break;
        }
        }
    }
    sheet += record(0x000A, {});
    const QByteArray stream = globals + sheet;

    GError* error = nullptr;
    GsfOutput* file = gsf_output_stdio_new(QFile::encodeName(path).constData(), &error);
    g_clear_error(&error);
    if (!file)
        return false;
    GsfOutfile* compound = gsf_outfile_msole_new(file);
    GsfOutput* workbook = gsf_outfile_new_child(compound, "Workbook", FALSE);
    const bool written = gsf_output_write(workbook, size_t(stream.size()),
                                          reinterpret_cast<const guint8*>(stream.constData()));
    const bool closed = gsf_output_close(workbook) && gsf_output_close(GSF_OUTPUT(compound));
    g_object_unref(workbook);
    g_object_unref(compound);
    // Closing the compound file closed the file under it.
    g_object_unref(file);
    return written && closed;
}

bool TwinWorkbook::WriteXlsx(const QString& path) const {
    Formats formats;
    for (const Cell& cell : m_cells)
        if (!cell.Format.isEmpty() && !formats.Codes.contains(cell.Format))
            formats.Codes << cell.Format;
    QString numFmts;
    QString xfs = QStringLiteral("<xf numFmtId=\"0\"/>");
    for (qsizetype i = 0; i < formats.Codes.size(); ++i) {
        numFmts += QStringLiteral("<numFmt numFmtId=\"%1\" formatCode=\"%2\"/>")
                       .arg(164 + i)
                       .arg(escaped(formats.Codes.at(i)));
        xfs += QStringLiteral("<xf numFmtId=\"%1\" applyNumberFormat=\"1\"/>").arg(164 + i);
    }
    const QString ns = QStringLiteral("xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"");
    const QString styles =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><styleSheet %1><numFmts>%2</numFmts>"
                       "<cellXfs>%3</cellXfs></styleSheet>")
            .arg(ns, numFmts, xfs);
    QMap<int, QString> rows;
    for (const Cell& cell : m_cells) {
        const QString at = reference(cell.Row, cell.Column);
        const int style = cell.Format.isEmpty() ? 0 : 1 + int(formats.Codes.indexOf(cell.Format));
        QString written;
        switch (cell.Kind) {
        case Cell::TextCell:
            written = QStringLiteral("<c r=\"%1\" t=\"inlineStr\"><is><t>%2</t></is></c>")
                          .arg(at, escaped(cell.Text));
            break;
        case Cell::NumberCell:
            written = QStringLiteral("<c r=\"%1\" s=\"%2\"><v>%3</v></c>")
                          .arg(at)
                          .arg(style)
                          .arg(cell.Value, 0, 'g', 17);
            break;
        case Cell::FormulaCell:
            // A suite that did not compute keeps 0, as a number.
            if (cell.Kept == TKept::Computed)
                written = QStringLiteral("<c r=\"%1\" t=\"str\"><f>%2</f><v>%3</v></c>")
                              .arg(at, escaped(cell.Formula), escaped(cell.Text));
            else if (cell.Kept == TKept::NotComputed)
                written = QStringLiteral("<c r=\"%1\"><f>%2</f><v>0</v></c>").arg(at, escaped(cell.Formula));
            else
                written = QStringLiteral("<c r=\"%1\"><f>%2</f></c>").arg(at, escaped(cell.Formula));
            break;
        }
        rows[cell.Row] += written;
    }
    QString sheetData;
    for (auto row = rows.cbegin(); row != rows.cend(); ++row)
        sheetData += QStringLiteral("<row r=\"%1\">%2</row>").arg(row.key() + 1).arg(row.value());
    const QList<QPair<QByteArray, QString>> parts{
        {"[Content_Types].xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"rels\" "
         "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default "
         "Extension=\"xml\" "
         "ContentType=\"application/xml\"/></Types>"},
        {"_rels/.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
         "Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook " + ns +
                                " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                                "relationships\"><sheets><sheet "
                                "name=\"学生\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
         "Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
         "Target=\"styles.xml\"/></Relationships>"},
        {"xl/styles.xml", styles},
        {"xl/worksheets/sheet1.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet " + ns +
                                         "><sheetData>" + sheetData + "</sheetData></worksheet>"}};
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool written = true;
    for (const auto& [name, text] : parts) {
        const QByteArray bytes = text.toUtf8();
        written = written &&
                  zipOpenNewFileInZip(zip, name.constData(), nullptr, nullptr, 0, nullptr, 0, nullptr,
                                      Z_DEFLATED, Z_DEFAULT_COMPRESSION) == ZIP_OK &&
                  zipWriteInFileInZip(zip, bytes.constData(), unsigned(bytes.size())) == ZIP_OK &&
                  zipCloseFileInZip(zip) == ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && written;
}

namespace XlsTokens {

QByteArray Text(const QString& text) {
    QByteArray bytes(1, '\x17');
    bytes += char(text.size());
    bytes += '\x01';
    for (const QChar c : text)
        bytes += u16(c.unicode());
    return bytes;
}

QByteArray Reference(int row, int column) {
    // A value's reference; the row and the column relative, as a typed one is.
    return QByteArray(1, '\x44') + u16(row) + u16(column | 0xC000);
}

QByteArray Concatenation() {
    return QByteArray(1, '\x08');
}

QByteArray Function(int number) {
    return QByteArray(1, '\x41') + u16(number);
}

} // namespace XlsTokens
