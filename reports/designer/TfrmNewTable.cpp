#include "reports/designer/TfrmNewTable.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmNewTable::TfrmNewTable(QWidget* owner)
    : TQVDialog(owner)
    , Edit1(new QLineEdit(QStringLiteral("10"), this))
    , Edit2(new QLineEdit(QStringLiteral("6"), this)) {
    setObjectName(QStringLiteral("frmNewTable"));
    setWindowTitle(QStringLiteral("请输入表格的行列的数目"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2->setObjectName(QStringLiteral("Edit2"));
    // No input method may bring other characters in either.
    for (QLineEdit* edit : {Edit1, Edit2}) {
        edit->installEventFilter(this);
        edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    }
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("行："), Edit1);
    form->addRow(QStringLiteral("列："), Edit2);
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    auto* cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    ok->setObjectName(QStringLiteral("OKBtn"));
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

bool TfrmNewTable::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool digit = key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9 &&
                       (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const bool allowed = digit || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Return ||
                         key->key() == Qt::Key_Enter;
    return !allowed;
}
