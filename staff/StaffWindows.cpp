#include "staff/StaffWindows.h"

#include "staff/DeptFormUnit.h"
#include "staff/EmployeeFormUnit.h"
#include "windowkit/forms/QVWindowNames.h"
#include "windowkit/forms/QVWindowRegistry.h"

void RegisterStaffWindows() {
    QVWindowRegistry::RegisterWindow(QVWindowNames::DeptForm,
                                     [](QWidget* owner) { return new TDeptForm(owner); });
    QVWindowRegistry::RegisterWindow(QVWindowNames::EmployeeForm,
                                     [](QWidget* owner) { return new TEmployeeForm(owner); });
}
