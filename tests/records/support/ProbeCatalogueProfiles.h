#pragma once

#include "records/catalogue/CatalogueProfile.h"

// The staff register's field catalogue, as the tests' own member beside the students': one
// catalogue for the school, twenty default rows, the department column first in the columns but
// after the name in the list's fields, footers and a value list of its fields' own, the birthday
// found by month and day, a leading sort choice, print lists of their own lengths and the
// resume and note on the record sheet only.
const TCatalogueProfile& StaffCatalogueProbe();
