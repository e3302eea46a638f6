#include "tests/records/support/ProbeCatalogueProfiles.h"

#include "staff/StaffCatalogue.h"

const TCatalogueProfile& StaffCatalogueProbe() {
    static const TCatalogueProfile profile = [] {
        TCatalogueProfile roll = StaffCatalogueProfile();
        // The roll joins the departments to the staff table: the staff's own columns carry the
        // staff table's alias of its statement, the department's name and the birthday's find
        // entry none.
        roll.FieldAlias = QStringLiteral("A");
        for (TCatalogueFixedColumn& fixed : roll.TrailingColumns)
            fixed.Column.TableAlias = roll.FieldAlias;
        return roll;
    }();
    return profile;
}
