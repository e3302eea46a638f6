#include "framework/WebLabel.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QPalette>
#include <QUrl>

TWebLabel::TWebLabel(QWidget* parent)
    : QLabel(parent) {
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    setText(QStringLiteral("mailto:support@example.com"));
    SetFontColor(m_fontColor);
}

void TWebLabel::SetFontColor(TColor color) {
    m_fontColor = color;
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, TColorToQColor(color));
    setPalette(palette);
}

void TWebLabel::DoErrorLoading() {
    if (OnErrorLoading)
        OnErrorLoading(*this, QStringLiteral("Unable to load browser"));
}

void TWebLabel::DoHover() {
    if (OnHover)
        OnHover();
}

void TWebLabel::mousePressEvent(QMouseEvent* event) {
    m_pressedColor = m_fontColor;
    if (event->button() == Qt::LeftButton)
        SetFontColor(ClickColor);
}

void TWebLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    SetFontColor(m_pressedColor);
    if (!QDesktopServices::openUrl(QUrl::fromUserInput(URLAdd)))
        DoErrorLoading();
}

void TWebLabel::mouseMoveEvent(QMouseEvent* event) {
    if (!EnableHover)
        return;
    SetFontColor(HoverColor);
    DoHover();
}
