#pragma once

#include "platform/sheet/SheetNumberFormat.h"
#include "platform/sheet/TSheetReader.h"

#include <QVector>

// The first sheet of a .xlsx workbook (a zip archive of XML parts): the workbook part names
// the first sheet, the shared strings and the cell styles are read once, and the sheet itself
// is parsed as it is unpacked, a row at a time. Every part goes through expat
// (XlsxPartParser). A row numbered beyond the format's last row (1048576) damages the sheet. A
// formula's cell reads as its kept value where the cell itself shows it to be what the sheet
// shows (FormulaResult, told what its formula gives by its text (XlsxFormula), what its type and
// value keep, and whether the workbook asks for its formulas to be computed when it is opened
// (fullCalcOnLoad)).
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
    // The workbook asks for every formula to be computed when it is opened.
    bool m_fullCalcOnLoad = false;
    QVector<QString> m_sharedStrings;
    // Per cell style, the number format it shows its numbers in.
    QVector<TSheetNumberFormat> m_formats;
    std::unique_ptr<Rows> m_rows;
    int m_rowCount = -1;
    // The row last read from the part, held back while blank rows before it are handed out.
    int m_pendingNumber = 0;
    QStringList m_pendingCells;
    QList<TSheetNumber> m_pendingNumbers;
    QList<TSheetUnknown> m_pendingUnknown;
    int m_nextNumber = 2;
};
