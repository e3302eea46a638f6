#pragma once

#include <string>

class XlsSheetCells;

// The .xls reader program's work (xlsreader/): freexl reads the workbook's first sheet, and
// XlsSheetCells what freexl does not read as the sheet shows it; the cells go to a descriptor in
// the form XlsReaderProtocol tells. Nothing of Qt.
class XlsSheetSender {
public:
    explicit XlsSheetSender(int fd)
        : m_fd(fd) {}

    // The workbook at path, read and sent whole; false when the descriptor takes no more.
    bool Send(const char* path);

private:
    template <typename T> void put(const T& value) {
        m_buffer.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    void putText(const char* text);
    void putText(const std::u16string& text);
    void append(const char* bytes, size_t length);
    void flush();
    // The formats of a workbook whose formats were read.
    void sendFormats(const XlsSheetCells& cells);

    int m_fd;
    std::string m_buffer;
    bool m_failed = false;
};
