/*
 * Holds a picture as bitmap file bytes, converting through Qt when an image is set or requested,
 * and measures a bitmap at the head of longer data.
 */
#include "reports/TReportPicture.h"

#include <QBuffer>
#include <cstdint>

namespace {

// BITMAPFILEHEADER (14 bytes) and the smallest information header (BITMAPCOREHEADER, 12 bytes).
constexpr qsizetype FileHeaderSize = 14;
constexpr qsizetype SmallestInfoHeader = 12;

} // namespace

void TReportPicture::SetImage(const QImage& image) {
    // Cleared first, so a null image leaves the picture empty.
    m_bytes.clear();
    if (image.isNull())
        return;
    QBuffer buffer(&m_bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
}

QImage TReportPicture::Image() const {
    if (m_bytes.isEmpty())
        return {};
    return QImage::fromData(m_bytes, "BMP");
}

qsizetype TReportPicture::StoredLength(const char* data, qsizetype size) {
    if (size < FileHeaderSize || data[0] != 'B' || data[1] != 'M')
        return 0;
    const auto* b = reinterpret_cast<const std::uint8_t*>(data);
    // The length is little-endian: bytes 36 01 00 00 (hex) give 310.
    const std::uint32_t length = std::uint32_t(b[2]) | std::uint32_t(b[3]) << 8 | std::uint32_t(b[4]) << 16 |
                                 std::uint32_t(b[5]) << 24;
    // At least 26 bytes, both headers; the 64-bit comparison keeps a large size from being
    // truncated.
    if (length < std::uint32_t(FileHeaderSize + SmallestInfoHeader) || length > std::uint64_t(size))
        return 0;
    return qsizetype(length);
}
