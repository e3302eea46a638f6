#include "staff/layout/SetEmployeeFieldFormUnit.h"

#include "staff/layout/SelectEmployeeFieldFormUnit.h"
#include "staff/layout/profiles/StaffLayoutProfiles.h"

TSetEmployeeFieldForm::TSetEmployeeFieldForm(QWidget* parent)
    : TSlotDesignerForm(StaffSlotDesignerProfile(), parent) {}

std::unique_ptr<TSlotDialogForm> TSetEmployeeFieldForm::CreateSlotDialog() {
    return std::make_unique<TSelectEmployeeFieldForm>(this);
}
