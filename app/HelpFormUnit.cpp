#include "app/HelpFormUnit.h"

#include <QFile>
#include <QTextBrowser>
#include <QVBoxLayout>

THelpForm::THelpForm(QWidget* owner)
    // Over the main window, like every window it opens (see TQVBaseForm).
    : QWidget(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                         Qt::WindowCloseButtonHint) {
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
