#pragma once

#include "platform/sheet/TSheetReader.h"

// The first sheet of a .xls workbook (the binary format of the older spreadsheet programs),
// read through freexl.
class XlsSheetReader : public TSheetReader {
public:
    ~XlsSheetReader() override;

    static std::unique_ptr<TSheetReader> Open(const QString& path, QString& error);

    int RowCount() override;
    void Rewind() override;
    bool NextRow(QStringList& cells) override;

private:
    XlsSheetReader() = default;
    QString cellText(unsigned int row, unsigned short column) const;
    int lastRowWithValue() const;

    const void* m_handle = nullptr;
    unsigned int m_rows = 0;
    unsigned short m_columns = 0;
    int m_dataRows = 0;
    unsigned int m_next = 1;
};
