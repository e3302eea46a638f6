/*
 * Gives the kit's designer the score profile and the score slot dialog.
 */
#include "scores/layout/SetStudentsSubjectFieldFormUnit.h"

#include "scores/layout/SelectStudentsSubjectFieldFormUnit.h"
#include "scores/layout/profiles/ScoresLayoutProfiles.h"

TSetStudentsSubjectFieldForm::TSetStudentsSubjectFieldForm(QWidget* parent)
    : TSlotDesignerForm(ScoresSlotDesignerProfile(), parent) {}

std::unique_ptr<TSlotDialogForm> TSetStudentsSubjectFieldForm::CreateSlotDialog() {
    // The returned pointer owns the dialog; destroying it also takes it off this parent's list of
    // children.
    return std::make_unique<TSelectStudentsSubjectFieldForm>(this);
}
