#pragma once

#include "records/slots/SlotDefinition.h"
#include "records/slots/SlotDesigner.h"
#include "records/slots/SlotLayout.h"

// The score sheet designer's members of the slot family, as data: where its previews go, the
// slot dialog's kinds and rules over the score sheet catalogue, and the designer window.

// The designer's previews: the four columns of the designer, every placer filling slots 1 to
// 36, each placed preview 135 wide and brought to the front; slot 1 starts as the term's
// "学期"; the note only captions its slot and binds its preview on an empty sheet; nothing
// hidden, widened or lifted.
const TSlotProfile& ScoresDesignerSlotProfile();

// The slot dialog of the score sheet catalogue SYS_STUDENTS_SUBJECT_FIELD_TABLE, per school
// year: the term, 36 scores, four texts, four dates and the note; only the note is kept to
// its slot, 37. The values are the score records of the year's students, whose totals a change
// of the sheet writes again; the printouts that ship print the first nine scores in a primary
// school and thirteen in another.
const TSlotDialogProfile& ScoresSlotDialogProfile();

// The score sheet designer window "学生成绩字段": slot 1 shows the term and is never edited
// here; the term's and the note's previews stand where the form puts them; the hint in red.
const TSlotDesignerProfile& ScoresSlotDesignerProfile();
