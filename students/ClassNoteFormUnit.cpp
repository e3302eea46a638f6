#include "students/ClassNoteFormUnit.h"

#include "students/profiles/StudentsNoteProfiles.h"

TClassNoteForm::TClassNoteForm(QWidget* owner)
    : TOwnerNoteForm(ClassNoteProfile(), owner)
    , SpeedButton5(AttachmentButtons.at(0))
    , SpeedButton6(AttachmentButtons.at(1)) {}
