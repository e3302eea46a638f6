#include "platform/sheet/XlsSheetSender.h"

#include "platform/sheet/XlsReaderProtocol.h"
#include "platform/sheet/XlsSheetCells.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <freexl.h>
#include <unistd.h>

using namespace XlsReaderProtocol;

void XlsSheetSender::putText(const char* text) {
    const auto length = std::uint32_t(std::strlen(text));
    put(length);
    append(text, length);
}

void XlsSheetSender::putText(const std::u16string& text) {
    put(std::uint32_t(text.size()));
    append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
}

void XlsSheetSender::append(const char* bytes, size_t length) {
    m_buffer.append(bytes, length);
    if (m_buffer.size() > 65536)
        flush();
}

void XlsSheetSender::flush() {
    const char* at = m_buffer.data();
    size_t left = m_buffer.size();
    while (left > 0 && !m_failed) {
        const ssize_t written = ::write(m_fd, at, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            m_failed = true;
            break;
        }
        at += written;
        left -= size_t(written);
    }
    m_buffer.clear();
}

void XlsSheetSender::sendFormats(const XlsSheetCells& cells) {
    put(std::uint8_t(cells.System1904));
    put(std::uint32_t(cells.Formats.size()));
    for (const XlsSheetCells::Format& format : cells.Formats) {
        put(format.Id);
        putText(format.Code);
    }
    put(std::uint32_t(cells.CellFormats.size()));
    for (const std::uint16_t format : cells.CellFormats)
        put(format);
}

bool XlsSheetSender::Send(const char* path) {
    const void* handle = nullptr;
    const int opened = freexl_open(path, &handle);
    unsigned int protection = FREEXL_BIFF_PLAIN;
    unsigned int sheets = 0;
    unsigned int rows = 0;
    unsigned short columns = 0;
    // What freexl does not read: the numbers' formats, the formulas' results, the booleans.
    XlsSheetCells cells;
    XlsSheetCells::TRead formats = XlsSheetCells::TRead::Older;
    if (opened != FREEXL_OK) {
        // A compound file without a workbook inside is, most often, a .xlsx workbook that a
        // password encrypted.
        put(opened == FREEXL_BIFF_WORKBOOK_NOT_FOUND ? NoWorkbook : Unreadable);
    } else if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &protection) == FREEXL_OK &&
               protection == FREEXL_BIFF_OBFUSCATED) {
        put(Obfuscated);
    } else if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0 ||
               freexl_select_active_worksheet(handle, 0) != FREEXL_OK ||
               freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK) {
        put(NoSheet);
    } else if ((formats = cells.Read(path)) == XlsSheetCells::TRead::Protected) {
        put(Obfuscated);
    } else if (formats == XlsSheetCells::TRead::Damaged) {
        put(Unreadable);
    } else {
        const bool formatted = formats == XlsSheetCells::TRead::Read;
        put(Read);
        put(rows);
        put(columns);
        put(std::uint8_t(formatted));
        if (formatted)
            sendFormats(cells);
        for (unsigned int row = 0; row < rows && !m_failed; ++row)
            for (unsigned short column = 0; column < columns; ++column) {
                FreeXL_CellValue value;
                if (freexl_get_cell_value(handle, row, column, &value) != FREEXL_OK)
                    continue;
                // A number cell (freexl gives a date's as a text, by a guess at its format) goes
                // as the sheet holds it, with its cell format; a formula's cell, which freexl
                // skips, as its last result; a boolean as one, where freexl gives its 1 or 0.
                const XlsSheetCells::Cell* cell =
                    formatted && value.type != FREEXL_CELL_TEXT && value.type != FREEXL_CELL_SST_TEXT
                        ? cells.At(row, column)
                        : nullptr;
                if (cell) {
                    put(row);
                    put(column);
                    switch (cell->Kind) {
                    case XlsSheetCells::Cell::TKind::Number:
                        put(Formatted);
                        put(cell->Value);
                        put(cell->CellFormat);
                        break;
                    case XlsSheetCells::Cell::TKind::Boolean:
                        put(Boolean);
                        put(std::uint8_t(cell->Value != 0));
                        break;
                    case XlsSheetCells::Cell::TKind::Text:
                        put(Utf16Text);
                        putText(cell->Text);
                        break;
                    case XlsSheetCells::Cell::TKind::NotComputed:
                        put(NotComputed);
                        break;
                    case XlsSheetCells::Cell::TKind::NotHeld:
                        put(NotHeld);
                        break;
                    }
                    continue;
                }
                switch (value.type) {
                case FREEXL_CELL_INT:
                    put(row);
                    put(column);
                    put(Integer);
                    put(std::int64_t(value.value.int_value));
                    break;
                case FREEXL_CELL_DOUBLE:
                    put(row);
                    put(column);
                    put(Double);
                    put(value.value.double_value);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    put(row);
                    put(column);
                    put(Text);
                    putText(value.value.text_value ? value.value.text_value : "");
                    break;
                default:
                    break;
                }
            }
        put(EndOfCells);
    }
    flush();
    if (handle)
        freexl_close(handle);
    return !m_failed;
}
