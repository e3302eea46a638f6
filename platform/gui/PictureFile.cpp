#include "platform/gui/PictureFile.h"

#include "platform/files/FileRoutines.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>

#include <algorithm>

namespace PictureFile {

namespace {

enum class TWhole { Yes, CutShort, Damaged };

uchar byteAt(const QByteArray& data, qsizetype at) {
    return uchar(data.at(at));
}

// Whether a JPEG stream runs from its start to its end marker. The decoder pads a stream cut
// short with grey and calls it read; the markers tell: every segment states its length, and the
// coded data of a scan runs to the next marker that is neither a stuffed zero nor a restart.
TWhole jpegWhole(const QByteArray& data) {
    const qsizetype size = data.size();
    if (size < 4 || byteAt(data, 0) != 0xFF || byteAt(data, 1) != 0xD8)
        return TWhole::Damaged;
    qsizetype at = 2;
    for (;;) {
        if (at >= size)
            return TWhole::CutShort;
        // Stray bytes before a marker are passed over, as the decoder passes them.
        while (at < size && byteAt(data, at) != 0xFF)
            ++at;
        while (at < size && byteAt(data, at) == 0xFF)
            ++at;
        if (at >= size)
            return TWhole::CutShort;
        const uchar marker = byteAt(data, at++);
        if (marker == 0xD9)
            return TWhole::Yes;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        if (at + 2 > size)
            return TWhole::CutShort;
        const int length = (byteAt(data, at) << 8) | byteAt(data, at + 1);
        if (length < 2)
            return TWhole::Damaged;
        at += length;
        if (marker != 0xDA)
            continue;
        for (;;) {
            if (at + 1 >= size)
                return TWhole::CutShort;
            if (byteAt(data, at) != 0xFF) {
                ++at;
                continue;
            }
            const uchar next = byteAt(data, at + 1);
            if (next == 0xFF)
                ++at;
            else if (next == 0x00 || (next >= 0xD0 && next <= 0xD7))
                at += 2;
            else
                break;
        }
    }
}

quint32 littleEndian(const QByteArray& data, qsizetype at, int bytes) {
    quint32 value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | byteAt(data, at + i);
    return value;
}

// Whether a bitmap holds all the rows its header announces; the decoder leaves the rows it
// lacks blank and calls it read.
TWhole bitmapWhole(const QByteArray& data) {
    const qsizetype size = data.size();
    if (size < 26)
        return TWhole::CutShort;
    const qint64 offset = littleEndian(data, 10, 4);
    const quint32 header = littleEndian(data, 14, 4);
    qint64 width = 0;
    qint64 height = 0;
    qint64 bits = 0;
    quint32 compression = 0;
    quint32 imageSize = 0;
    if (header == 12) {
        width = littleEndian(data, 18, 2);
        height = littleEndian(data, 20, 2);
        bits = littleEndian(data, 24, 2);
    } else {
        if (size < 38)
            return TWhole::CutShort;
        width = qint32(littleEndian(data, 18, 4));
        height = qint32(littleEndian(data, 22, 4));
        bits = littleEndian(data, 28, 2);
        compression = littleEndian(data, 30, 4);
        imageSize = littleEndian(data, 34, 4);
    }
    // Uncompressed rows (with or without bit masks) have a known length; compressed ones the
    // length the header gives.
    const bool rows = compression == 0 || compression == 3 || compression == 6;
    const qint64 pixels = rows ? (qAbs(width) * bits + 31) / 32 * 4 * qAbs(height) : qint64(imageSize);
    return offset + pixels <= size ? TWhole::Yes : TWhole::CutShort;
}

QString formatName(const QByteArray& format) {
    return QString::fromLatin1(format.toUpper());
}

// Asks the reader for the picture no larger than the room, its proportions kept. The size asked
// for is the file's own way up, before the EXIF orientation turns it: a picture lying on its side
// fits the room turned a quarter.
void fitIntoRoom(QImageReader& reader, const QSize& stored, const QSize& room) {
    if (!stored.isValid() || room.isEmpty())
        return;
    const QSize fit =
        reader.transformation() & QImageIOHandler::TransformationRotate90 ? room.transposed() : room;
    if (stored.width() > fit.width() || stored.height() > fit.height())
        reader.setScaledSize(stored.scaled(fit, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
}

// Whether a picture read whole would take more memory than Qt lets one picture take: a reader
// that fails on a file found whole then fails for its size, not for damage.
bool tooLargeToRead(const QSize& stored) {
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    return limit > 0 && stored.isValid() && qint64(stored.width()) * stored.height() * 4 > limit;
}

} // namespace

QByteArray FormatOf(const QString& kind) {
    if (kind == QLatin1String(".BMP"))
        return "BMP";
    if (kind == QLatin1String(".JPG") || kind == QLatin1String(".JPEG"))
        return "JPEG";
    return {};
}

QString KindOf(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : fileName.mid(dot).toUpper();
}

QSize ScreenRoom() {
    int side = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QSize pixels = screen->size() * screen->devicePixelRatio();
        side = std::max({side, pixels.width(), pixels.height()});
    }
    return side > 0 ? QSize(side, side) : PageRoom();
}

QSize PageRoom() {
    return {2480, 2480};
}

QString KindNotDrawn(const QString& kind) {
    const QString taken = QStringLiteral("只能是 JPEG 或 BMP 图片（扩展名 .JPG、.JPEG 或 .BMP）");
    if (kind.isEmpty())
        return QStringLiteral("文件名没有扩展名，") + taken;
    return taken + QStringLiteral("，不能是 ") + kind + QStringLiteral(" 文件");
}

TRead Read(const QString& path, const QByteArray& format, const QSize& room) {
    const auto refused = [](const QString& reason) { return TRead{QImage(), reason}; };
    const QString unreadable = UnreadableReason(path);
    if (!unreadable.isEmpty())
        return refused(unreadable);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(QStringLiteral("文件不能读取：") + file.errorString());
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return refused(QStringLiteral("文件不能读取：") + file.errorString());
    if (data.isEmpty())
        return refused(QStringLiteral("文件是空的（0 字节），没有图片"));

    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray content = QImageReader::imageFormat(&buffer).toUpper();
    if (!format.isEmpty() && content != format.toUpper()) {
        if (content.isEmpty())
            return refused(QStringLiteral("文件的内容不是 %1 图片").arg(formatName(format)));
        return refused(QStringLiteral("文件的内容是 %1 图片，不是 %2 图片")
                           .arg(formatName(content), formatName(format)));
    }
    const TWhole whole = content == "JPEG"  ? jpegWhole(data)
                         : content == "BMP" ? bitmapWhole(data)
                                            : TWhole::Yes;
    if (whole == TWhole::CutShort)
        return refused(QStringLiteral("图片不完整：文件在图片结束之前就断了（可能没有复制或下载完整）"));
    if (whole == TWhole::Damaged)
        return refused(QStringLiteral("图片数据已损坏"));

    QImageReader reader(&buffer, content);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    fitIntoRoom(reader, stored, room);
    QImage image;
    if (reader.read(&image) && !image.isNull())
        return {image, QString()};
    if (tooLargeToRead(stored))
        return refused(QStringLiteral("图片太大（%1 × %2 像素），程序读不出这么大的图片")
                           .arg(stored.width())
                           .arg(stored.height()));
    return refused(QStringLiteral("图片数据已损坏，不能读出（%1）").arg(reader.errorString()));
}

} // namespace PictureFile
