#pragma once

#include <QString>
#include <QVariantList>

// The counting of the insert rules, shared by a window's query and by the batches that add
// many rows at once: the counter that follows highest is its first digits characters (zeros
// put behind a shorter one) read as a number, plus one, written with digits digits. False
// when the next counter needs more digits than that: the numbers are used up.
bool NextCounterText(const QString& highest, int digits, QString& next);

// What the office is told when the counter named by the caption has no number left.
QString CounterUsedUpText(const QString& caption);

// Whether a text read where a counter keeps its number is one the counter wrote: digits alone,
// as many as it writes (any number of them for a counter without a width). A number typed by
// hand in a shape of its own ("T002", "5") is none: the counter passes over it, instead of
// reading it as no number and starting again from the first.
bool IsOwnCounterText(const QString& text, int digits);

// The SQL condition that keeps, of the texts the expression reads, those IsOwnCounterText
// takes; the values for its marks are appended to values.
QString OwnCounterCondition(const QString& expression, int digits, QVariantList& values);

// The SQL condition that keeps the values of the column a counter wrote: from position start
// (counted from 1) its digits and nothing after them, or digits alone to the end for a counter
// without a width. A value that only begins with them ("99999X", "2024001" for five digits) is
// of another shape, and passed over as a whole. The values for its marks are appended to values.
QString OwnCounterValueCondition(const QString& column, int start, int digits, QVariantList& values);
