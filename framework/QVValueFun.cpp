#include "framework/QVValueFun.h"

#include "framework/QVClock.h"
#include "framework/QVDialogFrame.h"
#include "framework/QVFun.h"
#include "framework/QVModalResult.h"
#include "framework/SelectDateUnit.h"

#include <QAction>
#include <QCalendarWidget>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QToolBar>
#include <cmath>
#include <initializer_list>

namespace {

QString digitToCapital(QChar digit) {
    static const QString capitals = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
    const int value = digit.digitValue();
    return value >= 0 && value <= 9 ? QString(capitals.at(value)) : QString();
}

// One group of one to four digits, written by the pattern of its zero and non-zero digits;
// k, h, t and u stand for the capitals of the thousands, hundreds, tens and units digits.
QString groupToCapital(const QString& group) {
    static const QHash<QString, QString> patterns = {
        {QStringLiteral("0"), QString()},
        {QStringLiteral("x"), QStringLiteral("u")},
        {QStringLiteral("00"), QStringLiteral("零")},
        {QStringLiteral("x0"), QStringLiteral("t拾")},
        {QStringLiteral("xx"), QStringLiteral("t拾u")},
        {QStringLiteral("0x"), QStringLiteral("零u")},
        {QStringLiteral("000"), QStringLiteral("零")},
        {QStringLiteral("xxx"), QStringLiteral("h佰t拾u")},
        {QStringLiteral("x0x"), QStringLiteral("h佰零u")},
        {QStringLiteral("xx0"), QStringLiteral("h佰t拾")},
        {QStringLiteral("x00"), QStringLiteral("h佰")},
        {QStringLiteral("0xx"), QStringLiteral("零t拾u")},
        {QStringLiteral("00x"), QStringLiteral("零u")},
        {QStringLiteral("0x0"), QStringLiteral("零t拾")},
        {QStringLiteral("xxxx"), QStringLiteral("k仟h佰t拾u")},
        {QStringLiteral("xxx0"), QStringLiteral("k仟h佰t拾")},
        {QStringLiteral("xx0x"), QStringLiteral("k仟h佰零u")},
        {QStringLiteral("xx00"), QStringLiteral("k仟h佰")},
        {QStringLiteral("x0xx"), QStringLiteral("k仟零t拾u")},
        {QStringLiteral("x0x0"), QStringLiteral("k仟零t拾")},
        {QStringLiteral("x00x"), QStringLiteral("k仟零u")},
        {QStringLiteral("x000"), QStringLiteral("k仟")},
        {QStringLiteral("0xxx"), QStringLiteral("零h佰t拾u")},
        {QStringLiteral("0xx0"), QStringLiteral("h佰t拾")},
        {QStringLiteral("0x0x"), QStringLiteral("h佰零u")},
        {QStringLiteral("0x00"), QStringLiteral("h佰")},
        {QStringLiteral("00xx"), QStringLiteral("零t拾u")},
        {QStringLiteral("00x0"), QStringLiteral("零t拾")},
        {QStringLiteral("000x"), QStringLiteral("零u")},
        {QStringLiteral("0000"), QString()},
    };
    QString pattern;
    for (const QChar c : group)
        pattern += c == QLatin1Char('0') ? QLatin1Char('0') : QLatin1Char('x');
    const QString place = QStringLiteral("khtu").right(group.size());
    QString text;
    for (const QChar c : patterns.value(pattern)) {
        const qsizetype position = place.indexOf(c);
        text += position < 0 ? QString(c) : digitToCapital(group.at(position));
    }
    return text;
}

// The integer digits in capitals; "万" is written also when its group is all zeros.
QString integerToCapital(const QString& digits) {
    const qsizetype n = digits.size();
    if (n <= 4)
        return groupToCapital(digits);
    if (n <= 8)
        return groupToCapital(digits.left(n - 4)) + QStringLiteral("万") + groupToCapital(digits.right(4));
    return groupToCapital(digits.left(n - 8)) + QStringLiteral("亿") + groupToCapital(digits.mid(n - 8, 4)) +
           QStringLiteral("万") + groupToCapital(digits.right(4));
}

// ".jf": tenths and hundredths in capitals with 角 and 分.
QString fractionToCapital(const QString& fraction) {
    const QChar tenths = fraction.at(1);
    const QChar hundredths = fraction.at(2);
    const bool noTenths = tenths == QLatin1Char('0');
    const bool noHundredths = hundredths == QLatin1Char('0');
    if (noTenths && noHundredths)
        return QString();
    if (noTenths)
        return QStringLiteral("零") + digitToCapital(hundredths) + QStringLiteral("分");
    if (noHundredths)
        return digitToCapital(tenths) + QStringLiteral("角");
    return digitToCapital(tenths) + QStringLiteral("角") + digitToCapital(hundredths) + QStringLiteral("分");
}

bool tagIn(const QAction* action, std::initializer_list<int> tags) {
    const QVariant tag = action->property(TagProperty);
    if (!tag.isValid())
        return false;
    for (const int t : tags) {
        if (tag.toInt() == t)
            return true;
    }
    return false;
}

void switchTagGroup(QToolBar* toolBar, QMenuBar* mainMenu, bool enable, int& counter,
                    std::initializer_list<int> menuTags, std::initializer_list<int> buttonTags) {
    if (!mainMenu)
        return;
    // An enable without its disable would otherwise leave the counter below zero, and the next
    // disable would then disable nothing.
    if (enable)
        counter = qMax(0, counter - 1);
    if (counter == 0) {
        for (QAction* top : mainMenu->actions()) {
            if (!top->menu())
                continue;
            for (QAction* item : top->menu()->actions()) {
                if (tagIn(item, menuTags))
                    item->setEnabled(enable);
            }
        }
        if (toolBar) {
            for (QAction* button : toolBar->actions()) {
                if (tagIn(button, buttonTags))
                    button->setEnabled(enable);
            }
        }
    }
    if (!enable)
        ++counter;
}

} // namespace

QString GetDelimitedPart(const QString& text, const QString& separator, int n) {
    if (separator.isEmpty())
        return n == -1 ? text : QString();
    if (n == -1) {
        const qsizetype last = text.lastIndexOf(separator);
        return last < 0 ? text : text.mid(last + separator.size());
    }
    if (n < 1)
        return QString();
    qsizetype start = -separator.size();
    for (int i = 0; i < n; ++i) {
        start = text.indexOf(separator, start + separator.size());
        if (start < 0)
            return QString();
    }
    start += separator.size();
    const qsizetype end = text.indexOf(separator, start);
    return end < 0 ? text.mid(start) : text.mid(start, end - start);
}

QString ZeroPad(const QString& text, int width) {
    if (width <= 0)
        return QString();
    const QString padded = QStringLiteral("000000000") + text;
    return padded.right(width);
}

QString MoneyToChineseCapital(const QString& amount) {
    const QString text = amount.trimmed().isEmpty() ? QStringLiteral("0") : amount.trimmed();
    const double value = MoneyStrToFloat(text);
    const QString sign = value < 0 ? QStringLiteral("负") : QString();
    const QString fixed = RoundToText(2, QString(), std::fabs(value));
    const qsizetype point = fixed.indexOf(QLatin1Char('.'));
    const QString integer = fixed.left(point);
    const QString fraction = fixed.mid(point);
    if (fraction == QLatin1String(".00") && integer == QLatin1String("0"))
        return QString();
    if (integer.size() > 12) {
        ShowPrompt(QStringLiteral("所处理数据超出范围!"));
        return QString();
    }
    // A zero integer part writes no "元", also after the sign.
    const QString integerText = integerToCapital(integer);
    QString result = sign + (integerText.isEmpty() ? QString() : integerText + QStringLiteral("元"));
    if (fraction != QLatin1String(".00"))
        result += fractionToCapital(fraction);
    if (!result.contains(QStringLiteral("分")))
        result += QStringLiteral("整");
    return result;
}

QDate TextToDate(const QString& text) {
    const QStringList parts = text.trimmed().split(QLatin1Char('-'));
    if (parts.size() != 3)
        return QDate();
    const int maxDigits[] = {4, 2, 2};
    int numbers[3] = {};
    for (int i = 0; i < 3; ++i) {
        const QString& part = parts.at(i);
        if (part.isEmpty() || part.size() > maxDigits[i])
            return QDate();
        for (const QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return QDate();
        }
        numbers[i] = part.toInt();
    }
    int year = numbers[0];
    if (parts.at(0).size() <= 2) {
        const int base = QVClock::today().year() - 70;
        year += base / 100 * 100;
        if (year < base)
            year += 100;
    }
    return QDate(year, numbers[1], numbers[2]);
}

QString PickDate(const QString& dateText, const QString& defaultDate) {
    QString text = dateText;
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon >= 0)
        text = text.left(qMax<qsizetype>(0, colon - 2)).trimmed();
    TDateForm form(DialogOwner());
    const QDate preset = TextToDate(text.isEmpty() ? defaultDate : text);
    if (preset.isValid())
        form.Calendar->setSelectedDate(preset);
    ForceForegroundFocus(&form);
    if (form.exec() != mrOk)
        return QString();
    return form.Calendar->selectedDate().toString(QStringLiteral("yyyy-MM-dd"));
}

void PickMonthDayCondition(const QString& field, TSqlType dialect, QString& date, QString& condition) {
    TDateForm form(DialogOwner());
    ForceForegroundFocus(&form);
    if (form.exec() != mrOk)
        return;
    const QDate chosen = form.Calendar->selectedDate();
    date = chosen.toString(QStringLiteral("yyyy-MM-dd"));
    if (dialect != urStandard)
        return;
    const QString month = chosen.toString(QStringLiteral("MM"));
    const QString day = chosen.toString(QStringLiteral("dd"));
    condition = QStringLiteral(" (EXTRACT(MONTH FROM ") + field + QStringLiteral(") =") + month +
                QStringLiteral(" AND EXTRACT(DAY FROM ") + field + QStringLiteral(") = ") + day +
                QStringLiteral(") ");
}

void EnableTagGroups(QToolBar* toolBar, QMenuBar* mainMenu, bool enable, int& counter100, int& counter200,
                     bool secondGroup) {
    if (secondGroup)
        switchTagGroup(toolBar, mainMenu, enable, counter200, {200, 300}, {200});
    else
        switchTagGroup(toolBar, mainMenu, enable, counter100, {100, 300}, {100, 300});
}

void EnableTagGroups10(QToolBar* toolBar, QMenuBar* mainMenu, bool enable, int& counter10, int& counter20,
                       bool secondGroup) {
    if (secondGroup)
        switchTagGroup(toolBar, mainMenu, enable, counter20, {20, 300}, {20, 300});
    else
        switchTagGroup(toolBar, mainMenu, enable, counter10, {10, 300}, {10, 300});
}
