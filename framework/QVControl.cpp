/*
 * Tracks whether a control is entered, runs the steps of its entry and exit, and finds the
 * controls of a window. Focus events are filtered through isEntry and isExit, which share
 * m_entered, so that switching windows or opening a pop-up does not count as leaving. writeOnExit
 * holds a write failure until the widget has handled its focus-out, then brings the focus back.
 * The lookups at the end walk the widget tree and sort by the creation number each control draws
 * in its constructor.
 */
#include "framework/QVControl.h"

#include "framework/QVIme.h"
#include "platform/data/TFieldDataLink.h"
#include "platform/db/TDataSet.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPalette>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace {

quint64 nextCreationOrder() {
    static quint64 counter = 0;
    return ++counter;
}

// Goes depth first: a plain container is no control itself, but its children are searched, and so
// are the children of a control.
void collectControls(const QObject* parent, QList<TQVControl*>& controls) {
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget)
            continue;
        // A dialog or pop-up window parented to this window has controls of its own.
        if (widget->isWindow())
            continue;
        if (TQVControl* control = AsQVControl(widget))
            controls.append(control);
        collectControls(widget, controls);
    }
}

} // namespace

TQVControl::TQVControl(QWidget* widget, TQVControlKind kind)
    : m_widget(widget)
    , m_kind(kind)
    , m_creationOrder(nextCreationOrder()) {}

void TQVControl::SetColor(TColor color) {
    m_color = color;
    applyColor(TColorToQColor(color));
}

void TQVControl::applyColor(const QColor& color) {
    QPalette palette = m_widget->palette();
    palette.setColor(QPalette::Base, color);
    m_widget->setPalette(palette);
}

bool TQVControl::TabStop() const {
    return (m_widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

// The policy is saved only on the change from on to off; the early return keeps a second
// SetTabStop(false) from saving ClickFocus over it.
void TQVControl::SetTabStop(bool tabStop) {
    if (tabStop == TabStop())
        return;
    if (tabStop) {
        m_widget->setFocusPolicy(Qt::FocusPolicy(m_tabPolicy));
    } else {
        m_tabPolicy = m_widget->focusPolicy();
        m_widget->setFocusPolicy(Qt::ClickFocus);
    }
}

bool TQVControl::isEntry(const QFocusEvent* event) {
    if (m_entered)
        return false;
    m_entered = true;
    return true;
}

bool TQVControl::isExit(const QFocusEvent* event) {
    if (!m_entered)
        return false;
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) {
        watchFocusReturn();
        return false;
    }
    m_entered = false;
    QObject::disconnect(m_focusWatch);
    return true;
}

void TQVControl::watchFocusReturn() {
    // One watch at a time: a second connection would overwrite the handle of the first, which
    // could then no longer be disconnected.
    if (m_focusWatch)
        return;
    m_focusWatch =
        QObject::connect(qApp, &QApplication::focusChanged, m_widget, [this](QWidget*, QWidget* now) {
            // The focus came back to the control or to a child of it, or the exit has already run:
            // nothing was missed.
            if (!m_entered || now == m_widget || (now && m_widget->isAncestorOf(now))) {
                QObject::disconnect(m_focusWatch);
                return;
            }
            // No focus at all, or focus in yet another window, does not settle whether this
            // control was left, so the watch goes on.
            if (!now || now->window() != m_widget->window())
                return;
            QObject::disconnect(m_focusWatch);
            // The exit the control missed while the other window was in front.
            QFocusEvent exit(QEvent::FocusOut, Qt::OtherFocusReason);
            // The reason is neither of the two that isExit holds back, so this event passes as a
            // real exit.
            QCoreApplication::sendEvent(m_widget, &exit);
        });
}

void TQVControl::refocusAfterFailedExit(std::function<void()> afterFocus) {
    // isExit cleared the flag; set again, it makes isEntry refuse the returning focus, so that
    // this does not count as a new entry.
    m_entered = true;
    // The focus is still moving on while the exit runs; take it back once it has arrived.
    QTimer::singleShot(0, m_widget,
                       [widget = QPointer<QWidget>(m_widget), afterFocus = std::move(afterFocus)] {
                           if (!widget || !widget->isEnabled() || !widget->isVisible())
                               return;
                           widget->setFocus(Qt::OtherFocusReason);
                           if (afterFocus)
                               afterFocus();
                       });
}

void TQVControl::enterFocusColor() {
    if (!FocusColorChange)
        return;
    // Taken anew at each entry, so a colour set while the control was unfocused is the one
    // exitFocusColor brings back.
    NormalColor = Color();
    SetColor(ColorOnFocus);
}

void TQVControl::exitFocusColor() {
    if (FocusColorChange)
        SetColor(NormalColor);
}

void TQVControl::finishEntry(const QString& imeName) {
    enterFocusColor();
    ImeName = imeName;
    ImeEnter(ImeName);
    if (OnEnter)
        OnEnter();
}

void TQVControl::finishExit(bool recordIme) {
    exitFocusColor();
    ImeExit(ImeName, recordIme);
    if (OnExit)
        OnExit();
}

std::exception_ptr TQVControl::writeOnExit(const std::function<void()>& write,
                                           const std::function<void()>& widgetExit,
                                           std::function<void()> reselect) {
    std::exception_ptr failure;
    try {
        write();
    } catch (...) {
        failure = std::current_exception();
    }
    widgetExit();
    if (failure)
        refocusAfterFailedExit(std::move(reselect));
    return failure;
}

TQVControl* AsQVControl(QWidget* widget) {
    // A cross-cast from the widget to its other base class; a null widget gives null.
    return dynamic_cast<TQVControl*>(widget);
}

QList<TQVControl*> WindowControls(const QWidget* window) {
    QList<TQVControl*> controls;
    if (!window)
        return controls;
    collectControls(window, controls);
    // The walk goes parent by parent, so without the sort a control created late inside an early
    // panel would come too soon.
    std::stable_sort(controls.begin(), controls.end(), [](const TQVControl* a, const TQVControl* b) {
        return a->CreationOrder() < b->CreationOrder();
    });
    return controls;
}

TQVControl* FindFieldControl(const QWidget* window, const TDataSet* dataSet, const QString& fieldName) {
    for (TQVControl* control : WindowControls(window)) {
        if (control->Tag != 0 && control->Tag != 2 && control->Tag != 500 && control->Tag != 502)
            continue;
        switch (control->Kind()) {
        case TQVControlKind::ckDBEdit:
        case TQVControlKind::ckDBComboBox:
        case TQVControlKind::ckDBComboEdit:
        case TQVControlKind::ckLDBComboEdit:
        case TQVControlKind::ckDBLookupComboBox:
            break;
        default:
            continue;
        }
        const TFieldDataLink* link = control->DataLink();
        // The dataset is matched by identity, the field name without regard to case.
        if (link && link->DataSet() == dataSet &&
            link->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return control;
    }
    return nullptr;
}
