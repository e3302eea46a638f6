#pragma once

#include "framework/QVDataSourceUnit.h"
#include "framework/QVNDBGrid.h"
#include "framework/QVTypes.h"
#include "platform/db/TDataSet.h"
#include "tests/support/TestInput.h"
#include "windowkit/forms/QVAppFormUnit.h"
#include "windowkit/forms/QVAppPopFormUnit.h"
#include "windowkit/forms/QVBasePopEditShowFormUnit.h"
#include "windowkit/forms/QVBasePopFormUnit.h"
#include "windowkit/forms/QVGuards.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <functional>
#include <map>
#include <memory>
#include <optional>

// The roads of the program's windows as the user finds them: every button of a window, and every
// command of its menus and tool bars, that opens a window of the program, found by taking it, and
// the window it opens walked in turn. The kit's command buttons (add, edit, delete, save, cancel,
// find, print, verify, OK, close, the moves), whose rights the kit applies, and a double click on
// a row of a list are no roads of their window's own: the walk takes those that may open a window
// (add, edit, find, print, save and cancel while nothing is edited, the double click) to walk what
// they open, and walks a window again as it edits a record that one of them began in it. The
// system's dialogs (a file, a colour, a font to choose) show nothing of the school's: a button
// that opens only one is the window's own work, and the walk does not go into them.
namespace RoadWalk {

// A road found: the menu item the walk started from, the ways taken from its window on (the road
// itself last), the window the road stands in and what it named.
struct Found {
    QString Command;
    QStringList Path;
    QString Window;
    std::optional<QList<TGuardRight>> Needs;

    QString Name() const { return Window + QLatin1Char('/') + Path.last(); }
    QStringList Reaching() const { return Path.mid(0, Path.size() - 1); }
};

// The way of a double click on a list's row: the grid's name with this after it.
inline const QString DoubleClick = QStringLiteral(":double-click");

// A button of the window as the walk names it: its component name, or that of the nearest named
// control it stands in (a picker's button in its edit) with its class, and its place among the
// unnamed buttons there when there are more.
inline QString nameOf(QAbstractButton* button) {
    if (!button->objectName().isEmpty())
        return button->objectName();
    QWidget* holder = button->parentWidget();
    while (holder != button->window() && holder->objectName().isEmpty())
        holder = holder->parentWidget();
    int place = 0;
    int unnamed = 0;
    for (QAbstractButton* other : holder->findChildren<QAbstractButton*>()) {
        if (other->window() != button->window() || !other->objectName().isEmpty())
            continue;
        if (other == button)
            place = unnamed;
        ++unnamed;
    }
    const QString name =
        holder->objectName() + QLatin1Char('.') + QString::fromLatin1(button->metaObject()->className());
    return unnamed > 1 ? name + QLatin1Char('#') + QString::number(place) : name;
}

inline QString nameOf(QAction* command) {
    return command->objectName().isEmpty() ? command->text() : command->objectName();
}

inline QAbstractButton* buttonOf(QWidget* window, const QString& name) {
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->window() == window && nameOf(button) == name)
            return button;
    }
    return nullptr;
}

// The commands the user chooses in the window: those of its menu bar, its pop-up menus and the
// tool buttons that stand for them.
inline QList<QAction*> commandsOf(QWidget* window) {
    QList<QAction*> commands;
    for (QAction* command : window->findChildren<QAction*>()) {
        // A widget on a tool bar stands there as a command of no text.
        if (command->menu() || command->isSeparator() || !command->isVisible() || !command->isEnabled() ||
            qobject_cast<QWidgetAction*>(command))
            continue;
        for (QObject* shown : command->associatedObjects()) {
            auto* widget = qobject_cast<QWidget*>(shown);
            // A menu is a window of its own over the window that made it.
            QWidget* host = qobject_cast<QMenu*>(widget) ? widget->parentWidget() : widget;
            const bool offered = qobject_cast<QMenu*>(widget) || qobject_cast<QMenuBar*>(widget) ||
                                 qobject_cast<QToolBar*>(widget) || qobject_cast<QToolButton*>(widget);
            if (offered && host && host->window() == window) {
                commands << command;
                break;
            }
        }
    }
    return commands;
}

inline QAction* commandOf(QWidget* window, const QString& name) {
    for (QAction* command : commandsOf(window))
        if (nameOf(command) == name)
            return command;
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
                if (!button->objectName().isEmpty())
                    found.insert(button->objectName());
        return found;
    }();
    return names;
}

// The kit's commands that may open a window: a record's editor, the find, the template chooser, and
// what a window puts on its save and cancel buttons while it edits nothing (while it edits, they
// save and give up the record).
inline bool opensThroughKit(const QString& name, bool editing) {
    static const QSet<QString> opening{"button_add",  "Button_add",   "button_edit",
                                       "button_find", "button_print", "Button_Print"};
    static const QSet<QString> ownWhileBrowsing{"button_save", "button_cancel"};
    return opening.contains(name) || (!editing && ownWhileBrowsing.contains(name));
}

// The lists of the window whose rows a double click opens.
inline QList<TQVNDBGrid*> doubleClickedGrids(QWidget* window) {
    QList<TQVNDBGrid*> grids;
    for (TQVNDBGrid* grid : window->findChildren<TQVNDBGrid*>()) {
        if (grid->window() == window && grid->OnDblClick && grid->isVisibleTo(window) && grid->isEnabled() &&
            grid->model() && grid->model()->rowCount() > 0)
            grids << grid;
    }
    return grids;
}

// Double-clicks the list's current row (its first) where the row shows: in the first column that
// shows.
inline void doubleClickRow(TQVNDBGrid* grid) {
    const int row = std::max(grid->currentIndex().row(), 0);
    const int column = grid->columnAt(0);
    TestInput::doubleClickRow(grid, row, std::max(column, 0));
}

inline QList<QWidget*> shownWindows() {
    QList<QWidget*> shown;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowType() != Qt::Popup && window->windowType() != Qt::ToolTip)
            shown << window;
    }
    return shown;
}

inline bool editsARecord(QWidget* window) {
    for (TQVDataSource* source : window->findChildren<TQVDataSource*>())
        if (source->DataSet() && source->DataSet()->Editing())
            return true;
    return false;
}

// A record the window is adding or editing is given up, as its user gives it up: by its cancel
// button.
inline void giveUpEdits(QWidget* window) {
    for (TQVDataSource* source : window->findChildren<TQVDataSource*>()) {
        if (!source->DataSet() || !source->DataSet()->Editing())
            continue;
        for (QAbstractButton* cancel : {source->Button_Cancel.data(), source->ButtonCancel.data()})
            if (cancel && pressable(cancel)) {
                TestInput::click(cancel);
                break;
            }
    }
}

inline void shut(QWidget* window) {
    giveUpEdits(window);
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->reject();
    else
        window->close();
    // A window that keeps itself open for a question no one answers is taken down all the same.
    if (window->isVisible())
        window->hide();
}

// Whether the walk goes into the window: the program's own windows, not the system's dialogs
// (files, colours, fonts), whose buttons open the system's.
inline bool programWindow(const QWidget* window) {
    for (const char* system :
         {"QFileDialog", "QColorDialog", "QFontDialog", "QPageSetupDialog", "QAbstractPrintDialog"})
        if (window->inherits(system))
            return false;
    return true;
}

// What taking a way opened: whether a window opened, and whether a window of the program opened
// over the window the way was taken in. A dialog's OK closes the dialog before its caller opens
// the next window, which is the road of the way that opened the dialog; a system's dialog (a file
// to choose) shows nothing of the school's, and is the window's own work.
struct Opened {
    bool Any = false;
    bool Over = false;
};

// Takes the way as the user does in the window given: each window it opens, modal or not, is
// handed to `inside` and closed then (a menu that pops up is no window, and is taken down).
inline Opened takeOpens(QWidget* from, const std::function<void()>& take,
                        const std::function<void(QWidget*)>& inside = {}) {
    const QList<QWidget*> before = shownWindows();
    const QPointer<QWidget> source = from;
    QList<QPointer<QWidget>> seen;
    Opened opened;
    auto handle = [&](QWidget* window) {
        seen << window;
        opened.Any = true;
        opened.Over = opened.Over || (source && source->isVisible() && programWindow(window));
        if (inside)
            inside(window);
        if (window)
            shut(window);
    };
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // A menu that a button pops up waits in a loop of its own.
        if (QWidget* menu = QApplication::activePopupWidget())
            menu->close();
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || before.contains(modal) || seen.contains(modal))
            return;
        poll.stop();
        handle(modal);
        poll.start();
    });
    poll.start();
    take();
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
    return opened;
}

// Takes the way of the window named so: presses its button, chooses its command or double-clicks
// the current row of its list. Nothing opened when the window has no such way.
inline Opened wayOpens(QWidget* window, const QString& way,
                       const std::function<void(QWidget*)>& inside = {}) {
    if (way.endsWith(DoubleClick)) {
        const QString gridName = way.chopped(DoubleClick.size());
        for (TQVNDBGrid* grid : doubleClickedGrids(window)) {
            if (grid->objectName() == gridName)
                return takeOpens(
                    window, [grid] { doubleClickRow(grid); }, inside);
        }
        return {};
    }
    if (QAbstractButton* button = buttonOf(window, way))
        return pressable(button) ? takeOpens(
                                       window, [button] { TestInput::click(button); }, inside)
                                 : Opened();
    if (QAction* command = commandOf(window, way))
        return takeOpens(
            window, [command] { command->trigger(); }, inside);
    return {};
}

// Runs `at` on the window the path of ways reaches from the window given; false when a way of
// the path was not there or opened nothing. A way that opens no window but begins a record in the
// window (a list whose record is edited in the window itself) reaches the window as it edits.
inline bool reachWithin(QWidget* window, const QStringList& path, const std::function<void(QWidget*)>& at) {
    if (path.isEmpty()) {
        at(window);
        return true;
    }
    bool reached = false;
    const bool editing = editsARecord(window);
    const Opened opened = wayOpens(window, path.first(), [&](QWidget* next) {
        if (!reached)
            reached = reachWithin(next, path.mid(1), at);
    });
    if (!opened.Any && !editing && editsARecord(window)) {
        reached = reachWithin(window, path.mid(1), at);
        giveUpEdits(window);
    }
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

    // Walks the window the menu item opens; opened again as often as a way closes it or takes
    // others away before every way was taken.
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
    // The windows the walk went into, by their component names.
    const QSet<QString>& Windows() const { return m_windows; }

    // Runs `at` on the window at the end of the path from the menu item's window; false when it
    // could not be reached.
    bool reach(const QString& command, const QStringList& path, const std::function<void(QWidget*)>& at) {
        QWidget* window = m_open(command);
        const bool reached = window && reachWithin(window, path, at);
        m_closeAll();
        return reached;
    }

private:
    // The ways out of the window the walk takes: its roads (the buttons that are not the kit's, and
    // its commands) first, then the double clicks on its lists and the kit's buttons that may open
    // a window.
    struct Ways {
        QStringList Roads;
        QStringList Kit;
    };
    static Ways waysOf(QWidget* window) {
        Ways ways;
        QSet<QAction*> commands;
        for (QAction* command : commandsOf(window)) {
            commands.insert(command);
            ways.Roads << nameOf(command);
        }
        const bool editing = editsARecord(window);
        const bool kitWindow = window->inherits("TQVForm");
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            // Qt's own buttons of a tool bar or a tab bar move within the window.
            if (button->window() != window || !pressable(button) ||
                button->objectName().startsWith(QLatin1String("qt_")))
                continue;
            // A tool button of a command is the command's.
            if (auto* tool = qobject_cast<QToolButton*>(button);
                tool && commands.contains(tool->defaultAction()))
                continue;
            if (!kitWindow || !kitButtons().contains(button->objectName()))
                ways.Roads << nameOf(button);
            else if (opensThroughKit(button->objectName(), editing))
                ways.Kit << nameOf(button);
        }
        for (TQVNDBGrid* grid : doubleClickedGrids(window))
            ways.Kit.prepend(grid->objectName() + DoubleClick);
        return ways;
    }

    // Whether the way is still there to be taken.
    static bool offered(QWidget* window, const QString& way) {
        if (way.endsWith(DoubleClick)) {
            const QList<TQVNDBGrid*> grids = doubleClickedGrids(window);
            return std::any_of(grids.cbegin(), grids.cend(),
                               [&](TQVNDBGrid* grid) { return grid->objectName() + DoubleClick == way; });
        }
        if (QAbstractButton* button = buttonOf(window, way))
            return pressable(button);
        return commandOf(window, way) != nullptr;
    }

    // What the road named: its button's, or its command's.
    static std::optional<QList<TGuardRight>> namedBy(QWidget* window, const QString& way) {
        if (QAbstractButton* button = buttonOf(window, way))
            return NamedRoad(button);
        if (QAction* command = commandOf(window, way))
            return NamedRoad(command);
        return std::nullopt;
    }

    // False when the window closed, or hid or disabled ways still to be taken, before all its ways
    // were taken: it is reached again for the rest.
    bool walkWindow(const QString& command, const QStringList& path, QWidget* shown) {
        // A way may close the window, and a window closed may be gone.
        const QPointer<QWidget> window = shown;
        m_windows.insert(window->objectName());
        // A way may open one window after another (a question, then the window it leads to).
        const QString key = command + QLatin1Char('/') + path.join(QLatin1Char('/')) + QLatin1Char('>') +
                            window->objectName();
        if (!m_ways.contains(key)) {
            const Ways ways = waysOf(window);
            m_ways.insert(key, ways.Roads + ways.Kit);
            m_roads.insert(key, QSet<QString>(ways.Roads.cbegin(), ways.Roads.cend()));
        }
        QSet<QString>& taken = m_taken[key];
        int takenNow = 0;
        for (const QString& way : m_ways.value(key)) {
            if (taken.contains(way))
                continue;
            if (!window || !window->isVisible())
                return false;
            if (!offered(window, way)) {
                // Taken away by a way before it: the window is reached again for it.
                if (takenNow > 0)
                    return false;
                taken.insert(way);
                continue;
            }
            taken.insert(way);
            ++takenNow;
            const QStringList reached = path + QStringList{way};
            const QString windowName = window->objectName();
            const bool road = m_roads.value(key).contains(way);
            const std::optional<QList<TGuardRight>> needs = road ? namedBy(window, way) : std::nullopt;
            bool walked = true;
            auto walkOpened = [&](QWidget* opened) {
                if (!programWindow(opened))
                    return;
                const Ways ways = waysOf(opened);
                const QString seen =
                    opened->objectName() + QLatin1Char('|') + (ways.Roads + ways.Kit).join(',');
                if (m_walked.contains(seen))
                    return;
                walked = walkWindow(command, reached, opened);
                if (walked)
                    m_walked.insert(seen);
            };
            // Whether the way opened a window, walked then; a way that opens none but begins a
            // record in the window walks the window as it edits.
            auto take = [&] {
                const bool editing = editsARecord(window);
                Opened opened = wayOpens(window, way, walkOpened);
                if (window && !editing && editsARecord(window)) {
                    if (!opened.Any) {
                        walkOpened(window);
                        opened.Any = true;
                    }
                    giveUpEdits(window);
                }
                return opened;
            };
            if (take().Over && road)
                m_found.append({command, reached, windowName, needs});
            while (!walked) {
                walked = true;
                if (!window || !offered(window, way) || !take().Any)
                    break;
            }
        }
        return true;
    }

    std::function<QWidget*(const QString&)> m_open;
    std::function<void()> m_closeAll;
    // By the path to the window: its ways, which of them are roads, and those taken (in a map,
    // whose elements stay where they are while the walk of a window below adds its own).
    QHash<QString, QStringList> m_ways;
    QHash<QString, QSet<QString>> m_roads;
    std::map<QString, QSet<QString>> m_taken;
    // The windows walked, each with the ways it offered: a window offering others (a record's
    // editor while it edits) is walked again.
    QSet<QString> m_walked;
    QSet<QString> m_windows;
    QList<Found> m_found;
};

} // namespace RoadWalk
