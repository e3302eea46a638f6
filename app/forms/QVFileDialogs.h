#pragma once

#include <QString>

class QFileDialog;

// How the windows run their file dialogs for photographs, attachments and workbooks: a dialog
// starts in the folder a file was last chosen from while the program runs, or in the user's
// home folder, never in the program's working folder; and it leaves nothing on the screen
// behind it (its name completer's list would take the next key or click of the window).
//
// Runs the dialog; fileName, when given, is offered in the chosen folder. True when a file was
// chosen, whose folder the next dialog then starts in.
bool ExecFileDialog(QFileDialog& dialog, const QString& fileName = QString());

// The filter of the dialogs that choose pictures and photographs: the kinds the program shows.
QString PictureFileFilter();
