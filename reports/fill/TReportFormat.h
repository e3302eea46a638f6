#pragma once

#include <QString>

// The number formats of report cells: patterns of the digit placeholders "0" and "#", the
// decimal point "." and, when "," stands in the integer part, thousands separators ("0,.00"
// writes 1234.5 as 1,234.50). Halves round away from zero on the value as written with 15
// significant digits, so 0.125 is a tie.
namespace TReportFormat {

QString FormatNumber(const QString& pattern, double value);

// The general number form: up to 15 significant digits, no trailing zeros (1234.5, 0.1, -3).
QString GeneralNumber(double value);

} // namespace TReportFormat
