#pragma once

#include "records/slots/SlotDefinition.h"
#include "records/slots/SlotDesigner.h"
#include "records/slots/SlotLayout.h"

// The staff designer's members of the slot family, as data: where its previews go, the slot
// dialog's kinds and rules over the staff catalogue, and the designer window.

// The designer's previews: the four columns of the designer, the placers filling slots 3 to 36,
// each placed preview 135 wide and brought to the front; the sex and the identity card are
// typed (or fixed-list) texts, never value lists; the number, the name and the note only
// caption their slots, whose previews stand where the form puts them.
const TSlotProfile& StaffDesignerSlotProfile();

// The slot dialog of the staff catalogue SYS_EMPLOYEE_FIELD_TABLE, one for the whole school:
// sixteen texts, five dates, six numbers, the number, the name, the sex, the birthday, the
// identity card and the note; the number kept to slot 1, the name to 2, the note to 37.
const TSlotDialogProfile& StaffSlotDialogProfile();

// The staff designer window "员工资料字段设置窗口": slots 1, 2 and 37 fixed by name with the
// designer's own fallback captions "员工编号", "员工姓名" and "备注"; the sex previewed greyed;
// the hint in red.
const TSlotDesignerProfile& StaffSlotDesignerProfile();
