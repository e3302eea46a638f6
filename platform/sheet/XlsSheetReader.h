#pragma once

#include "platform/sheet/TSheetReader.h"

#include <optional>
#include <vector>

// The first sheet of a .xls workbook (the binary format of the older spreadsheet programs),
// read through freexl, and what freexl does not read as the sheet shows it (XlsSheetCells, for
// the format of 1997 on that every suite writes as "Excel 97-2003"): a number reads as its
// cell's format shows it, a formula's cell as its last result, a boolean as TRUE or FALSE, as
// in a .xlsx workbook. freexl reads some damaged workbooks outside its buffers, crashes or hangs
// on them, so the workbook is read by a program of its own (qvxlsreader, built and installed
// beside the program), which hands the first sheet's cells and the formats over a pipe: a
// reader that dies, or stalls, had a damaged workbook, and this process goes on unharmed. The
// reader is started anew (posix_spawn), not a copy of this process: it holds nothing of this
// process's but the pipe (not the single-copy lock, which a copy would keep held past this
// process's end), runs none of its threads' locks into a hang, and ends when this process
// does. The sheet is then held here (an .xls sheet is at most 65536 rows). An older workbook
// (Excel 5.0/95) is read by freexl alone: its numbers read as General, its booleans as 1 and 0,
// and its formulas' cells, which freexl skips, read empty.
class XlsSheetReader : public TSheetReader {
public:
    ~XlsSheetReader() override;

    // The reader program (QV_XLS_READER names another, for tests) that cannot start or ends
    // with an error of its own is the reader's failure, named with the system's reason or its
    // exit code; one that dies or stalls on the workbook had a damaged workbook.
    static std::unique_ptr<TSheetReader> Open(const QString& path, QString& error, TOpenFailure* failure);

    int RowCount() override;
    void Rewind() override;
    bool NextRow(QStringList& cells) override;

private:
    XlsSheetReader() = default;
    // The texts of the cells that hold one, as the reader sends them; false when what it sent
    // is not whole.
    bool takeCells(const QByteArray& sent, QString& error);

    // A cell that holds a value: its column, its text and, for a number the row lists, how.
    struct Cell {
        int Column = 0;
        QString Text;
        std::optional<TSheetNumber> Number;
        // A formula's cell whose result the workbook does not give as the sheet shows it: why.
        std::optional<TSheetUnknown::TWhy> Unknown;
    };

    int m_columns = 0;
    // By row from 0, up to the last row that holds a value: the cells that hold one.
    std::vector<std::vector<Cell>> m_rows;
    size_t m_next = 1;
};
