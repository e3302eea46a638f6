#pragma once

#include "framework/QVDialog.h"
#include <QColor>

class QLabel;

// A text colour and a background colour, shown on a sample.
class TColorForm : public TQVDialog {
    Q_OBJECT

public:
    explicit TColorForm(QWidget* owner = nullptr);

    QLabel* Sample;
    QColor TextColor() const;
    QColor BackColor() const;
    void SetTextColor(const QColor& color);
    void SetBackColor(const QColor& color);

private:
    void pick(bool text);
};
