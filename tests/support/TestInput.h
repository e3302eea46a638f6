#pragma once

#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>

class QAbstractButton;
class QAbstractItemView;
class QCheckBox;
class QComboBox;
class QHeaderView;
class QLineEdit;
class QListWidget;
class QToolBar;

// What a person does to a window, as the tests do it: keys to the control that has the focus,
// clicks on the buttons, boxes, lists and grid rows, choices in drop-down lists and text typed
// as an input method commits it. A helper that cannot find its target fails the test.
namespace TestInput {

// Types text into the widget as an input method commits it: QTest::keyClicks cannot type
// Chinese characters, an input method is how a person enters them.
void typeText(QWidget* widget, const QString& text);

// Clicks into the box first, as a person does, then types the text.
void typeInto(QWidget* edit, const QString& text);

// The key as the user presses it: to the control of the window that has the focus, or to the
// window itself when the focus is elsewhere.
void press(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// The window's part of the given type and object name; the test stops when there is none.
template <typename T> T* part(QWidget* window, const QString& objectName) {
    T* widget = window->findChild<T*>(objectName);
    if (!widget)
        qFatal("%s has no %s", qPrintable(window->objectName()), qPrintable(objectName));
    return widget;
}

// The window of the type that the program shows, as the user finds it on the screen; null when
// none is shown.
template <typename T> T* shown() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<T*>(window); found && found->isVisible())
            return found;
    return nullptr;
}

// A right click on the widget at the point, as the windowing system delivers it: through the
// window, so that the press also brings the context-menu request a real click brings.
void rightClick(QWidget* widget, QPoint point);

// A left click on the button, as the user makes it: through the application, which ends a command
// that stops with its message without letting the stop reach the test.
void click(QAbstractButton* button);

// A left click on the button of the window with this object name.
void clickButton(QWidget* window, const QString& objectName);

// A click on the box's tick square.
void clickBox(QCheckBox* box);

// Opens the drop-down list of a combo box and clicks the item, as with the mouse.
void pick(QComboBox* combo, const QString& text);

// Picks the item of a drop-down list with the keys, as a user does without the mouse; into a
// list that takes typed text the item is typed.
void choose(QComboBox* combo, const QString& text);

// A click on the item of a list with this text, or on its row.
void clickItem(QListWidget* list, const QString& text);
void clickItem(QListWidget* list, int row);

// Selects a row of a grid or list view as a click on its cell does.
void clickRow(QAbstractItemView* view, int row, int column = 0);
// Picks a row of a grid or list view as a double click on its cell does: the click that selects
// the row, then the double click.
void doubleClickRow(QAbstractItemView* view, int row, int column = 0);

// The text box a key reaches: the edit itself, or the combo box's edit part.
QLineEdit* textBox(QWidget* control);

// Whether the tool bar shows the widget it holds, for a person to click: the widget's place on
// the bar is visible.
bool shownOnBar(QToolBar* bar, QWidget* widget);

// The mouse on a grid's title row, pressed, moved in steps and let go, as a person drags a
// column's edge or its title.
void dragOnTitles(QHeaderView* titles, QPoint from, QPoint to);
// The right edge of a column dragged by dx pixels: the column widened (or narrowed).
void dragColumnEdge(QHeaderView* titles, int column, int dx);

} // namespace TestInput
