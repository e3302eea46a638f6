#pragma once

#include "framework/QVAnimate.h"

#include <QObject>
#include <QString>
#include <memory>

class TThreadForm;

// The screen cursor, one value for the whole program: every cursor set over the application
// before is dropped, and the arrow means the default.
void SetScreenCursor(Qt::CursorShape shape);

// The progress dialog that long operations drive while they run on the user-interface thread:
// a caption, an animation and up to three bars in a small window that repaints whenever the
// operation lets window messages through.
class TQVThread : public QObject {
    Q_OBJECT

public:
    explicit TQVThread(QObject* owner = nullptr);
    ~TQVThread() override;

    QString Caption;
    TOptionKind Kind = crCopy;
    // A window is showing (a plain field: writing it starts or stops nothing).
    bool Active = false;
    // The window's stop request as last read with a bar's flag.
    bool StopRequested = false;

    // Shows the window, unless one is showing: caption, animation, the chosen bars, bar 1's
    // stored maximum; then the database-wait cursor.
    void Start();
    // Closes the window and returns the cursor to the default.
    void Stop();
    // Bar 1's maximum (position back to 0); stored for the next Start while no window shows.
    void SetMax(int value);
    // Bar 1's position; ignored while no window shows.
    void SetPosition(int value);

    // Whether a bar shows: written at once to a showing window and kept for the next Start;
    // read from the showing window (which also copies its stop request), else false.
    bool ProgressBar1();
    bool ProgressBar2();
    bool ProgressBar3();
    void SetProgressBar1(bool value);
    void SetProgressBar2(bool value);
    void SetProgressBar3(bool value);

    // The window while one shows.
    TThreadForm* Form() const { return m_form.get(); }

private:
    bool barShown(int bar);
    void setBar(int bar, bool shown);

    std::unique_ptr<TThreadForm> m_form;
    bool m_bars[3] = {false, false, false};
    int m_max[3] = {0, 0, 0};
};
