#include "platform/sheet/TSheetReader.h"
#include "tests/support/TestData.h"
#include "tests/support/TestMain.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <random>

#include <unzip.h>
#include <zip.h>

// Workbooks reach the import from anywhere, damaged in any way: thousands of randomly changed
// copies of the test workbooks (.xls and .xlsx: bytes flipped, cut, left out and put in, the
// archive's parts changed inside a sound archive, the numbers the reader indexes by made huge)
// must each be refused with a reason or read whole, never half. A reader that streams the sheet
// for the import finds the same damage as one that reads it whole at once, so that the import
// gives its message and writes nothing (it imports nothing from a sheet found damaged on the
// way). The sanitizer build runs this test too.

namespace {

QString sheet(const QString& name) {
    return TestDataPath(QStringLiteral("sheets/") + name);
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The parts of a .xlsx archive, in their order.
struct Part {
    QByteArray Name;
    QByteArray Bytes;
};

QList<Part> unpack(const QString& path) {
    QList<Part> parts;
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    for (int at = zip ? unzGoToFirstFile(zip) : UNZ_END_OF_LIST_OF_FILE; at == UNZ_OK;
         at = unzGoToNextFile(zip)) {
        char name[256];
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK ||
            unzOpenCurrentFile(zip) != UNZ_OK)
            break;
        Part part{name, {}};
        char buffer[4096];
        for (int read = 0; (read = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0;)
            part.Bytes.append(buffer, read);
        unzCloseCurrentFile(zip);
        parts << part;
    }
    if (zip)
        unzClose(zip);
    return parts;
}

bool pack(const QString& path, const QList<Part>& parts) {
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool written = true;
    for (const Part& part : parts) {
        written = written &&
                  zipOpenNewFileInZip(zip, part.Name.constData(), nullptr, nullptr, 0, nullptr, 0, nullptr,
                                      Z_DEFLATED, Z_DEFAULT_COMPRESSION) == ZIP_OK &&
                  zipWriteInFileInZip(zip, part.Bytes.constData(), unsigned(part.Bytes.size())) == ZIP_OK &&
                  zipCloseFileInZip(zip) == ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && written;
}

using Random = std::mt19937;

qsizetype pick(Random& random, qsizetype bound) {
    return qsizetype(random() % std::uint32_t(std::max<qsizetype>(bound, 1)));
}

// One to four blind changes: a byte, a bit, a cut, bytes left out or put in.
QByteArray mutate(QByteArray bytes, Random& random) {
    const int edits = 1 + int(random() % 4);
    for (int e = 0; e < edits && !bytes.isEmpty(); ++e) {
        switch (random() % 5) {
        case 0:
            bytes[pick(random, bytes.size())] = char(random());
            break;
        case 1:
            bytes[pick(random, bytes.size())] ^= char(1 << (random() % 8));
            break;
        case 2:
            bytes.truncate(pick(random, bytes.size()));
            break;
        case 3:
            bytes.remove(pick(random, bytes.size()), 1 + pick(random, 16));
            break;
        default:
            bytes.insert(pick(random, bytes.size()), QByteArray(1 + int(pick(random, 16)), char(random())));
            break;
        }
    }
    return bytes;
}

// A change aimed at what the reader indexes by: a cell's value (a shared string's number), a
// row's number, a cell's reference, a style's number, a count, each made huge or wrong.
QByteArray aim(QByteArray xml, Random& random) {
    static const QList<std::pair<QRegularExpression, QStringList>> targets = {
        {QRegularExpression(QStringLiteral("<v>[^<]*</v>")),
         {"<v>4294967296</v>", "<v>2147483648</v>", "<v>99999999999999999999</v>", "<v>-1</v>",
          "<v>1e308</v>", "<v>-1e308</v>", "<v>nan</v>", "<v>2958466</v>", "<v></v>"}},
        {QRegularExpression(QStringLiteral("<row r=\"[0-9]*\"")),
         {"<row r=\"1048577\"", "<row r=\"2147483647\"", "<row r=\"99999999999\"", "<row r=\"0\"",
          "<row r=\"-5\"", "<row r=\"1\"", "<row"}},
        {QRegularExpression(QStringLiteral("<c r=\"[A-Z]+[0-9]+\"")),
         {"<c r=\"XFD1\"", "<c r=\"XFE1\"", "<c r=\"ZZZZZZZZZZZZ1\"", "<c r=\"A0\"", "<c r=\"\"", "<c"}},
        {QRegularExpression(QStringLiteral(" s=\"[0-9]+\"")),
         {" s=\"99999999\"", " s=\"-1\"", " s=\"4294967296\""}},
        {QRegularExpression(QStringLiteral("(count|uniqueCount|numFmtId)=\"[0-9]+\"")),
         {"count=\"4294967295\"", "uniqueCount=\"-1\"", "numFmtId=\"2147483648\""}},
    };
    const auto& [pattern, replacements] = targets.at(qsizetype(random() % targets.size()));
    QList<QRegularExpressionMatch> matches;
    for (auto it = pattern.globalMatch(QString::fromUtf8(xml)); it.hasNext();)
        matches << it.next();
    if (matches.isEmpty())
        return mutate(xml, random);
    QString text = QString::fromUtf8(xml);
    const QRegularExpressionMatch& match = matches.at(pick(random, matches.size()));
    text.replace(match.capturedStart(), match.capturedLength(),
                 replacements.at(pick(random, replacements.size())));
    return text.toUtf8();
}

// How many changed copies a run tries: as given, or that many times QV_MUTATIONS (a longer run
// on demand).
int mutations(int copies) {
    return copies * std::max(1, qEnvironmentVariableIntValue("QV_MUTATIONS"));
}

enum class Outcome { Refused, ReadWhole };

// The workbook read as the import reads it: opened (the sheet read whole at once, or only its
// start and then streamed), every row taken; refused with a reason, or read whole.
Outcome read(const QString& path, TSheetReader::TOpenCheck check, QList<QStringList>& rows, QString& reason) {
    rows.clear();
    std::unique_ptr<TSheetReader> reader = TSheetReader::Open(path, reason, check);
    if (!reader)
        return Outcome::Refused;
    rows << reader->Headings();
    QStringList cells;
    while (reader->NextRow(cells))
        rows << cells;
    reason = reader->Error();
    return reason.isEmpty() ? Outcome::ReadWhole : Outcome::Refused;
}

} // namespace

class TestSheetReaderFuzz : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void damagedWorkbooks() {
        QTemporaryDir dir;
        const QString copy = dir.filePath(QStringLiteral("学生.xlsx"));
        Random random(20261214);
        // By reader: .xls, .xlsx.
        int tried[2] = {}, refused[2] = {}, whole[2] = {};
        QStringList problems;
        const auto check = [&](const QString& what) {
            const int kind = what.contains(QStringLiteral(".xlsx")) ? 1 : 0;
            ++tried[kind];
            QList<QStringList> atOnce, streamed;
            QString reasonAtOnce, reasonStreamed;
            const Outcome first = read(copy, TSheetReader::TOpenCheck::WholeSheet, atOnce, reasonAtOnce);
            // A .xls workbook is read whole at once either way.
            Outcome second = first;
            if (kind == 1) {
                second = read(copy, TSheetReader::TOpenCheck::Start, streamed, reasonStreamed);
            } else {
                streamed = atOnce;
                reasonStreamed = reasonAtOnce;
            }
            if (first != second || (first == Outcome::ReadWhole && atOnce != streamed))
                problems << what +
                                QStringLiteral(": read whole once, refused or read otherwise the other time");
            else if (first == Outcome::Refused && (reasonAtOnce.isEmpty() || reasonStreamed.isEmpty()))
                problems << what + QStringLiteral(": refused without a reason");
            (first == Outcome::Refused ? refused : whole)[kind] += 1;
        };

        for (const QString& name : {QStringLiteral("students.xls"), QStringLiteral("students.xlsx"),
                                    QStringLiteral("prefixed.xlsx"), QStringLiteral("import-class.xlsx")}) {
            const QByteArray original = fileBytes(sheet(name));
            QVERIFY2(!original.isEmpty(), qPrintable(name));
            // The one .xls workbook has no parts to change one by one: its bytes take more.
            const int copies = mutations(name.endsWith(QStringLiteral(".xls")) ? 300 : 200);
            for (int i = 0; i < copies; ++i) {
                QVERIFY(writeFile(copy, mutate(original, random)));
                check(name + QStringLiteral(" bytes #%1").arg(i));
            }
            const QList<Part> parts = unpack(sheet(name));
            if (parts.isEmpty())
                continue;
            // A sound archive whose parts are damaged: the XML, blindly or aimed.
            for (int i = 0, copies = mutations(300); i < copies; ++i) {
                QList<Part> changed = parts;
                Part& part = changed[pick(random, changed.size())];
                part.Bytes = i % 2 ? mutate(part.Bytes, random) : aim(part.Bytes, random);
                QVERIFY(pack(copy, changed));
                check(name + QStringLiteral(" part %1 #%2").arg(QString::fromUtf8(part.Name)).arg(i));
            }
        }
        QCOMPARE(problems, QStringList());
        for (int kind : {0, 1}) {
            QVERIFY(refused[kind] > 0 && whole[kind] > 0);
            qInfo("damaged %s workbooks: tried %d, refused %d, read whole %d", kind ? ".xlsx" : ".xls",
                  tried[kind], refused[kind], whole[kind]);
        }
    }
};

QV_TEST_MAIN(TestSheetReaderFuzz)
#include "tst_sheetreaderfuzz.moc"
