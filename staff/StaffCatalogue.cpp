#include "staff/StaffCatalogue.h"

#include "framework/QVAuditColumns.h"
#include "framework/QVGlobal.h"
#include "records/catalogue/FieldCatalogue.h"

namespace {

TFieldsData staffColumn(const char* field, const QString& caption, const char* kind) {
    return TFieldsData{.FieldName = QLatin1String(field), .Caption = caption, .Kind = QLatin1String(kind)};
}

TCatalogueProfile makeStaffCatalogue() {
    const QString text = QStringLiteral("String");
    const QString date = QStringLiteral("Date");
    const QString number = QStringLiteral("Float");
    const QString typed = QStringLiteral("T");
    const QString listed = QStringLiteral("DT");
    const QString dated = QStringLiteral("D");
    const QString yes = YesText;
    auto row = [](int order, const char* field, const QString& caption, const QString& type,
                  const QString& find, int width, int display, const QString& sort = {}) {
        return TCatalogueRow{order, QLatin1String(field), caption, type, find, width, display, sort};
    };

    TCatalogueProfile profile;
    profile.Table = QStringLiteral("SYS_EMPLOYEE_FIELD_TABLE");
    profile.Defaults = {
        row(1, "EMPLOYEE_ID", QStringLiteral("教师编号"), text, typed, 13, 10, yes),
        row(2, "EMPLOYEE_NAME", QStringLiteral("教师姓名"), text, typed, 20, 10, yes),
        row(3, "EMPLOYEE_SEX", QStringLiteral("性别"), text, QStringLiteral("B"), 50, 4),
        row(4, "EMPLOYEE_BIRTHDAY", QStringLiteral("出生日期"), text, dated, 0, 10, yes),
        row(5, "EMPLOYEE_CARD_ID", QStringLiteral("身份证号"), text, typed, 50, 20),
        row(6, "EMPLOYEE_TEXT_FIELD1", QStringLiteral("籍贯"), text, listed, 50, 20),
        row(7, "EMPLOYEE_TEXT_FIELD2", QStringLiteral("民族"), text, listed, 50, 20),
        row(8, "EMPLOYEE_TEXT_FIELD3", QStringLiteral("文化水平"), text, listed, 50, 20),
        row(9, "EMPLOYEE_TEXT_FIELD4", QStringLiteral("技术职称"), text, listed, 50, 20),
        row(10, "EMPLOYEE_TEXT_FIELD5", QStringLiteral("工作职务"), text, listed, 50, 20),
        row(11, "EMPLOYEE_DATE_FIELD1", QStringLiteral("进单位日期"), date, dated, 0, 10, yes),
        row(12, "EMPLOYEE_TEXT_FIELD6", QStringLiteral("是否签合同"), text, listed, 50, 20),
        row(13, "EMPLOYEE_DATE_FIELD2", QStringLiteral("合同起日"), date, dated, 0, 10, yes),
        row(14, "EMPLOYEE_DATE_FIELD3", QStringLiteral("合同止日"), date, dated, 0, 10, yes),
        row(15, "EMPLOYEE_TEXT_FIELD8", QStringLiteral("联系电话"), text, typed, 50, 20),
        row(16, "EMPLOYEE_NUMBER_FIELD1", QStringLiteral("养老保险"), number, typed, 0, 10, yes),
        row(17, "EMPLOYEE_NUMBER_FIELD2", QStringLiteral("医疗保险"), number, typed, 0, 10, yes),
        row(18, "EMPLOYEE_NUMBER_FIELD3", QStringLiteral("基本工资"), number, typed, 0, 10, yes),
        row(19, "EMPLOYEE_NUMBER_FIELD4", QStringLiteral("职务津贴"), number, typed, 0, 10, yes),
        row(37, "EMPLOYEE_TEXT_NOTE", QStringLiteral("备注"), text, typed, 160, 80),
    };

    // The department entry, the catalogue's 37 slots with the birthday's find entry, and the
    // nine entries after the catalogue's.
    profile.ArrayLength = 48;
    profile.ListPrintLength = 48;
    profile.SheetPrintLength = 100;
    profile.LeadingFields = {QStringLiteral("COMPANY_ID")};
    TFieldsData department = staffColumn("COMPANY_DEPT_NAME", QStringLiteral("任职部门"), "C");
    department.Width = 20;
    department.Visible = true;
    profile.LeadingColumns = {{.Column = department,
                               .ListPrint = CataloguePrintField(QStringLiteral("COMPANY_DEPT_NAME"),
                                                                QStringLiteral("部门名称"), true),
                               .SheetPrint = CataloguePrintField(QStringLiteral("COMPANY_DEPT_NAME"),
                                                                 QStringLiteral("部门名称"), false),
                               .OrderAfterField = QStringLiteral("EMPLOYEE_NAME")}};
    profile.FieldFooters = {{QStringLiteral("EMPLOYEE_ID"), QStringLiteral("合计:")},
                            {QStringLiteral("EMPLOYEE_NAME"), QStringLiteral("@Count")}};
    profile.FieldFindCaptions = {{QStringLiteral("EMPLOYEE_SEX"), QStringLiteral("男;女")}};
    // No two members share a staff number or an identity card, however an earlier version
    // stored them.
    profile.KeptApartFields = {QStringLiteral("EMPLOYEE_ID"), QStringLiteral("EMPLOYEE_CARD_ID")};
    // The birthday is also found by its month and day in any year.
    TFieldsData birthday = staffColumn("EMPLOYEE_BIRTHDAY_FIND", QStringLiteral("教师生日"), "D");
    birthday.FindType = QStringLiteral("BS");
    profile.FindEntries = {{QStringLiteral("EMPLOYEE_BIRTHDAY"), birthday}};

    // The memos print on the sheet only, the audit columns on the lists only.
    auto sheetOnly = [](const char* field, const QString& caption) {
        return TCatalogueFixedColumn{.Column = staffColumn(field, caption, "C"),
                                     .SheetPrint = CataloguePrintField(QLatin1String(field), caption, false)};
    };
    auto required = [](const char* field, const QString& caption, bool visible) {
        TFieldsData entry = staffColumn(field, caption, "C");
        entry.Required = true;
        entry.Visible = visible;
        return TCatalogueFixedColumn{.Column = entry};
    };
    profile.TrailingColumns = {
        sheetOnly("EMPLOYEE_RESUME", QStringLiteral("教师简历")),
        sheetOnly("EMPLOYEE_NOTE", QStringLiteral("教师附注")),
    };
    for (const TFieldsData& audit : AuditColumns(true))
        profile.TrailingColumns.append(
            {.Column = audit, .ListPrint = CataloguePrintField(audit.FieldName, audit.Caption, true)});
    profile.TrailingColumns += {
        required("EMPLOYEE_RECORD_ID", QStringLiteral("纪录编号"), false),
        required("COMPANY_ID", QStringLiteral("COMPANY_ID"), false),
        required("EMPLOYEE_ORDER_ID", QStringLiteral("排列序号"), true),
    };
    profile.LeadingSortCaptions = {QStringLiteral("排列序号")};
    profile.LeadingSortFields = {QStringLiteral("EMPLOYEE_ORDER_ID,EMPLOYEE_ID")};
    profile.Captions = &GEmployeeFieldCaptions;
    profile.LayoutTable = QStringLiteral("SYS_EMPLOYEE_DBGRID_TABLE");
    return profile;
}

} // namespace

const TCatalogueProfile& StaffCatalogueProfile() {
    static const TCatalogueProfile profile = makeStaffCatalogue();
    return profile;
}

bool SeedStaffCatalogue(TDatabase& database) {
    return SeedCatalogue(database, StaffCatalogueProfile());
}
