#include "platform/sheet/XlsxNumberDigits.h"

#include <QByteArray>
#include <QFile>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <unzip.h>
#include <zip.h>

namespace XlsxNumberDigits {

namespace {

// What is read from a part and written to the copy at a time.
constexpr int ChunkSize = 1 << 16;
const QByteArray ValueOpen = QByteArrayLiteral("<v>");
const QByteArray ValueClose = QByteArrayLiteral("</v>");

QByteArray shortest(double value) {
    char digits[32];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    return error == std::errc() ? QByteArray(digits, end - digits) : QByteArray();
}

// The text of a cell's value in the fewest digits; other texts as they are. The values of a
// sheet written with inline strings are its numbers.
QByteArray shortestText(const QByteArray& text) {
    double value = 0;
    const char* begin = text.constData();
    const char* end = begin + text.size();
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value))
        return text;
    return shortest(value);
}

bool isSheet(const QByteArray& name) {
    return name.startsWith("xl/worksheets/") && name.endsWith(".xml");
}

// Rewrites the values of a sheet's text as it passes: every complete value is rewritten, the
// rest is kept until more text comes (or the part ends).
class SheetValues {
public:
    // The text that can be written after `more` has come in.
    QByteArray Take(const QByteArray& more, bool last) {
        m_pending += more;
        QByteArray out;
        qsizetype at = 0;
        for (;;) {
            const qsizetype open = m_pending.indexOf(ValueOpen, at);
            if (open < 0)
                break;
            const qsizetype close = m_pending.indexOf(ValueClose, open + ValueOpen.size());
            if (close < 0) {
                if (!last) {
                    out += m_pending.mid(at, open - at);
                    m_pending = m_pending.mid(open);
                    return out;
                }
                break;
            }
            const qsizetype valueAt = open + ValueOpen.size();
            out += m_pending.mid(at, valueAt - at);
            out += shortestText(m_pending.mid(valueAt, close - valueAt));
            at = close;
        }
        // A value may begin in the last characters of what has come.
        const qsizetype keep = last ? 0 : std::min<qsizetype>(ValueOpen.size() - 1, m_pending.size() - at);
        out += m_pending.mid(at, m_pending.size() - at - keep);
        m_pending = m_pending.right(keep);
        return out;
    }

private:
    QByteArray m_pending;
};

// The two archives, closed however the copy ends.
class Archives {
public:
    Archives(const QString& from, const QString& to)
        : Source(unzOpen64(QFile::encodeName(from).constData()))
        , Target(zipOpen64(QFile::encodeName(to).constData(), APPEND_STATUS_CREATE)) {}
    ~Archives() {
        if (Source)
            unzClose(Source);
        if (Target)
            zipClose(Target, nullptr);
    }
    Archives(const Archives&) = delete;
    Archives& operator=(const Archives&) = delete;

    // Closes the copy; false when its directory cannot be written.
    bool Finish() {
        const bool written = zipClose(Target, nullptr) == ZIP_OK;
        Target = nullptr;
        return written;
    }

    unzFile Source;
    zipFile Target;
};

// One part: a sheet uncompressed, rewritten and compressed again, any other part copied in
// its compressed form.
bool copyPart(Archives& zip, const QByteArray& name, const unz_file_info64& info) {
    zip_fileinfo stamp{};
    stamp.dosDate = info.dosDate;
    stamp.internal_fa = info.internal_fa;
    stamp.external_fa = info.external_fa;
    const bool sheet = isSheet(name);
    int method = 0;
    int level = 0;
    if (unzOpenCurrentFile2(zip.Source, &method, &level, sheet ? 0 : 1) != UNZ_OK)
        return false;
    const int zip64 = info.uncompressed_size >= 0xffffffffU ? 1 : 0;
    if (zipOpenNewFileInZip2_64(zip.Target, name.constData(), &stamp, nullptr, 0, nullptr, 0, nullptr,
                                sheet ? Z_DEFLATED : method, sheet ? Z_DEFAULT_COMPRESSION : level,
                                sheet ? 0 : 1, zip64) != ZIP_OK) {
        unzCloseCurrentFile(zip.Source);
        return false;
    }
    QByteArray chunk(ChunkSize, Qt::Uninitialized);
    SheetValues values;
    bool ok = true;
    for (;;) {
        const int read = unzReadCurrentFile(zip.Source, chunk.data(), unsigned(chunk.size()));
        if (read < 0) {
            ok = false;
            break;
        }
        const QByteArray out = sheet ? values.Take(chunk.left(read), read == 0) : chunk.left(read);
        if (!out.isEmpty() &&
            zipWriteInFileInZip(zip.Target, out.constData(), unsigned(out.size())) != ZIP_OK) {
            ok = false;
            break;
        }
        if (read == 0)
            break;
    }
    // Closing checks what was read against its checksum.
    ok = unzCloseCurrentFile(zip.Source) == UNZ_OK && ok;
    const int closed = sheet ? zipCloseFileInZip(zip.Target)
                             : zipCloseFileInZipRaw64(zip.Target, info.uncompressed_size, info.crc);
    return closed == ZIP_OK && ok;
}

} // namespace

bool StoredAsShortest(double value) {
    if (!std::isfinite(value))
        return true;
    char stored[40];
    std::snprintf(stored, sizeof stored, "%.16G", value);
    return shortest(value).compare(QByteArray(stored), Qt::CaseInsensitive) == 0;
}

bool CopyWithShortestNumbers(const QString& from, const QString& to, QString& error) {
    Archives zip(from, to);
    if (!zip.Source || !zip.Target) {
        error = QStringLiteral("cannot copy the workbook");
        return false;
    }
    int at = unzGoToFirstFile(zip.Source);
    for (; at == UNZ_OK; at = unzGoToNextFile(zip.Source)) {
        unz_file_info64 info{};
        char name[512] = {};
        if (unzGetCurrentFileInfo64(zip.Source, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK ||
            !copyPart(zip, QByteArray(name), info)) {
            error = QStringLiteral("cannot copy the workbook part %1").arg(QString::fromUtf8(name));
            return false;
        }
    }
    if (at != UNZ_END_OF_LIST_OF_FILE || !zip.Finish()) {
        error = QStringLiteral("cannot write the workbook");
        return false;
    }
    return true;
}

} // namespace XlsxNumberDigits
