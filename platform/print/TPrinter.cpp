#include "platform/print/TPrinter.h"

#include "platform/desktop/QtDialog.h"
#include "platform/filedialog/FileDialogs.h"
#include "platform/print/TPrintDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSpinBox>
#include <cmath>

namespace {

constexpr int CustomPaper = 256;

struct PaperCode {
    int code;
    QPageSize::PageSizeId id;
};
constexpr PaperCode PaperCodes[] = {
    {1, QPageSize::Letter}, {5, QPageSize::Legal}, {7, QPageSize::Executive}, {8, QPageSize::A3},
    {9, QPageSize::A4},     {11, QPageSize::A5},   {13, QPageSize::B5},
};

} // namespace

TPrinter& TPrinter::Current() {
    static TPrinter printer;
    return printer;
}

bool TPrinter::Installed() {
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

TPrinter::TPrinter()
    : m_device(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    if (Installed())
        m_device->setPrinterName(QPrinterInfo::defaultPrinter().isNull()
                                     ? QPrinterInfo::availablePrinterNames().first()
                                     : QPrinterInfo::defaultPrinterName());
    else
        usePdf();
    if (ToPdf())
        m_device->setPageSize(QPageSize(QPageSize::A4));
}

TPrinter::~TPrinter() = default;

void TPrinter::usePdf() {
    m_device->setOutputFormat(QPrinter::PdfFormat);
    // The template draws its own margins: the whole sheet is printable.
    m_device->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

bool TPrinter::ToPdf() const {
    return m_device->outputFormat() == QPrinter::PdfFormat;
}

QString TPrinter::Name() const {
    return ToPdf() ? m_device->outputFileName() : m_device->printerName();
}

TDevMode TPrinter::DevMode() const {
    const QPageLayout layout = m_device->pageLayout();
    const QPageSize size = layout.pageSize();
    TDevMode mode;
    mode.PaperSize = CustomPaper;
    // A paper of the template's own size stays one, also where it measures as a standard sheet.
    if (!m_customPaper)
        for (const PaperCode& paper : PaperCodes)
            if (paper.id == size.id())
                mode.PaperSize = paper.code;
    mode.Orientation = layout.orientation() == QPageLayout::Landscape ? 2 : 1;
    const QSizeF millimetres = size.size(QPageSize::Millimeter);
    mode.PaperLength = int(std::lround(millimetres.height() * 10));
    mode.PaperWidth = int(std::lround(millimetres.width() * 10));
    return mode;
}

void TPrinter::SetDevMode(const TDevMode& mode) {
    if (mode.PaperSize == CustomPaper && mode.PaperWidth > 0 && mode.PaperLength > 0) {
        m_device->setPageSize(QPageSize(QSizeF(mode.PaperWidth / 10.0, mode.PaperLength / 10.0),
                                        QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
        m_customPaper = true;
    } else {
        for (const PaperCode& paper : PaperCodes)
            if (paper.code == mode.PaperSize) {
                m_device->setPageSize(QPageSize(paper.id));
                m_customPaper = false;
            }
    }
    if (mode.Orientation == 1 || mode.Orientation == 2)
        m_device->setPageOrientation(mode.Orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

QSize TPrinter::Printable96() const {
    const QSize device = m_device->pageLayout().paintRectPixels(m_device->resolution()).size();
    const double scale = 96.0 / m_device->resolution();
    return {int(device.width() * scale + 0.5), int(device.height() * scale + 0.5)};
}

QSizeF TPrinter::PaperMillimetres() const {
    return m_device->pageLayout().fullRect(QPageLayout::Millimeter).size();
}

QTransform TPrinter::MillimetresToDevice() const {
    // A painter on the printer starts at the printable part's corner, which lies inside the
    // sheet by the printer's own margins.
    const int resolution = m_device->resolution();
    const QPoint printable = m_device->pageLayout().paintRectPixels(resolution).topLeft();
    const double dotsPerMillimetre = resolution / 25.4;
    return QTransform::fromTranslate(-printable.x(), -printable.y())
        .scale(dotsPerMillimetre, dotsPerMillimetre);
}

bool TPrinter::ExecPrintDialog(QWidget* parent, int first, int last, int& from, int& to) {
    TPrintDialog dialog(QPrinterInfo::availablePrinterNames(), ToPdf() ? QString() : m_device->printerName(),
                        first, last, parent);
    if (ToPdf())
        dialog.PrinterBox->setCurrentIndex(dialog.PrinterBox->count() - 1);
    dialog.FileEdit->setText(m_device->outputFileName());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (dialog.PdfChosen()) {
        usePdf();
        m_device->setOutputFileName(dialog.FileEdit->text().trimmed());
    } else {
        m_device->setOutputFormat(QPrinter::NativeFormat);
        m_device->setPrinterName(dialog.PrinterBox->currentText());
    }
    m_device->setCopyCount(dialog.Copies->value());
    m_device->setCollateCopies(dialog.Collate->isChecked());
    from = dialog.From();
    to = dialog.To();
    return true;
}

bool TPrinter::ChooseOutputFile(QWidget* parent) {
    if (!ToPdf())
        return true;
    const QString file =
        ChooseSaveFile(parent, QStringLiteral("打印到PDF文件"),
                       m_device->outputFileName().isEmpty() ? QDir::homePath() : m_device->outputFileName(),
                       QStringLiteral("PDF 文件 (*.pdf)"));
    if (file.isEmpty())
        return false;
    m_device->setOutputFileName(file);
    return true;
}

bool TPrinter::ExecSetupDialog(QWidget* parent) {
    QPageSetupDialog dialog(m_device.get(), parent);
    PrepareQtDialog(dialog);
    dialog.setWindowTitle(QStringLiteral("打印设置"));
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    if (confirmed)
        m_customPaper = false;
    if (ToPdf())
        usePdf();
    return confirmed;
}
