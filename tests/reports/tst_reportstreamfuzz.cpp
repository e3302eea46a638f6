#include "reports/EReportFormat.h"
#include "reports/TReportCell.h"
#include "reports/TReportTemplate.h"
#include "reports/fill/TReportDataSet.h"
#include "tests/reports/RecordingBuilder.h"
#include "tests/reports/ReportMemoryDataSet.h"
#include "tests/reports/ReportSamples.h"
#include "tests/support/TestMain.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <random>

// Templates come from files and database blobs that may be damaged in any way: a reader fed
// thousands of randomly changed copies of a real template must refuse or read each one, and
// what it reads must lay out, draw and write back, and what the engine loads must fill, cut
// into pages and print, without a crash or a hang. The sanitizer build of the report model
// runs this test too, where any undefined behaviour on the way stops it.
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

    // A list template with every kind of cell the engine fills: the sample's title, a detail
    // line of a name, a formatted score and a picture, a page footer with a merged cell, the
    // page total and the page number, and a report-total line.
    static QByteArray listSample() {
        TReportTemplate page;
        ReportSamples::BuildSample(page);
        const QString mark = QStringLiteral("`");
        page.LineAt(1)->CellAt(0)->SetCellText(QStringLiteral("#D.NAME"));
        page.LineAt(2)->CellAt(1)->SetCellText(mark + QStringLiteral("SUMPAGE(2)"));
        page.LineAt(2)->CellAt(2)->SetCellText(mark + QStringLiteral("PAGENUM/"));
        page.LineAt(3)->CellAt(1)->SetCellText(mark + QStringLiteral("SUM(2+1-3)"));
        page.LineAt(3)->CellAt(2)->SetCellText(mark + QStringLiteral("DATE"));
        page.UpdateLines();
        return ReportSamples::Bytes(page);
    }

private Q_SLOTS:
    void mutatedTemplates() {
        TReportTemplate sample;
        ReportSamples::BuildSample(sample);
        // Texts of one-, two- and four-byte characters, to be cut and changed inside one.
        sample.LineAt(0)->CellAt(0)->SetCellText(QStringLiteral("王䶮𠮷😀成绩表 A"));
        QBuffer original;
        original.open(QIODevice::ReadWrite);
        sample.SaveTemplate(original, 0);

        std::mt19937 random(20261212);
        QImage canvas(200, 200, QImage::Format_RGB32);
        int read = 0;
        const int copies = 10000 * std::max(1, qEnvironmentVariableIntValue("QV_MUTATIONS"));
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
        qInfo("templates read by the model: tried %d, refused %d, read whole %d", copies, copies - read,
              read);
    }

    // What the engine loads of a damaged template it fills from a list of students, cuts into
    // pages, and reads back and prints page by page on a sheet of A4, as the preview and the
    // print do; what it refuses it reports, and keeps nothing of.
    void mutatedTemplatesBuildAndPrint() {
        const QByteArray original = listSample();
        std::vector<QVariantList> rows;
        for (int i = 1; i <= 40; ++i)
            rows.push_back({QStringLiteral("学生𠮷%1").arg(i), i % 4 ? QVariant(60.0 + i) : QVariant()});
        ReportMemoryDataSet students({QStringLiteral("NAME"), QStringLiteral("SCORE")}, rows);
        std::mt19937 random(20261213);
        // A millimetre a pixel: what is drawn matters less than that drawing it is sound.
        QImage sheet(210, 297, QImage::Format_RGB32);
        int loaded = 0, missingFields = 0, pages = 0;
        // QV_MUTATIONS times as many on demand.
        const int copies = 2000 * std::max(1, qEnvironmentVariableIntValue("QV_MUTATIONS"));
        for (int i = 0; i < copies; ++i) {
            RecordingBuilder engine;
            engine.AddDataSet(&students, QStringLiteral("D"));
            QBuffer buffer;
            buffer.setData(mutate(original, random));
            if (!engine.LoadTemplateStream(buffer, 0)) {
                QCOMPARE(engine.Messages,
                         QStringList{QStringLiteral("plain|") + TReportTemplate::StreamFormatMessage});
                QCOMPARE(engine.Template.LineCount(), 0);
                continue;
            }
            ++loaded;
            try {
                engine.BuildPages(true, engine.BuildPages(false, 0));
            } catch (const EReportDataError&) {
                // A changed field name: the entry points show their message and print nothing.
                ++missingFields;
                continue;
            }
            for (int page = 1; page <= int(engine.Pages.size()); ++page) {
                engine.LoadPage(page);
                QPainter painter(&sheet);
                engine.PrintPage(painter, QRectF(0, 0, 210, 297));
            }
            pages += int(engine.Pages.size());
        }
        QVERIFY(loaded > 0 && loaded < copies);
        QVERIFY(pages > 0);
        qInfo("templates through the engine: tried %d, refused %d, read whole %d (%d naming a field the list "
              "lacks), pages built and printed %d",
              copies, copies - loaded, loaded, missingFields, pages);
    }
};

QV_TEST_MAIN(TestReportStreamFuzz)
#include "tst_reportstreamfuzz.moc"
