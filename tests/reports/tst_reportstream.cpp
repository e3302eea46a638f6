/*
 * Checks how a report template turns into bytes and back. The usual path is to build a template in
 * memory, take its bytes with ReportSamples::Bytes, read them, whole or changed, into a template,
 * and compare what that holds or writes. The fixed offsets rest on one layout: a 59-byte header
 * that ends in the line count, one cell count per line, a 32-byte record per line followed by that
 * line's cells, and a 20-byte trailer. A change to the layout has to be followed in those offsets.
 * Qt Test runs the private slots, and a slot with a _data partner runs once for each row the
 * partner adds.
 */
#include "reports/EReportFormat.h"
#include "reports/TReportCell.h"
#include "reports/TReportStream.h"
#include "reports/TReportTemplate.h"
#include "tests/reports/ReportSamples.h"
#include "tests/support/TestMain.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

// The template stream: its exact bytes, the older layouts, round trips, and damaged streams.
class TestReportStream : public QObject {
    Q_OBJECT

private:
    // Builds a new sample on each call, so a test can change its own copy and still compare with
    // the original bytes. This relies on BuildSample giving the same template each time.
    static QByteArray sampleBytes() {
        TReportTemplate page;
        ReportSamples::BuildSample(page);
        return ReportSamples::Bytes(page);
    }

    // Overwrites four bytes in place and never lengthens the array. There is no bounds check: at +
    // 4 must not pass the end. Calling data() detaches a shared QByteArray, so the array it was
    // copied from keeps its bytes.
    static void putInt32(QByteArray& bytes, qsizetype at, std::int32_t value) {
        qToLittleEndian(value, bytes.data() + at);
    }

private Q_SLOTS:
    void emptyTemplate() {
        TReportTemplate page;
        const QByteArray bytes = ReportSamples::Bytes(page);
        // 2 bytes of magic, 11 integers (zoom, page width and height, eight margins) make 46; the
        // reserved byte and two integers bring it to 55, the line count to 59, and the five
        // trailer integers to 79.
        QCOMPARE(bytes.size(), 79);
        // Magic, zoom 100, the page without a printer (758 x 1037), pixel margins left, top,
        // right, bottom (77, 77, 38, 58), the same in millimetres (20, 20, 10, 15), the reserved
        // values 1, 2000 and 1, no lines; then the trailer of five zeros.
        QCOMPARE(bytes.toHex(' '),
                 QByteArray("57 aa 64 00 00 00 f6 02 00 00 0d 04 00 00 4d 00 00 00 4d 00 00 00 26 00 00 00 "
                            "3a 00 00 00 14 00 00 00 14 00 00 00 0a 00 00 00 0f 00 00 00 01 d0 07 00 00 "
                            "01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                            "00 00 00"));
    }

    void oneNewCell() {
        TReportTemplate page;
        page.AppendLine()->AppendCell();
        const QByteArray bytes = ReportSamples::Bytes(page);
        // 59 header + 4 for one cell count + 32 line record + 181 cell record + 20 trailer = 296.
        // The cell's 181 are 100 fixed bytes, two text lengths of 4, the picture flag, 60 for the
        // font and 12 for the owner pair and slave count.
        QCOMPARE(bytes.size(), 296);
        // The cell count, then the cell record after the 32-byte line record.
        QCOMPARE(qFromLittleEndian<std::int32_t>(bytes.constData() + 59), 1);
        // The header's 59 bytes, the single cell count and the line record come first, so the cell
        // starts at 95.
        const qsizetype cell = 59 + 4 + 32;
        QCOMPARE(bytes.mid(cell, 8).toHex(' '), QByteArray("05 00 00 00 ff ff ff ff"));
        // Text and display format of zero length, no picture.
        QCOMPARE(bytes.mid(cell + 100, 9).toHex(' '), QByteArray("00 00 00 00 00 00 00 00 00"));
        // The font: lfHeight -16, character set 1, face "宋体" in GBK.
        const qsizetype font = cell + 109;
        // The font has the shape of the Windows LOGFONT with single-byte characters: five 4-byte
        // integers, eight single bytes, then 32 bytes of face name, 60 in all. That puts the
        // character set at 20 + 3 = 23 and the face at 28. The bytes f0 ff ff ff are -16 in
        // little-endian order.
        QCOMPARE(bytes.mid(font, 4).toHex(' '), QByteArray("f0 ff ff ff"));
        QCOMPARE(int(bytes.at(font + 23)), 1);
        QCOMPARE(bytes.mid(font + 28, 5).toHex(' '), QByteArray("cb ce cc e5 00"));
        // No owner, no slaves.
        QCOMPARE(bytes.mid(font + 60, 12).toHex(' '), QByteArray("ff ff ff ff ff ff ff ff 00 00 00 00"));
    }

    // The second row calls UpdateLines between reading and writing, so it also demands that a new
    // layout arrives at the very geometry that was stored.
    void writeReadWriteIsIdentical_data() {
        QTest::addColumn<bool>("layoutAfterReading");
        QTest::newRow("as read") << false;
        QTest::newRow("laid out again") << true;
    }
    void writeReadWriteIsIdentical() {
        QFETCH(bool, layoutAfterReading);
        const QByteArray first = sampleBytes();
        TReportTemplate read;
        ReportSamples::Read(read, first, TReportTemplate::ControlFormatMessage);
        if (layoutAfterReading)
            read.UpdateLines();
        // Equal bytes alone could hide a value that is misread and miswritten in the same way, so
        // the checks below look at the values in memory as well.
        QCOMPARE(ReportSamples::Bytes(read), first);

        QCOMPARE(read.LineAt(1)->CellAt(0)->CellText, QStringLiteral("姓名\r\n(学号)"));
        QCOMPARE(read.LineAt(1)->CellAt(1)->CellDispFormat, QStringLiteral("0.00"));
        QCOMPARE(read.LineAt(0)->CellAt(0)->LogFont.FaceName(), QStringLiteral("楷体_GB2312"));
        const TReportCell* pictured = read.LineAt(1)->CellAt(3);
        QVERIFY(pictured->HasPicture);
        QCOMPARE(pictured->Picture.Image().size(), QSize(3, 2));
        // Pure blue shows up swapped colour channels, since it would come back as red.
        QCOMPARE(pictured->Picture.Image().pixel(1, 1), qRgb(0, 0, 255));
        const TReportCell* owner = read.LineAt(2)->CellAt(0);
        // This compares pointers: the stored index pairs must have become links between the cells
        // of the template just read, in both directions.
        QCOMPARE(owner->SlaveCells, QList<TReportCell*>{read.LineAt(3)->CellAt(0)});
        QVERIFY(read.LineAt(3)->CellAt(0)->OwnerCell == owner);
    }

    // Saving over a longer stream leaves the bytes beyond the trailer; reading starts at the
    // given position and stops after the trailer.
    void positions() {
        const QByteArray sample = sampleBytes();
        TReportTemplate empty;
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        buffer.write("prefix");
        // Position 6 is where the prefix ends, so this first save extends the buffer. The sample
        // then goes over it, and the second save writes 79 bytes over the longer sample, whose
        // tail has to stay.
        empty.SaveTemplate(buffer, 6);
        buffer.seek(6);
        buffer.write(sample);
        empty.SaveTemplate(buffer, 6);
        QCOMPARE(buffer.pos(), 6 + 79);
        QCOMPARE(buffer.size(), 6 + sample.size());
        TReportTemplate read;
        // A line is added beforehand so that the count of 0 after loading proves that the old
        // content was replaced, not merely that nothing was added.
        read.AppendLine();
        read.LoadTemplate(buffer, 6, TReportTemplate::ControlFormatMessage);
        QCOMPARE(read.LineCount(), 0);
        QCOMPARE(buffer.pos(), 6 + 79);
    }

    void olderLayouts_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("magic");
        QTest::newRow("0xAA55") << QStringLiteral("sample-aa55.tpl") << int(TReportStream::MagicV1);
        QTest::newRow("0xAA56") << QStringLiteral("sample-aa56.tpl") << int(TReportStream::MagicV2);
    }
    void olderLayouts() {
        QFETCH(QString, file);
        QFETCH(int, magic);
        TReportTemplate sample;
        // Built without the picture: no cell read from the older files has one, and the last
        // comparison needs both templates to agree.
        ReportSamples::BuildSample(sample, false);
        const QByteArray current = ReportSamples::Bytes(sample);
        QFile stored(ReportSamples::DataFile(file));
        QVERIFY2(stored.open(QIODevice::ReadOnly), qPrintable(stored.fileName()));
        const QByteArray old = stored.readAll();
        // Ties the stored file to the conversion helper before anything is read, so a changed
        // sample fails here and not in the checks on the reader.
        QCOMPARE(old, ReportSamples::OlderLayout(current, std::uint16_t(magic)));

        TReportTemplate read;
        read.LoadFromFile(stored.fileName());
        QCOMPARE(read.LineAt(1)->CellAt(0)->CellText, QStringLiteral("姓名\r\n(学号)"));
        // The oldest layout has no display format, so the cell comes back with an empty one; the
        // 0xAA56 layout keeps "0.00".
        QCOMPARE(read.LineAt(1)->CellAt(1)->CellDispFormat,
                 magic == TReportStream::MagicV1 ? QString() : QStringLiteral("0.00"));
        for (const auto& line : read.Lines)
            for (const auto& cell : line->Cells)
                QVERIFY(!cell->HasPicture);
        // Written back in the current layout: as the template itself writes, less what the
        // older layout could not hold.
        if (magic == TReportStream::MagicV1)
            sample.LineAt(1)->CellAt(1)->SetCellDispFormat(QString());
        QCOMPARE(ReportSamples::Bytes(read), ReportSamples::Bytes(sample));
    }

    void storedZoomReadsAs100() {
        QByteArray bytes = sampleBytes();
        // The zoom is the integer right after the two bytes of magic.
        putInt32(bytes, 2, 50);
        TReportTemplate read;
        // Neither 100 nor the stored 50, so the check below can tell a zoom set by reading from
        // one left alone or taken from the stream.
        read.Zoom = 75;
        ReportSamples::Read(read, bytes, TReportTemplate::ControlFormatMessage);
        QCOMPARE(read.Zoom, 100);
        QCOMPARE(read.SavedPageWidth, read.PageWidth);
        QCOMPARE(read.SavedPageHeight, read.PageHeight);
        QCOMPARE(ReportSamples::Bytes(read), sampleBytes());
    }

    // A slave stored before its owner: the pair points to a later line and still resolves.
    void pairsMayPointForward() {
        TReportTemplate page;
        page.AppendLine()->CreateLine(page.LeftMarginPx, 1, 100);
        page.AppendLine()->CreateLine(page.LeftMarginPx, 1, 100);
        page.UpdateLines();
        page.LineAt(1)->CellAt(0)->AddSlave(page.LineAt(0)->CellAt(0));
        TReportTemplate read;
        ReportSamples::Read(read, ReportSamples::Bytes(page), TReportTemplate::ControlFormatMessage);
        QVERIFY(read.LineAt(0)->CellAt(0)->OwnerCell == read.LineAt(1)->CellAt(0));
        QCOMPARE(read.LineAt(1)->CellAt(0)->SlaveCells, QList<TReportCell*>{read.LineAt(0)->CellAt(0)});
    }

    // The writer cuts a text where its readers would refuse it.
    void longTextsAreCut() {
        TReportTemplate page;
        page.AppendLine()->CreateLine(page.LeftMarginPx, 1, 100);
        // U+6C49 takes two bytes in GBK, so 1501 of them make 3002 bytes, past the 3000 a reader
        // accepts. The cut at 3000 leaves 1500 whole characters.
        page.LineAt(0)->CellAt(0)->CellText = QString(1501, QChar(0x6C49));
        TReportTemplate read;
        ReportSamples::Read(read, ReportSamples::Bytes(page), TReportTemplate::ControlFormatMessage);
        QCOMPARE(read.LineAt(0)->CellAt(0)->CellText, QString(1500, QChar(0x6C49)));
    }

    void readersMessages() {
        QCOMPARE(TReportTemplate::ControlFormatMessage, QStringLiteral("格式不正确"));
        QCOMPARE(TReportTemplate::FileFormatMessage, QStringLiteral("打开报表错误"));
        QCOMPARE(TReportTemplate::StreamFormatMessage, QStringLiteral("格式不正确..."));
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("T0001"));
        QVERIFY(ReportSamples::WriteFile(name, "not a template at all"));
        TReportTemplate page;
        try {
            // The file exists and can be read, so the failure is one of format: EReportFormat with
            // the control's message, although the source is a file. A missing file gives
            // EFOpenError instead, as checked below.
            page.LoadFromFile(name);
            QFAIL("a file that is no template loaded");
        } catch (const EReportFormat& error) {
            QCOMPARE(error.message(), QStringLiteral("格式不正确"));
        }
        QVERIFY_THROWS_EXCEPTION(EFOpenError, page.LoadFromFile(dir.filePath(QStringLiteral("missing"))));
    }

    void savesAndLoadsFiles() {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("T0002"));
        TReportTemplate page;
        ReportSamples::BuildSample(page);
        page.SaveToFile(name);
        TReportTemplate read;
        read.LoadFromFile(name);
        QCOMPARE(ReportSamples::Bytes(read), sampleBytes());
        // The folders in the path do not exist, so the file cannot be created.
        QVERIFY_THROWS_EXCEPTION(EFCreateError,
                                 page.SaveToFile(dir.filePath(QStringLiteral("no/such/folder/T"))));
    }

    // A damaged stream is refused with the reader's message, and the template keeps what it held.
    void damagedStreams_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray sample = sampleBytes();
        // Offsets in the sample: line 0's cell count at 59; line 0's record after the four
        // counts, its one cell's record 32 bytes later; the title's text length at +100.
        const qsizetype lines = 4;
        // With four lines this is 59 + 16 + 32 = 107, which puts the title's text length at 207.
        const qsizetype firstCell = 59 + 4 * lines + 32;
        const qsizetype textLength = firstCell + 100;
        // The length of the title is read from the sample itself, so the offsets after it still
        // hold when the title changes. The step of 4 from format to pictureFlag counts on the
        // title having no display format, and the 1 + 60 after it on its having no picture.
        const std::int32_t titleBytes = qFromLittleEndian<std::int32_t>(sample.constData() + textLength);
        const qsizetype format = textLength + 4 + titleBytes;
        const qsizetype pictureFlag = format + 4;
        const qsizetype owner = pictureFlag + 1 + 60;
        const qsizetype slaves = owner + 8;
        // Returns a changed copy, so each row damages the sample in one place and starts from
        // intact bytes. The result is a temporary, which lets some rows chain a replace for a
        // second field.
        const auto patched = [&](qsizetype at, std::int32_t value) {
            QByteArray bytes = sample;
            putInt32(bytes, at, value);
            return bytes;
        };

        QTest::newRow("wrong magic") << QByteArray(sample).replace(0, 2, "\x58\xAA");
        QTest::newRow("nothing") << QByteArray();
        QTest::newRow("magic only") << sample.left(2);
        QTest::newRow("header cut") << sample.left(40);
        QTest::newRow("counts cut") << sample.left(61);
        QTest::newRow("cell record cut") << sample.left(firstCell + 50);
        QTest::newRow("text cut") << sample.left(textLength + 6);
        QTest::newRow("font cut") << sample.left(pictureFlag + 20);
        // A bitmap file header takes 14 bytes, so 30 bytes from "BM" end inside the information
        // header that follows it.
        QTest::newRow("picture cut") << sample.left(sample.indexOf("BM") + 30);
        QTest::newRow("trailer cut") << sample.left(sample.size() - 1);
        QTest::newRow("negative line count") << patched(55, -1);
        QTest::newRow("line count beyond the stream") << patched(55, 100000);
        QTest::newRow("huge line count") << patched(55, 0x7FFFFFFF);
        QTest::newRow("negative cell count") << patched(59, -3);
        QTest::newRow("cell count beyond the stream") << patched(59, 5000);
        QTest::newRow("text longer than 3000 bytes") << patched(textLength, 3001);
        QTest::newRow("negative text length") << patched(textLength, -1);
        // 2900 is under the limit of 3000, so the limit on length cannot be what refuses this row.
        QTest::newRow("text length beyond the stream") << patched(textLength, 2900);
        QTest::newRow("negative format length") << patched(format, -5);
        QTest::newRow("picture flag without a bitmap") << QByteArray(sample).replace(pictureFlag, 1, "\x01");
        QTest::newRow("owner line outside")
            << patched(owner + 4, 0).replace(owner, 4, QByteArray::fromHex("04000000"));
        QTest::newRow("owner cell outside") << patched(owner + 4, 1).replace(owner, 4, QByteArray(4, '\0'));
        QTest::newRow("own owner") << patched(owner + 4, 0).replace(owner, 4, QByteArray(4, '\0'));
        QTest::newRow("negative slave count") << patched(slaves, -1);
        // At 8 bytes a pair, 0x10000000 pairs need 2^31 bytes, which no longer fits a signed
        // 32-bit integer. A size check done in 32 bits would wrap.
        QTest::newRow("slave count beyond the stream") << patched(slaves, 0x10000000);
        QByteArray oneSlave = patched(slaves, 1);
        QTest::newRow("slave pair outside") << oneSlave;
        {
            // The title lists the first head cell as its slave, which names no owner.
            QByteArray bytes = sample.left(slaves);
            const QByteArray pair = QByteArray::fromHex("0100000000000000");
            bytes += QByteArray::fromHex("01000000") + pair + sample.mid(slaves + 4);
            QTest::newRow("slave that names no owner") << bytes;
        }
        {
            // The title names the merge owner of line 2 as its owner, which does not list it.
            QByteArray bytes = sample;
            putInt32(bytes, owner, 2);
            putInt32(bytes, owner + 4, 0);
            QTest::newRow("owner that does not list the cell") << bytes;
        }
        // Geometry no page holds: lengths beyond 32767 pixels or below 0, positions beyond
        // every line below the other at its tallest.
        const qsizetype firstLine = 59 + 4 * lines;
        QTest::newRow("page width beyond a page") << patched(6, 40000);
        QTest::newRow("negative page height") << patched(10, -1);
        QTest::newRow("margin beyond a page") << patched(14, 0x7FFFFFFF);
        QTest::newRow("negative margin in millimetres") << patched(34, -20);
        QTest::newRow("line height beyond a page") << patched(firstLine + 4, 0x7FFFFFFF);
        // 32768 is the first value past the limit of 32767.
        QTest::newRow("dragged height beyond a page") << patched(firstLine + 8, 32768);
        // The literal does not fit a signed 32-bit integer; the cast makes it -2147483648, which
        // has no positive counterpart, so a check that negated it first would overflow.
        QTest::newRow("dragged height above every line") << patched(firstLine + 8, std::int32_t(0x80000000));
        QTest::newRow("line top beyond every line") << patched(firstLine + 12, 0x7FFFFFFF);
        QTest::newRow("line rectangle beyond every line")
            << patched(firstLine + 16, std::int32_t(0x80000000));
        QTest::newRow("negative inner margin") << patched(firstCell, -5);
        QTest::newRow("cell left beyond every line") << patched(firstCell + 8, -0x7FFFFFFF);
        QTest::newRow("cell width beyond a page") << patched(firstCell + 12, 0x10000);
        QTest::newRow("cell rectangle beyond every line") << patched(firstCell + 28, 0x7FFFFFFF);
        QTest::newRow("text rectangle beyond every line")
            << patched(firstCell + 32, std::int32_t(0x80000000));
        QTest::newRow("needed height beyond a page") << patched(firstCell + 52, 0x7FFFFFFF);
        QTest::newRow("negative merged height") << patched(firstCell + 56, -1);
        QTest::newRow("border beyond a page") << patched(firstCell + 61, 0x7FFFFFFF);
        QTest::newRow("negative border") << patched(firstCell + 76, -2);
        // The trailer is five integers, so 12 bytes from the end is the third and 8 bytes from the
        // end the fourth.
        QTest::newRow("paper longer than any page") << patched(sample.size() - 12, 0x7FFFFFFF);
        QTest::newRow("negative paper width") << patched(sample.size() - 8, -2100);
        {
            // The merge owner of line 2 lists a second cell of line 3, where its slave stands.
            TReportTemplate page;
            ReportSamples::BuildSample(page);
            TReportCell* owner = page.LineAt(2)->CellAt(0);
            TReportCell* second = page.LineAt(3)->CellAt(1);
            owner->SlaveCells.append(second);
            second->OwnerCell = owner;
            QTest::newRow("two slaves of one owner in one line") << ReportSamples::Bytes(page);
        }
        {
            QByteArray bytes = sample;
            const qsizetype bm = bytes.indexOf("BM");
            // The four bytes after "BM" give the length of the bitmap file. The value 10 below
            // goes over the same bytes and is less than the 14 of the file header alone.
            putInt32(bytes, bm + 2, 0x7FFFFFF0);
            QTest::newRow("bitmap longer than the stream") << bytes;
            putInt32(bytes, bm + 2, 10);
            QTest::newRow("bitmap shorter than its headers") << bytes;
        }
    }
    void damagedStreams() {
        QFETCH(QByteArray, bytes);
        TReportTemplate page;
        ReportSamples::BuildSample(page);
        page.Zoom = 50;
        const QByteArray before = ReportSamples::Bytes(page);
        // Set again after the bytes are taken, so the loop starts at 50 whatever writing does to
        // the zoom. A successful read leaves 100, so 50 at the end shows that the refused reads
        // did not touch it.
        page.Zoom = 50;
        for (const QString& message :
             {TReportTemplate::ControlFormatMessage, TReportTemplate::FileFormatMessage,
              TReportTemplate::StreamFormatMessage}) {
            try {
                // The same template goes through all three refusals, so damage left by any of them
                // would show in the comparison after the loop.
                ReportSamples::Read(page, bytes, message);
                QFAIL("a damaged stream was read");
            } catch (const EReportFormat& error) {
                QCOMPARE(error.message(), message);
            }
        }
        QCOMPARE(page.Zoom, 50);
        QCOMPARE(ReportSamples::Bytes(page), before);
    }

    // Every stream cut short of its end is refused.
    void everyTruncationIsRefused() {
        const QByteArray sample = sampleBytes();
        // Starts with the empty stream and stops one byte short of the whole sample, which is the
        // one length that must load.
        for (qsizetype length = 0; length < sample.size(); ++length) {
            TReportTemplate page;
            QVERIFY_THROWS_EXCEPTION(
                EReportFormat,
                ReportSamples::Read(page, sample.left(length), TReportTemplate::StreamFormatMessage));
        }
    }
};

// The class with Q_OBJECT is defined in a source file, so the output of moc is included after it,
// where the class is complete.
QV_TEST_MAIN(TestReportStream)
#include "tst_reportstream.moc"
