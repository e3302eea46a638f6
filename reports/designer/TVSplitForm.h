#pragma once

#include "framework/QVDialog.h"

class QSpinBox;

// Into how many cells (2 to 50) the selected cell is split.
class TVSplitForm : public TQVDialog {
    Q_OBJECT

public:
    explicit TVSplitForm(QWidget* owner = nullptr);

    QSpinBox* VSplitCount;
};
