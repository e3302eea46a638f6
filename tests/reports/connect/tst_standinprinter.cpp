#include "install/TShippedTemplates.h"
#include "platform/print/TPrinter.h"
#include "reports/TReportTemplate.h"
#include "reports/connect/ReportConnections.h"
#include "reports/designer/TMarginForm.h"
#include "reports/run/Preview.h"
#include "reports/run/TReportRunTime.h"
#include "tests/reports/connect/PaperChecks.h"
#include "tests/reports/connect/StandInPrintService.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PdfText.h"
#include "tests/support/TestInput.h"
#include "tests/support/TestMain.h"
#include "tests/support/WhenModal.h"

#include <QComboBox>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

// The printer road, on a print service of the test's own whose queue writes PDF files: the
// shipped templates printed unstretched on their paper, the paper chosen in the preview's
// set-up printed as chosen in later runs too, and a printer that went away while the program
// runs: the next print goes somewhere or says why, never nowhere.
class TestStandInPrinter : public QObject {
    Q_OBJECT

private:
    StandInPrintService m_service;
    QTemporaryDir m_dir;
    int m_files = 0;

    QString path(const QString& name) {
        return m_dir.filePath(QStringLiteral("%1-%2").arg(++m_files).arg(name));
    }

    // Printed on the printer: the printout with the PDF file its queue wrote.
    PaperChecks::Printout printOnPrinter(const QString& file) {
        PaperChecks::Printout printout = PaperChecks::Print(file, path(QStringLiteral("unused.pdf")));
        const QStringList written = m_service.NewPdfs();
        printout.Pdf = written.value(0);
        return printout;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        const QString why = m_service.Start();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        QVERIFY(m_service.AddQueue(QStringLiteral("Office")));
        QVERIFY(TPrinter::Installed());
        RegisterReportConnections();
    }

    // Each shipped template on the printer: on its paper, as many pages as previewed, every
    // word inside the sheet and as high as wide as on screen.
    void shippedTemplatesPrintUnstretched() {
        QStringList faults;
        for (const QString& id : TShippedTemplates::Ids()) {
            const QString file = PaperChecks::WriteShipped(id, path(id));
            const PaperChecks::Printout printout = printOnPrinter(file);
            if (printout.Pdf.isEmpty())
                faults << id + QStringLiteral(": nothing printed");
            else
                faults << PaperChecks::PrinterFaults(file, printout);
        }
        QCOMPARE(faults.join(QLatin1Char('\n')), QString());
    }

    // 打印预览 → 打印设置 → Setup on the printer: the paper and orientation chosen are the
    // template's, printed as chosen now and after another printout on other paper.
    void chosenPaperIsPrinted_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("paper");
        QTest::addColumn<bool>("across");
        QTest::addColumn<int>("code");
        QTest::newRow("学生资料报表, A3 across") << "200700000007"
                                                 << "A3" << true << 8;
        QTest::newRow("学生考试成绩通知单, 纵向") << "200700000014"
                                                  << "A4" << false << 9;
    }
    void chosenPaperIsPrinted() {
        QFETCH(QString, id);
        QFETCH(QString, paper);
        QFETCH(bool, across);
        QFETCH(int, code);
        const QString file = PaperChecks::WriteShipped(id, path(id));
        {
            TReportRunTime engine;
            QVERIFY(engine.SetReportFile(file));
            WhenModal<TPreviewForm>([&](TPreviewForm* preview) {
                WhenModal<TMarginForm>([&](TMarginForm* setUp) {
                    WhenModal<QPageSetupDialog>([&](QPageSetupDialog* dialog) {
                        auto* sizes = dialog->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
                        QVERIFY(sizes);
                        sizes->setCurrentIndex(sizes->findText(paper, Qt::MatchStartsWith));
                        auto* turn = dialog->findChild<QRadioButton*>(across ? QStringLiteral("landscape")
                                                                             : QStringLiteral("portrait"));
                        QVERIFY(turn);
                        turn->click();
                        dialog->accept();
                    });
                    TestInput::clickButton(setUp, QStringLiteral("SetupBtn"));
                    TestInput::click(setUp->OKBtn);
                });
                preview->SpeedButton1->click();
                preview->CloseBtn->click();
            });
            engine.ShowPreview(true);
        }
        TReportTemplate saved;
        saved.LoadFromFile(file);
        QCOMPARE(saved.PaperSize, code);
        QCOMPARE(saved.PaperOrientation, across ? 2 : 1);

        // Printed as chosen, and again after another template on other paper.
        for (int run = 1; run <= 2; ++run) {
            if (run == 2)
                QVERIFY(!printOnPrinter(PaperChecks::WriteNewTemplate(path(QStringLiteral("new.rep"))))
                             .Pdf.isEmpty());
            const PaperChecks::Printout printout = printOnPrinter(file);
            QVERIFY2(!printout.Pdf.isEmpty(), "nothing printed");
            QCOMPARE(PaperChecks::PrinterFaults(file, printout).join(QLatin1Char('\n')), QString());
        }
    }

    // The chosen printer removed while another stays: 打印[F11] (no print dialog to show the
    // printer taken) asks before the pages go to the other one; No prints nothing.
    void chosenPrinterGoneAsksBeforeAnother_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("printed on the other") << true;
        QTest::newRow("nothing printed") << false;
    }
    void chosenPrinterGoneAsksBeforeAnother() {
        QFETCH(bool, yes);
        const QString file =
            PaperChecks::WriteShipped(QStringLiteral("200700000007"), path(QStringLiteral("list")));
        QVERIFY(m_service.AddQueue(QStringLiteral("Office")));
        QVERIFY(m_service.AddQueue(QStringLiteral("Library")));
        QVERIFY(!printOnPrinter(file).Pdf.isEmpty());
        const QString chosen = TPrinter::Current().Name();
        const QString other =
            chosen == QStringLiteral("Office") ? QStringLiteral("Library") : QStringLiteral("Office");
        QVERIFY(m_service.RemoveQueue(chosen));

        MessageRecorder messages;
        messages.answer({yes});
        TReportRunTime engine;
        QVERIFY(engine.SetReportFile(file));
        engine.PrintReport(true);
        QCOMPARE(
            messages.texts(),
            QStringList{QStringLiteral("打印机“%1”已经不存在,是否改用打印机“%2”打印?").arg(chosen, other)});
        QCOMPARE(m_service.NewPdfs(yes ? 60000 : 3000).size(), yes ? 1 : 0);
        QVERIFY(m_service.RemoveQueue(other));
    }

    // The printer removed, or the print service stopped, while the program runs: 打印[F11] of
    // the template chooser (the engine's print without the dialog) then takes the PDF road and
    // asks for the file, and the file is written; no print vanishes without a word.
    void printerGoneAway_data() {
        QTest::addColumn<bool>("serviceStopped");
        QTest::newRow("queue removed") << false;
        QTest::newRow("service stopped") << true;
    }
    void printerGoneAway() {
        QFETCH(bool, serviceStopped);
        const QString file =
            PaperChecks::WriteShipped(QStringLiteral("200700000007"), path(QStringLiteral("list")));
        QVERIFY(m_service.AddQueue(QStringLiteral("Office")));
        QVERIFY(!printOnPrinter(file).Pdf.isEmpty());
        if (serviceStopped)
            m_service.Stop();
        else
            QVERIFY(m_service.RemoveQueue(QStringLiteral("Office")));

        const QString pdf = path(QStringLiteral("gone.pdf"));
        MessageRecorder messages;
        TReportRunTime engine;
        QVERIFY(engine.SetReportFile(file));
        ChooseFileWhenAsked(pdf);
        engine.PrintReport(true);
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
        QVERIFY2(QFileInfo::exists(pdf), "the PDF file was neither asked for nor written");
        QVERIFY(PdfPages(pdf).join(QString()).contains(QStringLiteral("学生资料报表")));
    }
};

QV_TEST_MAIN(TestStandInPrinter)
#include "tst_standinprinter.moc"
