#include "framework/QVClock.h"

namespace {

QVClock::Source& source() {
    static QVClock::Source current;
    return current;
}

} // namespace

namespace QVClock {

QDateTime now() {
    return source() ? source()() : QDateTime::currentDateTime();
}

QDate today() {
    return now().date();
}

void setSource(Source newSource) {
    source() = std::move(newSource);
}

} // namespace QVClock

QString NewTimeId(const QString& prefix) {
    // The last time handed out, to the second; also guards a clock that is set back.
    static QDateTime last;
    QDateTime stamp = QVClock::now();
    stamp.setTime(QTime(stamp.time().hour(), stamp.time().minute(), stamp.time().second()));
    if (last.isValid() && stamp <= last)
        stamp = last.addSecs(1);
    last = stamp;
    return prefix + stamp.toString(QStringLiteral("yyMMddHHmmss"));
}
