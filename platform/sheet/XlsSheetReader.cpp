#include "platform/sheet/XlsSheetReader.h"

#include "platform/files/FileFailure.h"
#include "platform/sheet/SheetNumberFormat.h"

#include "platform/sheet/XlsReaderProtocol.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace XlsReaderProtocol;

// Silence this long from the reader means it hangs on its workbook.
constexpr int StallMilliseconds = 20000;

const QString Unrecognised = QStringLiteral("Excel文件已损坏或格式不能识别");

// The reader program: beside the program's own, where it is installed and built; a test finds
// it where the build tree made it, or names one of its own in QV_XLS_READER.
QByteArray readerProgram() {
    const QByteArray named = qgetenv("QV_XLS_READER");
    if (!named.isEmpty())
        return named;
    const QString beside =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("qvxlsreader"));
    if (QFileInfo::exists(beside))
        return QFile::encodeName(beside);
    return QByteArrayLiteral(QV_XLS_READER_BUILT);
}

// The reader program could not do its work, which says nothing of the workbook: not read at all.
QString readerFailed(const QByteArray& program, const QString& why) {
    return QStringLiteral("读取.xls文件的程序“%1”%2").arg(QFile::decodeName(program), why);
}

// The reader started on the workbook, writing to out: nothing of this process's open but the
// pipe and the standard input and error, both of them /dev/null; the signals as a new program
// has them. The process number, or -1 with the system's error in error.
pid_t startReader(const QByteArray& program, const QByteArray& file, int out, int& error) {
    const QByteArray parent = QByteArray::number(qint64(::getpid()));
    char* const argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(file.constData()),
                          const_cast<char*>(parent.constData()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawnattr_init(&attributes);
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    // What freexl or a checker might print about a damaged workbook is no matter.
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setsigdefault(&attributes, &all);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t child = -1;
    error = ::posix_spawn(&child, program.constData(), &actions, &attributes, argv, environ);
    if (error != 0)
        child = -1;
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    return child;
}

// How the reader ended: with its work sent (0), with an exit code of its own, or killed (by a
// signal, or here when it stalled), which only a workbook it could not read does to it.
struct TReaderEnd {
    bool Killed = false;
    int ExitCode = 0;
};

// All the reader sends, and how it ended.
TReaderEnd receive(pid_t child, int fd, QByteArray& sent) {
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
    if (stalled || !WIFEXITED(status))
        return {.Killed = true};
    return {.ExitCode = WEXITSTATUS(status)};
}

// Reads what the reader sent, never past its end.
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

// The formats of a workbook whose formats the reader read: by cell format, the number format it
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

std::unique_ptr<TSheetReader> XlsSheetReader::Open(const QString& path, QString& error,
                                                   TOpenFailure* failure) {
    const QByteArray program = readerProgram();
    const auto readerFault = [&](const QString& why) -> std::unique_ptr<TSheetReader> {
        error = readerFailed(program, why);
        if (failure)
            *failure = TOpenFailure::Reader;
        return nullptr;
    };
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return readerFault(QStringLiteral("不能启动：") + SystemReason(errno));
    int started = 0;
    const pid_t child = startReader(program, QFile::encodeName(path), pipe[1], started);
    ::close(pipe[1]);
    if (child < 0) {
        ::close(pipe[0]);
        return readerFault(QStringLiteral("不能启动：") + SystemReason(started));
    }
    QByteArray sent;
    std::unique_ptr<XlsSheetReader> reader(new XlsSheetReader);
    const TReaderEnd end = receive(child, pipe[0], sent);
    // A reader that ended by itself with an error ran into no workbook: it could not run.
    if (!end.Killed && end.ExitCode != 0)
        return readerFault(QStringLiteral("运行出错（退出代码 %1）").arg(end.ExitCode));
    if (failure)
        *failure = TOpenFailure::Workbook;
    if (end.Killed || !reader->takeCells(sent, error)) {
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
        double number = 0;
        std::uint16_t format = 0;
        std::uint8_t boolean = 0;
        if (kind == Formatted) {
            if (!in.take(number) || !in.take(format) || format >= formats.size())
                return false;
            const TSheetNumberFormat& shown = formats.at(format);
            cell.Text = shown.ShowCell(number, system1904);
            cell.Number = shown.Listed(number, system1904);
        } else if (kind == Integer && in.take(integer)) {
            cell.Text = QString::number(integer);
            cell.Number = TSheetNumber{.Value = double(integer)};
        } else if (kind == Double && in.take(number)) {
            cell.Text = SheetText::Number(number);
            cell.Number = TSheetNumber{.Value = number};
        } else if (kind == Boolean && in.take(boolean)) {
            cell.Text = SheetText::Boolean(boolean != 0);
        } else if (kind == NotComputed) {
            cell.Unknown = TSheetUnknown::TWhy::NotComputed;
        } else if (kind == NotHeld) {
            cell.Unknown = TSheetUnknown::TWhy::NotHeld;
        } else if (!(kind == Text && in.takeText(cell.Text)) &&
                   !(kind == Utf16Text && in.takeUtf16(cell.Text))) {
            return false;
        }
        // A number its format shows as nothing still holds its number, as in a .xlsx sheet.
        if (cell.Text.isEmpty() && !cell.Number && !cell.Unknown)
            continue;
        if (m_rows.size() <= row)
            m_rows.resize(size_t(row) + 1);
        m_rows[row].push_back(std::move(cell));
    }
    // A row of nothing shown is a blank row, and the sheet ends at the last row that shows
    // something or holds a cell whose value it does not give.
    for (std::vector<Cell>& cells : m_rows) {
        const bool shows = std::any_of(cells.cbegin(), cells.cend(), [](const Cell& cell) {
            return cell.Unknown || !cell.Text.trimmed().isEmpty();
        });
        if (!shows)
            cells.clear();
    }
    while (m_rows.size() > 1 && m_rows.back().empty())
        m_rows.pop_back();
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
    m_unknown.clear();
    for (const Cell& cell : m_rows[m_next]) {
        cells[cell.Column] = cell.Text;
        if (cell.Number) {
            m_numbers.append(*cell.Number);
            m_numbers.last().Column = cell.Column;
        }
        if (cell.Unknown)
            m_unknown.append(TSheetUnknown{cell.Column, *cell.Unknown});
    }
    ++m_next;
    return true;
}
