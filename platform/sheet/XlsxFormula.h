#pragma once

#include <string_view>

// What a .xlsx cell's formula gives by its outermost operation, read from the formula's text as
// the sheet part writes it (without the '='): a text of & or of a text function (TEXT,
// CONCATENATE, LEFT...) or a quoted text; a number of + - * / ^ %, of a function that gives
// numbers (SUM, VALUE, COUNTIF, DATE...), or a number; a choice (IF, CHOOSE) what all its
// choices give, where they agree; unsure of anything else (a comparison, VLOOKUP, a
// reference, a choice between a text and a number...), which may give either.
namespace XlsxFormula {

enum class TGives { Unsure, Text, Number };

TGives Gives(std::string_view formula);

} // namespace XlsxFormula
