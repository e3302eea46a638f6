#pragma once

#include <QString>

// Where backups go: a folder kept in the settings value `name` ("QVStudentsData"), chosen by
// the user the first time and whenever the stored one is declined. Folders end in "/".

// The stored folder, or one the user chooses (which is then stored). With `ask`, a stored
// folder is offered first and declining it opens the folder chooser; without, the chooser
// opens only when nothing is stored. Empty when the settings cannot be opened or the chooser
// was cancelled.
QString GetBackupPath(const QString& name, bool ask);

// Where the file and folder choosers start: the stored folder while it exists, else the user's
// home folder.
QString BackupStartFolder(const QString& name);

// The folder of `path` (the text up to its last separator) with "/" at its end when it exists.
// When it does not: without `canChoose` a prompt and an empty result; with it the user may
// choose another folder, which is stored and returned when it exists.
QString CheckBackupPath(const QString& name, const QString& path, bool canChoose);
