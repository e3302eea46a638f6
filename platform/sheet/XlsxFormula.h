#pragma once

#include <string_view>

// What a .xlsx cell's formula gives by its outermost operation, read from the formula's text as
// the sheet part writes it (without the '='): a text of & or of a text function (TEXT,
// CONCATENATE, LEFT...) or a quoted text; a number of + - * / ^ %, of a function that gives
// numbers (SUM, VALUE, COUNTIF, DATE...), or a number; unsure of anything else (a comparison,
// IF, VLOOKUP, a reference...), which may give either.
namespace XlsxFormula {

enum class TGives { Unsure, Text, Number };

TGives Gives(std::string_view formula);

} // namespace XlsxFormula
