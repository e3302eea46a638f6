#pragma once

#include "framework/QVDialog.h"

class QPushButton;
class QSpinBox;

// The base of the margin dialogs. They are made only through their CreateDialog, for one
// showing; there is no ordinary constructor to call by mistake.
class TTavrinForm : public TQVDialog {
    Q_OBJECT

protected:
    struct DialogTag {};
    TTavrinForm(QWidget* owner, DialogTag);

    // The body the margin dialogs share: the four margins and the paper's "Setup" in a group
    // titled groupTitle, with "确定" (the default) and "取消" under it.
    struct MarginBody {
        QSpinBox* Left;
        QSpinBox* Top;
        QSpinBox* Right;
        QSpinBox* Bottom;
        QPushButton* Setup;
        QPushButton* Ok;
        QPushButton* Cancel;
    };
    MarginBody buildMarginBody(const QString& groupTitle);
};
