#pragma once

#include <QSize>
#include <QSizeF>
#include <QString>
#include <QTransform>
#include <memory>

class QPrinter;
class QWidget;

// The paper settings of a printer as report templates store them: the Windows device-mode
// codes of the paper (9 A4, 8 A3, 11 A5, 1 Letter, 5 Legal, 7 Executive, 13 B5, 256 a size of
// its own; 0 leaves the paper as it is), the orientation (1 portrait, 2 landscape; 0 leaves it)
// and the paper's length and width in tenths of a millimetre.
struct TDevMode {
    int PaperSize = 0;
    int Orientation = 0;
    int PaperLength = 0;
    int PaperWidth = 0;
    bool operator==(const TDevMode&) const = default;
};

// The one current printer of the program, which previews measure and print jobs go to. Where
// the system has no printer, jobs go to a PDF file that the print dialog (or, for a print
// without a dialog, a file chooser) asks for, and the paper is A4 with the whole sheet
// printable. Settings made here stay with the printer for the rest of the run.
//
//   TPrinter& printer = TPrinter::Current();
//   printer.SetDevMode({9, 1, 0, 0});                   // A4 portrait
//   int from = 1, to = pages;
//   if (printer.ExecPrintDialog(window, 1, pages, from, to)) {
//       QPainter painter;
//       if (!painter.begin(&printer.Device())) ...       // the job could not start
//       painter.setTransform(printer.MillimetresToDevice());
//       ... draw pages from..to in millimetres of printer.PaperMillimetres(), Device().newPage() between ...
//   }
class TPrinter {
public:
    static TPrinter& Current();
    // The system has at least one printer.
    static bool Installed();

    ~TPrinter();
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    // What jobs paint on: the chosen printer, or the PDF writer.
    QPrinter& Device() { return *m_device; }
    bool ToPdf() const;
    // The printer's name, or the PDF file's.
    QString Name() const;

    TDevMode DevMode() const;
    void SetDevMode(const TDevMode& mode);

    // The printable part of the page in 96-dpi pixels.
    QSize Printable96() const;
    // The sheet of paper in millimetres, and what turns millimetres from its top-left corner
    // into the coordinates a painter on Device() takes, whatever part of the sheet the
    // printer can reach.
    QSizeF PaperMillimetres() const;
    QTransform MillimetresToDevice() const;

    // The print dialog: the printer (or a PDF file), the pages from..to within first..last,
    // copies and collation. False, changing nothing, when cancelled.
    bool ExecPrintDialog(QWidget* parent, int first, int last, int& from, int& to);
    // For a print without the dialog while jobs go to PDF: asks for the file. False when
    // cancelled; true at once when a printer is chosen.
    bool ChooseOutputFile(QWidget* parent);
    // The paper and orientation dialog; true when confirmed.
    bool ExecSetupDialog(QWidget* parent);

private:
    TPrinter();
    void usePdf();

    std::unique_ptr<QPrinter> m_device;
    bool m_customPaper = false;
};
