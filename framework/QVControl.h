#pragma once

#include "framework/QVGlobal.h"

#include <QList>
#include <QMetaObject>
#include <QString>
#include <QtGlobal>
#include <exception>
#include <functional>

class QColor;
class QFocusEvent;
class QWidget;
class TDataSet;
class TFieldDataLink;

// The classes of the system's controls, as the data source, the editing dataset and the child
// component tell them apart. Each rule of the tag table names exact classes: a data edit is
// not a plain edit, whatever the C++ class tree says, so the rules ask the kind.
enum class TQVControlKind {
    ckEdit,
    ckDBEdit,
    ckMEdit,
    ckComboBox,
    ckDBComboBox,
    ckListBox,
    ckDBMemo,
    ckDBLookupListBox,
    ckDBLookupComboBox,
    ckComboEdit,
    ckDBComboEdit,
    ckLComboEdit,
    ckLDBComboEdit,
    ckDBGrid,
    ckNDBGrid,
};

// What every control of the system carries besides its Qt widget: the tag that decides how
// the data source treats it, its class, the colours it wears (normal, and while it has the
// focus), its read-only state and whether Tab reaches it. Controls also hold their creation
// order, because the data source and the editing dataset walk a window's controls in the order
// the window created them.
class TQVControl {
public:
    virtual ~TQVControl() = default;
    TQVControl(const TQVControl&) = delete;
    TQVControl& operator=(const TQVControl&) = delete;

    QWidget* Widget() const { return m_widget; }
    TQVControlKind Kind() const { return m_kind; }
    quint64 CreationOrder() const { return m_creationOrder; }

    int Tag = 0;
    // The colour the control returns to when it loses the focus.
    TColor NormalColor = 0xFFFFFF;
    // The colour it wears while it has the focus ("aqua").
    TColor ColorOnFocus = 0xFFFF00;
    bool FocusColorChange = true;
    // The input method the control switches on when it gets the focus.
    QString ImeName;

    TColor Color() const { return m_color; }
    void SetColor(TColor color);

    // Read-only as the data source switches it; typing, pasting and picking are refused, the
    // focus and the selection still work.
    virtual bool ReadOnly() const { return false; }
    virtual void SetReadOnly(bool readOnly) {}

    bool TabStop() const;
    void SetTabStop(bool tabStop);

    // The field link of a data-aware control; null for the others.
    virtual TFieldDataLink* DataLink() { return nullptr; }

    // The window's handlers, run after the control's own entry and exit steps.
    std::function<void()> OnEnter;
    std::function<void()> OnExit;

protected:
    TQVControl(QWidget* widget, TQVControlKind kind);

    // Focus bookkeeping. A focus change caused by another window or a pop-up coming to the
    // front is no entry or exit: the control keeps its focus look and writes nothing.
    bool isEntry(const QFocusEvent* event);
    bool isExit(const QFocusEvent* event);
    // The exit that failed (its text could not be written): the control takes the focus
    // back, counts as still entered, and then runs afterFocus (selecting its text).
    void refocusAfterFailedExit(std::function<void()> afterFocus = {});

    // Focus colour steps of the entry and the exit.
    void enterFocusColor();
    void exitFocusColor();

    // The last steps of an entry: the focus colour, the named input method switched on (it
    // becomes the control's), the window's handler.
    void finishEntry(const QString& imeName);
    // The last steps of an exit: the normal colour back, the input method off (the one in use
    // is remembered when recordIme is set), the window's handler.
    void finishExit(bool recordIme);
    // The exit of a control that writes its value: write runs first, the widget's own focus-out
    // handling (widgetExit) runs whatever it did. A failed write takes the focus back, with
    // reselect run once it is there, and comes back for the control to report; null when the
    // write went through.
    std::exception_ptr writeOnExit(const std::function<void()>& write,
                                   const std::function<void()>& widgetExit, std::function<void()> reselect);

    // How a colour reaches the widget; the base paints the text background.
    virtual void applyColor(const QColor& color);

private:
    // After another window took the focus: when the focus comes back to this window on another
    // control (a message box closed and its caller moved on), the control has been left.
    void watchFocusReturn();

    QWidget* m_widget;
    TQVControlKind m_kind;
    quint64 m_creationOrder;
    TColor m_color = 0xFFFFFF;
    int m_tabPolicy = 0;
    bool m_entered = false;
    QMetaObject::Connection m_focusWatch;
};

// The control behind a widget, or null for widgets that are not the system's controls.
TQVControl* AsQVControl(QWidget* widget);

// The system's controls of a window (inside it, but not inside other windows it parents), in
// the order they were created.
QList<TQVControl*> WindowControls(const QWidget* window);

// The control a failing check focuses: the first data edit, data combo box, data combo edit
// (of either family) or data lookup combo box of the window, in creation order, whose tag is
// 0, 2, 500 or 502 and which shows the named field of the dataset. Null when there is none.
TQVControl* FindFieldControl(const QWidget* window, const TDataSet* dataSet, const QString& fieldName);
