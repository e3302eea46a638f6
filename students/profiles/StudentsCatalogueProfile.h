#pragma once

#include "records/catalogue/CatalogueProfile.h"

// The students' field catalogue (SYS_STUDENTS_FIELD_TABLE, per school year) and what the students
// list makes of it.
const TCatalogueProfile& StudentsCatalogueProfile();

// Where the student picker of the batch commands keeps each user's columns of a school year's
// students: "SelectStudentsForm" followed by the year's code. Another year's fields stand on the
// same columns, so a year's stored columns would hide or size them; the catalogue's designer
// drops them with the year's other layouts, and a deleted year takes them.
const TYearLayoutKey& StudentsPickerLayout();

// The student lists' own columns: the status (with the table alias the list gives the students),
// the class, and the six audit columns after the catalogue's, which carry the students' alias
// "A" so that a find on them works over the join with the class table.
TFieldsData StudentsStatusColumn(const QString& alias);
TFieldsData StudentsClassColumn();
QList<TFieldsData> StudentsAuditColumns();
