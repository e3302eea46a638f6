#pragma once

#include "records/slots/SlotLayout.h"

// The staff record editor's slot panel: 36 slots, the number and name fixed at slots 1 and 2
// (their captions start as "员工编号" and "档案名称"), the note at 37; the sex drop-down goes
// with the numbers and the card, never with the value lists, and a read-only view covers it
// while browsing.
const TSlotProfile& StaffEditorSlotProfile();
