#pragma once

#include "records/slots/SlotDesigner.h"
#include "records/slots/SlotLayout.h"

// Members of the slot family that the program does not have yet, written as the tests' own
// profiles from the record windows they stand for, so that the family's tables run their edge
// cases beside the students' rows: whatever those windows need must be expressible as data.

// The staff record editor: the students' grid with the staff fields, the fallback captions of
// its own, the sex drop-down placed with the numbers and covered by its read-only view.
const TSlotProfile& StaffEditorProbe();

// The staff designer: the students' grid with the staff fields, its fallback captions, the fixed
// previews' own tab orders, the sex previewed greyed, the hint in red.
const TSlotDesignerProfile& StaffDesignerProbe();
