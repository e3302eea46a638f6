#pragma once

#include "records/slots/SlotLayout.h"

// The score members of the slot family, as data.

// The score record editor: 36 slots in which every placer may put its fields (the term, four
// texts, four dates and 36 scores), only the remark pinned by name on the note line, the term's
// plain edit in slot 1 for an empty catalogue alone, text controls widening over free slots from
// slot 1 on. Every score edit takes 12 characters.
const TSlotProfile& ScoresEditorSlotProfile();
