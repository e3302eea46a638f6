#pragma once

#include "records/slots/SlotDefinition.h"
#include "records/slots/SlotDesigner.h"
#include "records/slots/SlotLayout.h"

// The student members of the slot family, as data: the record editor's layout, the layout
// designer's previews, the slot dialog's kinds and rules, and the designer window.

// The student record editor: 36 slots, the number and name fixed at slots 1 and 2, the note at
// 37, the sex drop-down covered by a read-only view while browsing.
const TSlotProfile& StudentsEditorSlotProfile();

// The student record viewer: the editor's slots, except that sex is never a value-list field.
const TSlotProfile& StudentsViewerSlotProfile();

// The student layout designer's previews: the same slots with the designer's column Lefts,
// every field in slots 3 to 36 only, 135 wide and brought to the front, a plain edit for typed
// and fixed-list input; the fixed fields only caption their slots; nothing widens or moves
// the note line.
const TSlotProfile& StudentsDesignerSlotProfile();

// The slot dialog of the student field catalogue, per school year, over the students of the
// year's classes.
const TSlotDialogProfile& StudentsSlotDialogProfile();

// The student layout designer window "学生资料字段设置窗口".
const TSlotDesignerProfile& StudentsSlotDesignerProfile();
