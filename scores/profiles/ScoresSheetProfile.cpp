/*
 * Describes the master row of the score notice, where the comment is found by SUBJECT_RECORD_ID
 * and the class name is looked up: the row's YEAR_CLASS_ID finds the class whose YEAR_CLASS_NAME
 * is shown as CLASS_NAME.
 */
#include "scores/profiles/ScoresSheetProfile.h"

const TRecordSheetProfile& ScoresSheetProfile() {
    static const TRecordSheetProfile profile{
        .Name = QStringLiteral("QyPrint"),
        .PrintTable = QStringLiteral("QV_STUDENTS_SUBJECT_PRINT_TABLE"),
        .KeyColumn = QStringLiteral("SUBJECT_RECORD_ID"),
        .Memos = {{.Table = QStringLiteral("QV_STUDENTS_SUBJECT_NOTE_TABLE"),
                   .KeyColumn = QStringLiteral("SUBJECT_RECORD_ID"),
                   .Columns = {QStringLiteral("SUBJECT_NOTE")}}},
        .Lookups = {{.Field = QStringLiteral("CLASS_NAME"),
                     .KeyField = QStringLiteral("YEAR_CLASS_ID"),
                     .LookupKeyField = QStringLiteral("YEAR_CLASS_ID"),
                     .ResultField = QStringLiteral("YEAR_CLASS_NAME")}}};
    return profile;
}
