#pragma once

#include <QString>

// The values the program keeps apart from the others of their kind: a student's number within
// the class, a member of staff's number and identity card within the school, a user's number
// and name. The blanks around such a value are no part of it. Earlier versions stored some with
// them, so whatever is typed, imported, copied, moved, found or logged on with is compared with
// the stored values, and stored, through these only. A window declares such a field once, in
// its description (TFieldsData::KeptApart, framework/QVTypes.h).

// The value without the blanks around it.
QString BareValue(const QString& text);

// The SQL condition that a column's stored value, as BareValue gives it, compares by op ("=",
// "<>", "<=" or ">=") with value: an SQL value, "?" to bind or a literal QuotedStr wrote. The
// column's own collation compares them, as it compares the column itself (a user's number
// ignores case). An order comparison keeps the stored value's blanks after the compared value:
// exact where they are spaces, as earlier versions stored them.
QString BareValueCompared(const QString& column, const QString& op, const QString& value);

// The condition that the column's stored value, as BareValue gives it, equals the value bound
// to the condition's one "?".
QString BareValueEquals(const QString& column);
