#pragma once

#include "records/editor/RecordEditorProfile.h"

// The student members of the record editor family, as data.

// The student record editor "学生资料录入编辑窗口": the photograph chosen and the student copied
// from the upper row, the commands in a flowing row; a copy goes on as an add, numbered as one.
const TRecordEditorProfile& StudentsEditorProfile();

// The student record viewer under the same caption: the student's note, pictures and documents
// from the upper row, only the moves and close below it.
const TRecordEditorProfile& StudentsViewerProfile();
