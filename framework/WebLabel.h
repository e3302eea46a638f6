#pragma once

#include "framework/QVGlobal.h"

#include <QLabel>
#include <functional>

// A label that acts as a link: a left click opens its address with the desktop's handler for
// that kind of address (a web page in the browser, a mail-to address in the mail program).
class TWebLabel : public QLabel {
    Q_OBJECT

public:
    using TErrorLoading = std::function<void(TWebLabel& sender, const QString& message)>;

    explicit TWebLabel(QWidget* parent = nullptr);

    // The address opened on a left click.
    QString URLAdd;
    // The font colour while the left button is held down (red).
    TColor ClickColor = 0x0000FF;
    // The font colour once the mouse has moved over the label (teal), when EnableHover is set.
    TColor HoverColor = 0x808000;
    bool EnableHover = false;

    std::function<void()> OnHover;
    TErrorLoading OnErrorLoading;

    TColor FontColor() const { return m_fontColor; }
    void SetFontColor(TColor color);

protected:
    virtual void DoErrorLoading();
    virtual void DoHover();

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    TColor m_fontColor = 0xFF0000;
    TColor m_pressedColor = 0xFF0000;
};
