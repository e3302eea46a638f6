#include "reports/fill/TReportFormat.h"

#include <QRegularExpression>
#include <cmath>

namespace TReportFormat {

namespace {

// |value| rounded half away from zero to `decimals` places, as integer and fraction digits.
void roundedDigits(double value, int decimals, QString& integer, QString& fraction) {
    const QString scientific = QString::number(std::fabs(value), 'e', 14);
    const qsizetype e = scientific.indexOf(QLatin1Char('e'));
    const int exponent = scientific.mid(e + 1).toInt();
    QString digits = scientific.left(e).remove(QLatin1Char('.'));
    int integerLength = exponent + 1;
    if (integerLength <= 0) {
        digits.prepend(QString(-integerLength, QLatin1Char('0')));
        integerLength = 0;
    } else if (digits.size() < integerLength) {
        digits.append(QString(integerLength - digits.size(), QLatin1Char('0')));
    }
    QString all = digits.left(integerLength);
    QString rest = digits.mid(integerLength);
    if (rest.size() < decimals + 1)
        rest.append(QString(decimals + 1 - rest.size(), QLatin1Char('0')));
    const bool up = rest.at(decimals) >= QLatin1Char('5');
    all += rest.left(decimals);
    if (up) {
        qsizetype i = all.size() - 1;
        for (; i >= 0; --i) {
            if (all.at(i) == QLatin1Char('9')) {
                all[i] = QLatin1Char('0');
            } else {
                all[i] = QChar(all.at(i).unicode() + 1);
                break;
            }
        }
        if (i < 0)
            all.prepend(QLatin1Char('1'));
    }
    integer = all.left(all.size() - decimals);
    fraction = all.right(decimals);
    while (integer.startsWith(QLatin1Char('0')))
        integer.remove(0, 1);
}

QString grouped(const QString& integer) {
    QString result;
    for (qsizetype i = 0; i < integer.size(); ++i) {
        if (i > 0 && (integer.size() - i) % 3 == 0)
            result += QLatin1Char(',');
        result += integer.at(i);
    }
    return result;
}

} // namespace

QString FormatNumber(const QString& pattern, double value) {
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    const QString integerPattern = point < 0 ? pattern : pattern.left(point);
    const QString fractionPattern = point < 0 ? QString() : pattern.mid(point + 1);
    const int minIntegerDigits = int(integerPattern.count(QLatin1Char('0')));
    const bool thousands = integerPattern.contains(QLatin1Char(','));
    const int requiredDecimals = int(fractionPattern.count(QLatin1Char('0')));
    const int decimals = requiredDecimals + int(fractionPattern.count(QLatin1Char('#')));

    QString integer, fraction;
    roundedDigits(value, decimals, integer, fraction);
    while (fraction.size() > requiredDecimals && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (integer.size() < minIntegerDigits)
        integer.prepend(QString(minIntegerDigits - integer.size(), QLatin1Char('0')));
    const bool zero = !QString(integer + fraction).contains(QRegularExpression(QStringLiteral("[1-9]")));
    QString result = thousands ? grouped(integer) : integer;
    if (!fraction.isEmpty())
        result += QLatin1Char('.') + fraction;
    if (value < 0 && !zero)
        result.prepend(QLatin1Char('-'));
    return result;
}

QString GeneralNumber(double value) {
    return QString::number(value, 'g', 15);
}

} // namespace TReportFormat
