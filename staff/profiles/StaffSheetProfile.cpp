#include "staff/profiles/StaffSheetProfile.h"

#include "staff/profiles/StaffPhotographProfile.h"

const TRecordSheetProfile& StaffSheetProfile() {
    static const TRecordSheetProfile profile{
        .Name = QStringLiteral("QyPrint"),
        .PrintTable = QStringLiteral("QV_EMPLOYEE_PRINT_TABLE"),
        .KeyColumn = QStringLiteral("EMPLOYEE_RECORD_ID"),
        .Memos = {{.Table = QStringLiteral("QV_EMPLOYEE_NOTE_TABLE"),
                   .KeyColumn = QStringLiteral("EMPLOYEE_RECORD_ID"),
                   .Columns = {QStringLiteral("EMPLOYEE_RESUME"), QStringLiteral("EMPLOYEE_NOTE")}}},
        .Lookups = {{.Field = QStringLiteral("COMPANY_DEPT_NAME"),
                     .KeyField = QStringLiteral("COMPANY_ID"),
                     .LookupKeyField = QStringLiteral("COMPANY_ID"),
                     .ResultField = QStringLiteral("COMPANY_NAME")}},
        .PhotoKindColumn = QStringLiteral("EMPLOYEE_PICTURE"),
        .PhotoField = QStringLiteral("EMPLOYEE_PHOTO"),
        .PhotoFile = [](const QString& key) { return PhotographFile(StaffPhotographProfile(), key); }};
    return profile;
}
