#pragma once

#include <QApplication>
#include <exception>
#include <functional>

// The application object. Every event passes its guard: the silent abort ends the operation
// that raised it and nothing more, and any other exception is handed to the exception handler
// instead of crossing the event loop.
class QVApplication : public QApplication {
    Q_OBJECT

public:
    using ExceptionHandler = std::function<void(const std::exception&)>;

    // Also substitutes the fonts the windows name by installed Chinese fonts.
    QVApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Replaces the handler of exceptions other than the silent abort; an empty handler restores
    // the first one, which shows the exception's class and message as an error box.
    static void SetExceptionHandler(ExceptionHandler handler);
};
