#pragma once

#include "framework/QVDialog.h"

class QCloseEvent;
class QFrame;
class QProgressBar;
class QPushButton;
class TAnimate;

// The small stay-on-top window of the progress dialog: an animation, up to three bars and a
// stop button that only records the request.
class TThreadForm : public TQVDialog {
    Q_OBJECT

public:
    explicit TThreadForm(QWidget* parent = nullptr);

    QFrame* Panel1 = nullptr;
    TAnimate* Animate1 = nullptr;
    QProgressBar* ProgressBar3 = nullptr;
    QProgressBar* ProgressBar2 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* button_close = nullptr;

    // Set by "停止"; cleared when the window shows.
    bool StopRequest = false;

    // A progress window on the screen, nullptr when none shows.
    static TThreadForm* Showing();

    void button_closeClick();

protected:
    // A fresh stop request and the default cursor over the window, in the middle of the screen.
    void FormShow() override;
    // The window has the close box of every dialog (FrameDialog), although it was designed without
    // one: the box asks the work to stop, as "停止" does, and the window stays until the work ends,
    // so that a closed window never hides work still going on.
    void closeEvent(QCloseEvent* event) override;
};
