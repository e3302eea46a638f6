#include "tests/support/TestInput.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QWidget>

namespace TestInput {

void typeText(QWidget* widget, const QString& text)
{
    widget->setFocus();
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace TestInput
