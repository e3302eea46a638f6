#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

// The text of a written PDF file, page by page, as pdftotext (poppler-utils) reads it; empty
// when the file is no PDF.
QStringList PdfPages(const QString& path);

// The sizes in pixels of the images a written PDF file holds, page by page in order, as
// pdfimages (poppler-utils) lists them; masks are not counted. Empty when the file is no PDF.
QList<QSize> PdfImageSizes(const QString& path);
