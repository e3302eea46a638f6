#pragma once

#include "framework/QVDialog.h"

class QCheckBox;
class QSpinBox;

// The four borders of the selected cells: on or off and 1 or 2 pixels wide.
class TBorderForm : public TQVDialog {
    Q_OBJECT

public:
    explicit TBorderForm(QWidget* owner = nullptr);

    QCheckBox* LeftBox;
    QCheckBox* TopBox;
    QCheckBox* RightBox;
    QCheckBox* BottomBox;
    QSpinBox* SpinEdit1; // left width
    QSpinBox* SpinEdit2; // top
    QSpinBox* SpinEdit3; // right
    QSpinBox* SpinEdit4; // bottom
};
