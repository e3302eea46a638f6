/*
 * Builds the class-teacher catalogue profile on first use and hands out that one constant object
 * from then on. The number fields get their empty footers here although none of them is among the
 * default rows.
 */
#include "classteachers/profiles/ClassTeachersCatalogueProfile.h"

#include "framework/QVAuditColumns.h"

namespace {

TCatalogueProfile makeCatalogue() {
    const QString string = QStringLiteral("String");
    const QString listed = QStringLiteral("DT");
    TCatalogueProfile profile;
    profile.Table = QStringLiteral("SYS_STUDENTS_EMPLOYEE_FIELD_TABLE");
    // The leading numbers are 1, 2 and 21, so a row's place in this list is not its number.
    profile.Defaults = {
        {1, QStringLiteral("STUDENTS_EMPLOYEE_NAME"), QStringLiteral("教师姓名"), string, listed, 20, 13, {}},
        {2, QStringLiteral("STUDENTS_E_TEXT_FIELD1"), QStringLiteral("学科"), string, listed, 20, 13, {}},
        {21,
         QStringLiteral("STUDENTS_E_TEXT_NOTE"),
         QStringLiteral("备注"),
         string,
         QStringLiteral("T"),
         160,
         80,
         {}},
    };
    profile.ArrayLength = 48;
    // Set before the stamp columns are built below, because they are given this same alias.
    profile.FieldAlias = QStringLiteral("A");
    // The numbers are shown as they are, without a sum under them.
    for (int n = 1; n <= 4; ++n)
        profile.FieldFooters.insert(QStringLiteral("STUDENTS_E_NUMBER_FIELD%1").arg(n), QString());
    for (const TFieldsData& audit : AuditColumns(true, profile.FieldAlias))
        profile.TrailingColumns.append({.Column = audit});
    profile.LayoutTable = QStringLiteral("SYS_STUDENTS_EMPLOYEE_TABLE");
    return profile;
}

} // namespace

const TCatalogueProfile& ClassTeachersCatalogueProfile() {
    static const TCatalogueProfile profile = makeCatalogue();
    return profile;
}
