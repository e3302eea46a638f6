#pragma once

#include <QString>
#include <QStringList>

// The staff table QV_EMPLOYEE_TABLE as the register lists and writes it.

// Its columns, as the program's database declares them, in the table's order.
QStringList EmployeeColumns();

// The register's update statements over every column, keyed by the department and the record
// identifier as they were.
QStringList EmployeeModifySQL();
QStringList EmployeeInsertSQL();
QStringList EmployeeDeleteSQL();

// The register's list: the members in one state, under a department (its code, empty for the
// whole school: the department and every department below it), narrowed by a find condition
// (with its brackets, or empty). The department and the state are bound as :DEPT and :STATUS;
// the find's condition stands before the department's, the state's comes last.
QString EmployeeListSQL(const QString& deptId, const QString& findCondition);
