#pragma once

#include <QMap>
#include <QString>

// What a written .xlsx sheet holds cell by cell, beyond the texts the program's reader gives:
// how each cell is stored and the number format it carries. Reads the first sheet of a small
// workbook whole.
struct XlsxCell {
    QString type;   // the t attribute: "n" for a number, "inlineStr" or "s" for a text, ...
    QString value;  // the number, or the text
    QString format; // the number format code; empty for the general format
};

// Cells by reference ("A1"); empty when the file is no workbook.
QMap<QString, XlsxCell> ReadXlsxCells(const QString& path);
