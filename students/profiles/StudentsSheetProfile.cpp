/*
 * Describes how the printed row of one student is completed from the note table, a class lookup
 * and the photograph file.
 */
#include "students/profiles/StudentsSheetProfile.h"

#include "students/profiles/StudentsPhotographProfile.h"

const TRecordSheetProfile& StudentsSheetProfile() {
    // The row's YEAR_CLASS_ID finds the class, and its YEAR_CLASS_NAME becomes CLASS_NAME.
    // PhotoFile captures nothing and fetches the photograph profile on each call, so only the
    // student's key has to be passed.
    static const TRecordSheetProfile profile{
        .Name = QStringLiteral("QyPrint"),
        .PrintTable = QStringLiteral("QV_STUDENTS_PRINT_TABLE"),
        .KeyColumn = QStringLiteral("STUDENTS_RECORD_ID"),
        .Memos = {{.Table = QStringLiteral("QV_STUDENTS_NOTE_TABLE"),
                   .KeyColumn = QStringLiteral("STUDENTS_RECORD_ID"),
                   .Columns = {QStringLiteral("STUDENTS_NOTE")}}},
        .Lookups = {{.Field = QStringLiteral("CLASS_NAME"),
                     .KeyField = QStringLiteral("YEAR_CLASS_ID"),
                     .LookupKeyField = QStringLiteral("YEAR_CLASS_ID"),
                     .ResultField = QStringLiteral("YEAR_CLASS_NAME")}},
        .PhotoKindColumn = QStringLiteral("STUDENTS_PICTURE"),
        .PhotoField = QStringLiteral("STUDENTS_PHOTO"),
        .PhotoFile = [](const QString& key) { return PhotographFile(StudentsPhotographProfile(), key); }};
    return profile;
}
