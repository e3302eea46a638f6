#pragma once

#include "framework/QVGlobal.h"

#include <QString>
#include <QWidget>

enum TBorderLine : quint8 { blNone, blRaised, blLowered };
enum TTextStyle : quint8 { txNone, txLowered, txRaised };

// The panel of the title strip of the record and attachment windows: a flat face over an
// optional drop shadow, a one-pixel border in a light and a dark colour, and an embossed
// caption. Children laid out in it take the face's area.
class TQVPanel : public QWidget {
    Q_OBJECT

public:
    // The desktop's button face.
    static constexpr TColor clBtnFace = 0xF0F0F0;

    explicit TQVPanel(QWidget* parent = nullptr);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    // Horizontal alignment of the caption.
    Qt::Alignment Alignment() const { return m_alignment; }
    void SetAlignment(Qt::Alignment alignment);

    TBorderLine BorderLine() const { return m_borderLine; }
    void SetBorderLine(TBorderLine borderLine);
    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    // The light border colour, also the emboss of the caption.
    TColor Color_High() const { return m_colorHigh; }
    void SetColor_High(TColor color);
    TColor Color_Low() const { return m_colorLow; }
    void SetColor_Low(TColor color);
    TColor FaceColor() const { return m_faceColor; }
    void SetFaceColor(TColor color);
    TColor ShadowColor() const { return m_shadowColor; }
    void SetShadowColor(TColor color);
    // The face's offset from its shadow, 0 to 10 pixels.
    int ShadowWidth() const { return m_shadowWidth; }
    void SetShadowWidth(int width);
    TTextStyle TextStyle() const { return m_textStyle; }
    void SetTextStyle(TTextStyle style);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    template <typename T> void change(T& member, T value);
    void updateChildArea();

    QString m_caption;
    Qt::Alignment m_alignment = Qt::AlignHCenter;
    TBorderLine m_borderLine = blRaised;
    TColor m_color = clBtnFace;
    TColor m_colorHigh = 0xE0E8E8;
    TColor m_colorLow = 0x688DA2;
    TColor m_faceColor = clBtnFace;
    TColor m_shadowColor = 0x808080;
    int m_shadowWidth = 2;
    TTextStyle m_textStyle = txRaised;
};
