#pragma once

#include "framework/QVGlobal.h"

#include <QPointer>
#include <QWidget>
#include <functional>

// The effect of a title label: none, a drop shadow, or light and dark copies of the text one
// pixel away that make it look raised or engraved.
enum TDrawType : quint8 { dtNone, dtShadow, dtLightRaised, dtHeavyRaised, dtLightInsert, dtHeavyInsert };

// The label of window titles and headings. It paints its caption itself, with the effect
// copies under the text, and breaks lines at word boundaries whenever the text is wider than
// the label. Windows often set the caption, widen the label to a fixed width and then centre
// the text; changing the alignment keeps the width.
class TCustomExtLabel : public QWidget {
    Q_OBJECT

public:
    explicit TCustomExtLabel(QWidget* parent = nullptr);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);

    Qt::Alignment Alignment() const { return m_alignment; }
    // Repaints only; the label keeps its size.
    void SetAlignment(Qt::Alignment alignment);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool autoSize);
    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool wordWrap);
    bool ShowAccelChar() const { return m_showAccelChar; }
    void SetShowAccelChar(bool show);
    // Receives the focus when the caption's accelerator is pressed.
    QWidget* FocusControl() const { return m_focusControl; }
    void SetFocusControl(QWidget* control);
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool transparent);
    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    TColor LightColor() const { return m_lightColor; }
    void SetLightColor(TColor color);
    TColor DarkColor() const { return m_darkColor; }
    void SetDarkColor(TColor color);
    TDrawType DrawType() const { return m_drawType; }
    void SetDrawType(TDrawType drawType);
    int ShadowIndent() const { return m_shadowIndent; }
    // Values outside -50 .. 50 are ignored.
    void SetShadowIndent(int indent);

    std::function<void()> OnMouseEnter;
    std::function<void()> OnMouseLeave;

    // Sizes the label to its caption (when AutoSize), keeping the right edge of a
    // right-aligned label where it was.
    void AdjustBounds();

protected:
    virtual void MouseEnter();
    virtual void MouseLeave();
    // Draws the caption into the rectangle, or with measuring set only measures it.
    QRect DoDrawText(QPainter* painter, const QRect& rect, int flags, bool measuring) const;

    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateShortcut();

    QString m_caption;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    bool m_autoSize = true;
    bool m_wordWrap = false;
    bool m_showAccelChar = true;
    QPointer<QWidget> m_focusControl;
    bool m_transparent = false;
    TColor m_color = 0xF0F0F0;
    TColor m_lightColor = 0xFFFFFF;
    TColor m_darkColor = 0x000000;
    TDrawType m_drawType = dtLightRaised;
    int m_shadowIndent = 2;
    int m_shortcutId = 0;
};

class TQV3DLabel : public TCustomExtLabel {
    Q_OBJECT

public:
    using TCustomExtLabel::TCustomExtLabel;
};
