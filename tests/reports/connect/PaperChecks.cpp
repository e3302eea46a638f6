#include "tests/reports/connect/PaperChecks.h"

#include "install/TShippedTemplates.h"
#include "platform/print/TPrinter.h"
#include "reports/TReportCell.h"
#include "reports/TReportDescription.h"
#include "reports/TReportLine.h"
#include "reports/control/TReportControl.h"
#include "reports/run/Preview.h"
#include "reports/run/TReportRunTime.h"
#include "tests/support/PdfAspect.h"
#include "tests/support/PdfText.h"
#include "tests/support/PreviewTexts.h"
#include "tests/support/WhenModal.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QRegularExpression>
#include <QSizeF>
#include <QToolButton>

namespace PaperChecks {

namespace {

// Words of Chinese characters only: each measures the same on screen and in pdftotext.
bool chineseOnly(const QString& text) {
    static const QRegularExpression chinese(QStringLiteral("^[\\x{4e00}-\\x{9fff}]+$"));
    return chinese.match(text).hasMatch();
}

// The sheet a template's paper gives, in millimetres.
QSizeF sheetOf(const TReportTemplate& page) {
    if (page.PaperSize == 256)
        return {page.PaperWidth / 10.0, page.PaperLength / 10.0};
    QSizeF sheet(210, 297);
    if (page.PaperSize == 8)
        sheet = {297, 420};
    return page.PaperOrientation == 2 ? sheet.transposed() : sheet;
}

QSizeF pdfSheet(const QString& pdf) {
    const QStringList size = PdfInfo(pdf).value(QStringLiteral("Page size")).split(QLatin1Char(' '));
    if (size.size() < 3)
        return {};
    return {size[0].toDouble() * 25.4 / 72, size[2].toDouble() * 25.4 / 72};
}

} // namespace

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

QByteArray Bytes(const QString& file) {
    QFile read(file);
    return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
}

QString PageStatus(TPreviewForm* preview) {
    return preview->StatusText->text();
}

Printout Print(const QString& file, const QString& pdf) {
    Printout printout;
    TReportRunTime engine;
    if (!engine.SetReportFile(file))
        return printout;
    engine.ReportTitle = QFileInfo(file).completeBaseName();
    WhenModal<TPreviewForm>([&printout](TPreviewForm* preview) {
        printout.PreviewPages =
            PageStatus(preview).section(QStringLiteral("／"), 1).remove(QStringLiteral("页")).toInt();
        const TReportTemplate& page = preview->ReportControl1->Page();
        printout.PreviewPage = QSize(page.PageWidth, page.PageHeight);
        printout.PreviewTexts = PreviewTexts(preview);
        preview->CloseBtn->click();
    });
    engine.ShowPreview(true);
    if (!TPrinter::Installed()) {
        ChooseFileWhenAsked(pdf);
        printout.Pdf = pdf;
    }
    engine.PrintReport(true);
    return printout;
}

QStringList Faults(const QString& file, const Printout& printout) {
    const QString name = QFileInfo(file).fileName();
    TReportTemplate page;
    page.LoadFromFile(file);
    page.UpdateLines();
    QStringList faults;
    const auto fault = [&faults, &name](const QString& what) {
        faults << name + QStringLiteral(": ") + what;
    };

    const QSizeF expected = sheetOf(page);
    const QSizeF sheet = pdfSheet(printout.Pdf);
    if (std::abs(sheet.width() - expected.width()) > 1 || std::abs(sheet.height() - expected.height()) > 1)
        fault(QStringLiteral("the PDF's page is %1 x %2 mm, not %3 x %4")
                  .arg(sheet.width())
                  .arg(sheet.height())
                  .arg(expected.width())
                  .arg(expected.height()));
    const QStringList pages = PdfPages(printout.Pdf);
    if (pages.size() != printout.PreviewPages)
        fault(QStringLiteral("%1 pages printed, %2 previewed").arg(pages.size()).arg(printout.PreviewPages));

    QString firstPage = pages.value(0);
    firstPage.remove(QRegularExpression(QStringLiteral("\\s")));
    for (const QString& text : printout.PreviewTexts)
        if (chineseOnly(text) && !firstPage.contains(text))
            fault(QStringLiteral("%1 is not printed").arg(text));

    QHash<QString, QFont> fonts;
    for (const auto& line : page.Lines)
        for (const auto& cell : line->Cells)
            if (chineseOnly(cell->CellText))
                fonts.insert(cell->CellText, cell->LogFont.ToQFont());
    QList<QPair<QFont, QString>> measured;
    QList<double> aspects;
    for (const PdfWord& word : PdfWords(printout.Pdf)) {
        if (word.Box.left() < -0.5 || word.Box.top() < -0.5 || word.Box.right() > sheet.width() + 0.5 ||
            word.Box.bottom() > sheet.height() + 0.5)
            fault(QStringLiteral("%1 lies beyond the sheet").arg(word.Text));
        if (fonts.contains(word.Text)) {
            measured.append({fonts.value(word.Text), word.Text});
            aspects.append(word.Box.width() / word.Box.height());
        }
    }
    if (measured.isEmpty())
        fault(QStringLiteral("no text of the template printed"));
    const QList<double> unstretched = UnstretchedAspects(measured);
    if (unstretched.size() != measured.size())
        fault(QStringLiteral("the words could not be measured unstretched"));
    for (qsizetype i = 0; i < unstretched.size(); ++i)
        if (std::abs(aspects[i] / unstretched[i] - 1) > 0.02)
            fault(QStringLiteral("%1 is %2 times as wide as on screen")
                      .arg(measured[i].second)
                      .arg(aspects[i] / unstretched[i], 0, 'f', 3));
    return faults;
}

} // namespace PaperChecks
