/*
 * Hands the shared score slot dialog profile to the kit's slot dialog.
 */
#include "scores/layout/SelectStudentsSubjectFieldFormUnit.h"

#include "scores/layout/profiles/ScoresLayoutProfiles.h"

TSelectStudentsSubjectFieldForm::TSelectStudentsSubjectFieldForm(QWidget* parent)
    : TSlotDialogForm(ScoresSlotDialogProfile(), parent) {}
