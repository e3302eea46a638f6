#pragma once

#include "platform/sheet/FormulaResult.h"

#include <string_view>

// What a .xlsx cell's formula gives by its outermost operation, read from the formula's text as
// the sheet part writes it (without the '='): a text of & or of a text function (TEXT,
// CONCATENATE, LEFT...) or a quoted text; a number of + - * / ^ %, of a function that gives
// numbers (SUM, VALUE, COUNTIF, DATE...), or a number; a choice (IF, CHOOSE) what all its
// choices give, where they agree; unsure of anything else (a comparison, VLOOKUP, a
// reference, a choice between a text and a number...), which may give either. The functions
// are those of the readers' one table (FormulaResult).
namespace XlsxFormula {

using TGives = FormulaResult::TGives;

TGives Gives(std::string_view formula);

} // namespace XlsxFormula
