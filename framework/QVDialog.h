#pragma once

#include "framework/QVDialogFrame.h"

#include <QDialog>

// A plain dialog of the program (a picker, a chooser, a question of its own, a dialog of the
// template designer), which has no child component: it starts the same way each time the program shows it.
// FormShow runs on every show the program asks for, before the dialog is painted; a show by the window system
// (the dialog restored after a minimise) runs nothing. Its title bar has the close box and no
// minimise or maximise box, and it keeps the size it shows with (FrameDialog). Esc ends it as it
// ends any dialog, unless the dialog gives Esc to a button of its own; the close box ends it
// without OK.
class TQVDialog : public QDialog {
    Q_OBJECT

public:
    explicit TQVDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

protected:
    virtual void FormShow() {}
    void showEvent(QShowEvent* event) override;
};
