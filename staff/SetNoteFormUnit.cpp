#include "staff/SetNoteFormUnit.h"

#include "staff/profiles/StaffNoteProfiles.h"

TSetNoteForm::TSetNoteForm(QWidget* owner)
    : TOwnerNoteForm(EmployeeNoteProfile(), owner) {}
