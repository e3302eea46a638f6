#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

// The code under test blocks in a modal window's exec(); this runs `drive` on that window once
// it is shown. The driver closes it by the keys or buttons under test; a window it leaves open
// is rejected afterwards, so that a failing test ends instead of waiting for ever.
template <typename T> void WhenModal(std::function<void(T*)> drive) {
    auto* poll = new QTimer(qApp);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, drive] {
        T* window = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!window || !window->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        drive(window);
        if (window->isVisible())
            window->reject();
    });
    poll->start();
}
