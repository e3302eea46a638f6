#pragma once

#include <QString>

class QFileDialog;
class QWidget;

// Every file dialog of the program is Qt's own, on every desktop, so that it speaks the
// program's language (a desktop's own dialog speaks the session's) and its list shows sizes
// and dates the Chinese way. A window that keeps a dialog of its own prepares it once, after
// making it, and runs it with ExecFileDialog; a window that only asks for one file calls a
// chooser below. Either leaves nothing on the screen behind the dialog (its name completer's
// list would take the next key or click of the window).

void PrepareFileDialog(QFileDialog& dialog);

// Runs a window's own dialog: it starts in the folder a file was last chosen from while the
// program runs, or in the user's home folder, never in the program's working folder; fileName,
// when given, is offered in that folder. True when a file was chosen, whose folder the next
// dialog then starts in.
bool ExecFileDialog(QFileDialog& dialog, const QString& fileName = QString());

// The file the user picks to open, or an empty text when the dialog is cancelled. The dialog
// starts at path: a folder, or a file in the folder to show, which is then selected.
QString ChooseOpenFile(QWidget* parent, const QString& caption, const QString& path,
                       const QString& filter = QString());

// The file the user names to write, asked as above; a name typed without a suffix gets the given
// one.
QString ChooseSaveFile(QWidget* parent, const QString& caption, const QString& path, const QString& filter,
                       const QString& suffix = QString());

// The filter of the dialogs that choose pictures and photographs: the kinds the program shows.
QString PictureFileFilter();
