#include "reports/designer/TMarginForm.h"

#include "framework/QVFun.h"
#include "platform/base/Exceptions.h"
#include "reports/control/TReportControl.h"
#include "reports/designer/TMarginkForm.h"
#include "reports/designer/TReportDesignEngine.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TMarginForm::TMarginForm(QWidget* owner)
    : TTavrinForm(owner, DialogTag{})
    , m_grid(new TReportControl(this)) {
    setObjectName(QStringLiteral("MarginForm"));
    setWindowTitle(QStringLiteral("报表属性设置"));
    m_grid->hide();
    auto* group = new QGroupBox(QStringLiteral("输入参数"), this);
    LeftMargin = TMarginFields::Create(group, QStringLiteral("LeftMargin"));
    TopMargin = TMarginFields::Create(group, QStringLiteral("TopMargin"));
    RightMargin = TMarginFields::Create(group, QStringLiteral("RightMargin"));
    BottomMargin = TMarginFields::Create(group, QStringLiteral("BottomMargin"));
    auto* setup = new QPushButton(QStringLiteral("Setup"), group);
    setup->setObjectName(QStringLiteral("SetupBtn"));
    setup->setAutoDefault(false);
    // The printer set-up dialog belongs to the engine; without it there is nothing to set up.
    setup->setEnabled(bool(TReportDesignEngine::Current().PrinterSetup));
    connect(setup, &QPushButton::clicked, this,
            [this] { Changed = TReportDesignEngine::Current().PrinterSetup(this); });
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("左边距:"), group), 0, 0);
    grid->addWidget(LeftMargin, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("上边距:"), group), 0, 2);
    grid->addWidget(TopMargin, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("右边距:"), group), 1, 0);
    grid->addWidget(RightMargin, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("下边距:"), group), 1, 2);
    grid->addWidget(BottomMargin, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("打印纸:"), group), 2, 0);
    grid->addWidget(setup, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("单位:毫米"), group), 2, 3);
    OKBtn = new QPushButton(QStringLiteral("确定"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &TMarginForm::confirm);
    connect(cancel, &QPushButton::clicked, this, [this] {
        Changed = false;
        reject();
    });
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(OKBtn);
    row->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(row);
}

std::unique_ptr<TMarginForm> TMarginForm::CreateForFile(QWidget* owner, const QString& fileName) {
    std::unique_ptr<TMarginForm> form(new TMarginForm(owner));
    form->LoadTemplate(fileName);
    return form;
}

bool TMarginForm::LoadTemplate(const QString& fileName) {
    Changed = false;
    m_fileName = fileName;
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
    if (TReportDesignEngine::Current().HandPaperToPrinter)
        TReportDesignEngine::Current().HandPaperToPrinter(m_grid->Page());
    return true;
}

void TMarginForm::confirm() {
    m_grid->Page().SavedPageWidth = 0;
    m_grid->CalcWndSize();
    const TReportTemplate& page = m_grid->Page();
    if (!TMarginFields::Inside(this, LeftMargin->value(), TopMargin->value(), RightMargin->value(),
                               BottomMargin->value(), page.PageWidth, page.PageHeight))
        return;
    m_grid->SetMargin(LeftMargin->value(), TopMargin->value(), RightMargin->value(), BottomMargin->value());
    try {
        m_grid->SaveToFile(m_fileName);
    } catch (const Exception& error) {
        ShowPromptFor(this, error.message());
        return;
    }
    m_grid->ClearTemplate();
    Changed = true;
    accept();
}
