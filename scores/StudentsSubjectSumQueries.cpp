/*
 * Turns a school year's score sheet into field, print and sort lists, and assembles the text of
 * the two statements that fill them; nothing here runs a query. The two halves depend on each
 * other: SheetScores from BuildSubjectSumColumns is the score list that SubjectSumAverageSQL
 * totals, and the names offered for the averages must be ones that statement returns. Conditions
 * and orders are written against its aliases, A for score records, B for students and C for
 * classes. An order clause comes separately and goes behind the finished statement.
 */
#include "scores/StudentsSubjectSumQueries.h"

#include "framework/QVTypes.h"
#include "records/catalogue/FieldCatalogue.h"
#include "scores/ScoreTotals.h"
#include "students/profiles/StudentsCatalogueProfile.h"

namespace {

const QString ClassName = QStringLiteral("CLASS_NAME");
const QString Term = QStringLiteral("SUBJECT_YEAR_FIELD");
const QString Sum = QStringLiteral("SUBJECT_NUMBER_SUM_FIELD");
const QString Average = QStringLiteral("SUBJECT_NUMBER_AVG_FIELD");
const QString ScoreColumn = QStringLiteral("SUBJECT_NUMBER_FIELD");
// Bounds both the name test in averaged() and the SELECT loop of the averages, so that no column
// is offered which the statement does not return.
constexpr int ScoreColumns = 36;

template <typename Array, typename Item> void append(Array& array, const Item& item) {
    const int at = array.length();
    array.setLength(at + 1);
    array[at] = item;
}

// The kind is "M" for the class and student fields and "D" for those of the sheet. The score tests
// look at the field name alone, so class and student fields can go through here too.
TPrintFields printField(const QString& field, const QString& caption, const QString& kind) {
    return TPrintFields{.FieldName = field,
                        .Caption = caption,
                        .DataSetKind = kind,
                        .Master = true,
                        .Detail = true,
                        .Totalled = IsScoreField(field),
                        .Total = IsScoreTotalField(field)};
}

// What the grouped statement returns of a sheet's fields: the term and the score columns.
bool averaged(const QString& field) {
    if (field == Term)
        return true;
    if (!field.startsWith(ScoreColumn))
        return false;
    bool number = false;
    const int n = field.mid(ScoreColumn.size()).toInt(&number);
    // Rebuilding the name rejects other spellings of a valid number: "SUBJECT_NUMBER_FIELD01"
    // parses as 1 but differs from "SUBJECT_NUMBER_FIELD1".
    return number && n >= 1 && n <= ScoreColumns && field == ScoreColumn + QString::number(n);
}

// The head must already hold a WHERE with at least one condition, and nodeCondition must not be
// empty, or an AND is left dangling. No brackets are added, so a condition containing OR has to
// bring its own.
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
    columns.DetailFieldOrder << ClassName;

    const struct {
        QString field;
        QString caption;
    } students[] = {{QStringLiteral("STUDENTS_ID"), studentIdCaption},
                    {QStringLiteral("STUDENTS_NAME"), studentNameCaption}};
    for (const auto& student : students) {
        // The field takes its place in the order even without a caption, since the detail
        // statement selects it in any case; only its description and print field are skipped.
        columns.DetailFieldOrder << student.field;
        if (student.caption.isEmpty())
            continue;
        append(columns.DetailFields,
               TFieldsData{.FieldName = student.field,
                           .Caption = student.caption,
                           .Kind = QStringLiteral("C"),
                           .TableAlias = QStringLiteral("B"),
                           .FindType = QStringLiteral("T"),
                           .KeptApart = StudentsCatalogueProfile().KeptApartFields.contains(student.field),
                           .Visible = true});
        append(columns.DetailPrintFields, printField(student.field, student.caption, QStringLiteral("M")));
    }
    columns.AverageSortCaptions << QStringLiteral("班级");
    // Sort captions and columns pair up by index, so each addition to one list needs its partner
    // in the other.
    columns.AverageSortColumns << QStringLiteral("C.YEAR_CLASS_NAME");

    // The detail rows are the score list's records: the sheet's columns, the average and the
    // total among them, the audit columns and the hidden keys, as the record kit makes them of
    // the sheet (an empty sheet, a seeding that failed, gives none of them), on the score
    // records' alias and with no sum under a column. The averages take the averaged columns.
    const TCatalogueColumns sheetColumns = CatalogueColumns(StatisticsSubjectCatalogueProfile(), sheet);
    columns.DetailFieldOrder += sheetColumns.FieldOrder;
    for (TFieldsData column : sheetColumns.FieldsData) {
        if (column.FieldName.isEmpty())
            continue;
        // Both joined tables have a STUDENTS_RECORD_ID, so a bare name could be ambiguous in a
        // condition.
        column.TableAlias = QStringLiteral("A");
        column.FooterKind.clear();
        append(columns.DetailFields, column);
        // For a sheet of term, one score and remark, the averages keep the term, the score and the
        // total; the remark, the record's own average, the audit columns and the keys stay with
        // the detail rows.
        if (!averaged(column.FieldName) && column.FieldName != Sum)
            continue;
        // The detail entry is already stored, so changing this copy affects the averages alone.
        // Their columns are results of the grouped statement, where alias A would name the single
        // record's score instead of the average.
        column.TableAlias.clear();
        column.FindType.clear();
        append(columns.AverageFields, column);
    }
    columns.DetailSortCaptions = sheetColumns.SortCaptions;
    columns.DetailSortColumns = sheetColumns.SortFields;
    for (qsizetype k = 0; k < sheetColumns.SortFields.size(); ++k) {
        // The statistics' default sheet can flag the remark for sorting; it is dropped here
        // because the grouped rows have no such column.
        if (!averaged(sheetColumns.SortFields.at(k)))
            continue;
        columns.AverageSortCaptions << sheetColumns.SortCaptions.at(k);
        columns.AverageSortColumns << sheetColumns.SortFields.at(k);
    }
    // Without a sheet the class and the captioned student fields still stand, but no average or
    // total is offered for printing or sorting.
    if (sheet.isEmpty())
        return columns;

    for (const TCatalogueRow& row : sheet) {
        // A field listed twice must enter once, or the averages' total would add its average
        // twice.
        if (IsScoreField(row.FieldName) && !columns.SheetScores.contains(row.FieldName))
            columns.SheetScores << row.FieldName;
        append(columns.DetailPrintFields, printField(row.FieldName, row.DisplayName, QStringLiteral("D")));
        if (averaged(row.FieldName))
            append(columns.AveragePrintFields,
                   printField(row.FieldName, row.DisplayName, QStringLiteral("D")));
    }
    append(columns.DetailPrintFields, printField(Average, QStringLiteral("平均分"), QStringLiteral("D")));
    append(columns.DetailPrintFields, printField(Sum, QStringLiteral("总分"), QStringLiteral("D")));
    columns.DetailSortCaptions << QStringLiteral("平均分") << QStringLiteral("总分");
    columns.DetailSortColumns << Average << Sum;
    // The averages get the total only, as their statement returns no SUBJECT_NUMBER_AVG_FIELD.
    append(columns.AveragePrintFields, printField(Sum, QStringLiteral("总分"), QStringLiteral("D")));
    columns.AverageSortCaptions << QStringLiteral("总分");
    columns.AverageSortColumns << Sum;
    return columns;
}

QString SubjectSumDetailSQL(bool root, const QString& findCondition, const QString& nodeCondition) {
    // At the root only the students' table is swapped; the inner join with it is enough to leave
    // no rows. The averages swap the score table as well.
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
QString SubjectSumAverageSQL(bool root, const QString& findCondition, const QString& nodeCondition,
                             const QStringList& sheetScores) {
    const auto average = [](const QString& field) { return QStringLiteral("ROUND(AVG(A.%1),2)").arg(field); };
    QString head =
        QStringLiteral("SELECT C.YEAR_CLASS_NAME AS CLASS_NAME,B.YEAR_CLASS_ID,A.SUBJECT_YEAR_FIELD,");
    // All the score columns are selected whatever the sheet holds; the field descriptions decide
    // which of them are described to the grid.
    for (int n = 1; n <= ScoreColumns; ++n) {
        if (n > 1)
            head += n == 4 ? QStringLiteral(", ") : QStringLiteral(",");
        head += average(ScoreColumn + QString::number(n)) + QStringLiteral(" AS ") + ScoreColumn +
                QString::number(n);
    }
    // The stored totals' average would count a missed exam 0 while its subject's average leaves
    // it out. A sheet without scores totals 0, as its records do.
    QStringList shown;
    QStringList counted;
    for (const QString& field : sheetScores) {
        // A score nobody in the group has averages to NULL, and NULL in a sum would blank the
        // whole total, so it adds 0 instead.
        shown << QStringLiteral("COALESCE(%1,0)").arg(average(field));
        counted << QStringLiteral("COUNT(A.%1)").arg(field);
    }
    // Example: one pupil has 80 and 90, another 70 and no second score. The averages are 75 and
    // 90, the counts 2+1, the total 165; averaging the pupils' own totals of 170 and 70 would give
    // 120. With all counts 0 the CASE has no ELSE and yields NULL.
    head += sheetScores.isEmpty() ? QStringLiteral(",0")
                                  : QStringLiteral(",CASE WHEN %1 > 0 THEN ROUND(%2,2) END")
                                        .arg(counted.join(QLatin1Char('+')), shown.join(QLatin1Char('+')));
    head += QStringLiteral(" AS SUBJECT_NUMBER_SUM_FIELD ");
    head +=
        root ? QStringLiteral(
                   "FROM QV_SHOW_STUDENTS_SUBJECT_TABLE A,QV_SHOW_STUDENTS_TABLE B,QV_YEAR_CLASS_TABLE C")
             : QStringLiteral("FROM QV_STUDENTS_SUBJECT_TABLE A,QV_STUDENTS_TABLE B,QV_YEAR_CLASS_TABLE C");
    head += QStringLiteral(
        " WHERE A.STUDENTS_RECORD_ID = B.STUDENTS_RECORD_ID AND B.YEAR_CLASS_ID = C.YEAR_CLASS_ID  ");
    // The conditions belong to the WHERE and so filter records before they are averaged. Grouping
    // by the class key as well as the name keeps two classes of the same name apart.
    return conditions(head, findCondition, nodeCondition) +
           QStringLiteral(" GROUP BY C.YEAR_CLASS_NAME,B.YEAR_CLASS_ID,A.SUBJECT_YEAR_FIELD ");
}

QString SubjectSumRootCondition() {
    // The statements need a node condition even at the root; alias B exists in both.
    return QStringLiteral("B.YEAR_CLASS_ID = 'NO'");
}

// The same total name orders by the stored total in the detail rows and by the computed one in the
// averages.
QString SubjectSumDefaultOrder(TSubjectSumMode mode) {
    return mode == TSubjectSumMode::Detail
               ? QStringLiteral(" ORDER BY SUBJECT_NUMBER_SUM_FIELD,A.STUDENTS_RECORD_ID")
               : QStringLiteral(" ORDER BY SUBJECT_NUMBER_SUM_FIELD,B.YEAR_CLASS_ID");
}

// Starts with a comma, so it must follow an existing sort key: " ORDER BY C.YEAR_CLASS_NAME"
// becomes " ORDER BY C.YEAR_CLASS_NAME,B.YEAR_CLASS_ID". The default orders already end with this
// key.
QString SubjectSumOrderTail(TSubjectSumMode mode) {
    return mode == TSubjectSumMode::Detail ? QStringLiteral(",A.STUDENTS_RECORD_ID")
                                           : QStringLiteral(",B.YEAR_CLASS_ID");
}

QString SubjectSumNoRowsCondition() {
    // Stands in the place of a find condition and uses alias A, so it fits both statements at any
    // node.
    return QStringLiteral("A.SUBJECT_RECORD_ID ='SUBJECT_RECORD_ID'");
}

const TYearLayoutKey& SubjectSumLayout(TSubjectSumMode mode) {
    // Function-local statics are built on first use, so SubjectCatalogueProfile can call this
    // while building its own static profile. The two layouts share the table and differ only in
    // their suffix.
    static const QString table = QStringLiteral("SYS_STUDENTS_SUBJECT_SUM_TABLE");
    static const TYearLayoutKey averages{.Table = table, .Suffix = QStringLiteral("1")};
    static const TYearLayoutKey details{.Table = table, .Suffix = QStringLiteral("2")};
    return mode == TSubjectSumMode::Averages ? averages : details;
}
