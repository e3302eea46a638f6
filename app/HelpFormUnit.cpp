#include "app/HelpFormUnit.h"

#include <QFile>
#include <QImage>
#include <QList>
#include <QPair>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

// The page's pictures are screenshots of a whole screen: each wider than the page is drawn at
// the page's width, so that the page reads without scrolling sideways.
void fitPictures(QTextBrowser& browser, int width) {
    QList<QPair<int, QTextImageFormat>> wide;
    for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            const QImage picture = QImage::fromData(
                browser.loadResource(QTextDocument::ImageResource, QUrl(format.name())).toByteArray());
            if (picture.isNull() || picture.width() <= width)
                continue;
            format.setWidth(width);
            format.setHeight(double(picture.height()) * width / picture.width());
            wide.append({fragment.position(), format});
        }
    QTextCursor cursor(browser.document());
    for (const auto& [position, format] : wide) {
        cursor.setPosition(position);
        cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
        cursor.setCharFormat(format);
    }
}

} // namespace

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
    // The page names its pictures as the repository holds them, beside it under docs/.
    HelpText->setSearchPaths({QStringLiteral(":/help")});
    QFile readme(QStringLiteral(":/help/README.md"));
    if (readme.open(QIODevice::ReadOnly))
        HelpText->setMarkdown(QString::fromUtf8(readme.readAll()));
    fitPictures(*HelpText, PictureWidth);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(HelpText);
}
