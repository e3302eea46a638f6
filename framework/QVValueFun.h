#pragma once

#include "framework/QVGlobal.h"
#include "framework/QVNumberText.h"

#include <QDate>
#include <QString>

class QMenuBar;
class QToolBar;

// Small routines on texts, numbers, dates and amounts that many windows use the same way.
// None of them fails on bad input: each gives a clear result instead.

// The text after the n-th separator (n from 1) up to the next one or the end; n = -1 the text
// after the last separator, or the whole text when it holds none; empty for n = 0, for n past
// the last separator and for an empty separator.
QString GetDelimitedPart(const QString& text, const QString& separator, int n);

// The last `width` characters of nine zeros followed by the text: 7 to width 3 is "007",
// 1234 to width 3 is "234".
QString ZeroPad(const QString& text, int width);

// The amount in capital numerals with 元, 角, 分 and 整 ("负" in front of a negative amount);
// empty for zero, for a text without a number and, after the prompt "所处理数据超出范围!",
// for an amount of more than twelve integer digits.
QString MoneyToChineseCapital(const QString& amount);

// The program's reading of a date text "yyyy-mm-dd": separator "-", month and day of one or
// two digits, a two-digit year within the seventy years before and the thirty after this year.
// Invalid when the text is not such a date.
QDate TextToDate(const QString& text);

// Lets the user choose a date in the date dialog, preset from the text (a time part after the
// date is cut off; a text that is not a date leaves the dialog's own date) or, when the text is
// empty, from the default. The chosen date as "yyyy-mm-dd", or empty when the dialog is closed
// without OK.
QString PickDate(const QString& dateText, const QString& defaultDate);

// Lets the user choose a day of the year (birthdays): on OK, date := the chosen date and, in
// the standard dialect, condition := a condition that the field's month and day equal the
// chosen ones. Any other close leaves both unchanged.
void PickMonthDayCondition(const QString& field, TSqlType dialect, QString& date, QString& condition);

// The tag of a menu item or tool button: a dynamic property of its action.
inline constexpr char TagProperty[] = "Tag";

// Disables a group of menu items and tool buttons on the first disable and enables it again on
// the last enable, so that nested child windows share it. Group 100 (or 200 when secondGroup):
// second-level menu items tagged 100 or 300 (200 or 300), tool buttons tagged 100 or 300 (200).
// Nothing happens without a main menu.
void EnableTagGroups(QToolBar* toolBar, QMenuBar* mainMenu, bool enable, int& counter100, int& counter200,
                     bool secondGroup);
// The same with groups 10 and 20: menu items and tool buttons tagged with the group or 300.
void EnableTagGroups10(QToolBar* toolBar, QMenuBar* mainMenu, bool enable, int& counter10, int& counter20,
                       bool secondGroup);
