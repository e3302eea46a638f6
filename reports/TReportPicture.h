#pragma once

#include <QByteArray>
#include <QImage>

// A cell's picture, held as the complete Windows bitmap file image the template stores, so
// that a template written back carries the very bytes it was read with.
class TReportPicture {
public:
    // The bytes of a bitmap file ("BM" header, information header, colours, pixel rows).
    const QByteArray& Bytes() const { return m_bytes; }
    void SetBytes(const QByteArray& bitmapFile) { m_bytes = bitmapFile; }
    bool IsEmpty() const { return m_bytes.isEmpty(); }
    void Clear() { m_bytes.clear(); }

    // Stores the image as an uncompressed bitmap file.
    void SetImage(const QImage& image);
    // The picture decoded; a null image when it is empty or its bytes are no bitmap.
    QImage Image() const;

    // Length of the bitmap file image at the start of data, as its file header gives it;
    // 0 when data holds no whole bitmap file (no "BM", a size below the headers or beyond size).
    static qsizetype StoredLength(const char* data, qsizetype size);

private:
    QByteArray m_bytes;
};
