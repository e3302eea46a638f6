#include "staff/layout/SelectEmployeeFieldFormUnit.h"

#include "staff/layout/profiles/StaffLayoutProfiles.h"

TSelectEmployeeFieldForm::TSelectEmployeeFieldForm(QWidget* parent)
    : TSlotDialogForm(StaffSlotDialogProfile(), parent) {}
