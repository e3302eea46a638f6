#include "tests/support/PdfText.h"

#include <QProcess>
#include <QXmlStreamReader>

namespace {

// The program's standard output, or nothing when it fails.
QByteArray run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

} // namespace

QStringList PdfPages(const QString& path) {
    // Every page ends with a form feed.
    QStringList pages = QString::fromUtf8(run(QStringLiteral("pdftotext"),
                                              {QStringLiteral("-layout"), path, QStringLiteral("-")}))
                            .split(QLatin1Char('\f'));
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

QMap<QString, QString> PdfInfo(const QString& path) {
    QMap<QString, QString> info;
    const QStringList lines =
        QString::fromUtf8(run(QStringLiteral("pdfinfo"), {path})).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0)
            info.insert(line.left(colon), line.mid(colon + 1).trimmed());
    }
    return info;
}

QList<PdfWord> PdfWords(const QString& path) {
    constexpr double millimetresPerPoint = 25.4 / 72;
    QList<PdfWord> words;
    QXmlStreamReader html(
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")}));
    int page = 0;
    while (!html.atEnd()) {
        if (html.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (html.name() == QLatin1String("page")) {
            ++page;
        } else if (html.name() == QLatin1String("word")) {
            const auto at = [&html](const char* name) {
                return html.attributes().value(QLatin1String(name)).toDouble() * millimetresPerPoint;
            };
            const QRectF box(QPointF(at("xMin"), at("yMin")), QPointF(at("xMax"), at("yMax")));
            words.append({page, html.readElementText(), box});
        }
    }
    return words;
}
