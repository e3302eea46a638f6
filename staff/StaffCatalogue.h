#pragma once

#include <QList>
#include <QString>

class TDatabase;

// One row of the staff field catalogue (SYS_EMPLOYEE_FIELD_TABLE): which field stands in which
// slot of the staff record, under which caption, with which input mode. One catalogue serves
// the whole school.
struct TStaffCatalogueRow {
    int Order = 0;
    QString FieldName;
    QString DisplayName;
    QString FieldType;
    QString FindType;
    int Width = 0;
    int DisplayWidth = 0;
    // "是" when the field is offered as a sort key; empty leaves the column unset.
    QString OrderType;
};

// The twenty rows an empty catalogue receives. The register seeds them; the record editor and
// the layout designer read the catalogue they made. The birthday is typed "String" and found as
// a date by its find type; EMPLOYEE_TEXT_FIELD7 and slots 20 to 36 stay free.
const QList<TStaffCatalogueRow>& DefaultStaffCatalogue();

// Gives an empty catalogue the default rows, all of them or none, in one transaction; a
// catalogue with any row is left alone. True when the rows were written. Throws on a database
// error, with nothing written.
bool SeedStaffCatalogue(TDatabase& database);
