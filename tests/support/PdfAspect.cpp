#include "tests/support/PdfAspect.h"

#include "tests/support/PdfText.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

QList<double> UnstretchedAspects(const QList<QPair<QFont, QString>>& words) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("unstretched.pdf"));
    {
        QPdfWriter writer(path);
        writer.setResolution(300);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        const int lineHeight = 150;
        const int perPage = (writer.height() - lineHeight) / lineHeight;
        for (qsizetype i = 0; i < words.size(); ++i) {
            if (i > 0 && i % perPage == 0)
                writer.newPage();
            QFont font = words[i].first;
            font.setPixelSize(60);
            painter.setFont(font);
            painter.drawText(100, lineHeight * (1 + int(i % perPage)), words[i].second);
        }
    }
    QList<double> aspects;
    const QList<PdfWord> printed = PdfWords(path);
    for (const PdfWord& word : printed)
        aspects.append(word.Box.width() / word.Box.height());
    // A word pdftotext split or joined leaves the lists unequal: no measure then.
    if (aspects.size() != words.size())
        return {};
    return aspects;
}
