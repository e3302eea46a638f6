#include "reports/designer/TColorForm.h"

#include "platform/desktop/QtDialog.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TColorForm::TColorForm(QWidget* owner)
    : TQVDialog(owner)
    , Sample(new QLabel(QStringLiteral("颜色设置"), this)) {
    setObjectName(QStringLiteral("ColorForm"));
    setWindowTitle(QStringLiteral("颜色设置"));
    Sample->setObjectName(QStringLiteral("Sample"));
    Sample->setAlignment(Qt::AlignCenter);
    Sample->setFrameShape(QFrame::Panel);
    Sample->setMinimumSize(180, 60);
    Sample->setAutoFillBackground(true);
    SetTextColor(Qt::black);
    SetBackColor(Qt::white);
    auto* front = new QPushButton(QStringLiteral("前景色"), this);
    auto* back = new QPushButton(QStringLiteral("背景色"), this);
    front->setObjectName(QStringLiteral("FrontBtn"));
    back->setObjectName(QStringLiteral("BackBtn"));
    connect(front, &QPushButton::clicked, this, [this] { pick(true); });
    connect(back, &QPushButton::clicked, this, [this] { pick(false); });
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    auto* cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    ok->setObjectName(QStringLiteral("OKBtn"));
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addWidget(front);
    row->addWidget(back);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Sample);
    layout->addLayout(row);
    layout->addWidget(buttons);
}

QColor TColorForm::TextColor() const {
    return Sample->palette().color(QPalette::WindowText);
}

QColor TColorForm::BackColor() const {
    return Sample->palette().color(QPalette::Window);
}

void TColorForm::SetTextColor(const QColor& color) {
    QPalette palette = Sample->palette();
    palette.setColor(QPalette::WindowText, color);
    Sample->setPalette(palette);
}

void TColorForm::SetBackColor(const QColor& color) {
    QPalette palette = Sample->palette();
    palette.setColor(QPalette::Window, color);
    Sample->setPalette(palette);
}

void TColorForm::pick(bool text) {
    QColorDialog dialog(text ? TextColor() : BackColor(), this);
    PrepareQtDialog(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (text)
        SetTextColor(dialog.selectedColor());
    else
        SetBackColor(dialog.selectedColor());
}
