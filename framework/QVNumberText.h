#pragma once

#include <QString>

// Numbers read from and written to text the one way the whole program does, with no window:
// money texts, stored numbers and rounded values.

// The number a money text holds: blanks, everything up to a "￥" and thousands commas are
// dropped (a "-" in front of the "￥" stays); 0 when no number is left.
double MoneyStrToFloat(const QString& text);
// The same reading, for stored numbers.
double MoneyTextToFloat(const QString& text);

// x as text with d decimals (d from 1 to 9; any other value 0 decimals) under a carry rule:
// "五舍六入" (5 down, 6 up), "三舍四入", "二舍三入", "一舍二入"; any other rule rounds half away
// from zero. The rounding is decimal, on the value as written with a double's 15 digits, so
// 1.235 is a tie. The rules move negative values the same way as positive ones.
QString RoundToText(int decimals, const QString& rule, double x);
