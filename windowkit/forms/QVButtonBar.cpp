#include "windowkit/forms/QVButtonBar.h"

#include "framework/QVPanelUnit.h"
#include "windowkit/forms/QV3DLABELUnit.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

QFrame* NamedPanel(QWidget* parent, const char* name) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    return frame;
}

QFrame* CentredButtonBar(QWidget* holder, const char* name) {
    auto* outer = new QHBoxLayout(holder);
    outer->setContentsMargins(0, 0, 0, 0);
    QFrame* bar = NamedPanel(holder, name);
    outer->addStretch(1);
    outer->addWidget(bar);
    outer->addStretch(1);
    auto* buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(0, 0, 0, 0);
    return bar;
}

QToolButton* BarButton(QFrame* bar, const char* name, const QString& caption, int width) {
    auto* button = new QToolButton(bar);
    bar->layout()->addWidget(button);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    button->setEnabled(false);
    if (width > 0)
        button->setFixedWidth(width);
    return button;
}

TTitleStrip AddTitleStrip(QWidget* window, const QSize& size, const QRect& labelGeometry,
                          bool labelAutoSize) {
    TTitleStrip strip{};
    strip.Holder = new QWidget(window);
    strip.Holder->setObjectName(QStringLiteral("Panel4"));
    strip.Holder->setFixedHeight(size.height());
    static_cast<QVBoxLayout*>(window->layout())->insertWidget(0, strip.Holder);
    strip.Panel = new TQVPanel(strip.Holder);
    strip.Panel->setObjectName(QStringLiteral("QVPanel1"));
    strip.Panel->setGeometry(QRect(QPoint(0, 0), size));
    strip.Label = new TQV3DLabel(strip.Panel);
    strip.Label->setObjectName(QStringLiteral("Label2400"));
    if (!labelAutoSize)
        strip.Label->SetAutoSize(false);
    strip.Label->setGeometry(labelGeometry);
    QFont titleFont(QStringLiteral("楷体_GB2312"));
    titleFont.setPixelSize(16);
    strip.Label->setFont(titleFont);
    return strip;
}

void GildTitleStrip(const TTitleStrip& strip) {
    strip.Panel->SetFaceColor(0xFFC246);
    strip.Panel->SetShadowWidth(0);
    strip.Label->SetDrawType(dtLightInsert);
    strip.Label->SetLightColor(0xFFFFFF);
    strip.Label->SetDarkColor(0x000000);
    strip.Label->SetTransparent(true);
}
