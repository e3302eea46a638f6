/*
 * Runs the kit's designer on the class teachers' profile.
 */
#include "classteachers/layout/SetStudentsEmployeeFieldFormUnit.h"

#include "classteachers/layout/SelectStudentsEmployeeFieldFormUnit.h"
#include "classteachers/profiles/ClassTeachersSlotProfiles.h"

TSetStudentsEmployeeFieldForm::TSetStudentsEmployeeFieldForm(QWidget* parent)
    : TSlotDesignerForm(ClassTeachersSlotDesignerProfile(), parent) {}

std::unique_ptr<TSlotDialogForm> TSetStudentsEmployeeFieldForm::CreateSlotDialog() {
    // The returned pointer owns the dialog despite its parent, so it must go before the designer
    // does.
    return std::make_unique<TSelectStudentsEmployeeFieldForm>(this);
}
