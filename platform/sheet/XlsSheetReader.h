#pragma once

#include "platform/sheet/TSheetReader.h"

#include <vector>

// The first sheet of a .xls workbook (the binary format of the older spreadsheet programs),
// read through freexl. freexl reads some damaged workbooks outside its buffers, or crashes on
// them, so it reads the workbook in a child process of its own, which hands the first sheet's
// cells over a pipe: a child that dies, or stalls, had a damaged workbook, and this process
// goes on unharmed. The sheet is then held here (an .xls sheet is at most 65536 rows).
class XlsSheetReader : public TSheetReader {
public:
    ~XlsSheetReader() override;

    static std::unique_ptr<TSheetReader> Open(const QString& path, QString& error);

    int RowCount() override;
    void Rewind() override;
    bool NextRow(QStringList& cells) override;

private:
    XlsSheetReader() = default;
    // The texts of the cells that hold one, as the child sends them; false when what it sent
    // is not whole.
    bool takeCells(const QByteArray& sent, QString& error);

    // A cell that holds a value: its column, its text and, for a number, its value.
    struct Cell {
        int Column = 0;
        QString Text;
        bool IsNumber = false;
        double Number = 0;
    };

    int m_columns = 0;
    // By row from 0, up to the last row that holds a value: the cells that hold one.
    std::vector<std::vector<Cell>> m_rows;
    size_t m_next = 1;
};
