#include "reports/run/REPMESS.h"

#include "platform/desktop/CloseBoxOnly.h"

#include <QFont>
#include <QLabel>

namespace {

QLabel* label(QWidget* parent, const char* name, const QString& text, const QColor& colour, int pixels,
              bool bold, int x, int y) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    QFont font(QStringLiteral("楷体_GB2312"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    l->setFont(font);
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, colour);
    l->setPalette(palette);
    l->move(x, y);
    l->adjustSize();
    return l;
}

} // namespace

TREPmessform::TREPmessform(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("REPmessform"));
    setWindowTitle(QStringLiteral("提示"));
    setFixedSize(237, 91);
    // No box of its own: the engine hides the box when its pages are written, and passes no window
    // events on while it writes them, so a close box could do nothing. Openbox draws one anyway;
    // this keeps its minimise and maximise boxes off.
    CloseBoxOnly(*this);
    Label2 = label(this, "Label2", QStringLiteral("正在处理："), Qt::blue, 16, true, 80, 20);
    Label3 = label(this, "Label3", QStringLiteral("第"), Qt::yellow, 14, false, 86, 51);
    Label1 = label(this, "Label1", QString(), Qt::red, 14, true, 109, 51);
    Label4 = label(this, "Label4", QStringLiteral("页"), Qt::yellow, 14, false, 133, 51);
}

void TREPmessform::SetPage(int page) {
    Label1->setText(QString::number(page));
    Label1->adjustSize();
    if (isVisible())
        repaint();
}
