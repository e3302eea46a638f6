#include "install/TShippedTemplates.h"
#include "reports/TReportCell.h"
#include "reports/TReportDescription.h"
#include "reports/TReportLine.h"
#include "reports/connect/ReportConnections.h"
#include "reports/control/TReportControl.h"
#include "reports/designer/TMarginForm.h"
#include "reports/designer/TMarginkForm.h"
#include "reports/run/Preview.h"
#include "reports/run/TReportRunTime.h"
#include "tests/reports/connect/PaperChecks.h"
#include "tests/support/PdfText.h"
#include "tests/support/TestInput.h"
#include "tests/support/TestMain.h"
#include "tests/support/WhenModal.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

// Without a printer the PDF is the printer: the page of a template is the page of its paper and
// orientation in the designer, the preview and the printout alike, whatever was printed before;
// a printout keeps the page's proportions; the paper chosen in the designer's set-up or the
// preview's is the template's; confirming the preview's set-up with nothing changed changes
// nothing.
class TestReportPaper : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    int m_files = 0;

    // A file of its own for every use: a file dialog asks before it writes over one.
    QString path(const QString& name) {
        return m_dir.filePath(QStringLiteral("%1-%2").arg(++m_files).arg(name));
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        RegisterReportConnections();
    }

    // Each shipped template and a new one, printed one after another (the new one first,
    // after the lists across and again last): each PDF on its template's paper, its words as
    // high as wide as on screen and inside the sheet, as many pages as the preview showed.
    void everyTemplateOnItsPaper() {
        QStringList files{PaperChecks::WriteNewTemplate(path(QStringLiteral("new.rep")))};
        for (const QString& id : TShippedTemplates::Ids())
            files << PaperChecks::WriteShipped(id, path(id));
        files << files.first();
        QStringList faults;
        for (int i = 0; i < files.size(); ++i) {
            const PaperChecks::Printout printout =
                PaperChecks::Print(files[i], path(QStringLiteral("%1.pdf").arg(i)));
            faults << PaperChecks::Faults(files[i], printout);
        }
        QCOMPARE(faults.join(QLatin1Char('\n')), QString());
    }

    // 打印预览 → 打印设置 → 确定 with nothing changed: the file stays as it was, byte for byte,
    // the preview shows the pages it showed, and the next printout is the one before.
    void confirmingTheSetUpChangesNothing() {
        const QString file =
            PaperChecks::WriteShipped(QStringLiteral("200700000007"), path(QStringLiteral("list")));
        const QByteArray before = PaperChecks::Bytes(file);
        const PaperChecks::Printout first = PaperChecks::Print(file, path(QStringLiteral("before.pdf")));

        TReportRunTime engine;
        QVERIFY(engine.SetReportFile(file));
        QString shown, afterSetUp;
        WhenModal<TPreviewForm>([&](TPreviewForm* preview) {
            shown = PaperChecks::PageStatus(preview);
            WhenModal<TMarginForm>([](TMarginForm* setUp) { TestInput::click(setUp->OKBtn); });
            preview->SpeedButton1->click();
            afterSetUp = PaperChecks::PageStatus(preview);
            preview->CloseBtn->click();
        });
        engine.ShowPreview(true);
        QCOMPARE(afterSetUp, shown);
        QVERIFY(PaperChecks::Bytes(file) == before);

        const PaperChecks::Printout second = PaperChecks::Print(file, path(QStringLiteral("after.pdf")));
        QCOMPARE(second.PreviewPages, first.PreviewPages);
        QCOMPARE(PdfPages(second.Pdf), PdfPages(first.Pdf));
    }

    // A paper chosen in a set-up is the template's: the designer's 报表属性设置 → Setup →
    // 设置标准纸张大小 or 设置自定义纸张大小, or the preview's 打印设置 → Setup. Any paper, by
    // name (the seven that have a code of their own and every other one, as B4 and 16开) or by
    // size, across or upright. The file keeps it; the designer, a preview and the PDF show the
    // same page, unstretched, on the sheet chosen: printed at once and in a later run, after a
    // print on other paper. The score notice turned upright prints whole, smaller.
    void paperChosenInSetUp_data() {
        QTest::addColumn<PaperChecks::SetUp>("where");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<bool>("across");
        QTest::addColumn<int>("code");
        using S = PaperChecks::SetUp;
        const QString list = QStringLiteral("200700000007");
        QTest::newRow("designer, a new template, A3 across")
            << S::Designer << QString() << "A3" << QSizeF() << true << 8;
        QTest::newRow("designer, 学生资料报表, A3 across")
            << S::Designer << list << "A3" << QSizeF() << true << 8;
        QTest::newRow("preview, 学生资料报表, A3 across")
            << S::Preview << list << "A3" << QSizeF() << true << 8;
        QTest::newRow("preview, 学生考试成绩通知单, A4 upright") << S::Preview << "200700000014"
                                                                 << "A4" << QSizeF() << false << 9;
        QTest::newRow("preview, 学生资料报表, B4 across")
            << S::Preview << list << "ISOB4" << QSizeF() << true << 256;
        QTest::newRow("preview, a new template, B4 upright")
            << S::Preview << QString() << "ISOB4" << QSizeF() << false << 256;
        QTest::newRow("preview, a new template, B5 (JIS) upright")
            << S::Preview << QString() << "B5" << QSizeF() << false << 13;
        QTest::newRow("designer, a new template, B5 (ISO) across")
            << S::Designer << QString() << "ISOB5" << QSizeF() << true << 256;
        QTest::newRow("preview, a new template, 16开 across")
            << S::Preview << QString() << "PRC16K" << QSizeF() << true << 256;
        QTest::newRow("preview, 学生资料报表, 16开 upright")
            << S::Preview << list << "PRC16K" << QSizeF() << false << 256;
        QTest::newRow("preview, a new template, 280 x 200 横向")
            << S::Preview << QString() << QString() << QSizeF(280, 200) << true << 256;
        QTest::newRow("preview, a new template, 280 x 200 纵向")
            << S::Preview << QString() << QString() << QSizeF(280, 200) << false << 256;
        QTest::newRow("preview, 学生资料报表, 200 x 280 纵向")
            << S::Preview << list << QString() << QSizeF(200, 280) << false << 256;
        QTest::newRow("designer, a new template, B4 across")
            << S::Designer << QString() << "ISOB4" << QSizeF() << true << 256;
        QTest::newRow("designer, a new template, B4 upright")
            << S::Designer << QString() << "ISOB4" << QSizeF() << false << 256;
        QTest::newRow("designer, a new template, 16开 across")
            << S::Designer << QString() << "PRC16K" << QSizeF() << true << 256;
        QTest::newRow("designer, 学生资料报表, 280 x 200 横向")
            << S::Designer << list << QString() << QSizeF(280, 200) << true << 256;
        QTest::newRow("designer's own size, a new template, 200 x 280")
            << S::DesignerOwnSize << QString() << QString() << QSizeF(200, 280) << false << 256;
        QTest::newRow("designer's own size, 学生资料报表, 280 x 200")
            << S::DesignerOwnSize << list << QString() << QSizeF(280, 200) << false << 256;
    }
    void paperChosenInSetUp() {
        QFETCH(PaperChecks::SetUp, where);
        QFETCH(QString, id);
        QFETCH(QString, key);
        QFETCH(QSizeF, size);
        QFETCH(bool, across);
        QFETCH(int, code);
        const PaperChecks::Paper paper{key, size, across};
        const QSizeF sheet = PaperChecks::SheetOf(paper);
        const bool lying = sheet.width() > sheet.height();
        const QString file = id.isEmpty()
                                 ? PaperChecks::WriteNewTemplate(path(QStringLiteral("chosen.rep")))
                                 : PaperChecks::WriteShipped(id, path(QStringLiteral("chosen-") + id));
        const QSize designed = PaperChecks::ChooseInSetUp(where, file, paper);
        QVERIFY(!designed.isEmpty());

        TReportTemplate saved;
        saved.LoadFromFile(file);
        QCOMPARE(saved.PaperSize, code);
        QCOMPARE(saved.PaperOrientation, lying ? 2 : 1);
        QCOMPARE(QSize(saved.PageWidth, saved.PageHeight), designed);
        QCOMPARE(saved.PageWidth > saved.PageHeight, lying);

        // Printed at once, and in a later run after a print on other paper.
        for (int run = 1; run <= 2; ++run) {
            if (run == 2)
                PaperChecks::Print(PaperChecks::WriteNewTemplate(path(QStringLiteral("between.rep"))),
                                   path(QStringLiteral("between.pdf")));
            const PaperChecks::Printout printout =
                PaperChecks::Print(file, path(QStringLiteral("chosen.pdf")));
            QCOMPARE(printout.PreviewPage, designed);
            QCOMPARE(PaperChecks::SheetFault(PaperChecks::PdfSheet(printout.Pdf), sheet), QString());
            QCOMPARE(PaperChecks::Faults(file, printout).join(QLatin1Char('\n')), QString());
        }
    }

    // A template carries its paper by a printers' paper code the set-up does not store (one of
    // another program: B4, 16开, A6), by the set-up's B5, by the code of the Japanese B5 with the
    // size of the ISO one (as an earlier version stored that), or by a code no printer knows:
    // printed after a job on A3 across, each is on its own sheet, never on the job's before.
    void storedPaperCodes_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSize>("stored"); // width and length in tenths of a millimetre
        QTest::addColumn<QSizeF>("sheet");
        QTest::newRow("B4 (JIS), upright") << 12 << 1 << QSize(0, 0) << QSizeF(257, 364);
        QTest::newRow("B4 (ISO), across") << 42 << 2 << QSize(0, 0) << QSizeF(353, 250);
        QTest::newRow("16开, upright") << 93 << 1 << QSize(0, 0) << QSizeF(146, 215);
        QTest::newRow("A6, across") << 70 << 2 << QSize(0, 0) << QSizeF(148, 105);
        QTest::newRow("B5 (JIS), upright") << 13 << 1 << QSize(1820, 2570) << QSizeF(182, 257);
        QTest::newRow("B5 (ISO) as stored before") << 13 << 1 << QSize(1760, 2500) << QSizeF(176, 250);
        QTest::newRow("a code no printer knows, with its size")
            << 300 << 1 << QSize(1700, 2400) << QSizeF(170, 240);
        QTest::newRow("a code no printer knows, without a size")
            << 300 << 1 << QSize(0, 0) << QSizeF(190, 260);
    }
    void storedPaperCodes() {
        QFETCH(int, code);
        QFETCH(int, orientation);
        QFETCH(QSize, stored);
        QFETCH(QSizeF, sheet);
        const QString file = PaperChecks::WriteNewTemplate(path(QStringLiteral("coded.rep")));
        TReportTemplate page;
        page.LoadFromFile(file);
        page.PaperSize = code;
        page.PaperOrientation = orientation;
        page.PaperLength = stored.height();
        page.PaperWidth = stored.width();
        page.PageWidth = TMarginkForm::WidthToPixels(int(sheet.width()));
        page.PageHeight = TMarginkForm::HeightToPixels(int(sheet.height()));
        page.SaveToFile(file);

        const QString across = PaperChecks::WriteNewTemplate(path(QStringLiteral("a3.rep")));
        TReportTemplate a3;
        a3.LoadFromFile(across);
        a3.PaperSize = 8;
        a3.PaperOrientation = 2;
        a3.SaveToFile(across);
        PaperChecks::Print(across, path(QStringLiteral("a3.pdf")));

        const PaperChecks::Printout printout = PaperChecks::Print(file, path(QStringLiteral("coded.pdf")));
        QCOMPARE(PaperChecks::SheetFault(PaperChecks::PdfSheet(printout.Pdf), sheet), QString());
    }

    // A paper of its own size that an earlier version stored with the length and width of the
    // printer's paper of the moment (an A4) instead of its own, or with none: it prints on the
    // sheet of its page, as it always has.
    void ownSizeStoredBefore_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("width");
        QTest::addColumn<QSizeF>("sheet");
        QTest::newRow("200 x 280, stored with A4's length and width") << 2970 << 2100 << QSizeF(200, 280);
        QTest::newRow("280 x 200, stored with A4's length and width") << 2970 << 2100 << QSizeF(280, 200);
        QTest::newRow("200 x 280, stored without length and width") << 0 << 0 << QSizeF(200, 280);
    }
    void ownSizeStoredBefore() {
        QFETCH(int, length);
        QFETCH(int, width);
        QFETCH(QSizeF, sheet);
        const QString file = PaperChecks::WriteNewTemplate(path(QStringLiteral("before.rep")));
        TReportTemplate page;
        page.LoadFromFile(file);
        page.PaperSize = 256;
        page.PaperOrientation = 1;
        page.PaperLength = length;
        page.PaperWidth = width;
        page.PageWidth = TMarginkForm::WidthToPixels(int(sheet.width()));
        page.PageHeight = TMarginkForm::HeightToPixels(int(sheet.height()));
        page.SaveToFile(file);

        const PaperChecks::Printout printout = PaperChecks::Print(file, path(QStringLiteral("before.pdf")));
        QCOMPARE(PaperChecks::SheetFault(PaperChecks::PdfSheet(printout.Pdf), sheet), QString());
    }
};

QV_TEST_MAIN(TestReportPaper)
#include "tst_reportpaper.moc"
