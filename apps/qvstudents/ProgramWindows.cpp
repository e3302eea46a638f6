#include "apps/qvstudents/ProgramWindows.h"

#include "app/QVMainUnit.h"
#include "app/ShellWindows.h"
#include "app/maintenance/MaintenanceWindows.h"
#include "apps/qvstudents/ProgramKinds.h"
#include "classteachers/SelectStudentsEmployeeFormUnit.h"
#include "reports/connect/ReportConnections.h"
#include "reports/export/ChooserExport.h"
#include "reports/listpreview/OwnPrintForm.h"
#include "reports/register/SelectPrintTableFormUnit.h"
#include "scores/SelectStudentsSubjectFormUnit.h"
#include "scores/StudentsSubjectSumFormUnit.h"
#include "staff/StaffWindows.h"
#include "students/StudentsFormUnit.h"

void RegisterProgramWindows() {
    RegisterProgramKinds();
    RegisterShellWindows();
    RegisterMaintenanceWindows(&TQVMain::AnyChildOfMainForm);
    RegisterStudentsWindows();
    RegisterScoresWindows();
    RegisterScoreStatisticsWindow();
    RegisterStaffWindows();
    RegisterClassTeachersWindows();
    RegisterListPreview();
    RegisterReportConnections();
    // The template chooser exports its screen's list through the spreadsheet export.
    TSelectPrintTableForm::Exporter = ExportChooserList;
}
