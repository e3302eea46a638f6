#pragma once

#include "records/catalogue/CatalogueProfile.h"

class TDatabase;

// The score sheet of a school year: its rows of SYS_STUDENTS_SUBJECT_FIELD_TABLE, and the
// default sheet a year gets when a score window first needs it.

// The score sheet as the record kit's field catalogue, per school year.
const TCatalogueProfile& SubjectCatalogueProfile();

// The windows that seed a school year's score sheet: each gives the term and remark rows a sort
// flag of its own.
enum class TSubjectCatalogueUser { ScoreRecords, ScoreStatistics };

// The default score sheet: the term in slot 1, the subjects from slot 2 on (nine for a primary
// school, thirteen for another), the remark in slot 37.
QList<TCatalogueRow> DefaultSubjectCatalogue(bool primarySchool, TSubjectCatalogueUser user);

// Gives a school year without a single score sheet row the default sheet, all rows or none:
// true when it did. A year with any row keeps what it has. Throws on a database error, with
// nothing written.
bool SeedSubjectCatalogue(TDatabase& database, const QString& yearId, bool primarySchool,
                          TSubjectCatalogueUser user);
