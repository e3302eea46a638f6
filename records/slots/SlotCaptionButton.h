#pragma once

#include <QFont>
#include <QRect>
#include <QToolButton>

// A slot's button in a layout designer, which shows the caption of the field the slot holds:
// the caption is drawn whole within the button, clear of the preview box the button runs up
// to, wrapped and with a narrower font where one line does not hold it.
class TSlotCaptionButton : public QToolButton {
    Q_OBJECT

public:
    explicit TSlotCaptionButton(QWidget* parent = nullptr);

    // Where the caption is drawn, and with which font.
    QRect CaptionRect() const;
    QFont CaptionFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
