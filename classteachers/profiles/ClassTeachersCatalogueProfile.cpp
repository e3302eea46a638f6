#include "classteachers/profiles/ClassTeachersCatalogueProfile.h"

#include "framework/QVGlobal.h"

namespace {

TCatalogueProfile makeCatalogue() {
    const QString string = QStringLiteral("String");
    const QString listed = QStringLiteral("DT");
    TCatalogueProfile profile;
    profile.Table = QStringLiteral("SYS_STUDENTS_EMPLOYEE_FIELD_TABLE");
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
    profile.FieldAlias = QStringLiteral("A");
    // The numbers are shown as they are, without a sum under them.
    for (int n = 1; n <= 4; ++n)
        profile.FieldFooters.insert(QStringLiteral("STUDENTS_E_NUMBER_FIELD%1").arg(n), QString());
    auto stamp = [](const char* name, const QString& caption, const char* kind) {
        const bool date = QByteArrayView(kind) == "D";
        return TCatalogueFixedColumn{
            .Column = TFieldsData{.FieldName = QLatin1String(name),
                                  .Caption = caption,
                                  .Kind = QLatin1String(kind),
                                  .TableAlias = QStringLiteral("A"),
                                  .FindType = date ? QStringLiteral("D") : QStringLiteral("T"),
                                  .Visible = true}};
    };
    profile.TrailingColumns = {stamp("CREATE_NAME", QStringLiteral("建档人员"), "C"),
                               stamp("CREATE_DATE", QStringLiteral("建档日期"), "D"),
                               stamp("EDIT_NAME", QStringLiteral("修改人员"), "C"),
                               stamp("EDIT_DATE", QStringLiteral("修改日期"), "D")};
    profile.Captions = &GStudentsEmployeeFieldCaptions;
    profile.LayoutTable = QStringLiteral("SYS_STUDENTS_EMPLOYEE_TABLE");
    return profile;
}

} // namespace

const TCatalogueProfile& ClassTeachersCatalogueProfile() {
    static const TCatalogueProfile profile = makeCatalogue();
    return profile;
}
