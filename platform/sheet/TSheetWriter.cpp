#include "platform/sheet/TSheetWriter.h"

#include "platform/files/FileFailure.h"
#include "platform/files/FileRoutines.h"
#include "platform/sheet/XlsxNumberDigits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>
#include <xlsxwriter.h>

namespace {

constexpr int MaxRows = 1048576;
constexpr int MaxColumns = 16384;

// The number a typed text reads as: decimal digits with an optional sign, point and exponent,
// blanks around them allowed; no thousands separators, whatever the locale.
bool readsAsNumber(const QString& text, double& number) {
    const QString trimmed = text.trimmed();
    const qsizetype size = trimmed.size();
    if (size == 0 || size > 64)
        return false;
    char digits[65];
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = trimmed.at(i).unicode();
        if (!((c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E'))
            return false;
        digits[i] = char(c);
    }
    const char* begin = digits;
    if (*begin == '+' && size > 1 && digits[1] != '-')
        ++begin;
    const auto [end, error] = std::from_chars(begin, digits + size, number);
    return error == std::errc() && end == digits + size && std::isfinite(number);
}

// Why a sheet name is refused, in the office's words.
QString refusedSheetName(lxw_error refused) {
    switch (refused) {
    case LXW_ERROR_SHEETNAME_LENGTH_EXCEEDED:
        return QStringLiteral("工作表名称超过了31个字符");
    case LXW_ERROR_INVALID_SHEETNAME_CHARACTER:
        return QStringLiteral("工作表名称不能含有 [ ] : * ? / \\ 这些字符");
    case LXW_ERROR_SHEETNAME_START_END_APOSTROPHE:
        return QStringLiteral("工作表名称不能以单引号开始或结束");
    default:
        return QString::fromUtf8(lxw_strerror(refused));
    }
}

// The workbook was not written: the file and the system's reason where the system gave one (a
// full disk), else what the library said.
QString notWritten(const QString& path, int systemError, const QString& said) {
    return systemError != 0 ? CannotWrite(path, systemError) : CannotWrite(path, said);
}

// The library's temporary files are in the system's temporary folder, and it does not see a write
// to them fail: what it could not write there is said of that folder, with the system's reason
// where it is known.
QString temporaryNotWritten(int systemError) {
    return systemError != 0 ? CannotWrite(TemporaryFolder(), systemError)
                            : CannotWrite(TemporaryFolder(),
                                          QStringLiteral("工作簿的临时文件没有写完整，磁盘空间可能不够"));
}

// The XML part ends by closing the element it opened first.
bool closesItsRoot(const QByteArray& head, const QByteArray& tail) {
    qsizetype at = head.indexOf('<');
    while (at >= 0 && at + 1 < head.size() && (head.at(at + 1) == '?' || head.at(at + 1) == '!'))
        at = head.indexOf('<', at + 1);
    if (at < 0)
        return false;
    qsizetype end = at + 1;
    while (end < head.size() && !std::strchr(" \t\r\n/>", head.at(end)))
        ++end;
    const QByteArray closing = "</" + head.mid(at + 1, end - at - 1) + '>';
    return tail.trimmed().endsWith(closing);
}

// Every part of the written workbook is there to its end: a part the library wrote into a
// temporary file that the disk cut off goes into the workbook cut off, with no error.
bool everyPartWhole(const QString& file) {
    const unzFile zip = unzOpen64(QFile::encodeName(file).constData());
    if (!zip)
        return false;
    bool whole = true;
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    for (int at = unzGoToFirstFile(zip); whole && at == UNZ_OK; at = unzGoToNextFile(zip)) {
        if (unzOpenCurrentFile(zip) != UNZ_OK) {
            whole = false;
            break;
        }
        QByteArray head;
        QByteArray tail;
        int read = 0;
        while ((read = unzReadCurrentFile(zip, chunk.data(), unsigned(chunk.size()))) > 0) {
            if (head.size() < 512)
                head += chunk.left(std::min<qsizetype>(read, 512 - head.size()));
            tail += chunk.left(read);
            tail = tail.right(512);
        }
        // Closing checks what was read against its checksum.
        whole = unzCloseCurrentFile(zip) == UNZ_OK && read == 0 && closesItsRoot(head, tail);
    }
    unzClose(zip);
    return whole;
}

// The file is on the disk, not only in its cache: a disk may refuse what it took in.
int syncToDisk(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int synced = ::fsync(fd) == 0 ? 0 : errno;
    const int closed = ::close(fd) == 0 ? 0 : errno;
    return synced != 0 ? synced : closed;
}

} // namespace

struct TSheetWriter::Book {
    QString path;
    // The name the file is written under before it is renamed into place.
    QTemporaryFile part;
    // Where the library keeps its temporary files, for as long as it lives.
    QByteArray temporaryFolder;
    lxw_workbook* workbook = nullptr;
    lxw_worksheet* sheet = nullptr;
    QHash<QString, lxw_format*> formats;
    QString lastCode;
    lxw_format* lastFormat = nullptr;
    // A number the library stores with a tail of digits has been written.
    bool tails = false;

    ~Book() {
        // A workbook that was never saved is closed into the part file, which then goes.
        if (workbook)
            workbook_close(workbook);
    }

    lxw_format* format(const QString& code) {
        if (code.isEmpty())
            return nullptr;
        // Long lists repeat one format cell after cell.
        if (code == lastCode)
            return lastFormat;
        lxw_format*& format = formats[code];
        if (!format) {
            format = workbook_add_format(workbook);
            format_set_num_format(format, code.toUtf8().constData());
        }
        lastCode = code;
        lastFormat = format;
        return format;
    }
};

TSheetWriter::TSheetWriter() = default;
TSheetWriter::~TSheetWriter() = default;

std::unique_ptr<TSheetWriter> TSheetWriter::Create(const QString& path, const QString& sheetName,
                                                   QString& error) {
    // The library would name a nameless sheet itself; a spreadsheet program refuses one.
    if (sheetName.isEmpty()) {
        error = QStringLiteral("the sheet has no name");
        return nullptr;
    }
    std::unique_ptr<TSheetWriter> writer(new TSheetWriter);
    auto book = std::make_unique<Book>();
    book->path = path;
    const QFileInfo target(path);
    book->part.setFileTemplate(
        target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    if (!book->part.open()) {
        error = notWritten(path, errno, book->part.errorString());
        return nullptr;
    }
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    // The library's temporary files go where the program's own go.
    book->temporaryFolder = QFile::encodeName(TemporaryFolder());
    options.tmpdir = book->temporaryFolder.data();
    book->workbook = workbook_new_opt(QFile::encodeName(book->part.fileName()).constData(), &options);
    if (!book->workbook) {
        error = notWritten(path, errno, QStringLiteral("cannot start the workbook"));
        return nullptr;
    }
    const QByteArray name = sheetName.toUtf8();
    const lxw_error valid = workbook_validate_sheet_name(book->workbook, name.constData());
    if (valid != LXW_NO_ERROR) {
        error = CannotWrite(path, refusedSheetName(valid));
        return nullptr;
    }
    book->sheet = workbook_add_worksheet(book->workbook, name.constData());
    if (!book->sheet) {
        error = QStringLiteral("cannot add the sheet");
        return nullptr;
    }
    writer->m_book = std::move(book);
    return writer;
}

TSheetWriter::Cell& TSheetWriter::cellAt(int row, int column) {
    if (row < 1 || row > MaxRows || column < 1 || column > MaxColumns)
        throw ESheetError(QStringLiteral("cell (%1, %2) is outside the sheet").arg(row).arg(column));
    if (row < m_firstOpenRow)
        throw ESheetError(QStringLiteral("row %1 is already written").arg(row));
    const size_t index = size_t(row - m_firstOpenRow);
    while (m_rows.size() <= index) {
        m_rows.emplace_back();
        if (!m_spare.empty()) {
            m_rows.back().swap(m_spare.back());
            m_spare.pop_back();
        }
    }
    Row& cells = m_rows[index];
    if (cells.size() < size_t(column))
        cells.resize(size_t(column));
    Cell& cell = cells[size_t(column - 1)];
    cell.used = true;
    return cell;
}

void TSheetWriter::SetNumberFormatLocal(int row, int column, const QString& format) {
    cellAt(row, column).format = format;
}

void TSheetWriter::SetValue(int row, int column, const QString& value) {
    Cell& cell = cellAt(row, column);
    cell.hasValue = true;
    cell.isNumber = false;
    // As typed into a spreadsheet: a text cell keeps what it is given, any other cell takes
    // a number for the number it reads as.
    if (cell.format != QLatin1String("@") && readsAsNumber(value, cell.number)) {
        cell.isNumber = true;
        return;
    }
    cell.text = value.toUtf8();
}

void TSheetWriter::SetText(int row, int column, const QString& text) {
    Cell& cell = cellAt(row, column);
    cell.hasValue = true;
    cell.isNumber = false;
    cell.text = text.toUtf8();
}

void TSheetWriter::SetNumber(int row, int column, double value) {
    Cell& cell = cellAt(row, column);
    cell.hasValue = true;
    cell.isNumber = true;
    cell.number = value;
}

void TSheetWriter::FinishRowsBefore(int row) {
    while (m_firstOpenRow < row) {
        if (m_rows.empty()) {
            m_firstOpenRow = row;
            break;
        }
        Row& cells = m_rows.front();
        writeRow(m_firstOpenRow, cells);
        // The row's storage serves a later row.
        for (Cell& cell : cells) {
            cell.text.resize(0);
            cell.format.clear();
            cell.isNumber = cell.hasValue = cell.used = false;
        }
        m_spare.push_back(std::move(cells));
        m_rows.pop_front();
        ++m_firstOpenRow;
    }
}

void TSheetWriter::writeRow(int row, const Row& cells) {
    for (size_t c = 0; c < cells.size(); ++c) {
        const Cell& cell = cells[c];
        if (!cell.used)
            continue;
        const int column = int(c) + 1;
        lxw_format* format = m_book->format(cell.format);
        lxw_error written = LXW_NO_ERROR;
        if (!cell.hasValue) {
            written = worksheet_write_blank(m_book->sheet, lxw_row_t(row - 1), lxw_col_t(column - 1), format);
        } else if (cell.isNumber) {
            if (!m_book->tails)
                m_book->tails = !XlsxNumberDigits::StoredAsShortest(cell.number);
            written = worksheet_write_number(m_book->sheet, lxw_row_t(row - 1), lxw_col_t(column - 1),
                                             cell.number, format);
        } else {
            written = worksheet_write_string(m_book->sheet, lxw_row_t(row - 1), lxw_col_t(column - 1),
                                             cell.text.constData(), format);
        }
        if (written != LXW_NO_ERROR)
            throw ESheetError(QStringLiteral("cell (%1, %2): %3")
                                  .arg(row)
                                  .arg(column)
                                  .arg(QString::fromUtf8(lxw_strerror(written))));
    }
}

bool TSheetWriter::Save(QString& error) {
    try {
        FinishRowsBefore(MaxRows + 1);
    } catch (const ESheetError& e) {
        error = e.message();
        return false;
    }
    // The finished rows wait in a temporary file of the library's, which does not look whether
    // they were written.
    if (FILE* rows = m_book->sheet->optimize_tmpfile) {
        errno = 0;
        if (std::fflush(rows) != 0 || std::ferror(rows)) {
            error = temporaryNotWritten(errno);
            return false;
        }
    }
    // The library keeps no error number of its own: the system's is read at once.
    errno = 0;
    const lxw_error closed = workbook_close(m_book->workbook);
    m_book->workbook = nullptr;
    if (closed != LXW_NO_ERROR) {
        error = notWritten(m_book->path, errno, QString::fromUtf8(lxw_strerror(closed)));
        return false;
    }
    if (!everyPartWhole(m_book->part.fileName())) {
        error = temporaryNotWritten(0);
        return false;
    }
    // The numbers the library stored with a tail go into a copy in their own digits.
    QTemporaryFile digits(m_book->part.fileTemplate());
    QTemporaryFile* written = &m_book->part;
    if (m_book->tails) {
        if (!digits.open()) {
            error = notWritten(m_book->path, errno, digits.errorString());
            return false;
        }
        digits.close();
        errno = 0;
        if (!XlsxNumberDigits::CopyWithShortestNumbers(m_book->part.fileName(), digits.fileName(), error)) {
            error = notWritten(m_book->path, errno, error);
            return false;
        }
        m_book->part.remove();
        written = &digits;
    }
    if (const int refused = syncToDisk(written->fileName()); refused != 0) {
        error = CannotWrite(m_book->path, refused);
        return false;
    }
    if (!RenameOver(written->fileName(), m_book->path)) {
        error = CannotWrite(m_book->path, errno);
        return false;
    }
    written->setAutoRemove(false);
    // The part file had the private permissions of a temporary file; the workbook gets those of
    // any new file of the user's.
    chmod(QFile::encodeName(m_book->path).constData(), mode_t(NewFileMode()));
    return true;
}
