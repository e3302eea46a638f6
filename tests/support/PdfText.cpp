#include "tests/support/PdfText.h"

#include <QProcess>

QStringList PdfPages(const QString& path) {
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(30000) || pdftotext.exitStatus() != QProcess::NormalExit ||
        pdftotext.exitCode() != 0)
        return {};
    // Every page ends with a form feed.
    QStringList pages = QString::fromUtf8(pdftotext.readAllStandardOutput()).split(QLatin1Char('\f'));
    pages.removeLast();
    return pages;
}

QList<QSize> PdfImageSizes(const QString& path) {
    QProcess pdfimages;
    pdfimages.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
    if (!pdfimages.waitForFinished(30000) || pdfimages.exitStatus() != QProcess::NormalExit ||
        pdfimages.exitCode() != 0)
        return {};
    // Two heading lines, then one line per image: page, number, type, width, height, ...
    QList<QSize> sizes;
    const QStringList lines = QString::fromUtf8(pdfimages.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString& line : lines.mid(2)) {
        const QStringList columns = line.simplified().split(QLatin1Char(' '));
        if (columns.size() > 4 && columns.at(2) == QLatin1String("image"))
            sizes << QSize(columns.at(3).toInt(), columns.at(4).toInt());
    }
    return sizes;
}
