#include "tests/support/XlsxCells.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QXmlStreamReader>

#include <unzip.h>

namespace {

QByteArray part(unzFile zip, const char* name) {
    QByteArray bytes;
    if (unzLocateFile(zip, name, 2) != UNZ_OK || unzOpenCurrentFile(zip) != UNZ_OK)
        return bytes;
    char buffer[16384];
    int read = 0;
    while ((read = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, read);
    unzCloseCurrentFile(zip);
    return bytes;
}

// The format code of every cell style, by style index.
QList<QString> styleFormats(const QByteArray& styles) {
    // The built-in codes the export can meet.
    QHash<int, QString> codes{{0, QString()}, {49, QStringLiteral("@")}};
    QList<QString> formats;
    bool cellFormats = false;
    QXmlStreamReader xml(styles);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs"))
            cellFormats = false;
        if (!xml.isStartElement())
            continue;
        const auto attributes = xml.attributes();
        if (xml.name() == QLatin1String("numFmt"))
            codes.insert(attributes.value(QLatin1String("numFmtId")).toInt(),
                         attributes.value(QLatin1String("formatCode")).toString());
        else if (xml.name() == QLatin1String("cellXfs"))
            cellFormats = true;
        else if (cellFormats && xml.name() == QLatin1String("xf"))
            formats << codes.value(attributes.value(QLatin1String("numFmtId")).toInt());
    }
    return formats;
}

} // namespace

QMap<QString, XlsxCell> ReadXlsxCells(const QString& path) {
    QMap<QString, XlsxCell> cells;
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    if (!zip)
        return cells;
    const QList<QString> formats = styleFormats(part(zip, "xl/styles.xml"));
    QXmlStreamReader xml(part(zip, "xl/worksheets/sheet1.xml"));
    unzClose(zip);
    QString reference;
    XlsxCell cell;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("c")) {
            reference = xml.attributes().value(QLatin1String("r")).toString();
            cell = XlsxCell();
            cell.type = xml.attributes().value(QLatin1String("t")).toString();
            if (cell.type.isEmpty())
                cell.type = QStringLiteral("n");
            const int style = xml.attributes().value(QLatin1String("s")).toInt();
            cell.format = formats.value(style);
        } else if (xml.isStartElement() &&
                   (xml.name() == QLatin1String("v") || xml.name() == QLatin1String("t"))) {
            cell.value += xml.readElementText();
        } else if (xml.isEndElement() && xml.name() == QLatin1String("c")) {
            cells.insert(reference, cell);
        }
    }
    return cells;
}
