#pragma once

#include <QString>
#include <QVariantList>

// The counting of the insert rules, shared by a window's query and by the batches that add
// many rows at once: the counter that follows highest is its first digits characters (zeros
// put behind a shorter one) read as a number, plus one, written with digits digits. False
// when the next counter needs more digits than that: the numbers are used up.
bool NextCounterText(const QString& highest, int digits, QString& next);

// Whether a text read where a counter keeps its number is one the counter wrote: digits alone,
// as many as it writes (any number of them for a counter without a width). A number typed by
// hand in a shape of its own ("T002", "5") is none: the counter passes over it, instead of
// reading it as no number and starting again from the first.
bool IsOwnCounterText(const QString& text, int digits);

// The SQL condition that keeps, of the texts the expression reads, those IsOwnCounterText
// takes; the values for its marks are appended to values.
QString OwnCounterCondition(const QString& expression, int digits, QVariantList& values);
