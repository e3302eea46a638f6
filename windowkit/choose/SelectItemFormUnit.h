#pragma once

#include "framework/QVDialog.h"

class QPushButton;
class TRadioGroup;

// The radio choice window with "确定" only, which also answers Esc: the user picks one of the
// options, and leaving always leaves one chosen. Used for a choice with a preselected option
// and for the sort order of a list; it grows to the options it is given.
class TSelectItemForm : public TQVDialog {
    Q_OBJECT

public:
    explicit TSelectItemForm(QWidget* parent = nullptr);

    TRadioGroup* RadioGroup;
    QPushButton* Button_ok;
    // The chosen option counted from 1; set by OK.
    int Choice = 0;

    void Button_okClick();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
