#pragma once

#include <QByteArray>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QtGlobal>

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

// A paper as an office chooses it in a set-up: one of the paper dialog's list by its key ("A3",
// "ISOB4" for B4, "PRC16K" for 16开, "B5" for the Japanese B5), turned across or left upright; or without a
// key a size of the office's own, in millimetres as typed (the dialog's 自定义 after its orientation, or the
// designer's 设置自定义纸张大小), which is the sheet as it lies.
struct Paper {
    QString Key;
    QSizeF Size;
    bool Across = false;
};
// The sheet the paper makes, millimetres across and down as it lies.
QSizeF SheetOf(const Paper& paper);
// Answers the next paper dialog (打印设置's Setup, 设置标准纸张大小) with the paper.
void ChoosePaperWhenAsked(const Paper& paper);

// Where the paper is chosen: the preview's 打印设置 → Setup (confirmed, the file rewritten), the
// designer's 报表属性设置 → Setup → 设置标准纸张大小 or → 设置自定义纸张大小 (the file saved).
enum class SetUp { Preview, Designer, DesignerOwnSize };
// Chooses the paper for the template file there; the page the preview or the designer then
// shows.
QSize ChooseInSetUp(SetUp where, const QString& file, const Paper& paper);
// The sheet is the one given, within a millimetre: empty, or what it is.
QString SheetFault(const QSizeF& printed, const QSizeF& sheet);
// The first page of a PDF file, millimetres across and down.
QSizeF PdfSheet(const QString& pdf);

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

Q_DECLARE_METATYPE(PaperChecks::SetUp)
