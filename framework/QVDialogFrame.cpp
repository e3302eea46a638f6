#include "framework/QVDialogFrame.h"

#include "platform/desktop/CloseBoxOnly.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// The title bar of every dialog: the caption, the window menu and the close box. A title bar
// asked for without any box at all leaves the boxes to the window manager, which then gives it
// every one, minimise and maximise included; so a dialog without a close box of its own gets one.
Qt::WindowFlags dialogFlags() {
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowCloseButtonHint;
}

// Once a framed dialog has the size it shows with, it keeps it: a chooser grows to its options as
// it shows, and the window manager reads the new size hints of a window it already frames.
class DialogFrameFilter final : public QObject {
public:
    explicit DialogFrameFilter(QDialog& dialog)
        : QObject(&dialog)
        , m_dialog(dialog) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_dialog && event->type() == QEvent::Show && !event->spontaneous())
            QTimer::singleShot(0, &m_dialog, [dialog = &m_dialog] { dialog->setFixedSize(dialog->size()); });
        return false;
    }

private:
    QDialog& m_dialog;
};

// A window the window manager can keep a dialog over: one on the screen, not one still on its way
// there (a list asking its questions as it shows), which the manager would not know as an owner.
bool onScreen(const QWidget* window) {
    return window && window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed();
}

} // namespace

void FrameDialog(QDialog& dialog) {
    const Qt::WindowFlags onTop = dialog.windowFlags() & Qt::WindowStaysOnTopHint;
    dialog.setWindowFlags(dialogFlags() | onTop);
    CloseBoxOnly(dialog);
    dialog.installEventFilter(new DialogFrameFilter(dialog));
}

QWidget* DialogOwner(QWidget* owner) {
    // A dialog made for a window not yet on the screen would otherwise belong to no window the
    // user sees, and the manager would hold it over the program's hidden leader window.
    for (QWidget* window = owner ? owner->window() : nullptr; window;
         window = window->parentWidget() ? window->parentWidget()->window() : nullptr) {
        if (onScreen(window))
            return window;
    }
    for (QWidget* window : {QApplication::activeModalWidget(), QApplication::activeWindow()}) {
        if (onScreen(window))
            return window;
    }
    return nullptr;
}

void GiveOwner(QWidget& dialog, QWidget* served) {
    if (dialog.parentWidget())
        return;
    if (QWidget* owner = DialogOwner(served))
        dialog.setParent(owner, dialog.windowFlags());
}

void KeepOver(QWidget& window, QWidget* served) {
    // The owner the window manager sees is the transient parent of the native window, which Qt
    // takes from the widget's parent when it makes the window, and reads when the window maps.
    QWidget* owner = DialogOwner(served);
    if (!owner || owner == &window)
        return;
    window.winId();
    if (QWindow* handle = window.windowHandle())
        handle->setTransientParent(owner->windowHandle());
}

int ExecFor(QDialog& dialog, QWidget* served) {
    KeepOver(dialog, served);
    if (QWidget* owner = DialogOwner(served); owner && owner != &dialog)
        dialog.move(owner->geometry().center() - dialog.rect().center());
    return dialog.exec();
}
