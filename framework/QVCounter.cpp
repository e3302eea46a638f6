/*
 * Works out the next number of a counter and builds the SQL conditions that pick out the numbers
 * it wrote. IsOwnCounterText and OwnCounterCondition apply the same rule, one in C++ and one in
 * SQL, so they must change together. The builders append their values in the order of the marks in
 * the text they return.
 */
#include "framework/QVCounter.h"

#include <QLocale>
#include <cmath>

// With 4 digits, "0099" gives 100, written "0100"; "12" is filled to "1200" and gives "1201";
// "9999" gives 10000, which reaches 10^4, so the result is false and next stays untouched.
bool NextCounterText(const QString& highest, int digits, QString& next) {
    // A counter that does not read as a number counts from zero.
    QString head = QString(highest + QStringLiteral("000000000")).left(digits).trimmed();
    head.remove(QLatin1Char(','));
    bool ok = false;
    double number = QLocale::c().toDouble(head, &ok);
    if (!ok || !std::isfinite(number))
        number = 0;
    number = std::nearbyint(number + 1);
    if (number >= std::pow(10.0, digits)) {
        // Wrapping round to zeros would hand out the first number again.
        return false;
    }
    next = QString(QStringLiteral("000000000") + QString::number(qlonglong(number))).right(digits);
    return true;
}

QString CounterUsedUpText(const QString& caption) {
    return caption + QStringLiteral("已经用完，不能再增加新的编号");
}

bool IsOwnCounterText(const QString& text, int digits) {
    if (text.isEmpty() || (digits > 0 && text.size() != digits))
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

QString OwnCounterCondition(const QString& expression, int digits, QVariantList& values) {
    if (digits > 0) {
        QString pattern;
        for (int i = 0; i < digits; ++i)
            pattern += QStringLiteral("[0-9]");
        values << pattern;
        return expression + QStringLiteral(" GLOB ?");
    }
    // The first pattern demands a leading digit, which rules out an empty text; the second bars
    // any other character after it.
    values << QStringLiteral("[0-9]*") << QStringLiteral("*[^0-9]*");
    return QStringLiteral("(%1 GLOB ? AND %1 NOT GLOB ?)").arg(expression);
}

QString OwnCounterValueCondition(const QString& column, int start, int digits, QVariantList& values) {
    if (digits > 0) {
        // Start 5 with 3 digits needs a length of 5 - 1 + 3 = 7. It is appended first because the
        // LENGTH mark stands before the GLOB one.
        values << start - 1 + digits;
        return QStringLiteral("LENGTH(%1) = ? AND ").arg(column) +
               OwnCounterCondition(QStringLiteral("SUBSTR(%1, %2, %3)").arg(column).arg(start).arg(digits),
                                   digits, values);
    }
    return OwnCounterCondition(start > 1 ? QStringLiteral("SUBSTR(%1, %2)").arg(column).arg(start) : column,
                               0, values);
}
