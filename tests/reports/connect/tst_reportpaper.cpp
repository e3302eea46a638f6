#include "install/TShippedTemplates.h"
#include "reports/TReportCell.h"
#include "reports/TReportDescription.h"
#include "reports/TReportLine.h"
#include "reports/connect/ReportConnections.h"
#include "reports/control/TReportControl.h"
#include "reports/designer/TMarginForm.h"
#include "reports/designer/TMarginkForm.h"
#include "reports/designer/TReportDesignForm.h"
#include "reports/run/Preview.h"
#include "reports/run/TReportRunTime.h"
#include "tests/reports/connect/PaperChecks.h"
#include "tests/support/ChoiceAnswer.h"
#include "tests/support/PdfText.h"
#include "tests/support/TestInput.h"
#include "tests/support/TestMain.h"
#include "tests/support/WhenModal.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QPageSetupDialog>
#include <QPushButton>
#include <QRadioButton>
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
    // 设置标准纸张大小, or the preview's 打印设置 → Setup. The file keeps it; the designer, a
    // preview and the PDF show the same page, unstretched, in later runs too. The score notice
    // turned upright prints whole, smaller.
    void paperChosenInSetUp_data() {
        QTest::addColumn<bool>("designer");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("paper");
        QTest::addColumn<bool>("across");
        QTest::addColumn<int>("code");
        QTest::newRow("designer, a new template, A3 across") << true << QString() << "A3" << true << 8;
        QTest::newRow("designer, 学生资料报表, A3 across") << true << "200700000007"
                                                           << "A3" << true << 8;
        QTest::newRow("preview, 学生资料报表, A3 across") << false << "200700000007"
                                                          << "A3" << true << 8;
        QTest::newRow("preview, 学生考试成绩通知单, A4 upright") << false << "200700000014"
                                                                 << "A4" << false << 9;
    }
    void paperChosenInSetUp() {
        QFETCH(bool, designer);
        QFETCH(QString, id);
        QFETCH(QString, paper);
        QFETCH(bool, across);
        QFETCH(int, code);
        const QString file = id.isEmpty()
                                 ? PaperChecks::WriteNewTemplate(path(QStringLiteral("chosen.rep")))
                                 : PaperChecks::WriteShipped(id, path(QStringLiteral("chosen-") + id));
        const auto choose = [paper, across] {
            WhenModal<QPageSetupDialog>([paper, across](QPageSetupDialog* dialog) {
                auto* sizes = dialog->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
                QVERIFY(sizes);
                sizes->setCurrentIndex(sizes->findText(paper, Qt::MatchStartsWith));
                auto* turn = dialog->findChild<QRadioButton*>(across ? QStringLiteral("landscape")
                                                                     : QStringLiteral("portrait"));
                QVERIFY(turn);
                turn->click();
                dialog->accept();
            });
        };

        QSize designed;
        if (designer) {
            TReportDesignForm form;
            QVERIFY(form.OpenTemplateFile(file));
            WhenModal<TMarginkForm>([&choose](TMarginkForm* properties) {
                ChoiceAnswer::whenChoice(2, choose);
                TestInput::clickButton(properties, QStringLiteral("SetupBtn"));
                TestInput::clickButton(properties, QStringLiteral("OKBtn"));
            });
            form.Action(QStringLiteral("报表属性设置(&M)"))->trigger();
            designed = QSize(form.ReportControl1->Page().PageWidth, form.ReportControl1->Page().PageHeight);
            QVERIFY(form.SaveCurrent());
        } else {
            TReportRunTime engine;
            QVERIFY(engine.SetReportFile(file));
            WhenModal<TPreviewForm>([&](TPreviewForm* preview) {
                WhenModal<TMarginForm>([&choose](TMarginForm* setUp) {
                    choose();
                    TestInput::clickButton(setUp, QStringLiteral("SetupBtn"));
                    TestInput::click(setUp->OKBtn);
                });
                preview->SpeedButton1->click();
                designed = QSize(preview->ReportControl1->Page().PageWidth,
                                 preview->ReportControl1->Page().PageHeight);
                preview->CloseBtn->click();
            });
            engine.ShowPreview(true);
        }

        TReportTemplate saved;
        saved.LoadFromFile(file);
        QCOMPARE(saved.PaperSize, code);
        QCOMPARE(saved.PaperOrientation, across ? 2 : 1);
        QCOMPARE(QSize(saved.PageWidth, saved.PageHeight), designed);
        QCOMPARE(saved.PageWidth > saved.PageHeight, across);

        // A later run, after a print on other paper.
        PaperChecks::Print(PaperChecks::WriteNewTemplate(path(QStringLiteral("between.rep"))),
                           path(QStringLiteral("between.pdf")));
        const PaperChecks::Printout printout = PaperChecks::Print(file, path(QStringLiteral("chosen.pdf")));
        QCOMPARE(printout.PreviewPage, designed);
        QCOMPARE(PaperChecks::Faults(file, printout).join(QLatin1Char('\n')), QString());
    }
};

QV_TEST_MAIN(TestReportPaper)
#include "tst_reportpaper.moc"
