#include "platform/desktop/CloseBoxOnly.h"

#include <QEvent>
#include <QWidget>

namespace {

// Openbox draws a minimise and a maximise box on every dialog whatever the program asks of its
// title bar (it reads no box from the Motif hints, and draws the maximise box on a dialog that
// cannot change size), and draws neither on a toolbar torn off from its program. So the dialog
// tells the manager first that it is such a toolbar, then that it is a dialog, which the managers
// that take no box from a toolbar's type read instead. The type reaches the server only when set
// on a native window, which a dialog has by its showing and gets anew with a new owner: it is set
// afresh at every showing, before the window maps.
class ToolbarTypeFilter final : public QObject {
public:
    explicit ToolbarTypeFilter(QWidget& dialog)
        : QObject(&dialog)
        , m_dialog(dialog) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_dialog && event->type() == QEvent::Show && !event->spontaneous()) {
            m_dialog.setAttribute(Qt::WA_X11NetWmWindowTypeToolBar, false);
            m_dialog.setAttribute(Qt::WA_X11NetWmWindowTypeToolBar, true);
        }
        return false;
    }

private:
    QWidget& m_dialog;
};

} // namespace

void CloseBoxOnly(QWidget& dialog) {
    dialog.installEventFilter(new ToolbarTypeFilter(dialog));
}
