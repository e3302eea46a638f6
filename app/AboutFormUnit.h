/*
 * Declares a dialog with its child widgets as public pointers; Qt's parent-child ownership deletes
 * them with the dialog.
 */
#pragma once

#include "framework/QVDialog.h"

class QLabel;
class QPushButton;

// The about box of the help menu.
class TAboutForm : public TQVDialog {
    Q_OBJECT

public:
    explicit TAboutForm(QWidget* parent = nullptr);

    QLabel* ProgramIcon = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* Comments = nullptr;
    QPushButton* OKButton = nullptr;
};
