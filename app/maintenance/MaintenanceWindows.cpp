#include "app/maintenance/MaintenanceWindows.h"

#include "app/maintenance/BackupCommandsUnit.h"
#include "app/maintenance/DeleteFormUnit.h"
#include "windowkit/forms/QVWindowNames.h"
#include "windowkit/forms/QVWindowRegistry.h"

#include <memory>

void RegisterMaintenanceWindows(std::function<bool()> anyChildOpen) {
    auto commands = std::make_shared<TBackupCommands>(std::move(anyChildOpen));
    QVWindowRegistry::RegisterCommand(QVWindowNames::BackupDatabase,
                                      [commands] { commands->BackupDatabase(); });
    QVWindowRegistry::RegisterCommand(QVWindowNames::StartupBackup,
                                      [commands] { commands->StartupBackup(); });
    QVWindowRegistry::RegisterCommand(QVWindowNames::RestoreDatabase,
                                      [commands] { commands->RestoreDatabase(); });
    QVWindowRegistry::RegisterCommand(QVWindowNames::DataRebuild, [commands] { commands->DataRebuild(); });
    QVWindowRegistry::RegisterWindow(QVWindowNames::DeleteDataForm,
                                     [](QWidget* owner) { return new TDeleteDataForm(owner); });
}
