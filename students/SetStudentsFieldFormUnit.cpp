#include "students/SetStudentsFieldFormUnit.h"

#include "students/SelectStudentsFieldFormUnit.h"
#include "students/profiles/StudentsSlotProfiles.h"

TSetStudentsFieldForm::TSetStudentsFieldForm(QWidget* parent)
    : TSlotDesignerForm(StudentsSlotDesignerProfile(), parent) {}

std::unique_ptr<TSlotDialogForm> TSetStudentsFieldForm::CreateSlotDialog() {
    return std::make_unique<TSelectStudentsFieldForm>(this);
}
