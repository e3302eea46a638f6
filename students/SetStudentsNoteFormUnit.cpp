#include "students/SetStudentsNoteFormUnit.h"

#include "students/profiles/StudentsNoteProfiles.h"

TSetStudentsNoteForm::TSetStudentsNoteForm(QWidget* owner)
    : TOwnerNoteForm(StudentsNoteProfile(), owner) {}
