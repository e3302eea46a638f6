#pragma once

#include "platform/sheet/TSheetReader.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// A cell's number format, and a number as a spreadsheet shows it in that format. A format code
// holds up to four sections split by ';': for positive numbers (and zero), negative ones, zero,
// and text; a section writes digit places ('0' a digit always, '#' a digit only where it counts,
// '?' a blank where it does not), a point, commas (between digit places: thousands grouped;
// after the last one: the number in thousands), percent signs (the number in hundredths) and
// literal text: quoted, escaped with '\', '_' as a blank, or characters that stand for
// themselves ('-', '(', '¥'...). A number is rounded as a spreadsheet rounds it: its fifteen
// kept digits, half away from zero. Fractions, exponents, conditions ([>100]), fills ('*'),
// numeral systems ([DBNum1]) and text places ('@') in a number's section are not shown: a
// format holding any of them shows nothing as the sheet does, and says so.
class TSheetNumberFormat {
public:
    // What the format makes of a number: the number itself, or a day count shown as a date, a
    // time, or both. An elapsed time ([h]:mm, [mm]:ss: the hours, minutes or seconds counted
    // whole, past a day) is a Time; the format shows it as the sheet does ("48:00"), or is not
    // shown.
    enum class TKind { Number, Date, Time, DateTime };

    // General: the number as such.
    TSheetNumberFormat() = default;
    // A workbook's own format, by its code ("000", "\"2026\"000", "yyyy-mm-dd"). A text format
    // ("@", or with a locale or a colour: "[$-804]@") shows a number as General does.
    explicit TSheetNumberFormat(const QString& code);
    // A built-in format, by its number: 0 General, 1-4, 9-13 and 37-40, 48 (digits, thousands,
    // percentages, exponents, fractions), 49 text (numbers as General), and the dates and times
    // of the Chinese locale (14-22, 27-36, 45-47, 50-58). Any other number (the currencies of
    // 5-8 and 41-44, whose symbol depends on the locale) is a format not shown.
    static TSheetNumberFormat BuiltIn(int id);
    // A workbook's format by its number: the workbook's own code of that number, else the
    // built-in format.
    static TSheetNumberFormat OfWorkbook(int id, const QHash<int, QString>& codes);

    TKind Kind() const { return m_kind; }
    // Whether Show gives a number as the sheet shows it.
    bool Shown() const { return m_shown; }
    // A number of a Number format as the sheet shows it: 5 in "2026"000 -> "2026005", 26 in
    // 00-000 -> "00-026", 1234.5 in #,##0.00 -> "1,234.50", 0.05 in 0% -> "5%". A format not
    // shown gives the number as General does.
    QString Show(double value) const;
    // A cell's number as the sheet shows it: the day count of a date or time format as the date
    // or the time (SheetText::FromSerial), an elapsed time as the sheet shows it, any other
    // number by Show. A format not shown gives the number as General does.
    QString ShowCell(double value, bool system1904) const;
    // A cell's number as its row lists it among its numbers (its column left to the reader): a
    // Number format's, and any whose text ShowCell does not give as the sheet shows it, the
    // number of a format not shown and a date or time format's day count that is no day a suite
    // shows (SheetText::Dated), which ShowCell gives as General does; none of a date or a time
    // shown as the sheet shows it.
    std::optional<TSheetNumber> Listed(double value, bool system1904) const;

private:
    // What a section writes, in order.
    struct Piece {
        enum TType { Literal, Digit, Point, General } Type = Literal;
        // The literal text, or the digit place ('0', '#' or '?').
        QString Text;
    };
    struct Section {
        QList<Piece> Pieces;
        // Powers of ten the number is shifted by before it is shown: +2 a percent sign, -3 a
        // comma after the last digit place.
        int Shift = 0;
        bool Grouped = false;
        int Decimals = 0;
    };

    // What an elapsed time's section writes, in order: the count of its bracketed unit, whole,
    // and the units below it within theirs.
    struct ElapsedPiece {
        enum TType { Literal, Hours, Minutes, Seconds, Fraction } Type = Literal;
        QString Text;
        // The digits written at least (of a Fraction: written).
        int Width = 1;
        // The unit counted whole ([h], [mm], [ss]) rather than within the one above it.
        bool Total = false;
    };

    static bool parseSection(const QString& code, Section& section);
    static bool parseElapsed(const QString& code, QList<ElapsedPiece>& pieces);
    QString showElapsed(double value) const;
    // The number's magnitude as the section shows it; nothing tells whether it rounds to zero.
    static QString showSection(const Section& section, double magnitude, bool& nothing);

    TKind m_kind = TKind::Number;
    bool m_shown = true;
    QList<Section> m_sections;
    // An elapsed time's pieces; empty for any other format.
    QList<ElapsedPiece> m_elapsed;
};
