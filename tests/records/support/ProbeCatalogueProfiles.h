#pragma once

#include "records/catalogue/CatalogueProfile.h"

// The staff register's field catalogue as the tests' staff roll reads it beside the students':
// the register's own profile (one catalogue for the school, twenty default rows, the department
// column first in the columns but after the name in the list's fields, footers and a value list
// of its fields' own, the birthday found by month and day, a leading sort choice, print lists of
// their own lengths and the resume and note on the record sheet only), with the staff table's
// alias of the roll's statement.
const TCatalogueProfile& StaffCatalogueProbe();
