#include "reports/designer/TTavrinForm.h"

#include "reports/designer/TMarginkForm.h"
#include "windowkit/forms/QVGuards.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TTavrinForm::TTavrinForm(QWidget* owner, DialogTag)
    : TQVDialog(owner) {}

TTavrinForm::MarginBody TTavrinForm::buildMarginBody(const QString& groupTitle) {
    auto* group = new QGroupBox(groupTitle, this);
    MarginBody body{};
    body.Left = TMarginFields::Create(group, QStringLiteral("LeftMargin"));
    body.Top = TMarginFields::Create(group, QStringLiteral("TopMargin"));
    body.Right = TMarginFields::Create(group, QStringLiteral("RightMargin"));
    body.Bottom = TMarginFields::Create(group, QStringLiteral("BottomMargin"));
    body.Setup = new QPushButton(QStringLiteral("Setup"), group);
    body.Setup->setObjectName(QStringLiteral("SetupBtn"));
    body.Setup->setAutoDefault(false);
    // The paper's set-up is every user's of the margins.
    NameRoad(body.Setup, {});
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("左边距:"), group), 0, 0);
    grid->addWidget(body.Left, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("上边距:"), group), 0, 2);
    grid->addWidget(body.Top, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("右边距:"), group), 1, 0);
    grid->addWidget(body.Right, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("下边距:"), group), 1, 2);
    grid->addWidget(body.Bottom, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("打印纸:"), group), 2, 0);
    grid->addWidget(body.Setup, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("单位:毫米"), group), 2, 3);
    body.Ok = new QPushButton(QStringLiteral("确定"), this);
    body.Cancel = new QPushButton(QStringLiteral("取消"), this);
    body.Ok->setObjectName(QStringLiteral("OKBtn"));
    body.Cancel->setObjectName(QStringLiteral("CancelBtn"));
    body.Ok->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(body.Ok);
    row->addWidget(body.Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(row);
    return body;
}
