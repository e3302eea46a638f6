#include "reports/designer/TVSplitForm.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TVSplitForm::TVSplitForm(QWidget* owner)
    : TQVDialog(owner) {
    setObjectName(QStringLiteral("VSplitForm"));
    setWindowTitle(QStringLiteral("横向拆分单元格"));
    auto* group = new QGroupBox(QStringLiteral("拆分个数"), this);
    VSplitCount = new QSpinBox(group);
    VSplitCount->setObjectName(QStringLiteral("VSplitCount"));
    VSplitCount->setRange(2, 50);
    VSplitCount->setValue(2);
    auto* inside = new QVBoxLayout(group);
    inside->addWidget(VSplitCount);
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
