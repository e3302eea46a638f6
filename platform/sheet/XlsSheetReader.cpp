#include "platform/sheet/XlsSheetReader.h"

#include <QFile>

#include <freexl.h>

XlsSheetReader::~XlsSheetReader() {
    if (m_handle)
        freexl_close(m_handle);
}

std::unique_ptr<TSheetReader> XlsSheetReader::Open(const QString& path, QString& error) {
    std::unique_ptr<XlsSheetReader> reader(new XlsSheetReader);
    const int opened = freexl_open(QFile::encodeName(path).constData(), &reader->m_handle);
    if (opened != FREEXL_OK) {
        // A compound file without a workbook inside is, most often, a .xlsx workbook that a
        // password encrypted.
        error = opened == FREEXL_BIFF_WORKBOOK_NOT_FOUND ? QStringLiteral("Excel文件有密码保护或已损坏")
                                                         : QStringLiteral("Excel文件已损坏或格式不能识别");
        return nullptr;
    }
    unsigned int protection = FREEXL_BIFF_PLAIN;
    if (freexl_get_info(reader->m_handle, FREEXL_BIFF_PASSWORD, &protection) == FREEXL_OK &&
        protection == FREEXL_BIFF_OBFUSCATED) {
        error = QStringLiteral("Excel文件有密码保护");
        return nullptr;
    }
    unsigned int sheets = 0;
    if (freexl_get_info(reader->m_handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0 ||
        freexl_select_active_worksheet(reader->m_handle, 0) != FREEXL_OK ||
        freexl_worksheet_dimensions(reader->m_handle, &reader->m_rows, &reader->m_columns) != FREEXL_OK) {
        error = QStringLiteral("Excel文件里没有工作表");
        return nullptr;
    }
    QStringList headings;
    for (unsigned short column = 0; reader->m_rows > 0 && column < reader->m_columns; ++column)
        headings << reader->cellText(0, column);
    reader->setHeadings(headings);
    reader->m_dataRows = reader->lastRowWithValue();
    return reader;
}

int XlsSheetReader::RowCount() {
    return m_dataRows;
}

int XlsSheetReader::lastRowWithValue() const {
    // The sheet's dimensions can reach past its last value (formatted empty cells): count up to
    // the last row that holds one.
    for (unsigned int row = m_rows; row > 1; --row) {
        for (unsigned short column = 0; column < m_columns; ++column) {
            if (!cellText(row - 1, column).isEmpty())
                return int(row - 1);
        }
    }
    return 0;
}

void XlsSheetReader::Rewind() {
    m_next = 1;
}

bool XlsSheetReader::NextRow(QStringList& cells) {
    if (m_next > unsigned(m_dataRows))
        return false;
    cells.clear();
    for (unsigned short column = 0; column < m_headings.size(); ++column)
        cells << cellText(m_next, column);
    ++m_next;
    return true;
}

QString XlsSheetReader::cellText(unsigned int row, unsigned short column) const {
    FreeXL_CellValue value;
    if (freexl_get_cell_value(m_handle, row, column, &value) != FREEXL_OK)
        return {};
    switch (value.type) {
    case FREEXL_CELL_INT:
        return QString::number(value.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return SheetText::Number(value.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return QString::fromUtf8(value.value.text_value);
    default:
        return {};
    }
}
