#pragma once

#include <QList>
#include <QMap>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

// The text of a written PDF file, page by page, as pdftotext (poppler-utils) reads it; empty
// when the file is no PDF.
QStringList PdfPages(const QString& path);

// The sizes in pixels of the images a written PDF file holds, page by page in order, as
// pdfimages (poppler-utils) lists them; masks are not counted. Empty when the file is no PDF.
QList<QSize> PdfImageSizes(const QString& path);

// What pdfinfo tells of the file: "Title", "Page size" ("595.276 x 841.89 pts (A4)"), ...
QMap<QString, QString> PdfInfo(const QString& path);

// The words of the file's pages as pdftotext -bbox places them, in millimetres from the
// page's top-left corner.
struct PdfWord {
    int Page = 0; // from 1
    QString Text;
    QRectF Box;
};
QList<PdfWord> PdfWords(const QString& path);
