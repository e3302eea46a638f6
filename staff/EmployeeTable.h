#pragma once

#include "framework/QVTypes.h"

#include <QString>

// The staff table QV_EMPLOYEE_TABLE as the register lists it.

// A member's state (EMPLOYEE_TYPE): in service, or departed.
extern const QString EmployeeServing;
extern const QString EmployeeDeparted;

// The register's list: the members in one state, under a department (its code, empty for the
// whole school: the department and every department below it), narrowed by a find condition
// (with its brackets, or empty). The department and the state are bound as :DEPT and :STATUS;
// the find's condition stands before the department's, the state's comes last.
QString EmployeeListSQL(const QString& deptId, const QString& findCondition);

// A new member's insert rules besides the stamps: a record identifier, the next order number
// (and the next staff number when numbered), and in service whatever list the register shows.
QList<TInsertData> EmployeeInsertRules(bool numbered);

// The duplicate checks of a member written through the register: the staff number, the name and
// the identity card (each message naming the field by the caption the catalogue gives it now)
// and the record identifier.
TCheckDataArray EmployeeChecks();
