#pragma once

#include "platform/sheet/TSheetReader.h"

#include <QHash>
#include <QVector>

class XlsxSheetScanner;

// The first sheet of a .xlsx workbook (a zip archive of XML parts): the workbook part names
// the first sheet, the shared strings and the cell styles are read once, and the sheet itself
// is parsed as it is unpacked, a row at a time.
class XlsxSheetReader : public TSheetReader {
public:
    ~XlsxSheetReader() override;

    static std::unique_ptr<TSheetReader> Open(const QString& path, QString& error, TOpenCheck check);

    int RowCount() override;
    void Rewind() override;
    bool NextRow(QStringList& cells) override;

    // What a cell holds, as the sheet part writes it.
    struct Cell {
        int column = 0; // from 0
        QString type;   // the t attribute: "s", "inlineStr", "str", "b", "n" (or empty), "d", "e"
        int style = 0;
        QString value;  // <v>, or the text of an inline string
    };

private:
    XlsxSheetReader() = default;
    bool readParts(QString& error);
    QString cellText(const Cell& cell) const;
    // The next row of the sheet part that holds a cell: its number (from 1) and its texts.
    bool nextSheetRow(int& number, QStringList& cells);

    QString m_path;
    QString m_sheetPart;
    bool m_system1904 = false;
    QVector<QString> m_sharedStrings;
    // Per cell style: 0 none, 1 date, 2 time, 3 date and time.
    QVector<int> m_styleKinds;
    std::unique_ptr<XlsxSheetScanner> m_stream;
    int m_rowCount = -1;
    // The row last read from the part, held back while blank rows before it are handed out.
    int m_pendingNumber = 0;
    QStringList m_pendingCells;
    int m_nextNumber = 2;
};
