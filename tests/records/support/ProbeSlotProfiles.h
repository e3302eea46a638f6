#pragma once

#include "records/slots/SlotDesigner.h"
#include "records/slots/SlotLayout.h"

// Members of the slot family that the program does not have yet, written as the tests' own
// profiles from the record windows they stand for, so that the family's tables run their edge
// cases beside the students' rows: whatever those windows need must be expressible as data.

// The class-teacher edit panel: 20 slots in five rows at Top 7 + 20r with captions 3 lower, the
// note slot 21 on the line below (a note row's caption 2 lower when the line moves), no fixed
// number or name, every placer filling slots 1 to 20, widening from slot 2, the panel as high
// as its lowest caption.
const TSlotProfile& ClassTeacherPanelProbe();


// The class-teacher designer: 20 slots and the note slot 21 on the row below, slot 1 never
// edited here, no fallback captions, the note's preview moved onto its row by the note's row.
const TSlotDesignerProfile& ClassTeacherDesignerProbe();
