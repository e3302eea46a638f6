#pragma once

#include "records/print/RecordSheet.h"

// The registration sheet of one student: a row of QV_STUDENTS_PRINT_TABLE with the class
// name, the student's note and photograph.
const TRecordSheetProfile& StudentsSheetProfile();
