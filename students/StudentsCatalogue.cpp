#include "students/StudentsCatalogue.h"

#include "platform/db/TDataSet.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "records/attachments/AttachmentFiles.h"

#include <QSqlQuery>

const QList<TStudentsCatalogueRow>& DefaultStudentsCatalogue() {
    const QString text = QStringLiteral("String");
    const QString yes = QStringLiteral("是");
    static const QList<TStudentsCatalogueRow> rows{
        {1, QStringLiteral("STUDENTS_ID"), QStringLiteral("学号"), text, QStringLiteral("T"), 13, 10, yes},
        {2, QStringLiteral("STUDENTS_NAME"), QStringLiteral("姓名"), text, QStringLiteral("T"), 20, 10, yes},
        {3, QStringLiteral("STUDENTS_SEX"), QStringLiteral("性别"), text, QStringLiteral("B"), 50, 4, {}},
        {4, QStringLiteral("STUDENTS_BIRTHDAY"), QStringLiteral("出生日期"), text, QStringLiteral("D"), 0, 10, yes},
        {5, QStringLiteral("STUDENTS_TEXT_FIELD2"), QStringLiteral("民族"), text, QStringLiteral("DT"), 50, 20, {}},
        {6, QStringLiteral("STUDENTS_TEXT_FIELD3"), QStringLiteral("父母姓名"), text, QStringLiteral("T"), 50, 20, {}},
        {7, QStringLiteral("STUDENTS_TEXT_FIELD4"), QStringLiteral("联系电话"), text, QStringLiteral("T"), 50, 20, {}},
        {9, QStringLiteral("STUDENTS_TEXT_FIELD16"), QStringLiteral("联系地址"), text, QStringLiteral("T"), 50, 20, {}},
        {37, QStringLiteral("STUDENTS_TEXT_NOTE"), QStringLiteral("备注"), text, QStringLiteral("T"), 160, 80, {}},
    };
    return rows;
}

void WriteCatalogueRow(TDataSet& dataSet, const TStudentsCatalogueRow& row, const QString& yearId) {
    auto set = [&dataSet](const char* name, const QString& value) {
        dataSet.FieldByName(QLatin1String(name))->SetAsString(value);
    };
    set("FIELD_NAME", row.FieldName);
    set("FIELD_DISPLAY_NAME", row.DisplayName);
    set("FIELD_TYPE", row.FieldType);
    set("FIELD_FIND_TYPE", row.FindType);
    set("FIELD_WIDTH", QString::number(row.Width));
    set("FIELD_DISPLAY_WIDTH", QString::number(row.DisplayWidth));
    set("FIELD_ORDER", QString::number(row.Order));
    if (!row.OrderType.isEmpty())
        set("FIELD_ORDER_TYPE", row.OrderType);
    set("YEAR_CLASS_ID", yearId);
}

void InsertCatalogueRow(const TDatabase& database, const TStudentsCatalogueRow& row, const QString& yearId) {
    database.exec(QStringLiteral("INSERT INTO SYS_STUDENTS_FIELD_TABLE (YEAR_CLASS_ID, FIELD_NAME, FIELD_DISPLAY_NAME, "
                                 "FIELD_TYPE, FIELD_WIDTH, FIELD_DISPLAY_WIDTH, FIELD_FIND_TYPE, FIELD_ORDER_TYPE, "
                                 "FIELD_ORDER) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {yearId, row.FieldName, row.DisplayName, row.FieldType, row.Width, row.DisplayWidth, row.FindType,
                   row.OrderType.isEmpty() ? QVariant() : QVariant(row.OrderType), row.Order});
}

QString StudentsFieldKind(const QString& fieldType) {
    if (fieldType == QLatin1String("Integer") || fieldType == QLatin1String("Float"))
        return QStringLiteral("N");
    if (fieldType == QLatin1String("Date"))
        return QStringLiteral("D");
    return QStringLiteral("C");
}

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

TFieldsData StudentsClassColumn() {
    return TFieldsData{.FieldName = QStringLiteral("CLASS_NAME"),
                       .Caption = QStringLiteral("班级"),
                       .FooterKind = QStringLiteral("@Count"),
                       .Kind = QStringLiteral("C"),
                       .Visible = true};
}

TFieldsData StudentsFieldColumn(const QString& field, const QString& caption, int width, const QString& fieldType,
                                const QString& findType) {
    const QString kind = StudentsFieldKind(fieldType);
    return TFieldsData{.FieldName = field,
                       .Caption = caption,
                       .Width = width,
                       .FooterKind = kind == QLatin1String("N") ? QStringLiteral("@Sum") : QString(),
                       .Kind = kind,
                       .TableAlias = QStringLiteral("A"),
                       .FindType = findType,
                       .Visible = true};
}

QList<TFieldsData> StudentsAuditColumns() {
    auto column = [](const char* name, const QString& caption, const char* kind) {
        return TFieldsData{.FieldName = QLatin1String(name),
                           .Caption = caption,
                           .Kind = QLatin1String(kind),
                           .TableAlias = QStringLiteral("A"),
                           .FindType = QLatin1String(kind == QByteArrayView("D") ? "D" : "T"),
                           .Visible = true};
    };
    return {column("CREATE_NAME", QStringLiteral("建档人员"), "C"), column("CREATE_DATE", QStringLiteral("建档日期"), "D"),
            column("EDIT_NAME", QStringLiteral("修改人员"), "C"),   column("EDIT_DATE", QStringLiteral("修改日期"), "D"),
            column("VERIFY_NAME", QStringLiteral("审核人员"), "C"), column("VERIFY_DATE", QStringLiteral("审核日期"), "D")};
}

const QStringList& StudentsColumns() {
    static const QStringList columns = [] {
        QStringList list{QStringLiteral("STATUS"),           QStringLiteral("STUDENTS_ID"),
                         QStringLiteral("STUDENTS_NAME"),    QStringLiteral("STUDENTS_SEX"),
                         QStringLiteral("STUDENTS_BIRTHDAY"), QStringLiteral("STUDENTS_CARD_ID"),
                         QStringLiteral("STUDENTS_ORDER_ID")};
        for (int n = 1; n <= 5; ++n)
            list << QStringLiteral("STUDENTS_DATE_FIELD%1").arg(n);
        for (int n = 1; n <= 16; ++n)
            list << QStringLiteral("STUDENTS_TEXT_FIELD%1").arg(n);
        list << QStringLiteral("STUDENTS_TEXT_NOTE");
        for (int n = 1; n <= 16; ++n)
            list << QStringLiteral("STUDENTS_NUMBER_FIELD%1").arg(n);
        list << QStringLiteral("VERIFY_NAME") << QStringLiteral("VERIFY_DATE") << QStringLiteral("EDIT_NAME")
             << QStringLiteral("EDIT_DATE") << QStringLiteral("CREATE_NAME") << QStringLiteral("CREATE_DATE")
             << QStringLiteral("YEAR_CLASS_ID") << QStringLiteral("STUDENTS_RECORD_ID")
             << QStringLiteral("STUDENTS_PICTURE");
        return list;
    }();
    return columns;
}

QStringList StudentsModifySQL() {
    QStringList assignments;
    for (const QString& column : StudentsColumns())
        assignments << column + QStringLiteral(" = :") + column;
    return {QStringLiteral("update QV_STUDENTS_TABLE"), QStringLiteral("set ") + assignments.join(QStringLiteral(", ")),
            QStringLiteral("where YEAR_CLASS_ID = :OLD_YEAR_CLASS_ID and STUDENTS_RECORD_ID = :OLD_STUDENTS_RECORD_ID")};
}

QStringList StudentsInsertSQL() {
    const QStringList& columns = StudentsColumns();
    return {QStringLiteral("insert into QV_STUDENTS_TABLE"),
            QLatin1Char('(') + columns.join(QStringLiteral(", ")) + QLatin1Char(')'),
            QStringLiteral("values (:") + columns.join(QStringLiteral(", :")) + QLatin1Char(')')};
}

QString StudentsListSQL(bool root, const QString& findCondition, const QString& nodeCondition) {
    const QString tables = root ? QStringLiteral("QV_SHOW_STUDENTS_TABLE A,QV_YEAR_CLASS_TABLE B")
                                : QStringLiteral("QV_STUDENTS_TABLE A,QV_YEAR_CLASS_TABLE B");
    if (findCondition.isEmpty())
        return QStringLiteral("SELECT B.YEAR_CLASS_NAME,A.* FROM ") + tables +
               QStringLiteral(" WHERE A.YEAR_CLASS_ID = B.YEAR_CLASS_ID AND ") + nodeCondition;
    return QStringLiteral("SELECT B.YEAR_CLASS_NAME,A.*FROM ") + tables +
           QStringLiteral(" WHERE A.YEAR_CLASS_ID = B.YEAR_CLASS_ID AND ") + findCondition + QStringLiteral(" AND ") +
           nodeCondition;
}

namespace {

// The class's own attachments and those of its teachers: table, identifier and title columns,
// and the condition that picks the class's rows.
struct AttachmentTable {
    const char* table;
    const char* id;
    const char* title;
    const char* owner;
};

const AttachmentTable ClassAttachments[] = {
    {"QV_CLASS_MASTER_FILE_TABLE", "FILE_RECORD_ID", "FILE_TITLE_NAME", "YEAR_CLASS_ID = ?"},
    {"QV_CLASS_MASTER_PICTURE_TABLE", "PICTURE_RECORD_ID", "PICTURE_TITLE_NAME", "YEAR_CLASS_ID = ?"},
    {"QV_STUDENTS_EMPLOYEE_MASTER_FILE_TABLE", "FILE_RECORD_ID", "FILE_TITLE_NAME",
     "STUDENTS_EMPLOYEE_ID IN (SELECT STUDENTS_EMPLOYEE_ID FROM QV_STUDENTS_EMPLOYEE_TABLE WHERE YEAR_CLASS_ID = ?)"},
    {"QV_STUDENTS_EMPLOYEE_MASTER_PICTURE_TABLE", "PICTURE_RECORD_ID", "PICTURE_TITLE_NAME",
     "STUDENTS_EMPLOYEE_ID IN (SELECT STUDENTS_EMPLOYEE_ID FROM QV_STUDENTS_EMPLOYEE_TABLE WHERE YEAR_CLASS_ID = ?)"},
};

} // namespace

QStringList ClassAttachmentFiles(const TDatabase& database, const QString& classId) {
    QStringList files;
    for (const AttachmentTable& attachment : ClassAttachments) {
        QSqlQuery rows = database.exec(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4")
                                           .arg(QLatin1String(attachment.id), QLatin1String(attachment.title),
                                                QLatin1String(attachment.table), QLatin1String(attachment.owner)),
                                       {classId});
        while (rows.next()) {
            if (!rows.value(1).toString().isEmpty() && !rows.value(0).toString().isEmpty())
                files << AttachmentFiles::ContentFile(rows.value(0).toString());
        }
    }
    return files;
}

void DeleteClassRows(const TDatabase& database, const QString& classId) {
    // Attachments first: the teachers' go by the teachers still in place.
    for (const AttachmentTable& attachment : ClassAttachments)
        database.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(QLatin1String(attachment.table), QLatin1String(attachment.owner)),
                      {classId});
    database.exec(QStringLiteral("DELETE FROM QV_STUDENTS_EMPLOYEE_TABLE WHERE YEAR_CLASS_ID = ?"), {classId});
    database.exec(QStringLiteral("DELETE FROM QV_CLASS_NOTE_TABLE WHERE YEAR_CLASS_ID = ?"), {classId});
}

void DeleteYearRows(const TDatabase& database, const QString& yearId) {
    for (const char* statement : {"DELETE FROM SYS_STUDENTS_SUBJECT_FIELD_TABLE WHERE YEAR_CLASS_ID = ?",
                                  "DELETE FROM SYS_STUDENTS_FIELD_TABLE WHERE YEAR_CLASS_ID = ?",
                                  "DELETE FROM SYS_STUDENTS_DBGRID_TABLE WHERE FORM_NAME = ?",
                                  "DELETE FROM QV_INTO_STUDENTS_FIELD_TABLE WHERE YEAR_CLASS_ID = ?"})
        database.exec(QLatin1String(statement), {yearId});
}
