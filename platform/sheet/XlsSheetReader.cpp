#include "platform/sheet/XlsSheetReader.h"

#include "platform/sheet/SheetNumberFormat.h"
#include "platform/sheet/XlsSheetCells.h"

#include <QByteArray>
#include <QFile>
#include <QHash>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <freexl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What the child tells first.
enum Status : std::int32_t { Read, NoWorkbook, Unreadable, Obfuscated, NoSheet };
// Then the sheet's size; whether the workbook's formats follow, and if so its date system, its
// number formats (number, code) and its cell formats (the number of the format of each); and
// one record per cell with a value: row, column, kind, value (a number with its cell format, a
// text in UTF-8 or UTF-16, a boolean); a row of EndOfCells ends them.
enum Kind : std::uint8_t { Integer = 1, Double = 2, Text = 3, Formatted = 4, Utf16Text = 5, Boolean = 6 };
constexpr std::uint32_t EndOfCells = 0xFFFFFFFF;
// Silence this long from the child means it hangs on its workbook.
constexpr int StallMilliseconds = 20000;

const QString Unrecognised = QStringLiteral("Excel文件已损坏或格式不能识别");

// The child's side: freexl reads the workbook, the cells go to the pipe. Nothing of Qt runs
// here.
class Sender {
public:
    explicit Sender(int fd)
        : m_fd(fd) {}

    template <typename T> void put(const T& value) {
        m_buffer.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    void putText(const char* text) {
        const auto length = std::uint32_t(std::strlen(text));
        put(length);
        append(text, length);
    }
    void putText(const std::u16string& text) {
        put(std::uint32_t(text.size()));
        append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
    }
    void flush() {
        const char* at = m_buffer.data();
        size_t left = m_buffer.size();
        while (left > 0) {
            const ssize_t written = ::write(m_fd, at, left);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                _exit(2);
            at += written;
            left -= size_t(written);
        }
        m_buffer.clear();
    }

private:
    void append(const char* bytes, size_t length) {
        m_buffer.append(bytes, length);
        if (m_buffer.size() > 65536)
            flush();
    }

    int m_fd;
    std::string m_buffer;
};

// The formats of a workbook whose formats were read.
void sendFormats(Sender& out, const XlsSheetCells& cells) {
    out.put(std::uint8_t(cells.System1904));
    out.put(std::uint32_t(cells.Formats.size()));
    for (const XlsSheetCells::Format& format : cells.Formats) {
        out.put(format.Id);
        out.putText(format.Code);
    }
    out.put(std::uint32_t(cells.CellFormats.size()));
    for (const std::uint16_t format : cells.CellFormats)
        out.put(format);
}

[[noreturn]] void readInChild(const char* path, int fd) {
    Sender out(fd);
    const void* handle = nullptr;
    const int opened = freexl_open(path, &handle);
    unsigned int protection = FREEXL_BIFF_PLAIN;
    unsigned int sheets = 0;
    unsigned int rows = 0;
    unsigned short columns = 0;
    // What freexl does not read: the numbers' formats, the formulas' results, the booleans.
    XlsSheetCells cells;
    XlsSheetCells::TRead formats = XlsSheetCells::TRead::Older;
    if (opened != FREEXL_OK) {
        // A compound file without a workbook inside is, most often, a .xlsx workbook that a
        // password encrypted.
        out.put(opened == FREEXL_BIFF_WORKBOOK_NOT_FOUND ? NoWorkbook : Unreadable);
    } else if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &protection) == FREEXL_OK &&
               protection == FREEXL_BIFF_OBFUSCATED) {
        out.put(Obfuscated);
    } else if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0 ||
               freexl_select_active_worksheet(handle, 0) != FREEXL_OK ||
               freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK) {
        out.put(NoSheet);
    } else if ((formats = cells.Read(path)) == XlsSheetCells::TRead::Protected) {
        out.put(Obfuscated);
    } else if (formats == XlsSheetCells::TRead::Damaged) {
        out.put(Unreadable);
    } else {
        const bool formatted = formats == XlsSheetCells::TRead::Read;
        out.put(Read);
        out.put(rows);
        out.put(columns);
        out.put(std::uint8_t(formatted));
        if (formatted)
            sendFormats(out, cells);
        for (unsigned int row = 0; row < rows; ++row)
            for (unsigned short column = 0; column < columns; ++column) {
                FreeXL_CellValue value;
                if (freexl_get_cell_value(handle, row, column, &value) != FREEXL_OK)
                    continue;
                // A number cell (freexl gives a date's as a text, by a guess at its format) goes
                // as the sheet holds it, with its cell format; a formula's cell, which freexl
                // skips, as its last result; a boolean as one, where freexl gives its 1 or 0.
                const XlsSheetCells::Cell* cell =
                    formatted && value.type != FREEXL_CELL_TEXT && value.type != FREEXL_CELL_SST_TEXT
                        ? cells.At(row, column)
                        : nullptr;
                if (cell) {
                    out.put(row);
                    out.put(column);
                    switch (cell->Kind) {
                    case XlsSheetCells::Cell::TKind::Number:
                        out.put(Formatted);
                        out.put(cell->Value);
                        out.put(cell->CellFormat);
                        break;
                    case XlsSheetCells::Cell::TKind::Boolean:
                        out.put(Boolean);
                        out.put(std::uint8_t(cell->Value != 0));
                        break;
                    case XlsSheetCells::Cell::TKind::Text:
                        out.put(Utf16Text);
                        out.putText(cell->Text);
                        break;
                    }
                    continue;
                }
                switch (value.type) {
                case FREEXL_CELL_INT:
                    out.put(row);
                    out.put(column);
                    out.put(Integer);
                    out.put(std::int64_t(value.value.int_value));
                    break;
                case FREEXL_CELL_DOUBLE:
                    out.put(row);
                    out.put(column);
                    out.put(Double);
                    out.put(value.value.double_value);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    out.put(row);
                    out.put(column);
                    out.put(Text);
                    out.putText(value.value.text_value ? value.value.text_value : "");
                    break;
                default:
                    break;
                }
            }
        out.put(EndOfCells);
    }
    out.flush();
    _exit(0);
}

// The parent's side: all the child sends, unless it dies or stalls first.
bool receive(pid_t child, int fd, QByteArray& sent) {
    bool stalled = false;
    char buffer[65536];
    for (;;) {
        pollfd wait{fd, POLLIN, 0};
        const int ready = ::poll(&wait, 1, StallMilliseconds);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            stalled = true;
            ::kill(child, SIGKILL);
            break;
        }
        const ssize_t read = ::read(fd, buffer, sizeof buffer);
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0)
            break;
        sent.append(buffer, read);
    }
    ::close(fd);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return !stalled && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Reads what the child sent, never past its end.
class Received {
public:
    explicit Received(const QByteArray& bytes)
        : m_bytes(bytes) {}

    template <typename T> bool take(T& value) {
        if (m_bytes.size() - m_at < qsizetype(sizeof value))
            return false;
        std::memcpy(&value, m_bytes.constData() + m_at, sizeof value);
        m_at += sizeof value;
        return true;
    }
    bool takeText(QString& text) {
        std::uint32_t length = 0;
        if (!take(length) || m_bytes.size() - m_at < qsizetype(length))
            return false;
        text = QString::fromUtf8(m_bytes.constData() + m_at, qsizetype(length));
        m_at += length;
        return true;
    }
    bool takeUtf16(QString& text) {
        std::uint32_t length = 0;
        if (!take(length) || (m_bytes.size() - m_at) / qsizetype(sizeof(char16_t)) < qsizetype(length))
            return false;
        text.resize(qsizetype(length));
        std::memcpy(text.data(), m_bytes.constData() + m_at, length * sizeof(char16_t));
        m_at += qsizetype(length * sizeof(char16_t));
        return true;
    }

private:
    const QByteArray& m_bytes;
    qsizetype m_at = 0;
};

// The formats of a workbook whose formats the child read: by cell format, the number format it
// shows its numbers in, and the date system.
bool takeFormats(Received& in, QList<TSheetNumberFormat>& formats, bool& system1904) {
    std::uint8_t dates = 0;
    std::uint32_t count = 0;
    if (!in.take(dates) || !in.take(count))
        return false;
    system1904 = dates != 0;
    QHash<int, QString> codes;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint16_t id = 0;
        QString code;
        if (!in.take(id) || !in.takeUtf16(code))
            return false;
        codes.insert(id, code);
    }
    if (!in.take(count))
        return false;
    // Many cell formats show their numbers in one number format.
    QHash<int, TSheetNumberFormat> byId;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint16_t id = 0;
        if (!in.take(id))
            return false;
        if (!byId.contains(id))
            byId.insert(id, TSheetNumberFormat::OfWorkbook(id, codes));
        formats << byId.value(id);
    }
    return true;
}

} // namespace

XlsSheetReader::~XlsSheetReader() = default;

std::unique_ptr<TSheetReader> XlsSheetReader::Open(const QString& path, QString& error) {
    const QByteArray file = QFile::encodeName(path);
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) {
        error = Unrecognised;
        return nullptr;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        // What freexl or a checker might print about a damaged workbook is no matter: its end
        // is the child's.
        const int nowhere = ::open("/dev/null", O_WRONLY);
        if (nowhere >= 0)
            ::dup2(nowhere, STDERR_FILENO);
        readInChild(file.constData(), pipe[1]);
    }
    ::close(pipe[1]);
    if (child < 0) {
        ::close(pipe[0]);
        error = Unrecognised;
        return nullptr;
    }
    QByteArray sent;
    std::unique_ptr<XlsSheetReader> reader(new XlsSheetReader);
    if (!receive(child, pipe[0], sent) || !reader->takeCells(sent, error)) {
        if (error.isEmpty())
            error = Unrecognised;
        return nullptr;
    }
    return reader;
}

bool XlsSheetReader::takeCells(const QByteArray& sent, QString& error) {
    Received in(sent);
    std::int32_t status = Unreadable;
    if (!in.take(status))
        return false;
    switch (status) {
    case Read:
        break;
    case NoWorkbook:
        error = QStringLiteral("Excel文件有密码保护或已损坏");
        return false;
    case Obfuscated:
        error = QStringLiteral("Excel文件有密码保护");
        return false;
    case NoSheet:
        error = QStringLiteral("Excel文件里没有工作表");
        return false;
    default:
        return false;
    }
    std::uint32_t rows = 0;
    std::uint16_t columns = 0;
    std::uint8_t formatted = 0;
    if (!in.take(rows) || !in.take(columns) || !in.take(formatted))
        return false;
    m_columns = columns;
    // By cell format, the number format it shows its numbers in.
    QList<TSheetNumberFormat> formats;
    bool system1904 = false;
    if (formatted && !takeFormats(in, formats, system1904))
        return false;
    for (;;) {
        std::uint32_t row = 0;
        std::uint16_t column = 0;
        std::uint8_t kind = 0;
        if (!in.take(row))
            return false;
        if (row == EndOfCells)
            break;
        if (!in.take(column) || !in.take(kind) || row >= rows || column >= columns)
            return false;
        Cell cell{column};
        std::int64_t integer = 0;
        std::uint16_t format = 0;
        std::uint8_t boolean = 0;
        if (kind == Formatted) {
            if (!in.take(cell.Number) || !in.take(format) || format >= formats.size())
                return false;
            const TSheetNumberFormat& shown = formats.at(format);
            cell.Text = shown.ShowCell(cell.Number, system1904);
            cell.IsNumber = shown.Kind() == TSheetNumberFormat::TKind::Number;
            cell.Shown = shown.Shown();
        } else if (kind == Integer && in.take(integer)) {
            cell.Text = QString::number(integer);
            cell.IsNumber = true;
            cell.Number = double(integer);
        } else if (kind == Double && in.take(cell.Number)) {
            cell.Text = SheetText::Number(cell.Number);
            cell.IsNumber = true;
        } else if (kind == Boolean && in.take(boolean)) {
            cell.Text = SheetText::Boolean(boolean != 0);
        } else if (!(kind == Text && in.takeText(cell.Text)) &&
                   !(kind == Utf16Text && in.takeUtf16(cell.Text))) {
            return false;
        }
        if (cell.Text.isEmpty())
            continue;
        if (m_rows.size() <= row)
            m_rows.resize(size_t(row) + 1);
        m_rows[row].push_back(std::move(cell));
    }
    QStringList headings;
    for (int column = 0; rows > 0 && column < m_columns; ++column)
        headings << QString();
    if (!m_rows.empty())
        for (const Cell& cell : m_rows.front())
            headings[cell.Column] = cell.Text;
    setHeadings(headings);
    return true;
}

int XlsSheetReader::RowCount() {
    // The sheet's dimensions can reach past its last value (formatted empty cells): the rows
    // count up to the last one that holds one.
    return m_rows.size() > 1 ? int(m_rows.size()) - 1 : 0;
}

void XlsSheetReader::Rewind() {
    m_next = 1;
}

bool XlsSheetReader::NextRow(QStringList& cells) {
    if (m_next >= m_rows.size())
        return false;
    cells.clear();
    m_numbers.clear();
    for (int column = 0; column < m_headings.size(); ++column)
        cells << QString();
    for (const Cell& cell : m_rows[m_next]) {
        cells[cell.Column] = cell.Text;
        if (cell.IsNumber)
            m_numbers.append(TSheetNumber{cell.Column, cell.Number, cell.Shown});
    }
    ++m_next;
    return true;
}
