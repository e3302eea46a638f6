#include "reports/EReportFormat.h"
#include "reports/TReportCell.h"
#include "reports/TReportTemplate.h"
#include "tests/reports/ReportSamples.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <random>

// Templates come from files and database blobs that may be damaged in any way: a reader fed
// thousands of randomly changed copies of a real template must refuse or read each one, and
// what it reads must lay out, draw and write back, without a crash or a hang. The sanitizer
// build of the report model runs this test too.
class TestReportStreamFuzz : public QObject {
    Q_OBJECT

private:
    static QByteArray mutate(const QByteArray& original, std::mt19937& random) {
        QByteArray bytes = original;
        const auto pick = [&](qsizetype bound) {
            return qsizetype(random() % std::uint32_t(std::max<qsizetype>(bound, 1)));
        };
        const int edits = 1 + int(random() % 4);
        for (int e = 0; e < edits; ++e) {
            switch (random() % 6) {
            case 0: // one byte anything
                bytes[pick(bytes.size())] = char(random());
                break;
            case 1: // one bit
                bytes[pick(bytes.size())] ^= char(1 << (random() % 8));
                break;
            case 2: { // an integer set to an extreme
                static const std::int32_t extremes[] = {
                    0, -1, 1, 3000, 3001, 0x7FFFFFFF, std::int32_t(0x80000000), 65535};
                const qsizetype at = pick(bytes.size() - 4);
                const std::int32_t value = extremes[random() % 8];
                std::memcpy(bytes.data() + at, &value, 4);
                break;
            }
            case 3: // cut short
                bytes.truncate(pick(bytes.size()));
                break;
            case 4: // bytes left out
                bytes.remove(pick(bytes.size()), 1 + pick(16));
                break;
            default: // bytes put in
                bytes.insert(pick(bytes.size()), QByteArray(1 + int(pick(16)), char(random())));
                break;
            }
            if (bytes.size() < 8)
                break;
        }
        return bytes;
    }

private Q_SLOTS:
    void mutatedTemplates() {
        TReportTemplate sample;
        ReportSamples::BuildSample(sample);
        QBuffer original;
        original.open(QIODevice::ReadWrite);
        sample.SaveTemplate(original, 0);

        std::mt19937 random(20261212);
        QImage canvas(200, 200, QImage::Format_RGB32);
        int read = 0;
        const int copies = 10000;
        for (int i = 0; i < copies; ++i) {
            QBuffer buffer;
            buffer.setData(mutate(original.data(), random));
            buffer.open(QIODevice::ReadWrite);
            TReportTemplate page;
            try {
                page.LoadTemplate(buffer, 0, TReportTemplate::StreamFormatMessage);
            } catch (const EReportFormat& error) {
                QCOMPARE(error.message(), TReportTemplate::StreamFormatMessage);
                QCOMPARE(page.LineCount(), 0);
                continue;
            }
            ++read;
            page.UpdateLines();
            QPainter painter(&canvas);
            for (const auto& line : page.Lines)
                for (const auto& cell : line->Cells) {
                    cell->PaintCell(painter, false);
                    cell->Picture.Image();
                }
            painter.end();
            page.SaveTemplate(buffer, 0);
        }
        // Most changes land in values a reader takes as they are; both paths were taken.
        QVERIFY(read > copies / 10);
        QVERIFY(read < copies);
    }
};

QTEST_MAIN(TestReportStreamFuzz)
#include "tst_reportstreamfuzz.moc"
