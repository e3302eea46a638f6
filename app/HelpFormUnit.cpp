#include "app/HelpFormUnit.h"

#include <QFile>
#include <QTextBrowser>
#include <QVBoxLayout>

THelpForm::THelpForm(QWidget* owner)
    : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("HelpForm"));
    setWindowTitle(QStringLiteral("帮助"));
    resize(760, 560);

    HelpText = new QTextBrowser(this);
    HelpText->setObjectName(QStringLiteral("HelpText"));
    HelpText->setOpenExternalLinks(true);
    QFile readme(QStringLiteral(":/help/README.md"));
    if (readme.open(QIODevice::ReadOnly))
        HelpText->setMarkdown(QString::fromUtf8(readme.readAll()));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(HelpText);
}
