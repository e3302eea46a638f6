#pragma once

#include <functional>

// Registers the maintenance steps of the main menu with the window registry: the commands
// BackupDatabase, StartupBackup, RestoreDatabase and DataRebuild on one TBackupCommands, which
// asks anyChildOpen (the main window's child-window manager) for open child windows, and the
// data-purge window DeleteDataForm.
void RegisterMaintenanceWindows(std::function<bool()> anyChildOpen);
