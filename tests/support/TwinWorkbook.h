#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One small sheet written both ways an office suite saves it: as a .xls workbook (the records of
// the 1997 format, written by hand into a compound file through libgsf) and as a .xlsx workbook
// (its parts zipped through minizip), so that a test imports the same cells from either. A
// formula's cell keeps what a suite keeps: its text result where the suite computed it (a .xls
// STRING record, a .xlsx "str" value), or where it saved without computing its formulas again,
// the number 0 and no text. Rows and columns count from 0; row 0 holds the headings.
class TwinWorkbook {
public:
    void Text(int row, int column, const QString& text);
    // A number in a number format's code; empty for General.
    void Number(int row, int column, double value, const QString& format = {});
    // What a formula's cell keeps of its result: the result, computed; what a suite keeps that
    // did not compute it (the number 0); or, in a .xlsx workbook, nothing, as a writer keeps
    // that leaves the computing to the suite (a .xls record always keeps a result: the 0).
    enum class TKept { Computed, NotComputed, Nothing };
    // A formula whose result is a text: its text as a .xlsx sheet writes it ("A2&B2") and its
    // tokens as a .xls record does (XlsTokens), and its result.
    void TextFormula(int row, int column, const QString& formula, const QByteArray& tokens,
                     const QString& result, TKept kept);

    bool WriteXls(const QString& path) const;
    bool WriteXlsx(const QString& path) const;

private:
    struct Cell {
        int Row = 0;
        int Column = 0;
        enum TKind { TextCell, NumberCell, FormulaCell } Kind = TextCell;
        QString Text;
        double Value = 0;
        QString Format;
        QString Formula;
        QByteArray Tokens;
        TKept Kept = TKept::Computed;
    };
    QList<Cell> m_cells;
};

// A .xls formula's tokens, in the order the format writes them (the operation after its
// operands).
namespace XlsTokens {
QByteArray Text(const QString& text);
// A reference to a cell, rows and columns from 0.
QByteArray Reference(int row, int column);
QByteArray Concatenation();
// A built-in function of a fixed number of arguments, by its number (TEXT is 48).
QByteArray Function(int number);
} // namespace XlsTokens
