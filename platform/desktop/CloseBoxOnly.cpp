#include "platform/desktop/CloseBoxOnly.h"

#include <QChildEvent>
#include <QDialog>
#include <QEvent>
#include <QWidget>
#include <algorithm>

namespace {

// Openbox draws a minimise and a maximise box on every dialog whatever the program asks of its
// title bar (it reads no box from the Motif hints, and draws the maximise box on a dialog that
// cannot change size), and draws neither on a toolbar torn off from its program. So the dialog
// tells the manager first that it is such a toolbar, then that it is a dialog, which the managers
// that take no box from a toolbar's type read instead. The type reaches the server only when set
// on a native window, which a dialog has by its showing and gets anew with a new owner: it is set
// afresh at every showing, before the window maps. A dialog made over it is polished before its
// own showing, in time to be given the same title bar.
class ToolbarTypeFilter final : public QObject {
public:
    ToolbarTypeFilter(QWidget& dialog, bool ownBoxes)
        : QObject(&dialog)
        , m_dialog(dialog)
        , m_ownBoxes(ownBoxes) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &m_dialog)
            return false;
        if (event->type() == QEvent::Show && !event->spontaneous()) {
            m_dialog.setAttribute(Qt::WA_X11NetWmWindowTypeToolBar, false);
            m_dialog.setAttribute(Qt::WA_X11NetWmWindowTypeToolBar, true);
        } else if (m_ownBoxes && event->type() == QEvent::ChildPolished) {
            auto* box = qobject_cast<QDialog*>(static_cast<QChildEvent*>(event)->child());
            if (box && box->isWindow() && !watchedBy(*box))
                CloseBoxOnly(*box);
        }
        return false;
    }

    // True when the dialog already has its title bar from a filter of this kind.
    static bool watchedBy(const QWidget& dialog) {
        const QObjectList& children = dialog.children();
        return std::any_of(children.begin(), children.end(), [](const QObject* child) {
            return dynamic_cast<const ToolbarTypeFilter*>(child);
        });
    }

private:
    QWidget& m_dialog;
    const bool m_ownBoxes;
};

} // namespace

void CloseBoxOnly(QWidget& dialog) {
    dialog.installEventFilter(new ToolbarTypeFilter(dialog, false));
}

void CloseBoxOnlyWithOwnBoxes(QWidget& dialog) {
    dialog.installEventFilter(new ToolbarTypeFilter(dialog, true));
}
