#pragma once

#include "platform/base/Exceptions.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <deque>
#include <memory>
#include <vector>

// A cell that cannot be written: a finished row, or a place outside the sheet.
class ESheetError : public Exception {
public:
    using Exception::Exception;
    QString className() const override { return QStringLiteral("ESheetError"); }
};

// A new workbook of one sheet, filled cell by cell and written as a .xlsx file: what the
// spreadsheet export asks of a spreadsheet program (a sheet with a name, cell values, a cell's
// local number format). A value is stored as a number (SetNumber), as text (SetText), or as
// the spreadsheet program would store a typed one (SetValue): a number when it reads as one,
// unless the cell's format is "@" (text).
//
// Long lists take little memory: the rows are handed to the file as the caller finishes them
// (FinishRowsBefore) and are not held; cells of the unfinished rows may be written in any
// order. The file appears only on Save, renamed into place over any older one, so that a
// failure or a crash leaves no half-written workbook.
class TSheetWriter {
public:
    // A workbook to be saved at path, whose sheet is named sheetName. Null, with the reason in
    // error (the file and why it cannot be written), when the name is no valid sheet name or the
    // workbook cannot be started.
    static std::unique_ptr<TSheetWriter> Create(const QString& path, const QString& sheetName,
                                                QString& error);
    ~TSheetWriter();
    TSheetWriter(const TSheetWriter&) = delete;
    TSheetWriter& operator=(const TSheetWriter&) = delete;

    // Rows and columns count from 1. A write to a finished row, or outside the sheet, throws
    // ESheetError.
    void SetNumberFormatLocal(int row, int column, const QString& format);
    void SetValue(int row, int column, const QString& value);
    void SetText(int row, int column, const QString& text);
    void SetNumber(int row, int column, double value);
    // The rows above row are complete: they go to the file and can no longer change.
    void FinishRowsBefore(int row);

    // Writes the file. False, with the reason in error, when it cannot be written (the file and
    // the system's reason, FileFailure.h); nothing is left at the path then (an older file there
    // stays as it was).
    bool Save(QString& error);

private:
    struct Cell {
        QByteArray text; // UTF-8
        double number = 0;
        bool isNumber = false;
        bool hasValue = false;
        bool used = false;
        QString format;
    };
    using Row = std::vector<Cell>; // by column, from 1
    struct Book;

    TSheetWriter();
    Cell& cellAt(int row, int column);
    void writeRow(int row, const Row& cells);

    std::unique_ptr<Book> m_book;
    // The unfinished rows from m_firstOpenRow on; finished rows leave their storage to be reused.
    std::deque<Row> m_rows;
    std::vector<Row> m_spare;
    int m_firstOpenRow = 1;
};
