#pragma once

#include "framework/QVDialog.h"

class QPushButton;
class TRadioGroup;

// The radio choice window with "确定" and "关闭": the user picks one of the options.
class TSelectItemQueryForm : public TQVDialog {
    Q_OBJECT

public:
    explicit TSelectItemQueryForm(QWidget* parent = nullptr);

    TRadioGroup* RadioGroup;
    QPushButton* Button_ok;
    QPushButton* Button_Close;
    // The chosen option counted from 1; set by OK.
    int Choice = 0;

    void Button_okClick();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Esc presses "确定".
    void keyPressEvent(QKeyEvent* event) override;
};
