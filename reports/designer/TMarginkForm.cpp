#include "reports/designer/TMarginkForm.h"

#include "framework/QVFun.h"
#include "reports/control/TReportControl.h"
#include "reports/designer/TReportDesignEngine.h"
#include "reports/designer/TSetPrintPaperForm.h"
#include "windowkit/choose/QVChooseFun.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <cmath>

namespace {

constexpr double PixelsPerMmAcross = 3.6095238;
constexpr double PixelsPerMmDown = 3.49158249158;
// The paper size code of a paper of the user's own size, and portrait.
constexpr std::int32_t UserPaper = 256;
constexpr std::int32_t Portrait = 1;

int roundEven(double value) {
    return int(std::nearbyint(value));
}

} // namespace

QSpinBox* TMarginFields::Create(QWidget* parent, const QString& objectName) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(objectName);
    spin->setRange(-99999, 99999);
    return spin;
}

bool TMarginFields::Inside(QWidget* owner, int left, int top, int right, int bottom, int pageWidth,
                           int pageHeight) {
    const int widthMm = TMarginkForm::WidthToMillimetres(pageWidth);
    const int heightMm = TMarginkForm::HeightToMillimetres(pageHeight);
    if (left >= 0 && top >= 0 && right >= 0 && bottom >= 0 && left + right < widthMm &&
        top + bottom < heightMm)
        return true;
    ShowPromptFor(owner,
                  QStringLiteral("页边距必须在纸张之内(纸张 %1 x %2 毫米)").arg(widthMm).arg(heightMm));
    return false;
}

int TMarginkForm::WidthToPixels(int millimetres) {
    return roundEven(millimetres * PixelsPerMmAcross);
}

int TMarginkForm::HeightToPixels(int millimetres) {
    return roundEven(millimetres * PixelsPerMmDown);
}

int TMarginkForm::WidthToMillimetres(int pixels) {
    return roundEven(pixels / PixelsPerMmAcross);
}

int TMarginkForm::HeightToMillimetres(int pixels) {
    return roundEven(pixels / PixelsPerMmDown);
}

TMarginkForm::TMarginkForm(QWidget* owner, TReportControl* grid, std::function<void()> fitView)
    : TTavrinForm(owner, DialogTag{})
    , m_grid(grid)
    , m_fitView(std::move(fitView)) {
    setObjectName(QStringLiteral("MarginkForm"));
    setWindowTitle(QStringLiteral("报表属性设置"));
    const MarginBody body = buildMarginBody(QStringLiteral("报表属性设置"));
    LeftMargin = body.Left;
    TopMargin = body.Top;
    RightMargin = body.Right;
    BottomMargin = body.Bottom;
    connect(body.Setup, &QPushButton::clicked, this, &TMarginkForm::SetupPaper);
    connect(body.Ok, &QPushButton::clicked, this, &TMarginkForm::confirm);
    connect(body.Cancel, &QPushButton::clicked, this, &TMarginkForm::reject);

    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    grid->GetMargin(left, top, right, bottom);
    LeftMargin->setValue(left);
    TopMargin->setValue(top);
    RightMargin->setValue(right);
    BottomMargin->setValue(bottom);
    TReportTemplate& page = grid->Page();
    m_remembered = {page.PaperSize,  page.PaperOrientation, page.PaperLength,
                    page.PaperWidth, page.SavedPageWidth,   page.SavedPageHeight};
    if (TReportDesignEngine::Current().HandPaperToPrinter)
        TReportDesignEngine::Current().HandPaperToPrinter(page);
    grid->CustomPaperWidth = page.PageWidth;
    grid->CustomPaperHeight = page.PageHeight;
}

std::unique_ptr<TMarginkForm> TMarginkForm::CreateDialog(QWidget* owner, TReportControl* grid,
                                                         std::function<void()> fitView) {
    return std::unique_ptr<TMarginkForm>(new TMarginkForm(owner, grid, std::move(fitView)));
}

int TMarginkForm::Execute(QWidget* designer, TReportControl* grid, std::function<void()> fitView) {
    const auto dialog = CreateDialog(designer, grid, std::move(fitView));
    return dialog->exec() == QDialog::Accepted ? 1 : 2;
}

void TMarginkForm::SetupPaper() {
    const int choice = ChooseOneOfTwo(QStringLiteral("设置自定义纸张大小"),
                                      QStringLiteral("设置标准纸张大小"), QStringLiteral("设置选择窗口"));
    TReportTemplate& page = m_grid->Page();
    TReportDesignEngine& engine = TReportDesignEngine::Current();
    if (choice == 1) {
        TSetPrintPaperForm paper(this);
        paper.QVEdit1->setText(QString::number(WidthToMillimetres(page.SavedPageWidth)));
        paper.QVEdit2->setText(QString::number(HeightToMillimetres(page.SavedPageHeight)));
        if (paper.exec() != QDialog::Accepted)
            return;
        const int width = paper.QVEdit1->text().trimmed().toInt();
        const int height = paper.QVEdit2->text().trimmed().toInt();
        m_grid->CustomPaperWidth = WidthToPixels(width);
        m_grid->CustomPaperHeight = HeightToPixels(height);
        m_grid->SetWndSize(m_grid->CustomPaperWidth, m_grid->CustomPaperHeight);
        if (m_fitView)
            m_fitView();
        // The paper is the size typed, which the template keeps as the printer takes it:
        // upright, and turned where it is wider than long.
        page.PaperSize = UserPaper;
        page.PaperOrientation = Portrait;
        page.PaperLength = height * 10;
        page.PaperWidth = width * 10;
        if (engine.HandPaperToPrinter && engine.ReadPaperFromPrinter) {
            engine.HandPaperToPrinter(page);
            engine.ReadPaperFromPrinter(page);
        }
    } else if (choice == 2 && engine.PrinterSetup) {
        engine.PrinterSetup(this);
        if (engine.ReadPaperFromPrinter)
            engine.ReadPaperFromPrinter(page);
        page.SavedPageWidth = 0;
        m_grid->CalcWndSize();
        if (m_fitView)
            m_fitView();
    }
}

void TMarginkForm::confirm() {
    const TReportTemplate& page = m_grid->Page();
    if (!TMarginFields::Inside(this, LeftMargin->value(), TopMargin->value(), RightMargin->value(),
                               BottomMargin->value(), page.PageWidth, page.PageHeight))
        return;
    m_grid->SetMargin(LeftMargin->value(), TopMargin->value(), RightMargin->value(), BottomMargin->value());
    accept();
}

void TMarginkForm::reject() {
    // Whatever "Setup" changed goes back, also for a template that never had a paper set.
    TReportTemplate& page = m_grid->Page();
    page.PaperSize = m_remembered.Size;
    page.PaperOrientation = m_remembered.Orientation;
    page.PaperLength = m_remembered.Length;
    page.PaperWidth = m_remembered.Width;
    if (TReportDesignEngine::Current().HandPaperToPrinter)
        TReportDesignEngine::Current().HandPaperToPrinter(page);
    m_grid->SetWndSize(m_remembered.PageWidth, m_remembered.PageHeight);
    if (m_fitView)
        m_fitView();
    QDialog::reject();
}
