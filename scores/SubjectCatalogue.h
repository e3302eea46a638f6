#pragma once

#include "records/catalogue/CatalogueProfile.h"

// The score sheet of a school year: its rows of SYS_STUDENTS_SUBJECT_FIELD_TABLE, and the
// default sheet a year gets when a score window first needs it.

// The score sheet as the record kit's field catalogue, per school year.
const TCatalogueProfile& SubjectCatalogueProfile();

// The same sheet as the score statistics read it: a year's first sheet seeded by them gets the
// statistics' own sort flags on the term and the remark.
const TCatalogueProfile& StatisticsSubjectCatalogueProfile();

// The windows that seed a school year's score sheet: each gives the term and remark rows a sort
// flag of its own.
enum class TSubjectCatalogueUser { ScoreRecords, ScoreStatistics };

// The default score sheet: the term in slot 1, the subjects from slot 2 on (nine for a primary
// school, thirteen for another), the remark in slot 37.
QList<TCatalogueRow> DefaultSubjectCatalogue(bool primarySchool, TSubjectCatalogueUser user);
