#pragma once

#include "records/notes/NoteProfile.h"

// The comment of a score record "学生考试评语录入编辑窗口": headed by the class, the student and
// the term, walking the student's score records; without the add right its editing buttons stay,
// disabled.
const TNoteProfile& ScoresNoteProfile();
