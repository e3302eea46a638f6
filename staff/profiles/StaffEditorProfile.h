#pragma once

#include "records/editor/RecordEditorProfile.h"

// The staff record editor "员工资料录入编辑窗口" as a member of the record editor family: the gold
// title strip, the department, the photograph and the copy from the upper row; a copy is
// written at once, numbered by the register's counting rules.
const TRecordEditorProfile& StaffEditorProfile();
