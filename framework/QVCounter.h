#pragma once

#include <QString>

// The counting of the insert rules, shared by a window's query and by the batches that add
// many rows at once: the counter that follows highest is its first digits characters (zeros
// put behind a shorter one) read as a number, plus one, written with digits digits. False
// when the next counter needs more digits than that: the numbers are used up.
bool NextCounterText(const QString& highest, int digits, QString& next);
