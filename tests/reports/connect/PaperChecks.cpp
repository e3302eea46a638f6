/*
 * Puts template files through the preview, the designer and the print path, and compares the
 * resulting PDFs with what the template and the screen show. ChooseInSetUp sets a template's paper
 * through the dialogs; Print then previews and prints the file and gathers a Printout, which
 * Faults or PrinterFaults reads against the file loaded afresh. The dialogs are modal, so a
 * handler is armed before the call that opens its dialog. Faults compares the PDF's words, while
 * PrinterFaults compares ink, for PDFs whose texts are drawings. Both return readable sentences,
 * and an empty list means nothing was found.
 */
#include "tests/reports/connect/PaperChecks.h"

#include "install/TShippedTemplates.h"
#include "platform/print/TPrinter.h"
#include "reports/TReportCell.h"
#include "reports/TReportDescription.h"
#include "reports/TReportLine.h"
#include "reports/control/TReportControl.h"
#include "reports/designer/TMarginForm.h"
#include "reports/designer/TMarginkForm.h"
#include "reports/designer/TReportDesignForm.h"
#include "reports/designer/TSetPrintPaperForm.h"
#include "reports/run/Preview.h"
#include "reports/run/TReportRunTime.h"
#include "tests/support/ChoiceAnswer.h"
#include "tests/support/PdfAspect.h"
#include "tests/support/PdfText.h"
#include "tests/support/PreviewTexts.h"
#include "tests/support/TestInput.h"
#include "tests/support/WhenModal.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPainter>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSizeF>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace PaperChecks {

namespace {

// Words of Chinese characters only: each measures the same on screen and in pdftotext.
bool chineseOnly(const QString& text) {
    // The anchors make the whole text match, so an empty text, or one with a digit, space or Latin
    // letter among the characters, is left out of the comparisons.
    static const QRegularExpression chinese(QStringLiteral("^[\\x{4e00}-\\x{9fff}]+$"));
    return chinese.match(text).hasMatch();
}

// The sheet a template's paper gives, in millimetres.
QSizeF sheetOf(const TReportTemplate& page) {
    // Stands for any size code not tested below, a paper never set included.
    QSizeF sheet(210, 297);
    // The template's own size is kept in tenths of a millimetre: a PaperWidth of 2100 gives 210
    // mm.
    if (page.PaperSize == 256)
        sheet = {page.PaperWidth / 10.0, page.PaperLength / 10.0};
    else if (page.PaperSize == 8)
        sheet = {297, 420};
    else if (page.PaperSize == 13)
        sheet = {182, 257};
    // The turn comes last, so it applies to a size of one's own too: 210 x 297 with orientation 2
    // becomes 297 x 210.
    return page.PaperOrientation == 2 ? sheet.transposed() : sheet;
}

// The paper of the dialog's list with that key.
QPageSize paperNamed(const QString& key) {
    // Qt offers no lookup by key, so the page size ids are tried one after another.
    for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
        const QPageSize paper{QPageSize::PageSizeId(id)};
        if (paper.key() == key)
            return paper;
    }
    // An unknown key gives an invalid page size, which ChoosePaperWhenAsked then fails to find in
    // the dialog's list.
    return {};
}

// The width over the height of what is inked on the image.
double inkAspect(const QImage& image) {
    // The bounds start inside out, so the first dark pixel sets all four of them, and right stays
    // below left when there is none.
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 160) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // No ink gives 0, also for an image that could not be loaded, whose width and height are 0.
    // The bounds are inclusive, hence the ones added: ink from x 10 to 109 and y 20 to 69 is 100
    // by 50, an aspect of 2.
    return right < left ? 0 : double(right - left + 1) / (bottom - top + 1);
}

// The first page of the file's build drawn as on screen, two image pixels a page pixel.
QImage firstPageOnScreen(const QString& file) {
    TReportRunTime engine;
    engine.SetReportFile(file);
    // The inner call runs first, and what it returns is the second argument of the outer one; the
    // page is loaded only after both.
    engine.BuildPages(true, engine.BuildPages(false, 0));
    engine.LoadPage(1);
    QImage image(engine.PageLines.PageWidth * 2, engine.PageLines.PageHeight * 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The cells paint in page pixels; the scale matches the doubled image, so the bounds of the
    // ink are found to half a page pixel.
    painter.scale(2, 2);
    for (const auto& line : engine.PageLines.Lines)
        for (const auto& cell : line->Cells) {
            cell->PaintPicture(painter);
            cell->PaintCell(painter, true);
        }
    return image;
}

// Draws the PDF's first page in grey at 100 dots an inch. The resolution need not match the screen
// image's, since only a ratio is taken from each. When pdftoppm makes no file the image is null,
// and inkAspect turns that into 0.
QImage firstPagePrinted(const QString& pdf) {
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("page"));
    QProcess render;
    // A printer's PDF draws its texts as glyph drawings, which poppler warns of at every glyph.
    render.setStandardErrorFile(QProcess::nullDevice());
    // With -singlefile the output is named by the stem alone, without a page number, so the name
    // read back below is known beforehand.
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-gray"), QStringLiteral("-f"),
                  QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                  QStringLiteral("-singlefile"), pdf, stem});
    render.waitForFinished(60000);
    // The image is read into memory before the temporary folder goes away with its files at the
    // end of the function.
    return QImage(stem + QStringLiteral(".pgm"));
}

} // namespace

// A size without a key is returned as typed and Across is ignored, because it already describes
// the sheet as it lies. A listed paper is upright in Qt's table and is transposed when across: A3
// gives 420 x 297.
QSizeF SheetOf(const Paper& paper) {
    if (paper.Key.isEmpty())
        return paper.Size;
    const QSizeF size = paperNamed(paper.Key).size(QPageSize::Millimeter);
    return paper.Across ? size.transposed() : size;
}

// Only arms the answer, so it has to be called before the dialog opens. The paper is captured by
// value because the handler runs after this call has returned.
void ChoosePaperWhenAsked(const Paper& paper) {
    WhenModal<QPageSetupDialog>([paper](QPageSetupDialog* dialog) {
        // The widgets are found by the object names Qt's own page set-up dialog gives them; the
        // check below stops the test where a Qt build names them otherwise.
        auto* sizes = dialog->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
        auto* turn = dialog->findChild<QRadioButton*>(paper.Across ? QStringLiteral("landscape")
                                                                   : QStringLiteral("portrait"));
        QVERIFY(sizes && turn);
        // The list's papers carry their size; its 自定义 entry carries none.
        const QPageSize named = paperNamed(paper.Key);
        // Stays -1 when no entry fits, which tells a missing paper from the first entry of the
        // list.
        int index = -1;
        for (int i = 0; i < sizes->count(); ++i) {
            const QVariant data = sizes->itemData(i);
            if (paper.Key.isEmpty() ? !data.isValid() : data.value<QPageSize>().id() == named.id())
                index = i;
        }
        QVERIFY2(index >= 0, qPrintable(paper.Key + QStringLiteral(" is not offered")));
        sizes->setCurrentIndex(index);
        // The dialog shows a size of one's own as it lies, turning it with the orientation.
        turn->click();
        if (paper.Key.isEmpty()) {
            auto* units = dialog->findChild<QComboBox*>(QStringLiteral("unitCombo"));
            auto* width = dialog->findChild<QDoubleSpinBox*>(QStringLiteral("pageWidth"));
            auto* height = dialog->findChild<QDoubleSpinBox*>(QStringLiteral("pageHeight"));
            QVERIFY(units && width && height);
            // The unit goes first: the numbers typed next are millimetres, and a later change of
            // unit would convert them.
            units->setCurrentIndex(units->findData(QVariant::fromValue(QPageLayout::Millimeter)));
            width->setValue(paper.Size.width());
            height->setValue(paper.Size.height());
        }
        dialog->accept();
    });
}

// Returns the page in page pixels as shown after the choice. An invalid size means that the file
// could not be opened or, in the designer, that it could not be saved.
QSize ChooseInSetUp(SetUp where, const QString& file, const Paper& paper) {
    QSize shown;
    if (where == SetUp::Preview) {
        TReportRunTime engine;
        if (!engine.SetReportFile(file))
            return shown;
        // The handlers nest as the dialogs do: the preview's arms the margin form's, which arms
        // the paper dialog's, each just before the click that opens the next.
        WhenModal<TPreviewForm>([&](TPreviewForm* preview) {
            WhenModal<TMarginForm>([&](TMarginForm* setUp) {
                ChoosePaperWhenAsked(paper);
                TestInput::clickButton(setUp, QStringLiteral("SetupBtn"));
                TestInput::click(setUp->OKBtn);
            });
            // The click comes back once the margin form is closed, so the page size read next is
            // the one after the new paper was confirmed.
            preview->SpeedButton1->click();
            shown =
                QSize(preview->ReportControl1->Page().PageWidth, preview->ReportControl1->Page().PageHeight);
            preview->CloseBtn->click();
        });
        engine.ShowPreview(true);
        return shown;
    }
    const bool ownSize = where == SetUp::DesignerOwnSize;
    TReportDesignForm form;
    if (!form.OpenTemplateFile(file))
        return shown;
    WhenModal<TMarginkForm>([&](TMarginkForm* properties) {
        // The set-up button first asks which kind of paper is meant: answer 1 leads to the form
        // for a size of one's own, answer 2 to the standard paper dialog. The answer is armed
        // before the button is clicked.
        ChoiceAnswer::whenChoice(ownSize ? 1 : 2, [&] {
            if (!ownSize)
                ChoosePaperWhenAsked(paper);
            else
                WhenModal<TSetPrintPaperForm>([&](TSetPrintPaperForm* own) {
                    own->QVEdit1->setText(QString::number(paper.Size.width()));
                    own->QVEdit2->setText(QString::number(paper.Size.height()));
                    TestInput::clickButton(own, QStringLiteral("OKBtn"));
                });
        });
        TestInput::clickButton(properties, QStringLiteral("SetupBtn"));
        TestInput::clickButton(properties, QStringLiteral("OKBtn"));
    });
    form.Action(QStringLiteral("报表属性设置(&M)"))->trigger();
    shown = QSize(form.ReportControl1->Page().PageWidth, form.ReportControl1->Page().PageHeight);
    // A failed save discards the size shown, so a caller cannot take an unsaved choice for one
    // that reached the file.
    return form.SaveCurrent() ? shown : QSize();
}

// Width and height are held to the limit separately: 209.9 x 297.04 passes for 210 x 297, while
// 208.5 x 297 does not. The sides are not swapped, so a turned sheet is a fault here.
QString SheetFault(const QSizeF& printed, const QSizeF& sheet) {
    if (std::abs(printed.width() - sheet.width()) <= 1 && std::abs(printed.height() - sheet.height()) <= 1)
        return {};
    return QStringLiteral("the sheet is %1 x %2 mm, not %3 x %4")
        .arg(printed.width())
        .arg(printed.height())
        .arg(sheet.width())
        .arg(sheet.height());
}

QSizeF PdfSheet(const QString& pdf) {
    // The value reads like "595 x 842 pts", so the numbers are the first and third parts.
    const QStringList size = PdfInfo(pdf).value(QStringLiteral("Page size")).split(QLatin1Char(' '));
    if (size.size() < 3)
        return {};
    // PDF points are 72 to the inch: 595 points are 209.9 mm and 842 are 297.04 mm.
    return {size[0].toDouble() * 25.4 / 72, size[2].toDouble() * 25.4 / 72};
}

QString WriteNewTemplate(const QString& file) {
    TReportControl control;
    control.NewTable(3, 3);
    const QStringList texts{QStringLiteral("新建报表"), QStringLiteral("学生姓名"),
                            QStringLiteral("家庭住址"), QStringLiteral("班级"),
                            QStringLiteral("学号"),     QStringLiteral("备注")};
    TReportTemplate& page = control.Page();
    for (int i = 0; i < texts.size(); ++i)
        page.LineAt(i / 3)->CellAt(i % 3)->SetCellText(texts[i]);
    control.UpdateLines();
    control.SaveToFile(file);
    return file;
}

QString WriteShipped(const QString& id, const QString& file) {
    TReportDescription::Parse(TShippedTemplates::Description(id))->SaveToFile(file);
    return file;
}

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray Bytes(const QString& file) {
    QFile read(file);
    return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
}

QString PageStatus(TPreviewForm* preview) {
    return preview->StatusText->text();
}

// When the file cannot be set, the printout comes back with no pages and no PDF. Otherwise the
// preview is read and closed before the same engine prints.
Printout Print(const QString& file, const QString& pdf) {
    Printout printout;
    TReportRunTime engine;
    if (!engine.SetReportFile(file))
        return printout;
    engine.ReportTitle = QFileInfo(file).completeBaseName();
    WhenModal<TPreviewForm>([&printout](TPreviewForm* preview) {
        // From "第1／3页" the part after the slash is "3页", and without its last character it gives
        // 3. A status of another form gives 0.
        printout.PreviewPages =
            PageStatus(preview).section(QStringLiteral("／"), 1).remove(QStringLiteral("页")).toInt();
        const TReportTemplate& page = preview->ReportControl1->Page();
        printout.PreviewPage = QSize(page.PageWidth, page.PageHeight);
        printout.PreviewTexts = PreviewTexts(preview);
        preview->CloseBtn->click();
    });
    engine.ShowPreview(true);
    // Without an installed printer the print asks for a file, and the answer must be armed before
    // PrintReport. With one, Pdf stays empty, and the caller has to fill it in before the fault
    // checks read it.
    if (!TPrinter::Installed()) {
        ChooseFileWhenAsked(pdf);
        printout.Pdf = pdf;
    }
    engine.PrintReport(true);
    return printout;
}

// Collects faults instead of stopping at the first, so one run reports the paper, page count,
// missing texts and stretching together.
QStringList Faults(const QString& file, const Printout& printout) {
    const QString name = QFileInfo(file).fileName();
    TReportTemplate page;
    page.LoadFromFile(file);
    page.UpdateLines();
    QStringList faults;
    const auto fault = [&faults, &name](const QString& what) {
        faults << name + QStringLiteral(": ") + what;
    };

    // The expected sheet comes from the file as it now stands, not from the page the preview
    // showed.
    const QSizeF expected = sheetOf(page);
    const QSizeF sheet = PdfSheet(printout.Pdf);
    if (std::abs(sheet.width() - expected.width()) > 1 || std::abs(sheet.height() - expected.height()) > 1)
        fault(QStringLiteral("the PDF's page is %1 x %2 mm, not %3 x %4")
                  .arg(sheet.width())
                  .arg(sheet.height())
                  .arg(expected.width())
                  .arg(expected.height()));
    const QStringList pages = PdfPages(printout.Pdf);
    if (pages.size() != printout.PreviewPages)
        fault(QStringLiteral("%1 pages printed, %2 previewed").arg(pages.size()).arg(printout.PreviewPages));

    // White space is stripped because a text wrapped in its cell comes out of the PDF broken over
    // lines. value(0) gives an empty page when the PDF has none, so the texts are then reported as
    // missing.
    QString firstPage = pages.value(0);
    firstPage.remove(QRegularExpression(QStringLiteral("\\s")));
    for (const QString& text : printout.PreviewTexts)
        if (chineseOnly(text) && !firstPage.contains(text))
            fault(QStringLiteral("%1 is not printed").arg(text));

    // Keyed by text: where two cells hold the same text in different fonts, the later cell's font
    // is the one measured.
    QHash<QString, QFont> fonts;
    for (const auto& line : page.Lines)
        for (const auto& cell : line->Cells)
            if (chineseOnly(cell->CellText))
                fonts.insert(cell->CellText, cell->LogFont.ToQFont());
    // The two lists run in parallel: aspects[i] is the printed width over height of measured[i].
    QList<QPair<QFont, QString>> measured;
    QList<double> aspects;
    for (const PdfWord& word : PdfWords(printout.Pdf)) {
        if (word.Box.left() < -0.5 || word.Box.top() < -0.5 || word.Box.right() > sheet.width() + 0.5 ||
            word.Box.bottom() > sheet.height() + 0.5)
            fault(QStringLiteral("%1 lies beyond the sheet").arg(word.Text));
        // Only a word equal to a cell's whole text is measured; a piece of a wrapped text has no
        // entry and is passed over.
        if (fonts.contains(word.Text)) {
            measured.append({fonts.value(word.Text), word.Text});
            aspects.append(word.Box.width() / word.Box.height());
        }
    }
    // Without this a printout with no matching words would pass, as the comparison below would
    // have nothing to compare.
    if (measured.isEmpty())
        fault(QStringLiteral("no text of the template printed"));
    const QList<double> unstretched = UnstretchedAspects(measured);
    if (unstretched.size() != measured.size())
        fault(QStringLiteral("the words could not be measured unstretched"));
    // Bounded by the measured results, which may be fewer than the words. The limit is two per
    // cent: a printed aspect of 4.1 against 4.0 is 1.025 times as wide and a fault, 4.06 is 1.015
    // and passes.
    for (qsizetype i = 0; i < unstretched.size(); ++i)
        if (std::abs(aspects[i] / unstretched[i] - 1) > 0.02)
            fault(QStringLiteral("%1 is %2 times as wide as on screen")
                      .arg(measured[i].second)
                      .arg(aspects[i] / unstretched[i], 0, 'f', 3));
    return faults;
}

} // namespace PaperChecks

namespace PaperChecks {

// Reads no words from the PDF: it relies on the sheet, the page count and the outline of the first
// page's ink.
QStringList PrinterFaults(const QString& file, const Printout& printout) {
    const QString name = QFileInfo(file).fileName();
    TReportTemplate page;
    page.LoadFromFile(file);
    QStringList faults;
    const auto fault = [&faults, &name](const QString& what) {
        faults << name + QStringLiteral(": ") + what;
    };

    const QSizeF expected = sheetOf(page);
    const QSizeF sheet = PdfSheet(printout.Pdf);
    const auto same = [](const QSizeF& a, const QSizeF& b) {
        return std::abs(a.width() - b.width()) <= 1 && std::abs(a.height() - b.height()) <= 1;
    };
    // Turned holds only when the sheet does not fit as it lies but fits with its sides swapped:
    // 297 x 420 printed for 420 x 297 expected.
    const bool turned = !same(sheet, expected) && same(sheet, expected.transposed());
    if (!same(sheet, expected) && !turned)
        fault(QStringLiteral("the sheet is %1 x %2 mm, not %3 x %4")
                  .arg(sheet.width())
                  .arg(sheet.height())
                  .arg(expected.width())
                  .arg(expected.height()));
    const int pages = PdfInfo(printout.Pdf).value(QStringLiteral("Pages")).toInt();
    if (pages != printout.PreviewPages)
        fault(QStringLiteral("%1 pages printed, %2 previewed").arg(pages).arg(printout.PreviewPages));

    const double onScreen = inkAspect(firstPageOnScreen(file));
    // A blank or unreadable first page gives 0 here, which the comparison below reports as a
    // fault.
    double printed = inkAspect(firstPagePrinted(printout.Pdf));
    // On a turned sheet the page lies a quarter turn round, so its ink's width and height have
    // changed places: 0.5 measured there is 2 as seen on screen. The test for more than 0 keeps a
    // blank page from dividing by zero.
    if (turned && printed > 0)
        printed = 1 / printed;
    // An empty screen page is a fault in itself; testing it first keeps the division out of the
    // condition.
    if (onScreen <= 0 || std::abs(printed / onScreen - 1) > 0.02)
        fault(QStringLiteral("the first page prints %1 times as wide for its height as on screen")
                  .arg(printed / onScreen, 0, 'f', 3));
    return faults;
}

} // namespace PaperChecks
