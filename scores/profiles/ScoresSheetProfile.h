#pragma once

#include "records/print/RecordSheet.h"

// The score notice's master row: the student of the students list and the score record, with
// the record's comment and the class name through the list's classes.
const TRecordSheetProfile& ScoresSheetProfile();
