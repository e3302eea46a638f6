#pragma once

#include "records/notes/NoteProfile.h"

// The two memos of a member of staff, one row of QV_EMPLOYEE_NOTE_TABLE for both: each window
// writes only its own column, so saving one never overwrites the other; deleting from either
// removes the row. The creator names the member by key.
const TNoteProfile& EmployeeResumeProfile();
const TNoteProfile& EmployeeNoteProfile();
