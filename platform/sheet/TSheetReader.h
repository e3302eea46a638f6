#pragma once

#include "platform/sheet/FormulaResult.h"

#include <QString>
#include <QStringList>
#include <memory>

// A cell that the sheet holds as a number (not as a date or a time): its column, from 0, and
// its value. Shown is false where the cell's number format is one the reader does not show
// numbers in as the sheet does (a fraction, an exponent, a condition...): the row's text of the
// cell is then the number as General shows it, not what the sheet shows. NotADay: the cell's
// format shows a date or a time, and its number is no day a suite shows as one (before its
// date system's first day, past 9999-12-31); it is not shown either.
struct TSheetNumber {
    int Column = 0;
    double Value = 0;
    bool Shown = true;
    bool NotADay = false;
};

// A cell whose formula's result the workbook does not give as the sheet shows it: its column,
// from 0, and why, which says what makes the workbook whole in either suite (FormulaResult).
struct TSheetUnknown {
    using TWhy = FormulaResult::TWhy;
    int Column = 0;
    TWhy Why = TWhy::NotComputed;

    friend bool operator==(const TSheetUnknown&, const TSheetUnknown&) = default;
};

// The first sheet of a spreadsheet workbook (.xls or .xlsx, told apart by their content, not
// by the file name) read as a table: the first row gives the column headings, every later row
// is a row of texts, one per heading. Typed cells come out as the import wants them: dates as
// "YYYY-MM-DD" (with " HH:MM:SS" when they hold a time), times as "HH:MM:SS", each the day and
// the second the sheet shows and never a later one (a day count that is no day a suite shows
// as a date reads as its number, and Numbers() says so), elapsed times ([h]:mm) as the sheet
// shows them ("48:00"), whole numbers
// without decimals, booleans as "TRUE"/"FALSE". A number reads as its cell's number format
// shows it, the format applied whole (TSheetNumberFormat: "026" in a cell formatted 000,
// "2026005" in "2026"000, "1,234.50" in #,##0.00); where the reader does not show a format as
// the sheet does, the number reads as General shows it, and Numbers() says so. A .xls workbook
// reads so too, unless it is older than the format every suite writes as "Excel 97-2003": such
// a workbook tells no formats, and its numbers read as General. A formula's cell reads as its
// last result, which the workbook keeps (an error as the sheet shows it: "#DIV/0!"), where the
// cell itself shows that result to be what the sheet shows, in both kinds alike by one decision
// (FormulaResult): a text result kept, a number of a formula that gives numbers (IF and CHOOSE
// between numbers among them); a number of one that may give a number or a text (VLOOKUP, INDEX,
// a reference, IF between a text and a number) other than 0, and its 0 where the cell's own type
// says it is a number (a .xlsx cell's; a .xls workbook keeps a text it did not compute as the
// number 0 too). What other cells kept tells nothing of it. A result is never read where the
// workbook keeps none (a .xlsx value left empty of a cell that is no text among them), where
// the formula's own kind contradicts it, nor where the file asks for its formulas to be computed
// (a .xls sheet's UNCALCED record, a formula flagged to be computed on opening, a .xlsx
// workbook's full calculation on loading): such a cell reads empty (UnknownResults). In such an
// older .xls workbook every formula's cell reads empty. Rows are read one at a time; a .xlsx
// sheet is streamed from the archive and never held whole.
class TSheetReader {
public:
    virtual ~TSheetReader();
    TSheetReader(const TSheetReader&) = delete;
    TSheetReader& operator=(const TSheetReader&) = delete;

    // How much of the sheet Open reads: all of it, so that a damaged sheet is refused at once
    // and RowCount costs nothing more; or only its start, for a reader that streams the rows
    // once and learns of damage from NextRow.
    enum class TOpenCheck { WholeSheet, Start };

    // Whose failure it was that Open gives no reader: the workbook's (a file that is no
    // workbook, cannot be read, a damaged or password-protected one, a workbook without sheets),
    // or the reader's, a program that could not run, which read nothing of the workbook.
    enum class TOpenFailure { Workbook, Reader };

    // The workbook's first sheet, or null with the reason in error and, where asked, whose
    // failure it was.
    static std::unique_ptr<TSheetReader> Open(const QString& path, QString& error,
                                              TOpenCheck check = TOpenCheck::WholeSheet,
                                              TOpenFailure* failure = nullptr);

    // The first row's texts; a blank heading reads "F" and its column number (from 1).
    const QStringList& Headings() const { return m_headings; }
    // The rows below the headings, up to the last one that holds a value; blank rows between
    // them count.
    virtual int RowCount() = 0;
    // Back before the first row below the headings.
    virtual void Rewind() = 0;
    // The next row, one text per heading (a missing cell reads empty); false after the last
    // row, or when the sheet turns out damaged (Error() then says why).
    virtual bool NextRow(QStringList& cells) = 0;
    // The cells of the row NextRow gave last that the sheet holds as numbers, a column once,
    // each saying whether its text is as the sheet shows it; a reader that cannot tell gives
    // none.
    const QList<TSheetNumber>& Numbers() const { return m_numbers; }
    // The cells of the row NextRow gave last, a column once, that hold a formula whose last
    // result the workbook does not give as the sheet shows it, each with why. Such a cell reads
    // empty; nothing may take its value.
    const QList<TSheetUnknown>& UnknownResults() const { return m_unknown; }
    const QString& Error() const { return m_error; }

protected:
    TSheetReader() = default;

    // Headings from the first row's texts.
    void setHeadings(QStringList firstRow);

    QStringList m_headings;
    QList<TSheetNumber> m_numbers;
    QList<TSheetUnknown> m_unknown;
    QString m_error;
};

// How the readers write typed cells.
namespace SheetText {
// The significant digits a spreadsheet keeps of a number typed into it.
constexpr int KeptDigits = 15;
// Whether the number's whole part runs to more digits than a spreadsheet keeps: the digits
// typed beyond them are lost in the sheet already (an ID-card number typed as a number).
bool LostDigits(double value);
// A number as General shows it in a column wide enough: 12.0 -> "12", 0.5 -> "0.5",
// 1234567.89 -> "1234567.89", 0.000012345 -> "0.000012345", in its fifteen kept digits; a number
// of more whole digits than are kept, as the sheet shows it: its kept digits and zeros after
// them, 110101201309101234 -> "110101201309101000"; in exponent form, as the suites write it,
// below the ninth decimal place and from 22 whole digits: 1E-20, 1.5E+21.
QString Number(double value);
// A boolean as the readers write it: "TRUE" or "FALSE".
QString Boolean(bool value);
// Whether a day count is a day a suite shows as a date, or with date false as a time of day:
// from its date system's first day (1900-01-01, day 1 of the 1900 system; 1904-01-01, day 0 of
// the 1904 system; the day 0 of the 1900 system as a time alone) to 9999-12-31, counted to the
// millisecond a sheet keeps of a time. Day 0 of the 1900 system, which a lookup of an empty date
// cell gives, the days before it and those past 9999-12-31 are none: one suite shows no date
// for them (1900-01-00, or a cell of #), the other days of its own.
bool Dated(double serial, bool date, bool system1904);
// A day count of the 1900 date system (1 = 1900-01-01) with its day fraction as a time, to the
// whole second the sheet shows and never past it (23:59:59.9 is 23:59:59 of the same day); day
// 60, the system's 29th of February 1900 that no calendar has, as the sheet shows it
// ("1900-02-29"), which is no date; a count that is no day (Dated) is written as the number it
// is.
QString FromSerial(double serial, bool date, bool time, bool system1904);
} // namespace SheetText
