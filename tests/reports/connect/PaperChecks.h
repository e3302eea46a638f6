#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>

class TPreviewForm;

// Template files printed as the office prints them, and what their printouts show: the tests
// of the page, the paper and the printer.
namespace PaperChecks {

// A template as the designer makes a new one (its paper never set): a table of a few lines of
// Chinese texts.
QString WriteNewTemplate(const QString& file);
// The shipped template of that PRINT_ID, as the installation writes it.
QString WriteShipped(const QString& id, const QString& file);
QByteArray Bytes(const QString& file);
// "第1／3页", as the preview's status shows it.
QString PageStatus(TPreviewForm* preview);

// What a template file shows when previewed and printed.
struct Printout {
    int PreviewPages = 0;
    QSize PreviewPage;
    QStringList PreviewTexts; // the first page's
    QString Pdf;              // the PDF file, where the print went to one
};
// Previews the file (the preview read and closed), then prints it as 打印[F11] of the template
// chooser does, without the print dialog: on the PDF road the file asked for is pdf.
Printout Print(const QString& file, const QString& pdf);

// What is wrong with a printout of the file: its PDF's page other than the template's paper
// and orientation (A4 upright where its paper was never set), other than as many pages as the
// preview showed, a word beyond the sheet, a text of the preview's first page missing from
// the PDF's, a text of the template not as high as wide as on screen. Empty when nothing is.
QStringList Faults(const QString& file, const Printout& printout);

// The same for a printout a printer made, whose PDF holds its texts as drawings: its sheet the
// template's paper (a sheet across may come turned upright, the page turned on it), as many
// pages as previewed, and its first page's ink as wide for its height as the page's on screen.
QStringList PrinterFaults(const QString& file, const Printout& printout);

} // namespace PaperChecks
