#pragma once

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QMetaType>
#include <QString>
#include <QTemporaryDir>
#include <functional>

class TShellOpen;

// While it lives, the program opens files through the desktop's own opener, and the desktop's
// xdg-open is the test's, first on the path, or there is none on the path at all. The stand-in
// notes beside itself the file it is given and ends as told: at once with its exit code, as
// xdg-utils' does (3: no program for the file, 4: the program failed), or only once the test
// lets it, as it does while the program it started in the foreground stays open. Whatever still
// runs when it goes is killed, and the program's run of it waited for.
class XdgOpenStandIn {
public:
    enum class Kind { EndsAtOnce, KeepsRunning, Missing };

    // The columns "kind", "exitCode" and "opened" (whether a program took the file), with a row
    // for every way xdg-open goes.
    static void addCases();

    XdgOpenStandIn(Kind kind, int exitCode);
    ~XdgOpenStandIn();
    XdgOpenStandIn(const XdgOpenStandIn&) = delete;
    XdgOpenStandIn& operator=(const XdgOpenStandIn&) = delete;

    // Runs the user's command (a click) and notes whether the event loop learnt of the stand-in
    // before the command returned: only a command that waits for xdg-open in an event loop of its
    // own runs timers and window messages in its middle after xdg-open started.
    void run(const std::function<void()>& command);
    bool noticedDuringCommand() const { return m_noticedDuringCommand; }

    // The file the stand-in was asked to open; empty until it has started.
    QString given() const;
    // True from its start until it has ended.
    bool running() const;
    // Lets a stand-in that keeps running end, with its exit code.
    void release();

    // Waits until the program has acted on the end of every xdg-open it started and keeps none;
    // false when it still keeps one.
    static bool programLetGo();

private:
    QString file(const char* name) const;

    QTemporaryDir m_dir;
    QByteArray m_path;
    TShellOpen* m_opener;
    QFileSystemWatcher m_watcher;
    bool m_inCommand = false;
    bool m_noticedDuringCommand = false;
};

Q_DECLARE_METATYPE(XdgOpenStandIn::Kind)
