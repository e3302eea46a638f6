#pragma once

#include <QString>

class QFileDialog;
class QWidget;

// Every file dialog of the program is Qt's own, on every desktop, so that it speaks the
// program's language (a desktop's own dialog speaks the session's) and its list shows sizes
// and dates the Chinese way. A window that keeps a dialog of its own prepares it once, after
// making it; a window that only asks for one file calls a chooser below.

void PrepareFileDialog(QFileDialog& dialog);

// The file the user picks to open, or an empty text when the dialog is cancelled. The dialog
// starts at path: a folder, or a file in the folder to show, which is then selected.
QString ChooseOpenFile(QWidget* parent, const QString& caption, const QString& path,
                       const QString& filter = QString());

// The file the user names to write, asked as above.
QString ChooseSaveFile(QWidget* parent, const QString& caption, const QString& path, const QString& filter);
