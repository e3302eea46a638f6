#include "reports/designer/TMarginForm.h"

#include "framework/QVFun.h"
#include "platform/base/Exceptions.h"
#include "reports/control/TReportControl.h"
#include "reports/designer/TMarginkForm.h"
#include "reports/designer/TReportDesignEngine.h"
#include "windowkit/forms/QVGuards.h"

#include <QPushButton>
#include <QSpinBox>

TMarginForm::TMarginForm(QWidget* owner)
    : TTavrinForm(owner, DialogTag{})
    , m_grid(new TReportControl(this)) {
    setObjectName(QStringLiteral("MarginForm"));
    setWindowTitle(QStringLiteral("报表属性设置"));
    m_grid->hide();
    const MarginBody body = buildMarginBody(QStringLiteral("输入参数"));
    LeftMargin = body.Left;
    TopMargin = body.Top;
    RightMargin = body.Right;
    BottomMargin = body.Bottom;
    OKBtn = body.Ok;
    // The printer set-up dialog belongs to the engine; without it there is nothing to set up.
    body.Setup->setEnabled(bool(TReportDesignEngine::Current().PrinterSetup));
    connect(body.Setup, &QPushButton::clicked, this, &TMarginForm::setupPaper);
    connect(OKBtn, &QPushButton::clicked, this, &TMarginForm::confirm);
    connect(body.Cancel, &QPushButton::clicked, this, [this] {
        Changed = false;
        reject();
    });
}

std::unique_ptr<TMarginForm> TMarginForm::CreateForFile(QWidget* owner, TFileName fileName) {
    QString file;
    try {
        file = fileName();
    } catch (const Exception& error) {
        ShowPromptFor(owner, error.message());
        return nullptr;
    }
    std::unique_ptr<TMarginForm> form(new TMarginForm(owner));
    form->m_fileName = std::move(fileName);
    form->LoadTemplate(file);
    return form;
}

bool TMarginForm::LoadTemplate(const QString& fileName) {
    Changed = false;
    bool loaded = false;
    try {
        loaded = m_grid->LoadFromFile(fileName);
    } catch (const Exception& error) {
        ShowPromptFor(this, error.message());
    }
    OKBtn->setEnabled(loaded);
    if (!loaded)
        return false;
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    m_grid->GetMargin(left, top, right, bottom);
    LeftMargin->setValue(left);
    TopMargin->setValue(top);
    RightMargin->setValue(right);
    BottomMargin->setValue(bottom);
    const TReportTemplate& page = m_grid->Page();
    m_loadedPaper = {page.PaperSize, page.PaperOrientation, page.PaperLength, page.PaperWidth};
    m_loadedPage = QSize(page.PageWidth, page.PageHeight);
    if (TReportDesignEngine::Current().HandPaperToPrinter)
        TReportDesignEngine::Current().HandPaperToPrinter(page);
    return true;
}

void TMarginForm::setupPaper() {
    TReportDesignEngine& engine = TReportDesignEngine::Current();
    Changed = engine.PrinterSetup(this);
    if (Changed && engine.ReadPaperFromPrinter)
        engine.ReadPaperFromPrinter(m_grid->Page());
}

void TMarginForm::confirm() {
    TReportTemplate& page = m_grid->Page();
    const bool paperChanged = std::array<std::int32_t, 4>{page.PaperSize, page.PaperOrientation,
                                                          page.PaperLength, page.PaperWidth} != m_loadedPaper;
    // The page follows a paper chosen anew, large enough to hold the table whole; otherwise it
    // stays the file's, whatever the printer at hand would make of it.
    if (paperChanged) {
        page.SavedPageWidth = 0;
        m_grid->CalcWndSize();
        page.GrowToHoldLines();
        m_grid->SetWndSize(page.PageWidth, page.PageHeight);
    } else {
        m_grid->SetWndSize(m_loadedPage.width(), m_loadedPage.height());
    }
    if (!TMarginFields::Inside(this, LeftMargin->value(), TopMargin->value(), RightMargin->value(),
                               BottomMargin->value(), page.PageWidth, page.PageHeight))
        return;
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    m_grid->GetMargin(left, top, right, bottom);
    if (!paperChanged && left == LeftMargin->value() && top == TopMargin->value() &&
        right == RightMargin->value() && bottom == BottomMargin->value()) {
        Changed = true;
        accept();
        return;
    }
    if (!MayUseServedRight(this, rcPrint))
        return;
    m_grid->SetMargin(LeftMargin->value(), TopMargin->value(), RightMargin->value(), BottomMargin->value());
    try {
        m_grid->SaveToFile(m_fileName());
    } catch (const Exception& error) {
        ShowPromptFor(this, error.message());
        return;
    }
    m_grid->ClearTemplate();
    Changed = true;
    accept();
}
