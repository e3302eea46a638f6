#pragma once

#include <cstdint>

// What the .xls reader program (xlsreader/) writes to its standard output for the program that
// started it (XlsSheetReader), in the byte order of the machine both run on.
namespace XlsReaderProtocol {

// What the reader tells first.
enum Status : std::int32_t { Read, NoWorkbook, Unreadable, Obfuscated, NoSheet };
// Then the sheet's size; whether the workbook's formats follow, and if so its date system, its
// number formats (number, code) and its cell formats (the number of the format of each); and
// one record per cell with a value: row, column, kind, value (a number with its cell format, a
// text in UTF-8 or UTF-16, a boolean; nothing for a formula's cell whose value the workbook does
// not hold as the sheet shows it, NotComputed or NotHeld as XlsSheetCells tells); a row of
// EndOfCells ends them.
enum Kind : std::uint8_t {
    Integer = 1,
    Double = 2,
    Text = 3,
    Formatted = 4,
    Utf16Text = 5,
    Boolean = 6,
    NotComputed = 7,
    NotHeld = 8
};
constexpr std::uint32_t EndOfCells = 0xFFFFFFFF;

} // namespace XlsReaderProtocol
