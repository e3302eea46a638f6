#include "staff/StaffWindows.h"

#include "app/forms/QVWindowNames.h"
#include "app/forms/QVWindowRegistry.h"
#include "staff/DeptFormUnit.h"

void RegisterStaffWindows() {
    QVWindowRegistry::RegisterWindow(QVWindowNames::DeptForm,
                                     [](QWidget* owner) { return new TDeptForm(owner); });
}
