#include "reports/designer/TDiagonalForm.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

TDiagonalForm::TDiagonalForm(QWidget* owner)
    : TQVDialog(owner) {
    setObjectName(QStringLiteral("DiagonalForm"));
    setWindowTitle(QStringLiteral("斜线设置"));
    auto* group = new QGroupBox(QStringLiteral("斜线"), this);
    auto* grid = new QGridLayout(group);
    for (int i = 0; i < 6; ++i) {
        const QString side = i < 3 ? QStringLiteral("左斜线") : QStringLiteral("右斜线");
        Boxes[size_t(i)] = new QCheckBox(side + QString::number(i % 3 + 1), group);
        Boxes[size_t(i)]->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
        grid->addWidget(Boxes[size_t(i)], i % 3, i / 3);
    }
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    auto* cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    ok->setObjectName(QStringLiteral("OKBtn"));
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

std::int32_t TDiagonalForm::Mask() const {
    std::int32_t mask = 0;
    for (int i = 0; i < 6; ++i)
        if (Boxes[size_t(i)]->isChecked())
            mask |= (i < 3 ? 1 : 256) << (i % 3);
    return mask;
}
