/*
 * Feeds the class teachers' slot dialog profile to the kit's dialog, nothing more.
 */
#include "classteachers/layout/SelectStudentsEmployeeFieldFormUnit.h"

#include "classteachers/profiles/ClassTeachersSlotProfiles.h"

TSelectStudentsEmployeeFieldForm::TSelectStudentsEmployeeFieldForm(QWidget* parent)
    : TSlotDialogForm(ClassTeachersSlotDialogProfile(), parent) {}
