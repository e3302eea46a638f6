#include "platform/sheet/TSheetReader.h"

#include "platform/files/FileFailure.h"
#include "platform/sheet/XlsSheetReader.h"
#include "platform/sheet/XlsxSheetReader.h"

#include <QDate>
#include <QFile>
#include <QTime>

#include <algorithm>
#include <cerrno>
#include <cmath>

TSheetReader::~TSheetReader() = default;

std::unique_ptr<TSheetReader> TSheetReader::Open(const QString& path, QString& error, TOpenCheck check,
                                                 TOpenFailure* failure) {
    if (failure)
        *failure = TOpenFailure::Workbook;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = CannotRead(path, errno);
        return nullptr;
    }
    const QByteArray magic = file.read(8);
    file.close();
    static const QByteArray zip("PK\x03\x04", 4);
    static const QByteArray compound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    std::unique_ptr<TSheetReader> reader;
    if (magic.startsWith(zip))
        reader = XlsxSheetReader::Open(path, error, check);
    else if (magic == compound)
        reader = XlsSheetReader::Open(path, error, failure);
    else
        error = QStringLiteral("不是Excel工作簿文件");
    return reader;
}

void TSheetReader::setHeadings(QStringList firstRow) {
    for (int column = 0; column < firstRow.size(); ++column) {
        if (firstRow.at(column).trimmed().isEmpty())
            firstRow[column] = QStringLiteral("F%1").arg(column + 1);
    }
    m_headings = std::move(firstRow);
}

namespace SheetText {

namespace {
constexpr qint64 DayMilliseconds = 86400000;
// The last day a suite dates, 9999-12-31, by its count in either date system.
constexpr qint64 LastDay1900 = 2958465;
constexpr qint64 LastDay1904 = 2957003;
// General shows a number in decimals down to its ninth place, a smaller one with the exponent.
constexpr int SmallestDecimalPower = -9;
} // namespace

bool LostDigits(double value) {
    return std::isfinite(value) && std::fabs(value) >= 1e15;
}

QString Number(double value) {
    if (std::isfinite(value) && value == std::floor(value) && !LostDigits(value))
        return QString::number(qint64(value));
    if (!std::isfinite(value))
        return QString::number(value);
    if (!LostDigits(value) || std::fabs(value) >= 1e21) {
        // The kept digits and the first one's power of ten.
        const QString kept = QString::number(value, 'e', KeptDigits - 1);
        const qsizetype e = kept.indexOf(QLatin1Char('e'));
        const int power = QStringView(kept).mid(e + 1).toInt();
        const auto withoutZeros = [](QString digits) {
            while (digits.endsWith(QLatin1Char('0')))
                digits.chop(1);
            if (digits.endsWith(QLatin1Char('.')))
                digits.chop(1);
            return digits;
        };
        if (power >= SmallestDecimalPower && power < 21)
            return withoutZeros(QString::number(value, 'f', std::max(0, KeptDigits - 1 - power)));
        // The exponent as the suites write it: 1E-20, 1.2345E+21.
        return withoutZeros(kept.left(e)) + QLatin1Char('E') +
               (power < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
               QStringLiteral("%1").arg(std::abs(power), 2, 10, QLatin1Char('0'));
    }
    // The kept digits, then zeros to the whole part's length: "1.10101201309101e+17" shows as
    // 110101201309101000.
    const QString kept = QString::number(std::fabs(value), 'e', KeptDigits - 1);
    const qsizetype e = kept.indexOf(QLatin1Char('e'));
    const int wholeDigits = QStringView(kept).mid(e + 1).toInt() + 1;
    QString digits = kept.left(e).remove(QLatin1Char('.'));
    digits += QString(wholeDigits - digits.size(), QLatin1Char('0'));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

QString Boolean(bool value) {
    return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

namespace {

// A day count to the millisecond, as a sheet keeps a time: 10:31 whose day fraction falls a
// hair short reads 10:31:00. Below that nothing is rounded up: the sheet shows 23:59 of
// 23:59:59.9 and the 15th of the 15th's last half second, and neither the time nor the day is
// carried past what it shows. The last half millisecond of a day is carried into the next.
qint64 milliseconds(double serial) {
    return std::llround(serial * double(DayMilliseconds));
}

} // namespace

bool Dated(double serial, bool date, bool system1904) {
    // Far beyond the last day a count cannot even be taken to the millisecond.
    if (!(std::fabs(serial) <= double(LastDay1900 + 1)) || milliseconds(serial) < 0)
        return false;
    const qint64 day = milliseconds(serial) / DayMilliseconds;
    return day >= (date && !system1904 ? 1 : 0) && day <= (system1904 ? LastDay1904 : LastDay1900);
}

QString FromSerial(double serial, bool date, bool time, bool system1904) {
    if (!Dated(serial, date, system1904))
        return Number(serial);
    const qint64 days = milliseconds(serial) / DayMilliseconds;
    const qint64 seconds = (milliseconds(serial) - days * DayMilliseconds) / 1000;
    // Day 0 of the 1900 system is 1899-12-30 once the system's false 1900-02-29 (day 60) is
    // behind: the days after it count from there, which is what every stored date uses.
    const QDate base = system1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    QDate day = base.addDays(days);
    if (!system1904 && days < 61)
        day = day.addDays(1);
    // Day 60 itself is that false day, which the suites that count it show as the 29th of
    // February 1900: written so, it is what the sheet shows, and no date, so that a date field
    // refuses it rather than take a day before or after it.
    const QString dayText =
        !system1904 && days == 60 ? QStringLiteral("1900-02-29") : day.toString(QStringLiteral("yyyy-MM-dd"));
    const QTime clock = QTime(0, 0).addSecs(int(seconds));
    if (date && time)
        return dayText + QLatin1Char(' ') + clock.toString(QStringLiteral("HH:mm:ss"));
    if (time && !date)
        return clock.toString(QStringLiteral("HH:mm:ss"));
    return dayText;
}

} // namespace SheetText
