#include "platform/sheet/FormulaResult.h"

#include <algorithm>

namespace FormulaResult {

const std::vector<TFunction>& Functions() {
    using enum TGives;
    static const std::vector<TFunction> functions{
        // Their result is a text.
        {"ADDRESS", 219, Text},
        {"ASC", 214, Text},
        {"CHAR", 111, Text, 1},
        {"CLEAN", 162, Text},
        {"CONCAT", -1, Text},
        {"CONCATENATE", 336, Text},
        {"DBCS", 215, Text},
        {"DOLLAR", 13, Text},
        {"FIXED", 14, Text},
        {"JIS", -1, Text},
        {"LEFT", 115, Text},
        {"LEFTB", 208, Text},
        {"LOWER", 112, Text, 1},
        {"MID", 31, Text, 3},
        {"MIDB", 210, Text},
        {"PROPER", 114, Text},
        {"REPLACE", 119, Text},
        {"REPLACEB", 207, Text},
        {"REPT", 30, Text, 2},
        {"RIGHT", 116, Text},
        {"RIGHTB", 209, Text},
        {"SUBSTITUTE", 120, Text},
        {"T", 130, Text},
        {"TEXT", 48, Text, 2},
        {"TEXTJOIN", -1, Text},
        {"TRIM", 118, Text, 1},
        {"UNICHAR", -1, Text},
        {"UPPER", 113, Text, 1},
        {"USDOLLAR", 204, Text},
        // Their result is a number, or an error.
        {"ABS", 24, Number, 1},
        {"AVERAGE", 5, Number},
        {"COLUMN", 9, Number},
        {"COUNT", 0, Number},
        {"COUNTA", 169, Number},
        {"COUNTBLANK", 347, Number},
        {"COUNTIF", 346, Number, 2},
        {"DATE", 65, Number, 3},
        {"DATEDIF", 351, Number},
        {"DAY", 67, Number, 1},
        {"INT", 25, Number, 1},
        {"LEN", 32, Number, 1},
        {"MATCH", 64, Number},
        {"MAX", 7, Number},
        {"MIN", 6, Number},
        {"MOD", 39, Number, 2},
        {"MONTH", 68, Number, 1},
        {"N", 131, Number, 1},
        {"NOW", 74, Number, 0},
        {"RANK", 216, Number},
        {"ROUND", 27, Number, 2},
        {"ROUNDDOWN", 213, Number, 2},
        {"ROUNDUP", 212, Number, 2},
        {"ROW", 8, Number},
        {"SUM", 4, Number},
        {"SUMIF", 345, Number},
        {"TODAY", 221, Number, 0},
        {"VALUE", 33, Number, 1},
        {"YEAR", 69, Number, 1},
        // Their result is one of their arguments.
        {"CHOOSE", 100, Unsure, -1, TFunction::TChoice::AnyAfterFirst},
        {"IF", 1, Unsure, -1, TFunction::TChoice::SecondOrThird},
    };
    return functions;
}

const TFunction* Named(std::string_view name) {
    const std::vector<TFunction>& functions = Functions();
    const auto found = std::find_if(functions.cbegin(), functions.cend(),
                                    [name](const TFunction& function) { return function.Name == name; });
    return found == functions.cend() ? nullptr : &*found;
}

const TFunction* Numbered(int number) {
    const std::vector<TFunction>& functions = Functions();
    const auto found =
        std::find_if(functions.cbegin(), functions.cend(), [number](const TFunction& function) {
            return number >= 0 && function.Number == number;
        });
    return found == functions.cend() ? nullptr : &*found;
}

TGives CallGives(const TFunction& function, const std::vector<TGives>& arguments) {
    using Choice = TFunction::TChoice;
    if (function.Choice == Choice::None)
        return function.Gives;
    const bool chooses =
        function.Choice == Choice::SecondOrThird ? arguments.size() == 3 : arguments.size() >= 2;
    if (!chooses || arguments.at(1) == TGives::Unsure)
        return TGives::Unsure;
    const TGives first = arguments.at(1);
    return std::all_of(arguments.cbegin() + 1, arguments.cend(),
                       [first](TGives gives) { return gives == first; })
               ? first
               : TGives::Unsure;
}

std::optional<TWhy> Unknown(const TCell& cell) {
    if (cell.ComputeAsked || cell.Kept == TKept::Nothing)
        return TWhy::NotComputed;
    const bool number = cell.Kept == TKept::Number;
    const bool boolean = cell.Kept == TKept::Boolean;
    // A text kept as a number is what a .xls workbook keeps of a text the suite did not compute,
    // however it saves it.
    if (cell.Gives == TGives::Text && number)
        return cell.NumberTyped ? TWhy::NotComputed : TWhy::NotHeld;
    if ((cell.Gives == TGives::Text && boolean) ||
        (cell.Gives == TGives::Number && (cell.Kept == TKept::Text || boolean)))
        return TWhy::NotComputed;
    if (number && cell.Zero && cell.Gives == TGives::Unsure && !cell.NumberTyped)
        return TWhy::NotHeld;
    return std::nullopt;
}

} // namespace FormulaResult
