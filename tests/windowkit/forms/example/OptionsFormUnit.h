#pragma once

#include "windowkit/forms/QVDFormUnit.h"

class TQVDBEdit;
class TQVNDBGrid;
class TQVPageControl;

// The options window: the program's yes/no options as a list, and the chosen option's value
// in an edit. The smallest complete data window, written as every data window is.
class TOptionsForm : public TQVDForm {
    Q_OBJECT

public:
    explicit TOptionsForm(QWidget* owner = nullptr);

    TQVPageControl* Pages;
    TQVNDBGrid* Grid;
    TQVDBEdit* Value;

protected:
    void FormShow() override;
};
