#include "archive/ArchiveFormat.h"
#include "archive/BlockCodec.h"
#include "archive/QVbackupUnit.h"
#include "platform/base/Exceptions.h"
#include "platform/text/Gb18030.h"
#include "reports/TLogFont.h"
#include "reports/TReportCell.h"
#include "reports/TReportStream.h"
#include "reports/TReportTemplate.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

// Every place that keeps a text as bytes keeps each character a user can type, those GBK lacks
// among them, or refuses the text naming what it cannot keep: none stores a "?" in its place.
namespace {

enum class Place { Bytes, CellText, DisplayFormat, FontFace, ArchiveName, ArchiveFileList, ArchiveTitle };

// What came back from a place, or the message with which it refused the text.
struct Kept {
    QString back;
    QString refusal;
};

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString fromGb18030(QByteArrayView bytes) {
    QStringDecoder decoder("GB18030", QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return decoder.hasError() ? QStringLiteral("(not GB18030)") : text;
}

// The stream of a one-cell template, read back into a new one.
Kept throughStream(const std::function<void(TReportCell&)>& set,
                   const std::function<QString(const TReportCell&)>& get) {
    TReportTemplate page;
    page.AppendLine()->CreateLine(page.LeftMarginPx, 1, 200);
    set(*page.LineAt(0)->CellAt(0));
    try {
        const QByteArray bytes = TReportStream::Write(page);
        TReportTemplate read;
        TReportStream::Read(bytes, read, QStringLiteral("damaged"));
        return {get(*read.LineAt(0)->CellAt(0)), {}};
    } catch (const EConvertError& refused) {
        return {{}, refused.message()};
    }
}

// The text of the file list an archive holds: its record's one block.
QString fileListOf(const QByteArray& archive) {
    const qsizetype name = archive.indexOf(ArchiveFormat::FileListName);
    if (name < 0)
        return {};
    // The name, the date, the section marker, then the block: a zlib stream, or raw bytes
    // under a negative length.
    qsizetype at = name + ArchiveFormat::FileListName.size() + 4 + ArchiveFormat::SectionMarker.size();
    const qint32 length = ArchiveFormat::int32At(archive.constData() + at);
    at += 4;
    if (length < 0)
        return fromGb18030(archive.mid(at, -length));
    QByteArray plain(ArchiveFormat::BlockSize, Qt::Uninitialized);
    int size = 0;
    if (!BlockCodec().inflateBlock(archive.constData() + at, length, plain.data(), size))
        return {};
    return fromGb18030(QByteArrayView(plain.constData(), size));
}

// A backup of one file named by the text, or with the text as its title.
Kept throughArchive(Place place, const QString& text) {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("src"));
    const QString fileName =
        place == Place::ArchiveTitle ? QStringLiteral("a.db") : text + QStringLiteral(".db");
    QDir().mkpath(source);
    QFile file(source + u'/' + fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write("data") != 4)
        return {{}, QStringLiteral("no file")};
    file.close();

    TQVBackupFile backup;
    QString refusal;
    backup.OnError = [&refusal](int, const QString& message) { refusal = message; };
    backup.SaveFileID = place == Place::ArchiveFileList;
    if (place == Place::ArchiveTitle)
        backup.BackupTitle = text;
    const QString archive = dir.filePath(QStringLiteral("out.bak"));
    if (!backup.Backup(source, archive, true))
        return {QFileInfo::exists(archive) ? QStringLiteral("(archive written)") : QString(), refusal};
    const QByteArray bytes = fileBytes(archive);
    switch (place) {
    case Place::ArchiveTitle:
        return {fromGb18030(bytes.mid(4, ArchiveFormat::int32At(bytes.constData()))), refusal};
    case Place::ArchiveFileList:
        return {fileListOf(bytes).section(u'\t', 0, 0).section(u'/', -1).chopped(3), refusal};
    default: {
        // Restored under the name it was stored with.
        TQVBackupFile restore;
        restore.OnError = backup.OnError;
        const QString target = dir.filePath(QStringLiteral("dst/"));
        QDir().mkpath(target);
        if (!restore.Restore(archive, target))
            return {{}, refusal};
        const QStringList restored = QDir(target).entryList(QDir::Files);
        return {restored.size() == 1 ? restored.first().chopped(3) : restored.join(u'|'), refusal};
    }
    }
}

Kept through(Place place, const QString& text) {
    switch (place) {
    case Place::Bytes:
        try {
            return {Gb18030::decode(Gb18030::encode(text)), {}};
        } catch (const EConvertError& refused) {
            return {{}, refused.message()};
        }
    case Place::CellText:
        return throughStream([&text](TReportCell& cell) { cell.SetCellText(text); },
                             [](const TReportCell& cell) { return cell.CellText; });
    case Place::DisplayFormat:
        return throughStream([&text](TReportCell& cell) { cell.SetCellDispFormat(text); },
                             [](const TReportCell& cell) { return cell.CellDispFormat; });
    case Place::FontFace:
        try {
            TLogFont font = TLogFont::CellDefault();
            font.SetFaceName(text);
            return {font.FaceName(), {}};
        } catch (const EConvertError& refused) {
            return {{}, refused.message()};
        }
    case Place::ArchiveName:
    case Place::ArchiveFileList:
    case Place::ArchiveTitle:
        return throughArchive(place, text);
    }
    return {};
}

} // namespace

Q_DECLARE_METATYPE(Place)

class TestStoredTexts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keptOrRefusedByName_data() {
        QTest::addColumn<Place>("place");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refused");
        const QString rare = QStringLiteral("王䶮𠮷😀€");
        // Half of a surrogate pair is no character and has no bytes; a file name never holds one.
        const QString half = QStringLiteral("王") + QChar(0xD842);
        const QList<std::pair<Place, const char*>> places{
            {Place::Bytes, "text bytes"},
            {Place::CellText, "cell text"},
            {Place::DisplayFormat, "display format"},
            {Place::FontFace, "font face"},
            {Place::ArchiveName, "archive's file names"},
            {Place::ArchiveFileList, "archive's file list"},
            {Place::ArchiveTitle, "archive's title"},
        };
        for (const auto& [place, name] : places) {
            QTest::addRow("%s keeps 䶮𠮷😀€", name) << place << rare << QString();
            if (place != Place::ArchiveName && place != Place::ArchiveFileList)
                QTest::addRow("%s refuses half a pair", name) << place << half << QStringLiteral("U+D842");
        }
        QTest::newRow("text bytes refuse half a pair at the end")
            << Place::Bytes << QStringLiteral("王䶮") + QChar(0xD83D) << QStringLiteral("U+D83D");
    }
    void keptOrRefusedByName() {
        QFETCH(Place, place);
        QFETCH(QString, text);
        QFETCH(QString, refused);
        const Kept kept = through(place, text);
        if (refused.isEmpty()) {
            QCOMPARE(kept.refusal, QString());
            QCOMPARE(kept.back, text);
        } else {
            QVERIFY2(kept.refusal.contains(refused), qPrintable(kept.refusal));
            QCOMPARE(kept.back, QString());
        }
    }
};

QV_TEST_MAIN(TestStoredTexts)
#include "tst_storedtexts.moc"
