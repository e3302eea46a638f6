#pragma once

#include "records/catalogue/CatalogueProfile.h"

class TDatabase;

// The staff field catalogue (SYS_EMPLOYEE_FIELD_TABLE) as the record kit's: one catalogue for the
// whole school and twenty default rows (the birthday typed "String" and found as a date by its
// find type; EMPLOYEE_TEXT_FIELD7 and slots 20 to 36 stay free). The register's list puts the
// department's key first, the department's name first in its columns but after the name in its
// fields; the staff number and name have footers of their own, the sex a value list, the
// birthday a second find entry by month and day; the resume and note print on the record sheet
// only, the audit columns on the list only; the register's own sort choice comes first.
const TCatalogueProfile& StaffCatalogueProfile();

// Gives an empty catalogue the default rows, all of them or none, in one transaction; a
// catalogue with any row is left alone. True when the rows were written. Throws on a database
// error, with nothing written.
bool SeedStaffCatalogue(TDatabase& database);
