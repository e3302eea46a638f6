#pragma once

#include "platform/sheet/SheetNumberFormat.h"
#include "platform/sheet/TSheetReader.h"

#include <QVector>

// The first sheet of a .xlsx workbook (a zip archive of XML parts): the workbook part names
// the first sheet, the shared strings and the cell styles are read once, and the sheet itself
// is parsed as it is unpacked, a row at a time. Every part goes through expat
// (XlsxPartParser). A row numbered beyond the format's last row (1048576) damages the sheet. A
// formula's cell that keeps no value, or one its formula's kind contradicts (XlsxFormula: a
// text formula kept as the number 0, what a writer that does not compute keeps), is unknown.
class XlsxSheetReader : public TSheetReader {
public:
    ~XlsxSheetReader() override;

    static std::unique_ptr<TSheetReader> Open(const QString& path, QString& error, TOpenCheck check);

    int RowCount() override;
    void Rewind() override;
    bool NextRow(QStringList& cells) override;

private:
    class Rows;

    XlsxSheetReader() = default;
    bool readParts(QString& error);

    QString m_path;
    QString m_sheetPart;
    bool m_system1904 = false;
    QVector<QString> m_sharedStrings;
    // Per cell style, the number format it shows its numbers in.
    QVector<TSheetNumberFormat> m_formats;
    std::unique_ptr<Rows> m_rows;
    int m_rowCount = -1;
    // The row last read from the part, held back while blank rows before it are handed out.
    int m_pendingNumber = 0;
    QStringList m_pendingCells;
    QList<TSheetNumber> m_pendingNumbers;
    QList<int> m_pendingUnknown;
    int m_nextNumber = 2;
};
