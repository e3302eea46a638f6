#pragma once

#include <QEvent>
#include <QPointer>
#include <QWidget>

// The three messages a child window posts to the main window when it is shown, hidden or
// closed ("TQVShowFormMessage", "TQVHideFormMessage", "TQVCloseFormMessage"): posted events,
// so that the main window handles them after the child's own handler has finished.
class ChildWindowEvent : public QEvent {
public:
    enum Message { ShowForm, HideForm, CloseForm };

    ChildWindowEvent(Message message, QWidget* child)
        : QEvent(eventType())
        , m_message(message)
        , m_child(child) {}

    static QEvent::Type eventType() {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }
    Message message() const { return m_message; }
    // Null when the child was destroyed before the event arrived.
    QWidget* child() const { return m_child; }

private:
    Message m_message;
    QPointer<QWidget> m_child;
};
