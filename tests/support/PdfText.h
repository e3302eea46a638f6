#pragma once

#include <QString>
#include <QStringList>

// The text of a written PDF file, page by page, as pdftotext (poppler-utils) reads it; empty
// when the file is no PDF.
QStringList PdfPages(const QString& path);
