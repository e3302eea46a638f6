#include "framework/QVBareValue.h"

#include <QStringList>
#include <algorithm>
#include <array>

namespace {

// The blanks a keyboard, a sheet's cell or an input method's full-width mode puts around a
// value. SQLite's TRIM takes the same characters off a stored one, so that the two sides of a
// comparison agree.
constexpr std::array<char16_t, 6> Blanks{u' ', u'\t', u'\r', u'\n', u'\u00A0', u'\u3000'};

bool isBlank(QChar c) {
    return std::find(Blanks.begin(), Blanks.end(), c.unicode()) != Blanks.end();
}

} // namespace

QString BareValue(const QString& text) {
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && isBlank(text.at(first)))
        ++first;
    while (end > first && isBlank(text.at(end - 1)))
        --end;
    return text.mid(first, end - first);
}

QString BareValueCompared(const QString& column, const QString& op, const QString& value) {
    QStringList codes;
    for (char16_t blank : Blanks)
        codes << QString::number(int(blank));
    const QString blanks = QStringLiteral("CHAR(%1)").arg(codes.join(QStringLiteral(", ")));
    // The column stays on the left of the comparison, with its collation: the value compared is
    // put between the blanks the stored one has before and after it.
    return QStringLiteral("%1 %2 SUBSTR(%1, 1, LENGTH(%1) - LENGTH(LTRIM(%1, %3))) || %4 || "
                          "SUBSTR(%1, LENGTH(RTRIM(%1, %3)) + 1)")
        .arg(column, op, blanks, value);
}

QString BareValueEquals(const QString& column) {
    return BareValueCompared(column, QStringLiteral("="), QStringLiteral("?"));
}
