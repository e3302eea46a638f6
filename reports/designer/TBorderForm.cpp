#include "reports/designer/TBorderForm.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TBorderForm::TBorderForm(QWidget* owner)
    : TQVDialog(owner) {
    setObjectName(QStringLiteral("BorderForm"));
    setWindowTitle(QStringLiteral("边框线"));
    auto* group = new QGroupBox(QStringLiteral("边框线"), this);
    auto* grid = new QGridLayout(group);
    const auto row = [&](int index, const QString& caption, const QString& boxName, const QString& spinName,
                         QCheckBox*& box, QSpinBox*& spin) {
        box = new QCheckBox(caption, group);
        box->setObjectName(boxName);
        box->setChecked(true);
        spin = new QSpinBox(group);
        spin->setObjectName(spinName);
        spin->setRange(1, 2);
        spin->setValue(1);
        grid->addWidget(box, index, 0);
        grid->addWidget(spin, index, 1);
    };
    row(0, QStringLiteral("左边线"), QStringLiteral("LeftBox"), QStringLiteral("SpinEdit1"), LeftBox,
        SpinEdit1);
    row(1, QStringLiteral("上边线"), QStringLiteral("TopBox"), QStringLiteral("SpinEdit2"), TopBox,
        SpinEdit2);
    row(2, QStringLiteral("右边线"), QStringLiteral("RightBox"), QStringLiteral("SpinEdit3"), RightBox,
        SpinEdit3);
    row(3, QStringLiteral("下边线"), QStringLiteral("BottomBox"), QStringLiteral("SpinEdit4"), BottomBox,
        SpinEdit4);

    auto* all = new QPushButton(QStringLiteral("添加全部"), this);
    auto* none = new QPushButton(QStringLiteral("取消全部"), this);
    all->setObjectName(QStringLiteral("AllBtn"));
    none->setObjectName(QStringLiteral("NoneBtn"));
    const auto tick = [this](bool on) {
        for (QCheckBox* box : {LeftBox, TopBox, RightBox, BottomBox})
            box->setChecked(on);
    };
    connect(all, &QPushButton::clicked, this, [tick] { tick(true); });
    connect(none, &QPushButton::clicked, this, [tick] { tick(false); });

    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    auto* cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    ok->setObjectName(QStringLiteral("OKBtn"));
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* side = new QVBoxLayout;
    side->addWidget(all);
    side->addWidget(none);
    side->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(group);
    top->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
}
