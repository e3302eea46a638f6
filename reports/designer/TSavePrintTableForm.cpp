#include "reports/designer/TSavePrintTableForm.h"

#include "framework/QVFun.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TSavePrintTableForm::TSavePrintTableForm(QWidget* owner)
    : TQVDialog(owner)
    , TitleEdit(new QLineEdit(this)) {
    setObjectName(QStringLiteral("SavePrintTableForm"));
    setWindowTitle(QStringLiteral("报表模板标题录入编辑选择窗口"));
    TitleEdit->setObjectName(QStringLiteral("TitleEdit"));
    TitleEdit->setMaxLength(50);
    TitleEdit->setMinimumWidth(300);
    auto* ok = new QPushButton(QStringLiteral("确定[F3]"), this);
    auto* close = new QPushButton(QStringLiteral("关闭[F12]"), this);
    ok->setObjectName(QStringLiteral("button_ok"));
    close->setObjectName(QStringLiteral("button_close"));
    ok->setAutoDefault(false);
    close->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &TSavePrintTableForm::confirm);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("报表模板标题"), this));
    layout->addWidget(TitleEdit);
    layout->addLayout(row);
}

QString TSavePrintTableForm::Title() const {
    return TitleEdit->text();
}

void TSavePrintTableForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F3)
        confirm();
    else if (event->key() == Qt::Key_F12)
        reject();
    else if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        QDialog::keyPressEvent(event);
}

void TSavePrintTableForm::FormShow() {
    TitleEdit->setFocus();
}

void TSavePrintTableForm::confirm() {
    if (TitleEdit->text().trimmed().isEmpty()) {
        ShowPromptFor(this, QStringLiteral("必须输入报表模板标题"));
        TitleEdit->setFocus();
        return;
    }
    accept();
}
