#pragma once

#include "records/print/RecordSheet.h"

// The record sheet of a member of staff: the member's row with the department's name, the resume
// and note, and the photograph from the database folder.
const TRecordSheetProfile& StaffSheetProfile();
