#pragma once

#include "records/catalogue/CatalogueProfile.h"

// The students' field catalogue (SYS_STUDENTS_FIELD_TABLE, per school year) and what the students
// list makes of it.
const TCatalogueProfile& StudentsCatalogueProfile();

// The student lists' own columns: the status (with the table alias the list gives the students),
// the class, and the six audit columns after the catalogue's, which carry the students' alias
// "A" so that a find on them works over the join with the class table.
TFieldsData StudentsStatusColumn(const QString& alias);
TFieldsData StudentsClassColumn();
QList<TFieldsData> StudentsAuditColumns();
