#pragma once

#include <QString>

// The staff table QV_EMPLOYEE_TABLE as the register lists it.

// The register's list: the members in one state, under a department (its code, empty for the
// whole school: the department and every department below it), narrowed by a find condition
// (with its brackets, or empty). The department and the state are bound as :DEPT and :STATUS;
// the find's condition stands before the department's, the state's comes last.
QString EmployeeListSQL(const QString& deptId, const QString& findCondition);
