#include "platform/sheet/SheetNumberFormat.h"

#include "platform/sheet/TSheetReader.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// Hands each character of a code to visit, telling whether it speaks to the format: one outside
// quoted text, bracketed parts and escapes ('\\', '_' and '*' with the character after them).
template <class Visit> void walkCode(const QString& code, Visit visit) {
    bool quoted = false;
    bool bracket = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        bool speaks = false;
        if (quoted) {
            quoted = c != QLatin1Char('"');
        } else if (bracket) {
            bracket = c != QLatin1Char(']');
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char('[')) {
            bracket = true;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            if (i + 1 < code.size())
                visit(code.at(i++), false);
        } else {
            speaks = true;
        }
        visit(code.at(i), speaks);
    }
}

// The letters of a code that speak to the format, in lower case.
QString formatLetters(const QString& code) {
    QString letters;
    walkCode(code, [&letters](QChar c, bool speaks) {
        if (speaks)
            letters += c.toLower();
    });
    return letters;
}

// Whether the code counts an elapsed time: a unit in brackets, [h], [mm], [ss].
bool isElapsed(const QString& code) {
    static const QRegularExpression unit(QStringLiteral("\\[(h+|m+|s+)\\]"),
                                         QRegularExpression::CaseInsensitiveOption);
    // Quoted text is no unit.
    QString outside;
    bool quoted = false;
    for (const QChar c : code) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted)
            outside += c;
    }
    return unit.match(outside).hasMatch();
}

TSheetNumberFormat::TKind kindOf(const QString& code) {
    if (isElapsed(code))
        return TSheetNumberFormat::TKind::Time;
    const QString letters = formatLetters(code);
    const bool time = letters.contains(QLatin1Char('h')) || letters.contains(QLatin1Char('s'));
    const bool date = letters.contains(QLatin1Char('y')) || letters.contains(QLatin1Char('d')) ||
                      (letters.contains(QLatin1Char('m')) && !time);
    if (date && time)
        return TSheetNumberFormat::TKind::DateTime;
    if (date)
        return TSheetNumberFormat::TKind::Date;
    return time ? TSheetNumberFormat::TKind::Time : TSheetNumberFormat::TKind::Number;
}

// The sections of a code, split at the semicolons outside quotes, brackets and escapes.
QStringList sectionsOf(const QString& code) {
    QStringList sections{QString()};
    walkCode(code, [&sections](QChar c, bool speaks) {
        if (speaks && c == QLatin1Char(';'))
            sections << QString();
        else
            sections.last() += c;
    });
    return sections;
}

// A text a section writes as it stands, at code[at]: a quoted text, the character after '\\',
// or the blank as wide as the character after '_', handed to write. Leaves at on its last
// character.
enum class TLiteral { None, Taken, Broken };
template <class Write> TLiteral takeLiteral(const QString& code, qsizetype& at, Write write) {
    const QChar c = code.at(at);
    if (c == QLatin1Char('"')) {
        const qsizetype end = code.indexOf(QLatin1Char('"'), at + 1);
        if (end < 0)
            return TLiteral::Broken;
        write(code.mid(at + 1, end - at - 1));
        at = end;
        return TLiteral::Taken;
    }
    if (c != QLatin1Char('\\') && c != QLatin1Char('_'))
        return TLiteral::None;
    if (++at >= code.size())
        return TLiteral::Broken;
    write(c == QLatin1Char('_') ? QStringLiteral(" ") : QString(code.at(at)));
    return TLiteral::Taken;
}

// What a bracketed part of a number's section shows: a colour or a locale nothing, a currency
// its symbol. False for any other part (a condition, a numeral system).
bool bracketText(QStringView inside, QString& text) {
    static const QStringList colours{
        QStringLiteral("black"),   QStringLiteral("blue"), QStringLiteral("cyan"),  QStringLiteral("green"),
        QStringLiteral("magenta"), QStringLiteral("red"),  QStringLiteral("white"), QStringLiteral("yellow")};
    const QString name = inside.toString().toLower();
    bool numbered = false;
    const int colour =
        name.startsWith(QLatin1String("color")) ? QStringView(name).mid(5).toInt(&numbered) : 0;
    if (colours.contains(name) || (numbered && colour > 0))
        return true;
    if (!inside.startsWith(QLatin1Char('$')))
        return false;
    // [$symbol-locale]: a locale of more than four digits also switches the numerals.
    const qsizetype dash = inside.lastIndexOf(QLatin1Char('-'));
    const QStringView locale = dash < 0 ? QStringView() : inside.mid(dash + 1);
    bool hex = locale.isEmpty();
    const uint id = locale.isEmpty() ? 0 : locale.toUInt(&hex, 16);
    if (!hex || id > 0xFFFF)
        return false;
    text = (dash < 0 ? inside.mid(1) : inside.mid(1, dash - 1)).toString();
    return true;
}

// A text format: a text place alone, a colour or a locale before it at most ("@", "[$-804]@",
// what a suite writes for a language not the document's). It shows a number as General does.
bool isTextFormat(const QString& code) {
    QString rest;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const qsizetype end = code.at(i) == QLatin1Char('[') ? code.indexOf(QLatin1Char(']'), i + 1) : -1;
        QString shown;
        if (end < 0) {
            rest += code.at(i);
        } else if (bracketText(QStringView(code).mid(i + 1, end - i - 1), shown) && shown.isEmpty()) {
            i = end;
        } else {
            return false;
        }
    }
    return rest.trimmed() == QLatin1String("@");
}

// The number's digits as a spreadsheet keeps them, its fifteen significant ones, shifted by
// powers of ten and rounded half away from zero to the decimals given: the whole part without
// leading zeros, and the decimals. Decimal arithmetic on the kept digits rounds 2.675 up, as
// the sheet shows it, where the binary value (2.67499...) would round down.
void keptDigits(double magnitude, int shift, int decimals, QString& whole, QString& fraction) {
    whole.clear();
    fraction = QString(decimals, QLatin1Char('0'));
    if (magnitude == 0)
        return;
    const QString scientific = QString::number(magnitude, 'e', SheetText::KeptDigits - 1);
    const qsizetype e = scientific.indexOf(QLatin1Char('e'));
    QString digits = scientific.left(e).remove(QLatin1Char('.'));
    // The first digit's power of ten.
    int power = QStringView(scientific).mid(e + 1).toInt() + shift;
    const int kept = power + 1 + decimals;
    if (kept < 0)
        return;
    if (kept < digits.size()) {
        const bool up = digits.at(kept) >= QLatin1Char('5');
        digits.truncate(kept);
        qsizetype at = kept - 1;
        for (; up && at >= 0 && digits.at(at) == QLatin1Char('9'); --at)
            digits[at] = QLatin1Char('0');
        if (up && at < 0) {
            digits.prepend(QLatin1Char('1'));
            ++power;
        } else if (up) {
            digits[at] = QChar(digits.at(at).unicode() + 1);
        }
    }
    digits += QString(std::max<qsizetype>(0, power + 1 + decimals - digits.size()), QLatin1Char('0'));
    if (power >= 0) {
        whole = digits.left(power + 1);
        fraction = digits.mid(power + 1);
    } else {
        fraction = QString(-(power + 1), QLatin1Char('0')) + digits;
    }
}

// Thousands grouped among the digits of a whole part.
QString grouped(const QString& digits) {
    QString out;
    int count = 0;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        const QChar c = digits.at(i);
        if (c.isDigit()) {
            if (count > 0 && count % 3 == 0)
                out.prepend(QLatin1Char(','));
            ++count;
        }
        out.prepend(c);
    }
    return out;
}

bool anyShownDigit(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9'); });
}

} // namespace

TSheetNumberFormat::TSheetNumberFormat(const QString& code)
    : m_kind(kindOf(code)) {
    if (isElapsed(code)) {
        // The first section, which the sheet shows a time in.
        m_shown = parseElapsed(sectionsOf(code).constFirst(), m_elapsed);
        if (!m_shown)
            m_elapsed.clear();
        return;
    }
    const QString trimmed = code.trimmed();
    if (m_kind != TKind::Number || trimmed.isEmpty() || isTextFormat(trimmed))
        return;
    const QStringList sections = sectionsOf(code);
    // The fourth section is for texts.
    for (qsizetype i = 0; i < std::min<qsizetype>(sections.size(), 3) && m_shown; ++i) {
        Section section;
        m_shown = sections.size() <= 4 && parseSection(sections.at(i), section);
        m_sections << section;
    }
    if (!m_shown)
        m_sections.clear();
}

TSheetNumberFormat TSheetNumberFormat::BuiltIn(int id) {
    static const QHash<int, QString> codes{{1, QStringLiteral("0")},
                                           {2, QStringLiteral("0.00")},
                                           {3, QStringLiteral("#,##0")},
                                           {4, QStringLiteral("#,##0.00")},
                                           {9, QStringLiteral("0%")},
                                           {10, QStringLiteral("0.00%")},
                                           {11, QStringLiteral("0.00E+00")},
                                           {12, QStringLiteral("# ?/?")},
                                           {13, QStringLiteral("# ?\?/?\?")},
                                           {37, QStringLiteral("#,##0 ;(#,##0)")},
                                           {38, QStringLiteral("#,##0 ;[Red](#,##0)")},
                                           {39, QStringLiteral("#,##0.00;(#,##0.00)")},
                                           {40, QStringLiteral("#,##0.00;[Red](#,##0.00)")},
                                           {45, QStringLiteral("mm:ss")},
                                           {46, QStringLiteral("[h]:mm:ss")},
                                           {47, QStringLiteral("mm:ss.0")},
                                           {48, QStringLiteral("##0.0E+0")}};
    TSheetNumberFormat format;
    if (id == 0 || id == 49)
        return format;
    if (codes.contains(id))
        return TSheetNumberFormat(codes.value(id));
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || id == 36 || (id >= 50 && id <= 54) || id == 57 ||
        id == 58)
        format.m_kind = TKind::Date;
    else if ((id >= 18 && id <= 21) || (id >= 32 && id <= 35) || id == 55 || id == 56)
        format.m_kind = TKind::Time;
    else if (id == 22)
        format.m_kind = TKind::DateTime;
    else
        format.m_shown = false;
    return format;
}

TSheetNumberFormat TSheetNumberFormat::OfWorkbook(int id, const QHash<int, QString>& codes) {
    const auto code = codes.constFind(id);
    return code == codes.cend() ? BuiltIn(id) : TSheetNumberFormat(*code);
}

bool TSheetNumberFormat::parseSection(const QString& code, Section& section) {
    QList<Piece>& pieces = section.Pieces;
    const auto text = [&pieces](const QString& literal) {
        if (!pieces.isEmpty() && pieces.last().Type == Piece::Literal)
            pieces.last().Text += literal;
        else
            pieces.append(Piece{Piece::Literal, literal});
    };
    // Where each comma stands: before the piece of that index.
    QList<qsizetype> commas;
    qsizetype point = -1;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const TLiteral taken = takeLiteral(code, i, text);
        if (taken == TLiteral::Broken)
            return false;
        if (taken == TLiteral::Taken)
            continue;
        const QChar c = code.at(i);
        if (c == QLatin1Char('[')) {
            const qsizetype end = code.indexOf(QLatin1Char(']'), i + 1);
            QString shown;
            if (end < 0 || !bracketText(QStringView(code).mid(i + 1, end - i - 1), shown))
                return false;
            if (!shown.isEmpty())
                text(shown);
            i = end;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('?')) {
            pieces.append(Piece{Piece::Digit, QString(c)});
            section.Decimals += point >= 0 ? 1 : 0;
        } else if (c == QLatin1Char('.') && point < 0) {
            point = pieces.size();
            pieces.append(Piece{Piece::Point, {}});
        } else if (c == QLatin1Char(',')) {
            commas << pieces.size();
        } else if (c == QLatin1Char('%')) {
            section.Shift += 2;
            text(QStringLiteral("%"));
        } else if (QStringView(code).mid(i, 7).compare(QLatin1String("General"), Qt::CaseInsensitive) == 0) {
            pieces.append(Piece{Piece::General, {}});
            i += 6;
        } else if (c.unicode() > 127 || QStringView(u"$-+():!^&'~{}<>= ").contains(c)) {
            text(QString(c));
        } else {
            // A fraction's '/', an exponent's 'E', a fill's '*', a text place '@', a second
            // point or a letter the section does not write as itself.
            return false;
        }
    }
    const auto digitIn = [&pieces](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i)
            if (pieces.at(i).Type == Piece::Digit)
                return true;
        return false;
    };
    const qsizetype wholeEnd = point < 0 ? pieces.size() : point;
    for (const qsizetype at : commas) {
        if (at < wholeEnd && digitIn(0, at) && digitIn(at, wholeEnd))
            section.Grouped = true;
        else if (at > 0 && pieces.at(at - 1).Type == Piece::Digit && !digitIn(at, pieces.size()))
            section.Shift -= 3;
        else
            return false;
    }
    // Grouped thousands run through the whole part's digit places only.
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < wholeEnd; ++i) {
        if (pieces.at(i).Type == Piece::Digit) {
            first = first < 0 ? i : first;
            last = i;
        }
    }
    for (qsizetype i = first; section.Grouped && i <= last; ++i)
        if (pieces.at(i).Type != Piece::Digit)
            return false;
    // General stands for the whole number: beside digit places it is no format a sheet knows.
    const bool general = std::any_of(pieces.cbegin(), pieces.cend(),
                                     [](const Piece& piece) { return piece.Type == Piece::General; });
    return !general || (!digitIn(0, pieces.size()) && point < 0 &&
                        std::count_if(pieces.cbegin(), pieces.cend(),
                                      [](const Piece& piece) { return piece.Type == Piece::General; }) == 1);
}

QString TSheetNumberFormat::showSection(const Section& section, double magnitude, bool& nothing) {
    const QList<Piece>& pieces = section.Pieces;
    QString whole;
    QString fraction;
    keptDigits(magnitude, section.Shift, section.Decimals, whole, fraction);
    nothing = !anyShownDigit(whole + fraction);
    qsizetype point = pieces.size();
    qsizetype first = -1;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (pieces.at(i).Type == Piece::Point) {
            point = i;
            break;
        }
        if (pieces.at(i).Type == Piece::Digit && first < 0)
            first = i;
    }
    QStringList shown(pieces.size());
    // The whole part fills its digit places from the right; the first place takes the digits
    // left over.
    qsizetype left = whole.size();
    for (qsizetype i = point - 1; i >= 0; --i) {
        if (pieces.at(i).Type != Piece::Digit)
            continue;
        const QChar place = pieces.at(i).Text.at(0);
        if (left > 0)
            shown[i] = whole.at(--left);
        else if (place != QLatin1Char('#'))
            shown[i] = place == QLatin1Char('0') ? QStringLiteral("0") : QStringLiteral(" ");
        if (i == first && left > 0) {
            shown[i].prepend(whole.left(left));
            left = 0;
        }
    }
    if (section.Grouped) {
        QString digits;
        for (qsizetype i = first; i < point; ++i) {
            digits += shown.at(i);
            shown[i].clear();
        }
        shown[first] = grouped(digits);
    }
    // The decimals: a '#' or '?' place after the last digit that counts shows none.
    qsizetype significant = fraction.size();
    while (significant > 0 && fraction.at(significant - 1) == QLatin1Char('0'))
        --significant;
    qsizetype decimal = 0;
    for (qsizetype i = point + 1; i < pieces.size(); ++i) {
        if (pieces.at(i).Type != Piece::Digit)
            continue;
        const QChar place = pieces.at(i).Text.at(0);
        if (decimal < significant || place == QLatin1Char('0'))
            shown[i] = fraction.at(decimal);
        else if (place == QLatin1Char('?'))
            shown[i] = QStringLiteral(" ");
        ++decimal;
    }
    QString out;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        switch (pieces.at(i).Type) {
        case Piece::Literal:
            out += pieces.at(i).Text;
            break;
        case Piece::Digit:
            out += shown.at(i);
            break;
        case Piece::Point:
            // A whole part without digit places of its own stands before the point.
            out += (first < 0 ? whole : QString()) + QLatin1Char('.');
            break;
        case Piece::General: {
            const QString number = SheetText::Number(magnitude * std::pow(10.0, section.Shift));
            nothing = !anyShownDigit(number);
            out += number;
            break;
        }
        }
    }
    return out;
}

QString TSheetNumberFormat::Show(double value) const {
    if (!m_shown || m_kind != TKind::Number || m_sections.isEmpty() || !std::isfinite(value))
        return SheetText::Number(value);
    // One section for all numbers; two: the second for negative ones; three: the third for zero.
    const qsizetype count = m_sections.size();
    qsizetype at = 0;
    if (value < 0 && count >= 2)
        at = 1;
    else if (value == 0 && count >= 3)
        at = 2;
    bool nothing = true;
    const QString shown = showSection(m_sections.at(at), std::fabs(value), nothing);
    // A section of its own writes the sign it wants; a number that rounds to nothing shows none.
    return value < 0 && count == 1 && !nothing ? QLatin1Char('-') + shown : shown;
}

bool TSheetNumberFormat::parseElapsed(const QString& code, QList<ElapsedPiece>& pieces) {
    const auto text = [&pieces](const QString& literal) {
        if (!pieces.isEmpty() && pieces.last().Type == ElapsedPiece::Literal)
            pieces.last().Text += literal;
        else
            pieces.append(ElapsedPiece{ElapsedPiece::Literal, literal});
    };
    // How many times the character at i repeats from there.
    const auto run = [&code](qsizetype i) {
        qsizetype end = i;
        while (end < code.size() && code.at(end).toLower() == code.at(i).toLower())
            ++end;
        return int(end - i);
    };
    for (qsizetype i = 0; i < code.size(); ++i) {
        const TLiteral taken = takeLiteral(code, i, text);
        if (taken == TLiteral::Broken)
            return false;
        if (taken == TLiteral::Taken)
            continue;
        const QChar c = code.at(i);
        const QChar lower = c.toLower();
        if (c == QLatin1Char('[')) {
            const qsizetype end = code.indexOf(QLatin1Char(']'), i + 1);
            if (end < 0)
                return false;
            const QString inside = code.mid(i + 1, end - i - 1);
            const QChar unit = inside.isEmpty() ? QChar() : inside.at(0).toLower();
            QString shown;
            if ((unit == QLatin1Char('h') || unit == QLatin1Char('m') || unit == QLatin1Char('s')) &&
                inside.count(inside.at(0)) == inside.size()) {
                pieces.append(ElapsedPiece{unit == QLatin1Char('h')   ? ElapsedPiece::Hours
                                           : unit == QLatin1Char('m') ? ElapsedPiece::Minutes
                                                                      : ElapsedPiece::Seconds,
                                           {},
                                           int(inside.size()),
                                           true});
            } else if (bracketText(inside, shown)) {
                if (!shown.isEmpty())
                    text(shown);
            } else {
                return false;
            }
            i = end;
        } else if (lower == QLatin1Char('h') || lower == QLatin1Char('m') || lower == QLatin1Char('s')) {
            const int width = run(i);
            pieces.append(ElapsedPiece{lower == QLatin1Char('h')   ? ElapsedPiece::Hours
                                       : lower == QLatin1Char('m') ? ElapsedPiece::Minutes
                                                                   : ElapsedPiece::Seconds,
                                       {},
                                       std::min(width, 2),
                                       false});
            i += width - 1;
        } else if (c == QLatin1Char('.') && i + 1 < code.size() && code.at(i + 1) == QLatin1Char('0') &&
                   !pieces.isEmpty() && pieces.last().Type == ElapsedPiece::Seconds) {
            // Tenths, hundredths, thousandths of the second, after their point.
            const int width = run(i + 1);
            if (width > 3)
                return false;
            pieces.append(ElapsedPiece{ElapsedPiece::Fraction, {}, width, false});
            i += width;
        } else if (QStringView(u":-/ ,.()").contains(c) || c.unicode() > 127) {
            text(QString(c));
        } else {
            // A date's letters, AM/PM, digit places, a fill, a text place.
            return false;
        }
    }
    // One unit counted whole, and before every other.
    qsizetype total = -1;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (pieces.at(i).Type == ElapsedPiece::Literal)
            continue;
        if (pieces.at(i).Total != (total < 0))
            return false;
        if (total < 0)
            total = i;
        else if (pieces.at(i).Type != ElapsedPiece::Fraction && pieces.at(i).Type <= pieces.at(total).Type)
            return false;
    }
    return total >= 0;
}

QString TSheetNumberFormat::showElapsed(double value) const {
    if (!std::isfinite(value) || std::fabs(value) >= 1e9)
        return SheetText::Number(value);
    // To the millisecond, as a sheet keeps a time; below what the format shows nothing is
    // rounded up, so that no unit is carried past what the sheet shows.
    int decimals = 0;
    for (const ElapsedPiece& piece : m_elapsed)
        if (piece.Type == ElapsedPiece::Fraction)
            decimals = piece.Width;
    const qint64 milliseconds = std::llround(std::fabs(value) * 86400000.0);
    const qint64 seconds = milliseconds / 1000;
    QString out = value < 0 && milliseconds > 0 ? QStringLiteral("-") : QString();
    for (const ElapsedPiece& piece : m_elapsed) {
        qint64 count = 0;
        switch (piece.Type) {
        case ElapsedPiece::Literal:
            out += piece.Text;
            continue;
        case ElapsedPiece::Hours:
            count = seconds / 3600;
            break;
        case ElapsedPiece::Minutes:
            count = piece.Total ? seconds / 60 : seconds / 60 % 60;
            break;
        case ElapsedPiece::Seconds:
            count = piece.Total ? seconds : seconds % 60;
            break;
        case ElapsedPiece::Fraction:
            out += QLatin1Char('.') +
                   QStringLiteral("%1").arg(milliseconds % 1000, 3, 10, QLatin1Char('0')).left(decimals);
            continue;
        }
        out += QStringLiteral("%1").arg(count, piece.Width, 10, QLatin1Char('0'));
    }
    return out;
}

QString TSheetNumberFormat::ShowCell(double value, bool system1904) const {
    if (m_kind == TKind::Number)
        return Show(value);
    if (!m_shown)
        return SheetText::Number(value);
    if (!m_elapsed.isEmpty())
        return showElapsed(value);
    return SheetText::FromSerial(value, m_kind != TKind::Time, m_kind != TKind::Date, system1904);
}

std::optional<TSheetNumber> TSheetNumberFormat::Listed(double value, bool system1904) const {
    if (m_kind == TKind::Number || !m_shown)
        return TSheetNumber{.Value = value, .Shown = m_shown};
    if (m_elapsed.isEmpty() && !SheetText::Dated(value, m_kind != TKind::Time, system1904))
        return TSheetNumber{.Value = value, .Shown = false, .NotADay = true};
    return std::nullopt;
}
