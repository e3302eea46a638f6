#include "scores/StudentsSubjectSumQueries.h"

#include "framework/QVTypes.h"
#include "records/catalogue/FieldCatalogue.h"

namespace {

const QString ClassName = QStringLiteral("CLASS_NAME");
const QString Term = QStringLiteral("SUBJECT_YEAR_FIELD");
const QString Sum = QStringLiteral("SUBJECT_NUMBER_SUM_FIELD");
const QString Average = QStringLiteral("SUBJECT_NUMBER_AVG_FIELD");
const QString Remark = QStringLiteral("SUBJECT_TEXT_NOTE");
const QString ScoreColumn = QStringLiteral("SUBJECT_NUMBER_FIELD");
constexpr int ScoreColumns = 36;

template <typename Array, typename Item> void append(Array& array, const Item& item) {
    const int at = array.length();
    array.setLength(at + 1);
    array[at] = item;
}

TPrintFields printField(const QString& field, const QString& caption, const QString& kind) {
    return TPrintFields{
        .FieldName = field, .Caption = caption, .DataSetKind = kind, .Master = true, .Detail = true};
}

// The columns of a detail row as the statement returns them: the student's three, then the
// score record's in the table's order, with the class name looked up in front.
QStringList detailColumns() {
    QStringList names{ClassName,
                      Term,
                      QStringLiteral("STUDENTS_ID"),
                      QStringLiteral("STUDENTS_NAME"),
                      QStringLiteral("YEAR_CLASS_ID"),
                      QStringLiteral("SUBJECT_RECORD_ID"),
                      QStringLiteral("STUDENTS_RECORD_ID")};
    for (int n = 1; n <= 4; ++n)
        names << QStringLiteral("SUBJECT_DATE_FIELD%1").arg(n);
    for (int n = 1; n <= 4; ++n)
        names << QStringLiteral("SUBJECT_TEXT_FIELD%1").arg(n);
    for (int n = 1; n <= ScoreColumns; ++n)
        names << ScoreColumn + QString::number(n);
    names << Sum << Average << Remark << QStringLiteral("EDIT_NAME") << QStringLiteral("EDIT_DATE")
          << QStringLiteral("CREATE_NAME") << QStringLiteral("CREATE_DATE");
    return names;
}

// Takes a name out of the list and puts it in at a position (the end when past it).
void moveTo(QStringList& names, const QString& name, qsizetype position) {
    const qsizetype from = names.indexOf(name);
    if (from < 0)
        return;
    names.removeAt(from);
    names.insert(std::min(position, names.size()), name);
}

// What the grouped statement returns of a sheet's fields: the term and the score columns.
bool averaged(const QString& field) {
    if (field == Term)
        return true;
    if (!field.startsWith(ScoreColumn))
        return false;
    bool number = false;
    const int n = field.mid(ScoreColumn.size()).toInt(&number);
    return number && n >= 1 && n <= ScoreColumns && field == ScoreColumn + QString::number(n);
}

QString conditions(const QString& head, const QString& findCondition, const QString& nodeCondition) {
    if (findCondition.isEmpty())
        return head + QStringLiteral(" AND ") + nodeCondition;
    return head + QStringLiteral(" AND ") + findCondition + QStringLiteral(" AND ") + nodeCondition;
}

} // namespace

TSubjectSumColumns BuildSubjectSumColumns(const QString& studentIdCaption, const QString& studentNameCaption,
                                          const QList<TCatalogueRow>& sheet) {
    TSubjectSumColumns columns;
    const TFieldsData className{.FieldName = ClassName,
                                .Caption = QStringLiteral("班级"),
                                .Kind = QStringLiteral("C"),
                                .Visible = true};
    append(columns.DetailFields, className);
    append(columns.AverageFields, className);
    append(columns.DetailPrintFields, printField(ClassName, QStringLiteral("班级"), QStringLiteral("M")));
    append(columns.AveragePrintFields, printField(ClassName, QStringLiteral("班级"), QStringLiteral("M")));

    const struct {
        QString field;
        QString caption;
    } students[] = {{QStringLiteral("STUDENTS_ID"), studentIdCaption},
                    {QStringLiteral("STUDENTS_NAME"), studentNameCaption}};
    for (const auto& student : students) {
        if (student.caption.isEmpty())
            continue;
        append(columns.DetailFields, TFieldsData{.FieldName = student.field,
                                                 .Caption = student.caption,
                                                 .Kind = QStringLiteral("C"),
                                                 .TableAlias = QStringLiteral("B"),
                                                 .FindType = QStringLiteral("T"),
                                                 .Visible = true});
        append(columns.DetailPrintFields, printField(student.field, student.caption, QStringLiteral("M")));
    }
    columns.AverageSortCaptions << QStringLiteral("班级");
    columns.AverageSortColumns << QStringLiteral("C.YEAR_CLASS_NAME");

    // An empty sheet (a seeding that failed) gives no score columns, no total and no audit.
    if (sheet.isEmpty()) {
        columns.DetailFieldOrder = detailColumns();
        return columns;
    }
    for (const TCatalogueRow& row : sheet) {
        const TFieldsData described{.FieldName = row.FieldName,
                                    .Caption = row.DisplayName,
                                    .Width = row.DisplayWidth,
                                    .Kind = CatalogueFieldKind(row.FieldType),
                                    .TableAlias = QStringLiteral("A"),
                                    .FindType = row.FindType,
                                    .Visible = true};
        append(columns.DetailFields, described);
        append(columns.DetailPrintFields, printField(row.FieldName, row.DisplayName, QStringLiteral("D")));
        const bool sortKey = row.OrderType == YesText;
        if (sortKey) {
            columns.DetailSortCaptions << row.DisplayName;
            columns.DetailSortColumns << row.FieldName;
        }
        if (!averaged(row.FieldName))
            continue;
        TFieldsData average = described;
        average.TableAlias.clear();
        average.FindType.clear();
        append(columns.AverageFields, average);
        append(columns.AveragePrintFields, printField(row.FieldName, row.DisplayName, QStringLiteral("D")));
        if (sortKey) {
            columns.AverageSortCaptions << row.DisplayName;
            columns.AverageSortColumns << row.FieldName;
        }
    }

    const struct {
        QString field;
        QString caption;
        QString kind;
        QString findType;
        bool visible;
    } tail[] = {
        {Average, QStringLiteral("平均分"), QStringLiteral("Float"), QStringLiteral("T"), true},
        {Sum, QStringLiteral("总分"), QStringLiteral("Float"), QStringLiteral("T"), true},
        {QStringLiteral("CREATE_NAME"), QStringLiteral("建档人员"), QStringLiteral("C"), QStringLiteral("T"),
         true},
        {QStringLiteral("CREATE_DATE"), QStringLiteral("建档日期"), QStringLiteral("D"), QStringLiteral("D"),
         true},
        {QStringLiteral("EDIT_NAME"), QStringLiteral("修改人员"), QStringLiteral("C"), QStringLiteral("T"),
         true},
        {QStringLiteral("EDIT_DATE"), QStringLiteral("修改日期"), QStringLiteral("D"), QStringLiteral("D"),
         true},
        {QStringLiteral("STUDENTS_RECORD_ID"), QStringLiteral("STUDENTS_RECORD_ID"), QStringLiteral("C"),
         QString(), false},
        {QStringLiteral("SUBJECT_RECORD_ID"), QStringLiteral("SUBJECT_RECORD_ID"), QStringLiteral("C"),
         QString(), false},
    };
    for (const auto& column : tail)
        append(columns.DetailFields, TFieldsData{.FieldName = column.field,
                                                 .Caption = column.caption,
                                                 .Kind = column.kind,
                                                 .TableAlias = QStringLiteral("A"),
                                                 .FindType = column.findType,
                                                 .Visible = column.visible});
    append(columns.DetailPrintFields, printField(Average, QStringLiteral("平均分"), QStringLiteral("D")));
    append(columns.DetailPrintFields, printField(Sum, QStringLiteral("总分"), QStringLiteral("D")));
    columns.DetailSortCaptions << QStringLiteral("平均分") << QStringLiteral("总分");
    columns.DetailSortColumns << Average << Sum;
    append(columns.AverageFields, TFieldsData{.FieldName = Sum,
                                              .Caption = QStringLiteral("总分"),
                                              .Kind = QStringLiteral("Float"),
                                              .Visible = true});
    append(columns.AveragePrintFields, printField(Sum, QStringLiteral("总分"), QStringLiteral("D")));
    columns.AverageSortCaptions << QStringLiteral("总分");
    columns.AverageSortColumns << Sum;

    // The sheet's fields in its order from the fifth place on; the average and the total before
    // the remark, or after the sixth field without one.
    QStringList order = detailColumns();
    qsizetype remark = -1;
    for (int k = 1; k <= sheet.size(); ++k) {
        const QString& field = sheet.at(k - 1).FieldName;
        moveTo(order, field, k + 3);
        if (field == Remark)
            remark = k + 3;
    }
    const qsizetype position = remark >= 0 ? remark : 10;
    moveTo(order, Sum, position);
    moveTo(order, Average, position);
    columns.DetailFieldOrder = order;
    return columns;
}

QString SubjectSumDetailSQL(bool root, const QString& findCondition, const QString& nodeCondition) {
    const QString head = root
                             ? QStringLiteral("SELECT B.STUDENTS_ID,B.STUDENTS_NAME,B.YEAR_CLASS_ID,A.* FROM "
                                              "QV_STUDENTS_SUBJECT_TABLE A,QV_SHOW_STUDENTS_TABLE B WHERE "
                                              "A.STUDENTS_RECORD_ID = B.STUDENTS_RECORD_ID  ")
                             : QStringLiteral("SELECT B.STUDENTS_ID,B.STUDENTS_NAME,B.YEAR_CLASS_ID,A.* FROM "
                                              "QV_STUDENTS_SUBJECT_TABLE A,QV_STUDENTS_TABLE B WHERE "
                                              "A.STUDENTS_RECORD_ID = B.STUDENTS_RECORD_ID  ");
    return conditions(head, findCondition, nodeCondition);
}

// Averages are rounded to two places in the statement, so that the grid, the paper and the
// workbook agree and a narrow column never shows the tail of a long fraction.
QString SubjectSumAverageSQL(bool root, const QString& findCondition, const QString& nodeCondition) {
    QString head =
        QStringLiteral("SELECT C.YEAR_CLASS_NAME AS CLASS_NAME,B.YEAR_CLASS_ID,A.SUBJECT_YEAR_FIELD,");
    for (int n = 1; n <= ScoreColumns; ++n) {
        if (n > 1)
            head += n == 4 ? QStringLiteral(", ") : QStringLiteral(",");
        head += QStringLiteral("ROUND(AVG(A.SUBJECT_NUMBER_FIELD%1),2) AS SUBJECT_NUMBER_FIELD%1").arg(n);
    }
    head += QStringLiteral(",ROUND(AVG(A.SUBJECT_NUMBER_SUM_FIELD),2) AS SUBJECT_NUMBER_SUM_FIELD ");
    head +=
        root ? QStringLiteral(
                   "FROM QV_SHOW_STUDENTS_SUBJECT_TABLE A,QV_SHOW_STUDENTS_TABLE B,QV_YEAR_CLASS_TABLE C")
             : QStringLiteral("FROM QV_STUDENTS_SUBJECT_TABLE A,QV_STUDENTS_TABLE B,QV_YEAR_CLASS_TABLE C");
    head += QStringLiteral(
        " WHERE A.STUDENTS_RECORD_ID = B.STUDENTS_RECORD_ID AND B.YEAR_CLASS_ID = C.YEAR_CLASS_ID  ");
    return conditions(head, findCondition, nodeCondition) +
           QStringLiteral(" GROUP BY C.YEAR_CLASS_NAME,B.YEAR_CLASS_ID,A.SUBJECT_YEAR_FIELD ");
}

QString SubjectSumRootCondition() {
    return QStringLiteral("B.YEAR_CLASS_ID = 'NO'");
}

QString SubjectSumDefaultOrder(TSubjectSumMode mode) {
    return mode == TSubjectSumMode::Detail
               ? QStringLiteral(" ORDER BY SUBJECT_NUMBER_SUM_FIELD,A.STUDENTS_RECORD_ID")
               : QStringLiteral(" ORDER BY SUBJECT_NUMBER_SUM_FIELD,B.YEAR_CLASS_ID");
}

QString SubjectSumOrderTail(TSubjectSumMode mode) {
    return mode == TSubjectSumMode::Detail ? QStringLiteral(",A.STUDENTS_RECORD_ID")
                                           : QStringLiteral(",B.YEAR_CLASS_ID");
}

QString SubjectSumNoRowsCondition() {
    return QStringLiteral("A.SUBJECT_RECORD_ID ='SUBJECT_RECORD_ID'");
}
