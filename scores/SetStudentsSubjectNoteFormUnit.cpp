#include "scores/SetStudentsSubjectNoteFormUnit.h"

#include "scores/profiles/ScoresNoteProfile.h"

TSetStudentsSubjectNoteForm::TSetStudentsSubjectNoteForm(QWidget* owner)
    : TOwnerNoteForm(ScoresNoteProfile(), owner) {}
