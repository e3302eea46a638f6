#pragma once

#include <QString>

// Opens a file the program has written (an exported workbook, the copy of a document) with the
// desktop's program for its kind, and learns whether a program took it, so that the user can be
// told where the file is when none does.
//
// Qt's desktop services answer as soon as xdg-open has started, before it finds that no program
// opens the file; so where xdg-open exists it is run here and its exit code read. It runs the
// program it finds in the foreground on some desktops, so it is waited for only a short while: a
// program still running then took the file. Elsewhere Qt's desktop services decide.
class TShellOpen {
public:
    virtual ~TShellOpen() = default;
    // True when a program took the file.
    virtual bool Open(const QString& path);

    static TShellOpen& Current();
    // Replaces the opener (tests); nullptr restores the desktop's. The caller keeps ownership.
    static void SetCurrent(TShellOpen* opener);
};
