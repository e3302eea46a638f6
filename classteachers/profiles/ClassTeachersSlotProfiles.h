#pragma once

#include "records/slots/SlotDefinition.h"
#include "records/slots/SlotDesigner.h"
#include "records/slots/SlotLayout.h"

// The class teachers' members of the slot family, as data: the edit panel of the class teachers
// window, the slot dialog over their catalogue and the layout designer.

// The edit panel: 20 slots in five rows at Top 7 + 20r with captions 3 lower, the note slot 21 on
// the line below (a note row's caption 2 lower when the line moves), no fixed number or name,
// every placer filling slots 1 to 20, widening from slot 2, the panel as high as its lowest
// caption.
const TSlotProfile& ClassTeachersPanelSlotProfile();

// The designer's previews: the four columns of the designer, every placer filling slots 1 to 20,
// each placed preview 135 wide and brought to the front; the note preview moved onto its row by
// the note's catalogue row; nothing hidden, widened or lifted.
const TSlotProfile& ClassTeachersDesignerSlotProfile();

// The slot dialog of SYS_STUDENTS_EMPLOYEE_FIELD_TABLE: eight texts, three dates, four numbers,
// the teacher's name (always chosen from a list, shown with an empty kind box) and the note,
// kept to slot 21.
const TSlotDialogProfile& ClassTeachersSlotDialogProfile();

// The designer "授课教师资料字段设置窗口": 20 slots and the note slot, slot 1 never edited here,
// no fallback captions, the hint in red.
const TSlotDesignerProfile& ClassTeachersSlotDesignerProfile();
