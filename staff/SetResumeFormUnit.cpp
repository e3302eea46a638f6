#include "staff/SetResumeFormUnit.h"

#include "staff/profiles/StaffNoteProfiles.h"

TSetResumeForm::TSetResumeForm(QWidget* owner)
    : TOwnerNoteForm(EmployeeResumeProfile(), owner) {}
