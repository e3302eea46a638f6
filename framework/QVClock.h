#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>

// The program's one source of the local time: the working date, the time of the last
// refresh and the time-stamp identifiers all read it, so that a test can set the time.
namespace QVClock {

using Source = std::function<QDateTime()>;

QDateTime now();
QDate today();

// Puts another source in place of the system clock; an empty source restores the system clock.
void setSource(Source source);

} // namespace QVClock

// A new record identifier: prefix + the local time as "yymmddhhnnss". Two identifiers made in
// the same second would collide, so when the clock has not moved on since the last identifier
// the time is moved on by a second: no identifier is returned twice in a process.
QString NewTimeId(const QString& prefix);
