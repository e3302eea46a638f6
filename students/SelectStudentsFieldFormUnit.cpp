/*
 * Hands the students' profile to the slot dialog, which does the rest.
 */
#include "students/SelectStudentsFieldFormUnit.h"

#include "students/profiles/StudentsSlotProfiles.h"

TSelectStudentsFieldForm::TSelectStudentsFieldForm(QWidget* parent)
    : TSlotDialogForm(StudentsSlotDialogProfile(), parent) {}
