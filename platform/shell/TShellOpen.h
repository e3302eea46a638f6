#pragma once

#include <QString>
#include <functional>

// Opens a file the program has written (an exported workbook, the copy of a document) with the
// desktop's program for its kind, and learns whether a program took it, so that the user can be
// told where the file is when none does.
//
// Qt's desktop services answer as soon as xdg-open has started, before it finds that no program
// opens the file; so where xdg-open exists it is run here and its exit code read. On some
// desktops it runs the program it finds in the foreground and ends only when the user closes it,
// so nobody waits for it: the command that asked returns at once, and the answer arrives through
// the event loop whenever xdg-open ends. Elsewhere Qt's desktop services decide.
class TShellOpen {
public:
    virtual ~TShellOpen() = default;
    // Hands the file to the desktop and returns at once. `notOpened` runs once it is known that no
    // program took the file: when xdg-open has ended with a failure, or at once where Qt's desktop
    // services decide; never while xdg-open runs, and not at all when a program took the file.
    // It may run long after the asking window has gone, so it holds no pointer that could dangle.
    virtual void Open(const QString& path, std::function<void()> notOpened = {});

    static TShellOpen& Current();
    // Replaces the opener (tests); nullptr restores the desktop's. The caller keeps ownership.
    static void SetCurrent(TShellOpen* opener);
};
