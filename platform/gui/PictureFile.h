#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// The one way a picture file is read wherever it is drawn: the record windows' photograph frames,
// the picture viewer, the printed record sheets. A phone or a camera writes an upright
// photograph on its side, with a note in the file (the EXIF orientation) of how it stands: the
// picture read is turned as that note says. Only a file read whole is drawn: one cut short would
// show its lower part grey, and stored so, it would be lost without a word.
// A picture is read no larger than the room it is drawn in: a phone's photograph of 48 or 200
// megapixels would take hundreds of megabytes read whole, more than Qt lets one picture take;
// read for its frame or its page, a JPEG's decoder scales it as it reads, and it takes what the
// frame or the page shows.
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

// The room of a picture shown on the screen, in the viewer or behind the main window: the largest
// screen, either way up (a screen may be turned to stand upright).
QSize ScreenRoom();
// The room of a picture printed on a page: an A4 page's width at 300 dots an inch, either way up.
QSize PageRoom();

// Reads the whole picture of the file in the format ("BMP", "JPEG"; any format Qt reads when
// empty), scaled down, its proportions kept, where it is larger than the room it is drawn in.
// Refused with the reason: a file that is not a plain readable file, an empty one, one whose
// content is not of the format, one that ends before its picture does, one too large to read
// (its size named), one that does not decode.
TRead Read(const QString& path, const QByteArray& format, const QSize& room);

} // namespace PictureFile
