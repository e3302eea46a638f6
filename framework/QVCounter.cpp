#include "framework/QVCounter.h"

#include <QLocale>
#include <cmath>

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
