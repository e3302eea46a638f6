#pragma once

#include "records/catalogue/CatalogueProfile.h"

// The class-teacher catalogue (SYS_STUDENTS_EMPLOYEE_FIELD_TABLE, one for the school) and what
// the class teachers window makes of it: the teacher's name, the subject and the note when it is
// empty; the catalogue's fields, then the four stamps, none of them summed; the texts' captions
// kept for the value pickers.
const TCatalogueProfile& ClassTeachersCatalogueProfile();
