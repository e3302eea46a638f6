#pragma once

#include "framework/QVTypes.h"
#include "tests/support/TestInput.h"
#include "windowkit/forms/QVAppFormUnit.h"
#include "windowkit/forms/QVAppPopFormUnit.h"
#include "windowkit/forms/QVBasePopEditShowFormUnit.h"
#include "windowkit/forms/QVBasePopFormUnit.h"
#include "windowkit/forms/QVGuards.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <optional>

// The roads of the program's windows as the user finds them: every button of a window that opens
// another window, found by pressing it, and the window it opens walked in turn. The kit's command
// buttons (add, edit, delete, save, cancel, find, print, verify, OK, close, the moves), whose
// rights the kit applies, are no roads of their window's own.
namespace RoadWalk {

// A road found: the menu item the walk started from, the buttons pressed from its window on (the
// road itself last), the window the road stands in and what it named.
struct Found {
    QString Command;
    QStringList Path;
    QString Window;
    std::optional<QList<TGuardRight>> Needs;

    QString Name() const { return Window + QLatin1Char('/') + Path.last(); }
    QStringList Reaching() const { return Path.mid(0, Path.size() - 1); }
};

// A button of the window as the walk names it: its component name, or its class and its place
// among the window's unnamed buttons.
inline QString nameOf(QAbstractButton* button) {
    if (!button->objectName().isEmpty())
        return button->objectName();
    int place = 0;
    for (QAbstractButton* other : button->window()->findChildren<QAbstractButton*>()) {
        if (other == button)
            break;
        if (other->window() == button->window() && other->objectName().isEmpty())
            ++place;
    }
    return QString::fromLatin1(button->metaObject()->className()) + QLatin1Char('#') + QString::number(place);
}

inline QAbstractButton* buttonOf(QWidget* window, const QString& name) {
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->window() == window && nameOf(button) == name)
            return button;
    }
    return nullptr;
}

inline bool pressable(const QAbstractButton* button) {
    return button->window()->isVisible() && button->isVisibleTo(button->window()) && button->isEnabled();
}

// The buttons a bare window of each base form has: the kit's commands.
inline const QSet<QString>& kitButtons() {
    static const QSet<QString> names = [] {
        QSet<QString> found;
        const std::unique_ptr<QWidget> bases[] = {
            std::make_unique<TQVAppForm>(), std::make_unique<TQVAppPopForm>(),
            std::make_unique<TQVBasePopForm>(), std::make_unique<TQVBasePopEditShowForm>()};
        for (const auto& base : bases)
            for (QAbstractButton* button : base->findChildren<QAbstractButton*>())
                found.insert(button->objectName());
        return found;
    }();
    return names;
}

inline QList<QWidget*> shownWindows() {
    QList<QWidget*> shown;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowType() != Qt::Popup && window->windowType() != Qt::ToolTip)
            shown << window;
    }
    return shown;
}

inline void shut(QWidget* window) {
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->reject();
    else
        window->close();
}

// Presses the button as the user does: each window it opens, modal or not, is handed to `inside`
// and closed then (a menu that pops up is no window, and is taken down). Whether one opened.
inline bool pressOpens(QAbstractButton* button, const std::function<void(QWidget*)>& inside = {}) {
    const QList<QWidget*> before = shownWindows();
    QList<QPointer<QWidget>> seen;
    auto handle = [&](QWidget* window) {
        seen << window;
        if (inside)
            inside(window);
        if (window)
            shut(window);
    };
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || before.contains(modal) || seen.contains(modal))
            return;
        poll.stop();
        handle(modal);
        poll.start();
    });
    poll.start();
    TestInput::click(button);
    poll.stop();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowType() == Qt::Popup)
            window->hide();
    }
    for (QWidget* window : shownWindows()) {
        if (!before.contains(window) && !seen.contains(window))
            handle(window);
    }
    QCoreApplication::processEvents();
    return !seen.isEmpty();
}

// Runs `at` on the window the path of buttons reaches from the window given; false when a button
// of the path was not there or opened nothing.
inline bool reachWithin(QWidget* window, const QStringList& path, const std::function<void(QWidget*)>& at) {
    if (path.isEmpty()) {
        at(window);
        return true;
    }
    QAbstractButton* button = buttonOf(window, path.first());
    bool reached = false;
    if (button)
        pressOpens(button, [&](QWidget* opened) { reached = reachWithin(opened, path.mid(1), at); });
    return reached;
}

// The walk over the windows of the menu's items. `open` opens the window of a menu item as its
// user does, its opening questions answered (null when none opened); `closeAll` closes the
// windows the main window holds.
class Walk {
public:
    Walk(std::function<QWidget*(const QString& command)> open, std::function<void()> closeAll)
        : m_open(std::move(open))
        , m_closeAll(std::move(closeAll)) {}

    // Walks the window the menu item opens; opened again as often as a press closes it or takes
    // buttons away before every button was pressed.
    void walkCommand(const QString& command) {
        for (;;) {
            QWidget* window = m_open(command);
            if (!window)
                return;
            const bool done = walkWindow(command, {}, window);
            m_closeAll();
            if (done)
                return;
        }
    }

    // Walks a window shown by other means than the menu (it is not reached again).
    void walkShown(QWidget* window) { walkWindow(QString(), {}, window); }

    const QList<Found>& Roads() const { return m_found; }

    // Runs `at` on the window at the end of the path from the menu item's window; false when it
    // could not be reached.
    bool reach(const QString& command, const QStringList& path, const std::function<void(QWidget*)>& at) {
        QWidget* window = m_open(command);
        const bool reached = window && reachWithin(window, path, at);
        m_closeAll();
        return reached;
    }

private:
    // False when the window closed, or hid or disabled buttons still to be pressed, before all its
    // buttons were pressed: it is reached again for the rest.
    bool walkWindow(const QString& command, const QStringList& path, QWidget* shown) {
        // A press may close the window, and a window closed may be gone.
        const QPointer<QWidget> window = shown;
        const QString key = command + QLatin1Char('/') + path.join(QLatin1Char('/'));
        if (!m_buttons.contains(key)) {
            QStringList names;
            for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
                if (button->window() == window && pressable(button) &&
                    !kitButtons().contains(button->objectName()))
                    names << nameOf(button);
            }
            m_buttons.insert(key, names);
        }
        QSet<QString>& pressed = m_pressed[key];
        int pressedNow = 0;
        for (const QString& name : m_buttons.value(key)) {
            if (pressed.contains(name))
                continue;
            if (!window || !window->isVisible())
                return false;
            const QPointer<QAbstractButton> button = buttonOf(window, name);
            if (!button || !pressable(button)) {
                // Taken away by a press before it: the window is reached again for it.
                if (pressedNow > 0)
                    return false;
                pressed.insert(name);
                continue;
            }
            pressed.insert(name);
            ++pressedNow;
            const QStringList reached = path + QStringList{name};
            const QString windowName = window->objectName();
            const std::optional<QList<TGuardRight>> needs = NamedRoad(button);
            bool walked = true;
            auto walkOpened = [&](QWidget* opened) {
                if (m_walked.contains(opened->objectName()))
                    return;
                walked = walkWindow(command, reached, opened);
                if (walked)
                    m_walked.insert(opened->objectName());
            };
            if (pressOpens(button, walkOpened))
                m_found.append({command, reached, windowName, needs});
            while (!walked) {
                walked = true;
                if (!button || !pressable(button) || !pressOpens(button, walkOpened))
                    break;
            }
        }
        return true;
    }

    std::function<QWidget*(const QString&)> m_open;
    std::function<void()> m_closeAll;
    // By the path to the window: its buttons, and those pressed (in a map, whose elements stay
    // where they are while the walk of a window below adds its own).
    QHash<QString, QStringList> m_buttons;
    std::map<QString, QSet<QString>> m_pressed;
    QSet<QString> m_walked;
    QList<Found> m_found;
};

} // namespace RoadWalk
