#pragma once

#include <QString>

// The values the program keeps apart from the others of their kind: a student's number within
// the class, a member of staff's number and identity card within the school, a user's number
// and name. The blanks around such a value are no part of it. Earlier versions stored some with
// them, so whatever is typed, imported, copied or moved is compared with the stored values, and
// stored, through these two only.

// The value without the blanks around it.
QString BareValue(const QString& text);

// The SQL condition that a column's stored value, as BareValue gives it, equals the value bound
// to the condition's one "?". The column's own collation compares them, as it compares the
// column itself (a user's number ignores case).
QString BareValueEquals(const QString& column);
