#pragma once

class QDialog;
class QWidget;

// How a dialog of the program stands on the desktop: over the window it serves, which the window
// manager holds as its owner, and under a title bar without a minimise or a maximise box.

// Makes a dialog one of the program's dialogs on the desktop: the title bar above with only a close
// box (a dialog that stays on top still does), and the size the dialog has when it shows kept, so
// that no window manager offers to maximise it. The close box closes the dialog without OK, also
// where the dialog was designed without one and its Esc presses OK: a title bar asked for without
// any box gets every box from the window manager, and a box that chose would choose what the user
// only meant to leave.
void FrameDialog(QDialog& dialog);

// The window a dialog opened now serves: the given owner's window once it shows, else the first
// window on the screen that the owner's window stands over (the main window under a list whose
// start-up questions come before it shows), else the modal window the user is answering, else the
// active window; nullptr before any window shows.
QWidget* DialogOwner(QWidget* owner = nullptr);

// Gives a dialog that its maker made without an owner the window it serves (as DialogOwner finds
// it from the given widget) as its owner, before it first shows; an owned dialog stays as it is.
void GiveOwner(QWidget& dialog, QWidget* served);

// Keeps a window that no window owns (a progress window, a window the program keeps for all) over
// the window it serves now, as the window manager sees it, from its next showing on.
void KeepOver(QWidget& window, QWidget* served);

// Shows a dialog that another window keeps (a picker kept between uses) modally for the window it
// serves now: owned by that window as the window manager sees it, and over its middle. The
// keeper still owns and frees it.
int ExecFor(QDialog& dialog, QWidget* served);
