#pragma once

#include "framework/QVDialogFrame.h"

#include <QDialog>

// A plain dialog of the program (a picker, a chooser, a question of its own), which has no
// child component: it starts the same way each time the program shows it. FormShow runs on
// every show the program asks for, before the dialog is painted; a show by the window system
// (the dialog restored after a minimise) runs nothing. Its title bar has the close box and no
// minimise or maximise box, and it keeps the size it shows with (FrameDialog). Esc ends it as it
// ends any dialog; its close box too, or, for a dialog designed without one, as its Esc does.
class TQVDialog : public QDialog {
    Q_OBJECT

public:
    explicit TQVDialog(QWidget* parent = nullptr, TCloseBox closeBox = TCloseBox::Rejects);

protected:
    virtual void FormShow() {}
    void showEvent(QShowEvent* event) override;
};
