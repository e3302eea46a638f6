#pragma once

#include "platform/sheet/SheetNumberFormat.h"
#include "platform/sheet/TSheetReader.h"

#include <QSet>
#include <QVector>

#include <optional>

// The first sheet of a .xlsx workbook (a zip archive of XML parts): the workbook part names
// the first sheet, the shared strings and the cell styles are read once, and the sheet itself
// is parsed as it is unpacked, a row at a time. Every part goes through expat
// (XlsxPartParser). A row numbered beyond the format's last row (1048576) damages the sheet. A
// formula's cell that keeps no value, or one its formula's kind contradicts (XlsxFormula: a
// text formula kept as the number 0, what a writer that does not compute keeps), or in a
// workbook that asks for its formulas to be computed when it is opened (fullCalcOnLoad), is
// unknown; so is the 0 of a formula that may give a number or a text, unless a formula of its
// own column that may give either kept a text result, and no text formula of the sheet kept a
// number (a pass of its own over the sheet the first time a row holds such a 0, or the one
// that counts the rows).
class XlsxSheetReader : public TSheetReader {
public:
    ~XlsxSheetReader() override;

    static std::unique_ptr<TSheetReader> Open(const QString& path, QString& error, TOpenCheck check);

    int RowCount() override;
    void Rewind() override;
    bool NextRow(QStringList& cells) override;

private:
    class Rows;

    // What the sheet's formulas tell of how it was saved: the columns where a formula that may
    // give a number or a text kept a text result; a formula that gives a text keeping a number
    // or a boolean instead.
    struct Formulas {
        QSet<int> TextColumns;
        bool TextAsNumber = false;
    };

    XlsxSheetReader() = default;
    bool readParts(QString& error);
    // A pass over the whole sheet apart from the rows being read: the number of its last row
    // that holds a value, and what its formulas tell; false when the sheet is damaged.
    bool survey(int& last, Formulas& formulas) const;
    const Formulas& formulas() const;

    QString m_path;
    QString m_sheetPart;
    bool m_system1904 = false;
    // The workbook asks for every formula to be computed when it is opened.
    bool m_fullCalcOnLoad = false;
    mutable std::optional<Formulas> m_formulas;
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
