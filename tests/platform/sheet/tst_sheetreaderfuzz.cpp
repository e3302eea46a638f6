#include "platform/sheet/TSheetReader.h"
#include "platform/sheet/XlsSheetCells.h"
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
// archive's parts changed inside a sound archive, the records of a .xls stream changed inside a
// sound compound file, the numbers the reader indexes by made huge)
// must each be refused with a reason or read whole, never half. A reader that streams the sheet
// for the import finds the same damage as one that reads it whole at once, so that the import
// gives its message and writes nothing (it imports nothing from a sheet found damaged on the
// way). The sanitizer build runs this test too; a .xls stream's records, which the reader program
// reads in a process of its own, are read here as well, where the sanitizers see them.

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

// A record of a .xls workbook's stream where it lies in the file: a small compound file holds
// the stream in one run, so the chain of records from each BOF record to its EOF is where the
// reader reads them.
struct BiffRecord {
    qsizetype At;
    quint16 Type;
    quint16 Size;
};

quint16 u16At(const QByteArray& bytes, qsizetype at) {
    return quint16(quint8(bytes.at(at)) | quint8(bytes.at(at + 1)) << 8);
}

void putU16(QByteArray& bytes, qsizetype at, quint16 value) {
    if (at >= 0 && at + 2 <= bytes.size()) {
        bytes[at] = char(value & 0xFF);
        bytes[at + 1] = char(value >> 8);
    }
}

QList<BiffRecord> biffRecords(const QByteArray& file) {
    static const QByteArray bof("\x09\x08\x10\x00\x00\x06", 6);
    QList<BiffRecord> records;
    for (qsizetype at = file.indexOf(bof); at >= 0; at = file.indexOf(bof, at + 1)) {
        for (qsizetype walk = at; walk + 4 <= file.size();) {
            const BiffRecord record{walk, u16At(file, walk), u16At(file, walk + 2)};
            if (walk + 4 + record.Size > file.size())
                break;
            records << record;
            walk += 4 + record.Size;
            if (record.Type == 0x000A)
                break;
        }
    }
    return records;
}

// A change aimed at a record the reader reads beside freexl (a stream's bounds, the date system,
// a format, a cell format, the sheet's place, a number cell, a formula's result and its text, a
// boolean or an error): its length, its number, or a field in it made huge, zero or another, the
// file's size kept.
QByteArray aimAtRecord(QByteArray file, const QList<BiffRecord>& records, Random& random) {
    static const QList<quint16> read{0x0809, 0x000A, 0x0022, 0x041E, 0x00E0, 0x0085, 0x0203,
                                     0x027E, 0x00BD, 0x0006, 0x0207, 0x0205, 0x003C};
    QList<BiffRecord> aimed;
    for (const BiffRecord& record : records)
        if (read.contains(record.Type))
            aimed << record;
    if (aimed.isEmpty())
        return mutate(file, random);
    const BiffRecord& record = aimed.at(pick(random, aimed.size()));
    static const QList<quint16> values{0, 1, 2, 0x7FFF, 0x8000, 0xFFFF, 0x00FF, 0x0100};
    const quint16 value = random() % 3 ? values.at(pick(random, values.size())) : quint16(random());
    switch (random() % 4) {
    case 0:
        putU16(file, record.At + 2, random() % 2 ? value : quint16(record.Size + pick(random, 9) - 4));
        break;
    case 1:
        putU16(file, record.At, read.at(pick(random, read.size())));
        break;
    default:
        // Two bytes of the record's own: an index, a row, a column, a count, a length.
        if (record.Size >= 2)
            putU16(file, record.At + 4 + 2 * pick(random, record.Size / 2), value);
        break;
    }
    return file;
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
        const auto check = [&](const QString& what) -> Outcome {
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
            return first;
        };

        // A sound compound file whose stream's records are damaged: the workbook an office suite
        // wrote, with its formats, cell formats, number cells of every kind, formulas of every
        // result, booleans and errors.
        const QByteArray formats = fileBytes(sheet(QStringLiteral("office-formats.xls")));
        const QList<BiffRecord> records = biffRecords(formats);
        QVERIFY(records.size() > 10);
        const qsizetype streamAt = records.first().At;
        const qsizetype streamEnd = records.last().At + 4 + records.last().Size;
        // The stream whole where it lies, or the changes below would be read from elsewhere.
        QCOMPARE(XlsSheetCells().ReadStream({formats.cbegin() + streamAt, formats.cbegin() + streamEnd}),
                 XlsSheetCells::TRead::Read);
        for (int i = 0, copies = mutations(300); i < copies; ++i) {
            const QByteArray changed = aimAtRecord(formats, records, random);
            XlsSheetCells cells;
            const std::vector<std::uint8_t> stream(changed.cbegin() + streamAt, changed.cbegin() + streamEnd);
            const XlsSheetCells::TRead parsed = cells.ReadStream(stream);
            // The whole reader, the reader program each time, on every third copy.
            if (i % 3 != 0)
                continue;
            QVERIFY(writeFile(copy, changed));
            const QString what = QStringLiteral("office-formats.xls record #%1").arg(i);
            if (check(what) != Outcome::Refused && parsed == XlsSheetCells::TRead::Damaged)
                problems << what + QStringLiteral(": its records are damaged, yet it was read");
        }
        for (const QString& name : {QStringLiteral("students.xls"), QStringLiteral("students.xlsx"),
                                    QStringLiteral("prefixed.xlsx"), QStringLiteral("import-class.xlsx")}) {
            const QByteArray original = fileBytes(sheet(name));
            QVERIFY2(!original.isEmpty(), qPrintable(name));
            // A .xls workbook has no parts to change one by one: its bytes take more.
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
