#include "reports/designer/TSetPrintPaperForm.h"

#include "framework/QVFun.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {

// Millimetres of the largest paper: its page, some 32500 pixels, is as large as a page gets.
constexpr int LargestPaper = 9000;

} // namespace

TSetPrintPaperForm::TSetPrintPaperForm(QWidget* owner)
    : TQVDialog(owner)
    , QVEdit1(new QLineEdit(this))
    , QVEdit2(new QLineEdit(this)) {
    setObjectName(QStringLiteral("SetPrintPaperForm"));
    setWindowTitle(QStringLiteral("自定义纸张大小设置窗口"));
    QVEdit1->setObjectName(QStringLiteral("QVEdit1"));
    QVEdit2->setObjectName(QStringLiteral("QVEdit2"));
    for (QLineEdit* edit : {QVEdit1, QVEdit2}) {
        edit->setMaxLength(7);
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), edit));
        edit->installEventFilter(this);
    }
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    ok->setObjectName(QStringLiteral("OKBtn"));
    close->setObjectName(QStringLiteral("CloseBtn"));
    ok->setAutoDefault(false);
    close->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &TSetPrintPaperForm::confirm);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("纸张宽度"), this), 0, 0);
    grid->addWidget(QVEdit1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("纸张高度"), this), 1, 0);
    grid->addWidget(QVEdit2, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("单位:毫米"), this), 2, 0, 1, 2);
    grid->addWidget(ok, 3, 0);
    grid->addWidget(close, 3, 1);
}

bool TSetPrintPaperForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TSetPrintPaperForm::FormShow() {
    QVEdit1->setFocus();
}

void TSetPrintPaperForm::confirm() {
    // A paper of no size would give a page of no pixels: a size must be a positive number, and
    // no larger than a template's page can be (TReportTemplate::MaxExtent pixels, some 9 metres).
    const auto refused = [this](QLineEdit* edit, const QString& missing, const QString& tooLarge) {
        const int millimetres = edit->text().trimmed().toInt();
        if (millimetres > 0 && millimetres <= LargestPaper)
            return false;
        ShowPromptFor(this, millimetres > 0 ? tooLarge : missing);
        edit->setFocus();
        return true;
    };
    if (refused(QVEdit1, QStringLiteral("必须输入纸张宽度"), QStringLiteral("纸张宽度不能超过9000毫米")) ||
        refused(QVEdit2, QStringLiteral("必须输入纸张高度"), QStringLiteral("纸张高度不能超过9000毫米")))
        return;
    accept();
}
