#pragma once

#include <QString>

// The numbers of a written workbook in their fewest digits. The library that writes workbooks
// stores a number in sixteen significant digits, which gives many a tail: 76.6 is stored as
// 76.59999999999999, its binary fraction written out, and a program that shows the stored
// digits shows that. A copy of the workbook stores each number of its sheets as the shortest
// text that reads back as the same number.
namespace XlsxNumberDigits {

// Whether the library stores the number as its shortest text already (every whole number of
// up to fifteen digits, 95.5, but not 76.6).
bool StoredAsShortest(double value);

// Writes a copy of the workbook `from` to `to`, every number of its sheets in its shortest
// text and every other part as it was. False, with the reason in error, when either file
// cannot be read or written.
bool CopyWithShortestNumbers(const QString& from, const QString& to, QString& error);

} // namespace XlsxNumberDigits
