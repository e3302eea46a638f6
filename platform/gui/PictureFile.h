#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The one way a picture file is read wherever it is drawn: the record windows' photograph frames,
// the picture viewer, the printed record sheets. A phone or a camera writes an upright
// photograph on its side, with a note in the file (the EXIF orientation) of how it stands: the
// picture read is turned as that note says. Only a file read whole is drawn: one cut short would
// show its lower part grey, and stored so, it would be lost without a word.
namespace PictureFile {

// The picture format a stored kind is drawn as ("BMP" or "JPEG"), from the kind as the record
// keeps it: the upper-case extension with its dot (".JPG"). Empty for a kind never drawn.
QByteArray FormatOf(const QString& kind);
// The kind of a file name as the record keeps it: ".JPG" for "照片.jpg"; empty without a dot.
QString KindOf(const QString& fileName);
// Why a file of the kind is never drawn, in the user's words (the kinds drawn named).
QString KindNotDrawn(const QString& kind);

struct TRead {
    // Upright, as the file says it stands; null when the file is refused.
    QImage Image;
    // Why the file could not be read whole, in the user's words; empty when it was.
    QString Reason;
};

// Reads the whole picture of the file in the format ("BMP", "JPEG"; any format Qt reads when
// empty). Refused with the reason: a file that is not a plain readable file, an empty one, one
// whose content is not of the format, one that ends before its picture does, one that does not
// decode.
TRead Read(const QString& path, const QByteArray& format = {});

} // namespace PictureFile
