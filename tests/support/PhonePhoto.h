#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QString>

// A photograph as a phone or a camera writes it: the pixels as the sensor lay them, and in the
// file's EXIF segment the orientation that says how they stand upright (1 as they lie, 6 turned
// a quarter to the right, 8 to the left; 2, 4, 5, 7 mirrored). The pixels are blue, with a red
// mark in the top left corner and a green one in the top right, so that a picture read back tells
// how it stands (Stands). Header only: any test with Qt Gui includes it.
namespace PhonePhoto {

// The marked pixels.
inline QImage Pixels(int width = 800, int height = 600) {
    QImage pixels(width, height, QImage::Format_RGB32);
    pixels.fill(QColor(0, 0, 255));
    QPainter painter(&pixels);
    painter.fillRect(0, 0, width / 4, height / 4, QColor(255, 0, 0));
    painter.fillRect(width - width / 4, 0, width / 4, height / 4, QColor(0, 255, 0));
    return pixels;
}

// The JPEG file's bytes with the EXIF segment written by hand right after the start marker.
inline QByteArray Oriented(QByteArray jpeg, int orientation) {
    // APP1: "Exif", a big-endian TIFF header, one directory of one entry, the orientation (tag
    // 0x0112, one SHORT), and no next directory.
    const char exif[] = {'\xFF', '\xE1', 0, 34, 'E', 'x', 'i', 'f', 0, 0,
                         'M',    'M',    0, 42, 0,   0,   0,   8,   0, 1,
                         '\x01', '\x12', 0, 3,  0,   0,   0,   1,   0, char(orientation),
                         0,      0,      0, 0,  0,   0};
    jpeg.insert(2, exif, sizeof exif);
    return jpeg;
}

// The marked pixels as a JPEG file, without an EXIF segment.
inline QByteArray Plain(int width = 800, int height = 600, bool progressive = false) {
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    writer.setProgressiveScanWrite(progressive);
    writer.write(Pixels(width, height));
    return jpeg;
}

// The JPEG file's bytes, saying how the pixels stand.
inline QByteArray Jpeg(int orientation, int width = 800, int height = 600, bool progressive = false) {
    return Oriented(Plain(width, height, progressive), orientation);
}

// A phone's 48-megapixel photograph, its pixels lying 8000 by 6000, saying how they stand; the
// pixels are written once a test program.
inline QByteArray FortyEightMegapixels(int orientation) {
    static const QByteArray plain = Plain(8000, 6000);
    return Oriented(plain, orientation);
}

// How the marked picture stands in the image (a photograph alone, or drawn on a page among
// text and lines): "portrait" or "landscape" by the blue area, and the corner of that area the
// red and the green mark are in (TL, TR, BL, BR); empty when no blue area is found.
inline QString Stands(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QRect blue;
    double redX = 0, redY = 0, greenX = 0, greenY = 0;
    int reds = 0, greens = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const int r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
            if (b > 150 && r < 100 && g < 100)
                blue |= QRect(x, y, 1, 1);
            else if (r > 150 && g < 100 && b < 100)
                redX += x, redY += y, ++reds;
            else if (g > 150 && r < 100 && b < 100)
                greenX += x, greenY += y, ++greens;
        }
    }
    if (blue.isEmpty() || !reds || !greens)
        return {};
    const QPointF middle = QRectF(blue).center();
    const auto corner = [&middle](double x, double y) -> QString {
        return QString(y < middle.y() ? "T" : "B") + (x < middle.x() ? "L" : "R");
    };
    return QString(blue.height() > blue.width() ? "portrait" : "landscape") +
           " red:" + corner(redX / reds, redY / reds) + " green:" + corner(greenX / greens, greenY / greens);
}

} // namespace PhonePhoto
