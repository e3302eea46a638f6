/*
 * Runs TReportRunTime from template bytes to its windows and its PDF output. Most tests call
 * prepare(), which places a small dataset in a window named StudentsForm, loads a template built
 * by listTemplate() and adds the SetDataSet line that links the template's alias D to that
 * dataset. ShowPreview() or PrintReport() then builds the pages and opens a modal window, so the
 * checks on it sit in a WhenModal handler armed beforehand. PDF output is judged from outside, by
 * the text, the document data and the word positions read back from the file.
 */
#include "platform/db/TQuery.h"
#include "platform/print/TPrintDialog.h"
#include "platform/print/TPrinter.h"
#include "reports/TReportCell.h"
#include "reports/TReportLine.h"
#include "reports/TReportStream.h"
#include "reports/run/Preview.h"
#include "reports/run/REPMESS.h"
#include "reports/run/TReportDataSetAdapter.h"
#include "reports/run/TReportRunTime.h"
#include "tests/reports/ReportMemoryDataSet.h"
#include "tests/reports/ReportSamples.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PdfAspect.h"
#include "tests/support/PdfText.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestMain.h"
#include "tests/support/WhenModal.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <optional>

namespace {

// Prefix of the cell texts that the engine works out itself, such as the row number and the page
// total, in contrast to "#D." for a field of the dataset D.
const QString Mark = QStringLiteral("`");
const QString BuildError = QStringLiteral("形成报表时发生错误，请检查各项参数与模板设置等是否正确");

// A dataset a window holds under a component name.
class NamedData : public QObject, public ReportMemoryDataSet {
public:
    // The owner deletes this object, and the object name is what a SetDataSet line looks for after
    // the window's name.
    NamedData(const QString& name, QObject* owner, std::vector<QVariantList> rows)
        : QObject(owner)
        , ReportMemoryDataSet({QStringLiteral("NAME"), QStringLiteral("SCORE")}, std::move(rows)) {
        setObjectName(name);
    }
};

// Rows count from 1, so record n reads 学生n with the score n, and a test can tell from the text
// which record it sees.
std::vector<QVariantList> students(int count) {
    std::vector<QVariantList> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back({QStringLiteral("学生%1").arg(i), double(i)});
    return rows;
}

void addLine(TReportTemplate& page, const QStringList& texts, int height) {
    ReportSamples::AddLine(page, texts, 150, height);
}

// Five rows a page, each page numbered "第 p/n 页".
QByteArray listTemplate(const QString& detailField = QStringLiteral("#D.NAME"), int paperSize = 0) {
    TReportTemplate page;
    // 0 unless a test asks for another size; customPaper() passes 256.
    page.PaperSize = paperSize;
    addLine(page, {QStringLiteral("学生名单")}, 100);
    addLine(page, {Mark + QStringLiteral("序号"), detailField, QStringLiteral("#D.SCORE")}, 150);
    // SUMPAGE(3) adds up the third column of the page alone. In programDataSet() page 2 holds the
    // scores 6, null, 8, 9 and 10, which gives 33.
    addLine(page, {Mark + QStringLiteral("PAGENUM/"), Mark + QStringLiteral("SUMPAGE(3)")}, 50);
    page.UpdateLines();
    return TReportStream::Write(page);
}

} // namespace

// The engine with its windows: the preview's buttons, status and zoom, printing a page range to
// PDF, the paper settings handed to the printer, and the build's messages.
class TestReportRunTime : public QObject {
    Q_OBJECT

private:
    // Stands for the program window that holds the datasets. It owns what prepare() and
    // programDataSet() place under it.
    QWidget* m_form = nullptr;
    // Owned by m_form, so it must not be used once cleanup() has deleted the form.
    NamedData* m_data = nullptr;
    std::unique_ptr<TReportRunTime> m_engine;

    void prepare(int records, const QByteArray& bytes = listTemplate()) {
        m_data = new NamedData(QStringLiteral("Query"), m_form, students(records));
        m_engine = std::make_unique<TReportRunTime>();
        QBuffer buffer;
        buffer.setData(bytes);
        m_engine->LoadTemplateStream(buffer, 0);
        // The line is plain text that is run when the report is built. Its spelling differs in
        // case from the names StudentsForm and Query, so the lookup has to ignore case.
        m_engine->AddSetDataLine(QStringLiteral("SetDataSet(D,studentsform.QUERY);"));
    }

private Q_SLOTS:
    void init() {
        m_form = new QWidget;
        m_form->setObjectName(QStringLiteral("StudentsForm"));
    }
    void cleanup() {
        // The engine goes before the form, since the datasets it may still refer to belong to the
        // form.
        m_engine.reset();
        delete m_form;
        // The hook is static and pageSetup() sets it to a lambda that refers to its own local
        // variables, so it must not outlast that test.
        TReportRunTime::MarginDialog = nullptr;
    }

    void onePage() {
        prepare(3);
        // Set inside the handler. Without it the test would pass unnoticed if the preview never
        // opened.
        bool shown = false;
        WhenModal<TPreviewForm>([&](TPreviewForm* preview) {
            shown = true;
            for (QToolButton* button :
                 {preview->PrevPageBtn, preview->NextPageBtn, preview->But1, preview->But2})
                QVERIFY(!button->isEnabled());
            QCOMPARE(preview->StatusText->text(), QStringLiteral("第1／1页"));
            // The title, three records and the page number line make 5 lines. The template's one
            // record line has been repeated, not filled up to five.
            QCOMPARE(preview->ReportControl1->Page().LineCount(), 1 + 3 + 1);
            QVERIFY(!preview->EditEptk->isVisible());
            preview->CloseBtn->click();
        });
        m_engine->ShowPreview(true);
        QVERIFY(shown);
        QVERIFY(m_engine->DataSets.isEmpty()); // the next preview runs the SetData lines again
        QVERIFY(m_engine->Pages.empty());
    }

    // Every tool bar button says what it does in words, shown whole, with a tool tip; none
    // covers another.
    void toolBarReads() {
        prepare(3);
        // Has to be set before the preview opens. onePage() leaves it alone and finds EditEptk not
        // visible.
        m_engine->EditEpt = true;
        // Gathers the faults of the whole tool bar, so that one run names them together.
        QStringList wrong;
        WhenModal<TPreviewForm>([&wrong](TPreviewForm* preview) {
            QList<QToolButton*> buttons = preview->Panel1->findChildren<QToolButton*>();
            // Sorted from left to right, so comparing a button with the one before it is enough to
            // find an overlap.
            std::sort(buttons.begin(), buttons.end(),
                      [](QToolButton* a, QToolButton* b) { return a->x() < b->x(); });
            QCOMPARE(buttons.size(), 12);
            for (qsizetype i = 0; i < buttons.size(); ++i) {
                const QToolButton* button = buttons[i];
                const QString name = button->objectName();
                if (button->text().size() < 2 || button->toolTip().isEmpty())
                    wrong << name + QStringLiteral(": \"") + button->text() + QStringLiteral("\"");
                // A button narrower than its size hint would cut its text, and one reaching past
                // the panel would be cut by the panel.
                if (button->width() < button->sizeHint().width() ||
                    button->geometry().right() > preview->Panel1->width())
                    wrong << name + QStringLiteral(" is cut");
                if (i > 0 && buttons[i - 1]->geometry().intersects(button->geometry()))
                    wrong << name + QStringLiteral(" covers ") + buttons[i - 1]->objectName();
            }
            preview->CloseBtn->click();
        });
        m_engine->ShowPreview(true);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
    }

    void pagesAndZoom() {
        // At five rows a page, 12 records give pages of 5, 5 and 2.
        prepare(12);
        m_engine->EnableEdit = true;
        WhenModal<TPreviewForm>([&](TPreviewForm* preview) {
            QCOMPARE(preview->StatusText->text(), QStringLiteral("第1／3页"));
            QCOMPARE(m_engine->ProgressForm->Label1->text(), QStringLiteral("3")); // the last page written
            QVERIFY(!m_engine->ProgressForm->isVisible());
            preview->NextPageBtn->click();
            QCOMPARE(preview->StatusText->text(), QStringLiteral("第2／3页"));
            QVERIFY(preview->PrevPageBtn->isEnabled() && preview->NextPageBtn->isEnabled());
            preview->But2->click();
            QCOMPARE(preview->StatusText->text(), QStringLiteral("第3／3页"));
            QVERIFY(!preview->NextPageBtn->isEnabled() && !preview->But2->isEnabled());

            preview->SpeedButton3->click();
            // The fitted zoom depends on the window's size, so it is read here and the following
            // steps are measured from it.
            const int fitted = preview->Zoom;
            for (int i = 0; i < 3; ++i)
                preview->SpeedButton4->click();
            // One click adds 10, so three clicks add 30. The form's own Zoom and that of the page
            // shown have to stay equal.
            QCOMPARE(preview->Zoom, fitted + 30);
            QCOMPARE(preview->ReportControl1->Page().Zoom, fitted + 30);
            // A left click on the page returns it to 100 from whatever zoom it had.
            QTest::mouseClick(preview->ReportControl1, Qt::LeftButton, {}, QPoint(5, 5));
            QCOMPARE(preview->Zoom, 100);
            QCOMPARE(preview->ReportControl1->Page().Zoom, 100);
            preview->SpeedButton4->click();
            QCOMPARE(preview->Zoom, 110);
            // Ten clicks take the zoom from 110 down to 10; the other ten must leave it there.
            for (int i = 0; i < 20; ++i)
                preview->SpeedButton5->click();
            QCOMPARE(preview->Zoom, 10);

            // A window larger than the page fits it at 100 and centres it.
            preview->showNormal();
            preview->resize(1600, 1400);
            // The resize takes effect through the event loop, so the check is repeated until the
            // new zoom is in place.
            QTRY_COMPARE(preview->Zoom, 100);
            // With a window width of 1600 this is (1600 - 758 - 20) / 2 = 411.
            QCOMPARE(preview->ReportControl1->x(), (preview->width() - 758 - 20) / 2);
            preview->close();
        });
        m_engine->ShowPreview(true);
    }

    void pageSetup_data() {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QString>("status");
        // Confirming builds the pages again and goes back to page 1; cancelling leaves the preview
        // on page 2, where the test had turned to.
        QTest::newRow("confirmed") << true << QStringLiteral("第1／3页");
        QTest::newRow("cancelled") << false << QStringLiteral("第2／3页");
    }
    void pageSetup() {
        QFETCH(bool, confirmed);
        QFETCH(QString, status);
        prepare(12);
        int asked = 0;
        // Takes the place of the margin dialog: it counts the calls and gives the answer of the
        // data row.
        TReportRunTime::MarginDialog = [&](TReportRunTime&, QWidget*) {
            ++asked;
            return confirmed;
        };
        WhenModal<TPreviewForm>([&](TPreviewForm* preview) {
            preview->NextPageBtn->click();
            preview->SpeedButton1->click();
            QCOMPARE(preview->StatusText->text(), status);
            // The rebuilt pages number their rows from 1 again.
            preview->But2->click();
            QCOMPARE(preview->ReportControl1->Page().LineAt(2)->CellAt(0)->CellText, QStringLiteral("12"));
            preview->close();
        });
        m_engine->ShowPreview(true);
        QCOMPARE(asked, 1);
    }

    // Printing from the open preview builds the pages again: the preview shows the new ones.
    void printFromPreviewKeepsPages() {
        prepare(12);
        WhenModal<TPreviewForm>([&](TPreviewForm* preview) {
            // Armed inside the preview's handler, because the print dialog opens on top of the
            // preview while that handler runs.
            WhenModal<TPrintDialog>([](TPrintDialog* dialog) { dialog->reject(); });
            preview->PrintBtn->click();
            QVERIFY(!preview->SpeedButton2->isEnabled());
            preview->NextPageBtn->click();
            QCOMPARE(preview->StatusText->text(), QStringLiteral("第2／3页"));
            // Page 2 starts with record 6. The pages read here are the newly built ones, so the
            // preview must not hold on to pages from before the print.
            QCOMPARE(preview->ReportControl1->Page().LineAt(1)->CellAt(0)->CellText, QStringLiteral("6"));
            preview->close();
        });
        m_engine->ShowPreview(true);
    }

    void printRangeToPdf() {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("名单.pdf"));
        prepare(25);
        WhenModal<TPrintDialog>([&](TPrintDialog* dialog) {
            // 25 records at five a page make 5 pages, which the dialog offers as the end of the
            // range.
            QCOMPARE(dialog->ToPage->value(), 5);
            // The last entry of the printer list is the one that writes a PDF file, to the path in
            // FileEdit.
            dialog->PrinterBox->setCurrentIndex(dialog->PrinterBox->count() - 1);
            dialog->FileEdit->setText(pdf);
            dialog->PageRange->setChecked(true);
            dialog->FromPage->setValue(2);
            dialog->ToPage->setValue(3);
            dialog->OkButton->click();
        });
        MessageRecorder messages;
        m_engine->PrintReport(false);
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('\n')));
        QProcess reader;
        reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(reader.waitForFinished(30000));
        QCOMPARE(reader.exitCode(), 0);
        const QString text = QString::fromUtf8(reader.readAllStandardOutput());
        // pdftotext ends a page with a form feed. Skipping empty parts drops the piece after the
        // last one, so the parts match the pages.
        const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QCOMPARE(pages.size(), 2);
        // Page 2 holds records 6 to 10 and page 3 records 11 to 15. The printed pages keep their
        // numbers in the whole report, 2/5 and 3/5, and do not count as 1/2 and 2/2.
        QVERIFY2(pages[0].contains(QStringLiteral("第 2/5 页")) && pages[0].contains(QStringLiteral("学生6")),
                 qPrintable(pages[0]));
        QVERIFY2(pages[1].contains(QStringLiteral("第 3/5 页")) &&
                     pages[1].contains(QStringLiteral("学生15")),
                 qPrintable(pages[1]));
        QVERIFY(!text.contains(QStringLiteral("1/5")) && !text.contains(QStringLiteral("4/5")));
        QVERIFY(m_engine->DataSets.isEmpty());
    }

    // On paper the template's page stands at one scale across and down, as wide as the sheet:
    // every text where its pixels put it, its gap from its cell's borders as on screen, and as
    // high as wide as on screen; the file carries the report's title.
    void paperHoldsPageAndMargins() {
        TReportTemplate page;
        // Paper size 9 is A4 and orientation 1 is upright, hence the 210 by 297 mm expected of the
        // PDF page.
        page.PaperSize = 9;
        page.PaperOrientation = 1;
        page.SetMargin(25, 30, 15, 20);
        // Width between the margins. Both lines take it up, the first with two cells and the last
        // with one.
        const int room = page.PageWidth - page.LeftMarginPx - page.RightMarginPx;
        TReportLine* first = page.AppendLine();
        first->CreateLine(page.LeftMarginPx, 2, room);
        TReportLine* last = page.AppendLine();
        last->CreateLine(page.LeftMarginPx, 1, room);
        const QStringList texts = {QStringLiteral("左"), QStringLiteral("右"), QStringLiteral("底")};
        TReportCell* cells[] = {first->CellAt(0), first->CellAt(1), last->CellAt(0)};
        for (int i = 0; i < 3; ++i) {
            cells[i]->SetCellText(texts[i]);
            // The two upper cells keep their text at the top and the lower one at the bottom, so
            // that a text stands near each edge of the printed area.
            cells[i]->VertAlign = i < 2 ? 0 : 2;
        }
        cells[1]->HorzAlign = 2;
        page.UpdateLines();
        // Stretches the last line down to the bottom margin. Its top is known after the first
        // UpdateLines(), and the second one lays the page out with the new height.
        last->SetDragHeight(page.PageHeight - page.BottomMarginPx - last->LineTop);
        page.UpdateLines();
        prepare(1, TReportStream::Write(page));
        m_engine->ReportTitle = QStringLiteral("学生名单");

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("名单.pdf"));
        WhenModal<TPrintDialog>([&pdf](TPrintDialog* dialog) {
            dialog->PrinterBox->setCurrentIndex(dialog->PrinterBox->count() - 1);
            dialog->FileEdit->setText(pdf);
            dialog->OkButton->click();
        });
        m_engine->PrintReport(false);

        const QMap<QString, QString> info = PdfInfo(pdf);
        QCOMPARE(info.value(QStringLiteral("Title")), QStringLiteral("学生名单"));
        const QStringList size = info.value(QStringLiteral("Page size")).split(QLatin1Char(' '));
        QVERIFY2(size.size() >= 3, qPrintable(info.value(QStringLiteral("Page size"))));
        // The PDF gives its size in points, 72 to the inch: 595 points are 595 * 25.4 / 72 = 209.9
        // mm, within the 1 mm allowed.
        QVERIFY(std::abs(size[0].toDouble() * 25.4 / 72 - 210) <= 1);
        QVERIFY(std::abs(size[2].toDouble() * 25.4 / 72 - 297) <= 1);

        // Where each text stands: its pixels on the page at the page's one scale.
        const double scale = 210.0 / page.PageWidth;
        QHash<QString, QRectF> boxes;
        for (const PdfWord& word : PdfWords(pdf))
            boxes.insert(word.Text, word.Box);
        // The boxes are keyed by their text, so three entries mean that each of the three
        // different texts was found.
        QCOMPARE(boxes.size(), 3);
        // Gives an empty text when the value is close enough, else a sentence with both numbers.
        // The join below is therefore empty when no measure is off, and otherwise names those that
        // are.
        const auto near = [](double found, double expected, double within, const char* what) {
            return std::abs(found - expected) <= within ? QString()
                                                        : QStringLiteral("%1 at %2 mm, not %3 mm")
                                                              .arg(QLatin1String(what))
                                                              .arg(found)
                                                              .arg(expected);
        };
        const QStringList wrong = QStringList{
            near(boxes[texts[0]].left(), cells[0]->TextRect.left * scale, 0.3, "the left text's left edge"),
            near(boxes[texts[1]].right(), cells[1]->TextRect.right * scale, 0.3,
                 "the right text's right edge"),
            near(boxes[texts[0]].top(), cells[0]->TextRect.top * scale, 1, "the top text's top"),
            near(boxes[texts[2]].bottom(), cells[2]->TextRect.bottom * scale, 1, "the bottom text's bottom"),
            near(boxes[texts[0]].width() / boxes[texts[0]].height(),
                 UnstretchedAspects({{cells[0]->LogFont.ToQFont(), texts[0]}}).value(0), 0.02,
                 "a character's width over its height")};
        QCOMPARE(wrong.join(QString()), QString());
    }

    // A PDF file that cannot be written: the print says which file and the system's reason, and
    // no build error; an earlier file of that name stays as it was, and nothing cut off is left
    // beside it.
    void unwritablePdfSaysWhichAndWhy_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("diskFull");
        QTest::addColumn<QString>("reason");
        // Opening the file fails in this row, so no earlier print is written and the folder must
        // still be empty afterwards.
        QTest::newRow("a folder that is not there")
            << "没有的文件夹/名单.pdf" << false << "文件或文件夹不存在";
        QTest::newRow("a disk that takes nothing") << "名单.pdf" << true << "文件超过了系统允许的大小";
    }
    void unwritablePdfSaysWhichAndWhy() {
        QFETCH(QString, name);
        QFETCH(bool, diskFull);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(name);
        const QString earlier = QStringLiteral("an earlier print");
        // Written before the size limit is set, so that the second row has an earlier file to
        // lose.
        QFile file(pdf);
        if (file.open(QIODevice::WriteOnly))
            file.write(earlier.toUtf8());
        file.close();
        prepare(3);
        WhenModal<TPrintDialog>([&pdf](TPrintDialog* dialog) {
            dialog->PrinterBox->setCurrentIndex(dialog->PrinterBox->count() - 1);
            dialog->FileEdit->setText(pdf);
            dialog->OkButton->click();
        });
        MessageRecorder messages;
        {
            // The limit covers the print alone. It is lifted at the end of the block, before the
            // checks read the folder.
            std::optional<FileSizeLimit> noRoom;
            if (diskFull)
                noRoom.emplace(0);
            m_engine->PrintReport(false);
        }
        const QString path = QDir::toNativeSeparators(pdf);
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral("PDF文件不能写入：%1\n不能写入 %1：%2").arg(path, reason)});
        // Hidden files are listed too, so a half-written file under another name would be found.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 diskFull ? QStringList{name} : QStringList());
        if (diskFull)
            QCOMPARE(TestFiles::readFile(pdf), earlier.toUtf8());
    }

    void customPaper() {
        // The template names the custom size 256 but gives no measures; the engine has to supply
        // them.
        prepare(3, listTemplate(QStringLiteral("#D.NAME"), 256));
        WhenModal<TPrintDialog>([](TPrintDialog* dialog) { dialog->reject(); });
        m_engine->PrintReport(false);
        QCOMPARE(m_engine->Template.PaperLength, 2970);
        QCOMPARE(m_engine->Template.PaperWidth, 2100);
        // Size, orientation, length and width, the last two in tenths of a millimetre: 2970 by
        // 2100 is 297 by 210 mm. The dialog was cancelled, so these settings reach the printer
        // without a print being confirmed.
        QCOMPARE(TPrinter::Current().DevMode(), (TDevMode{256, 1, 2970, 2100}));
    }

    void missingField() {
        // NamedData has the fields NAME and SCORE, so CLASS_NAME cannot be found. The failed build
        // must give one message, open no preview and still let go of the datasets.
        prepare(3, listTemplate(QStringLiteral("#D.CLASS_NAME")));
        MessageRecorder messages;
        DialogRefuser refuser;
        m_engine->ShowPreview(true);
        QCOMPARE(messages.texts(), QStringList{BuildError});
        QCOMPARE(messages.messages().first().caption, QStringLiteral("提示信息"));
        QCOMPARE(refuser.opened(), 0);
        QVERIFY(m_engine->DataSets.isEmpty());
    }

    // A table of the database through the adapter a window holds: found by window and component
    // name in any case, its fields by name in any case, numbers totalled, nulls left out.
    void programDataSet() {
        TestDatabase db;
        QVERIFY2(db.isValid(), qPrintable(db.error()));
        db.exec(QStringLiteral("CREATE TABLE T_REPORT (ID VARCHAR(8), NAME VARCHAR(16), SCORE FLOAT)"));
        // Both places marked %1 take the number i, and %2 takes the score, which is NULL for
        // record 7.
        for (int i = 1; i <= 12; ++i)
            db.exec(QStringLiteral("INSERT INTO T_REPORT VALUES ('%1', '学生%1', %2)")
                        .arg(i)
                        .arg(i == 7 ? QStringLiteral("NULL") : QString::number(i)));
        TQuery query;
        // ID is text, which by itself would sort as 1, 10, 11, 12, 2; the cast puts the records in
        // number order. The query is left closed here.
        query.SetSQLText(QStringLiteral("SELECT * FROM T_REPORT ORDER BY CAST(ID AS INTEGER)"));
        new TReportDataSetAdapter(&query, QStringLiteral("Query"), m_form);
        m_engine = std::make_unique<TReportRunTime>();
        QBuffer buffer;
        buffer.setData(listTemplate(QStringLiteral("#D.name")));
        m_engine->LoadTemplateStream(buffer, 0);
        m_engine->AddSetDataLine(QStringLiteral("SetDataSet(D,studentsform.query);"));
        WhenModal<TPreviewForm>([&](TPreviewForm* preview) {
            QCOMPARE(preview->StatusText->text(), QStringLiteral("第1／3页"));
            preview->NextPageBtn->click();
            const TReportTemplate& page = preview->ReportControl1->Page();
            QCOMPARE(page.LineAt(1)->CellAt(1)->CellText, QStringLiteral("学生6"));
            QCOMPARE(page.LineAt(2)->CellAt(2)->CellText, QString()); // row 7's null score
            QCOMPARE(page.LineAt(6)->CellAt(1)->CellText, QString::number(6 + 8 + 9 + 10));
            preview->close();
        });
        m_engine->ShowPreview(true);
        QVERIFY(query.Active()); // the line opened the closed query
    }

    // The component's own preview runs the SetData lines with the bound controls off and
    // switches them on again afterwards.
    void componentPreview() {
        prepare(3);
        WhenModal<TPreviewForm>([&](TPreviewForm* preview) {
            // The controls are switched off once and not yet on again while the preview is open;
            // the count must be back at 0 when PreviewReport() returns.
            QCOMPARE(m_data->DisableCount, 1);
            QVERIFY(!preview->PrintBtn->isEnabled() && !preview->SpeedButton1->isEnabled());
            QVERIFY(preview->ReportControl1->PreviewRecording);
            preview->close();
        });
        m_engine->PreviewReport();
        QCOMPARE(m_data->DisableCount, 0);

        MessageRecorder messages;
        // An engine without a template or SetData lines stops at the prompt, so no handler for a
        // preview is armed.
        TReportRunTime bare;
        bare.PreviewReport();
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("ReportFile或SetData属性未填列，不能预览")});
    }

    void emptyDataSetPreview() {
        // No records still open a preview, with page 0 of 0 and nothing to turn to, and one
        // message says that there is no data.
        prepare(0);
        MessageRecorder messages;
        WhenModal<TPreviewForm>([&](TPreviewForm* preview) {
            QCOMPARE(preview->StatusText->text(), QStringLiteral("第0／0页"));
            for (QToolButton* button :
                 {preview->PrevPageBtn, preview->NextPageBtn, preview->But1, preview->But2})
                QVERIFY(!button->isEnabled());
            preview->close();
        });
        m_engine->ShowPreview(true);
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("没有数据记录")});
    }
};

// The moc output has to follow the test class, which is declared in this .cpp file and not in a
// header.
QV_TEST_MAIN(TestReportRunTime)
#include "tst_reportruntime.moc"
