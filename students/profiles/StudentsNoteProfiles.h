#pragma once

#include "records/notes/NoteProfile.h"

// The notes of the students window: a student's, walking the students list, and the class's,
// with the ways to the class's pictures and documents.
const TNoteProfile& StudentsNoteProfile();
const TNoteProfile& ClassNoteProfile();
