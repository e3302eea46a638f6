#include "framework/QVNumberText.h"

#include <QHash>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {

// x written with the given decimals, rounded half away from zero on its decimal digits. A
// double holds 15 decimal digits for sure; rounding those, not the binary value, makes 1.235
// the tie its writer meant, where the C library would see 1.2349999... and round down.
QString formatFixed(double x, int decimals) {
    if (!std::isfinite(x))
        return QStringLiteral("0");
    const QString scientific = QString::asprintf("%.14e", std::fabs(x));
    QString digits = scientific.left(1) + scientific.mid(2, 14);
    int point = scientific.mid(scientific.indexOf(QLatin1Char('e')) + 1).toInt() + 1;
    if (point <= 0) {
        digits = QString(1 - point, QLatin1Char('0')) + digits;
        point = 1;
    }
    const int keep = point + decimals;
    if (keep < digits.size()) {
        const bool up = digits.at(keep) >= QLatin1Char('5');
        digits.truncate(keep);
        if (up) {
            int i = keep - 1;
            while (i >= 0 && digits.at(i) == QLatin1Char('9'))
                digits[i--] = QLatin1Char('0');
            if (i < 0) {
                digits.prepend(QLatin1Char('1'));
                ++point;
            } else {
                digits[i] = QChar(digits.at(i).unicode() + 1);
            }
        }
    } else {
        digits += QString(keep - digits.size(), QLatin1Char('0'));
    }
    QString whole = digits.left(point);
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    QString text = decimals > 0 ? whole + QLatin1Char('.') + digits.mid(point) : whole;
    // A value that rounds to zero is written without a sign.
    const bool zero =
        std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c == QLatin1Char('0'); });
    return x < 0 && !zero ? QLatin1Char('-') + text : text;
}

} // namespace

double MoneyStrToFloat(const QString& text) {
    QString number = text.trimmed();
    bool negative = false;
    const qsizetype yuan = number.indexOf(QChar(0xFFE5));
    if (yuan >= 0) {
        negative = number.left(yuan).trimmed() == QLatin1String("-");
        number = number.mid(yuan + 1).trimmed();
    }
    number.remove(QLatin1Char(','));
    number = number.trimmed();
    if (number.isEmpty())
        return 0.0;
    bool ok = false;
    const double value = QLocale::c().toDouble(number, &ok);
    if (!ok || !std::isfinite(value))
        return 0.0;
    return negative ? -value : value;
}

double MoneyTextToFloat(const QString& text) {
    return MoneyStrToFloat(text);
}

QString RoundToText(int decimals, const QString& rule, double x) {
    const int places = decimals >= 1 && decimals <= 9 ? decimals : 0;
    // Units of the first dropped decimal place that the rule adds before rounding half up.
    static const QHash<QString, int> carries = {
        {QStringLiteral("五舍六入"), -1},
        {QStringLiteral("三舍四入"), 1},
        {QStringLiteral("二舍三入"), 2},
        {QStringLiteral("一舍二入"), 3},
    };
    QString text;
    const auto carry = carries.constFind(rule);
    if (carry == carries.constEnd()) {
        text = formatFixed(x, places);
    } else {
        const double unit = std::pow(10.0, -(places + 1));
        const double adjusted = MoneyStrToFloat(formatFixed(x, places + 1)) + *carry * unit;
        text = formatFixed(adjusted, places);
    }
    text = text.trimmed();
    return text.isEmpty() ? QStringLiteral("0") : text;
}
