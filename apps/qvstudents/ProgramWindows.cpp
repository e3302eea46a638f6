#include "apps/qvstudents/ProgramWindows.h"

#include "app/QVMainUnit.h"
#include "app/ShellWindows.h"
#include "app/maintenance/MaintenanceWindows.h"
#include "reports/listpreview/OwnPrintForm.h"
#include "students/StudentsFormUnit.h"

void RegisterProgramWindows() {
    RegisterShellWindows();
    RegisterMaintenanceWindows(&TQVMain::AnyChildOfMainForm);
    RegisterStudentsWindows();
    RegisterListPreview();
}
