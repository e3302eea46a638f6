/*
 * Builds the description of the students' field catalogue from which the catalogue framework
 * works. A private factory puts it together from nine default rows, the status and class columns
 * that stand before the catalogue's fields, and the note and audit columns that follow them. The
 * column builders return fresh values and are open to other lists, so those lists can show the
 * same columns as the catalogue. The accessors return references to function-local statics, and
 * building the catalogue also builds the picker's layout key.
 */
#include "students/profiles/StudentsCatalogueProfile.h"

#include "framework/QVAuditColumns.h"

// FindCaption packs both choices into one string, split by a semicolon with 未审核 first. The alias
// goes into the column as given.
TFieldsData StudentsStatusColumn(const QString& alias) {
    return TFieldsData{.FieldName = QStringLiteral("STATUS"),
                       .Caption = QStringLiteral("状态"),
                       .Width = 8,
                       .FooterKind = QStringLiteral("合计"),
                       .Kind = QStringLiteral("C"),
                       .FindCaption = QStringLiteral("未审核;已审核"),
                       .TableAlias = alias,
                       .FindType = QStringLiteral("B"),
                       .Required = true,
                       .Visible = true};
}

// Alias, width and find type are not set, so they keep the defaults of TFieldsData.
TFieldsData StudentsClassColumn() {
    return TFieldsData{.FieldName = QStringLiteral("CLASS_NAME"),
                       .Caption = QStringLiteral("班级"),
                       .FooterKind = QStringLiteral("@Count"),
                       .Kind = QStringLiteral("C"),
                       .Visible = true};
}

// The two verification columns go behind those from AuditColumns and share their alias, so a find
// on either group addresses the same table.
QList<TFieldsData> StudentsAuditColumns() {
    const QString alias = QStringLiteral("A");
    // The lambda borrows alias by reference, which holds because it is called only before this
    // function returns. Names and kinds come as plain Latin-1 text; the captions are Chinese and
    // therefore have to come as QString.
    auto verify = [&alias](const char* name, const QString& caption, const char* kind, const char* findType) {
        return TFieldsData{.FieldName = QLatin1String(name),
                           .Caption = caption,
                           .Kind = QLatin1String(kind),
                           .TableAlias = alias,
                           .FindType = QLatin1String(findType),
                           .Visible = true};
    };
    return AuditColumns(true, alias) << verify("VERIFY_NAME", QStringLiteral("审核人员"), "C", "T")
                                     << verify("VERIFY_DATE", QStringLiteral("审核日期"), "D", "D");
}

namespace {

TCatalogueProfile makeStudentsCatalogue() {
    const QString text = QStringLiteral("String");
    // Goes last in the rows for number, name and birthday; the other six rows leave that place
    // empty.
    const QString yes = QStringLiteral("是");
    TCatalogueProfile profile;
    profile.Table = QStringLiteral("SYS_STUDENTS_FIELD_TABLE");
    profile.YearColumn = QStringLiteral("YEAR_CLASS_ID");
    // Nine rows for a school year without any; slot 8 stays free.
    profile.Defaults = {
        {1, QStringLiteral("STUDENTS_ID"), QStringLiteral("学号"), text, QStringLiteral("T"), 13, 10, yes},
        {2, QStringLiteral("STUDENTS_NAME"), QStringLiteral("姓名"), text, QStringLiteral("T"), 20, 10, yes},
        {3, QStringLiteral("STUDENTS_SEX"), QStringLiteral("性别"), text, QStringLiteral("B"), 50, 4, {}},
        {4, QStringLiteral("STUDENTS_BIRTHDAY"), QStringLiteral("出生日期"), text, QStringLiteral("D"), 0, 10,
         yes},
        {5,
         QStringLiteral("STUDENTS_TEXT_FIELD2"),
         QStringLiteral("民族"),
         text,
         QStringLiteral("DT"),
         50,
         20,
         {}},
        {6,
         QStringLiteral("STUDENTS_TEXT_FIELD3"),
         QStringLiteral("父母姓名"),
         text,
         QStringLiteral("T"),
         50,
         20,
         {}},
        {7,
         QStringLiteral("STUDENTS_TEXT_FIELD4"),
         QStringLiteral("联系电话"),
         text,
         QStringLiteral("T"),
         50,
         20,
         {}},
        {9,
         QStringLiteral("STUDENTS_TEXT_FIELD16"),
         QStringLiteral("联系地址"),
         text,
         QStringLiteral("T"),
         50,
         20,
         {}},
        {37,
         QStringLiteral("STUDENTS_TEXT_NOTE"),
         QStringLiteral("备注"),
         text,
         QStringLiteral("T"),
         160,
         80,
         {}},
    };
    // The status is built with a null alias here, while the audit columns further down carry "A".
    profile.LeadingColumns = {ListedColumn(StudentsStatusColumn(QString())),
                              ListedColumn(StudentsClassColumn())};
    profile.FieldAlias = QStringLiteral("A");
    // Two students of a class never share a number, however an earlier version stored it.
    profile.KeptApartFields = {QStringLiteral("STUDENTS_ID")};
    // The registration sheet prints the student's note after the catalogue's fields, where the
    // list printout leaves its place empty; the audit columns follow.
    profile.TrailingColumns = {{.SheetPrint = CataloguePrintField(QStringLiteral("STUDENTS_NOTE"),
                                                                  QStringLiteral("学生附注"), false)}};
    // This has to follow the assignment to TrailingColumns, which replaces the whole list; the
    // other way round the audit columns would be lost.
    for (const TFieldsData& audit : StudentsAuditColumns())
        profile.TrailingColumns.append(ListedColumn(audit));
    // Caption and sort field belong together by position, 序号 with STUDENTS_ORDER_ID, so an entry
    // added to one list needs its partner in the other.
    profile.TrailingSortCaptions = {QStringLiteral("序号")};
    profile.TrailingSortFields = {QStringLiteral("STUDENTS_ORDER_ID")};
    profile.LayoutTable = QStringLiteral("SYS_STUDENTS_DBGRID_TABLE");
    profile.OtherLayouts = {StudentsPickerLayout()};
    profile.NoYearPrompt = QStringLiteral("必须先选择一个学年,才能设置该学年的学生资料字段");
    return profile;
}

} // namespace

const TYearLayoutKey& StudentsPickerLayout() {
    static const TYearLayoutKey layout{.Table = QStringLiteral("SYS_SELECT_STUDENTS_TABLE"),
                                       .Prefix = QStringLiteral("SelectStudentsForm")};
    return layout;
}

// Built on the first call and shared from then on; the language runs that initialisation once even
// with several threads. StudentsPickerLayout is called during it and must not call back here,
// since re-entering a static under construction is undefined.
const TCatalogueProfile& StudentsCatalogueProfile() {
    static const TCatalogueProfile profile = makeStudentsCatalogue();
    return profile;
}
