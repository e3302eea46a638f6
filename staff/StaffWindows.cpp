#include "staff/StaffWindows.h"

#include "app/forms/QVWindowNames.h"
#include "app/forms/QVWindowRegistry.h"
#include "staff/DeptFormUnit.h"
#include "staff/EmployeeFormUnit.h"

void RegisterStaffWindows() {
    QVWindowRegistry::RegisterWindow(QVWindowNames::DeptForm,
                                     [](QWidget* owner) { return new TDeptForm(owner); });
    QVWindowRegistry::RegisterWindow(QVWindowNames::EmployeeForm,
                                     [](QWidget* owner) { return new TEmployeeForm(owner); });
}
