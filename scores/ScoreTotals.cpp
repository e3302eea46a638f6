#include "scores/ScoreTotals.h"

#include "framework/QVNumberText.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"
#include "records/catalogue/FieldCatalogue.h"
#include "scores/SubjectCatalogue.h"
#include "students/profiles/StudentsSlotProfiles.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <algorithm>

namespace {

const QString SumColumn = QStringLiteral("SUBJECT_NUMBER_SUM_FIELD");
const QString AverageColumn = QStringLiteral("SUBJECT_NUMBER_AVG_FIELD");

} // namespace

bool IsScoreField(const QString& fieldName) {
    static const QRegularExpression score(QStringLiteral("^SUBJECT_NUMBER_FIELD([1-9]|[12][0-9]|3[0-6])$"));
    return score.match(fieldName).hasMatch();
}

bool IsScoreTotalField(const QString& fieldName) {
    return fieldName == SumColumn || fieldName == AverageColumn;
}

int ScoreDecimals(const QString& score) {
    const QString text = score.trimmed();
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    return point < 0 ? 0 : int(text.size() - point - 1);
}

double RoundToScores(double value, int decimals) {
    return RoundToText(decimals, QString(), value).toDouble();
}

TScoreTotals ComputeScoreTotals(const QStringList& sheetFields,
                                const std::function<QString(const QString&)>& score) {
    TScoreTotals totals;
    int count = 0;
    int decimals = 0;
    for (const QString& field : sheetFields) {
        if (!IsScoreField(field))
            continue;
        ++count;
        const QString text = score(field);
        totals.Sum += MoneyStrToFloat(text);
        decimals = std::max(decimals, ScoreDecimals(text));
    }
    totals.Sum = RoundToScores(totals.Sum, decimals);
    if (count > 0)
        totals.Average = RoundToText(1, QString(), totals.Sum / count);
    return totals;
}

const QString& ScoreRecordsOfYear() {
    static const QString condition =
        QStringLiteral("STUDENTS_RECORD_ID IN (SELECT STUDENTS_RECORD_ID FROM QV_STUDENTS_TABLE WHERE %1)")
            .arg(StudentsSlotDialogProfile().Records.YearScope);
    return condition;
}

namespace {

// The fields of the school year's sheet; a year without a sheet yet is shown the sheet its
// windows give it.
QStringList sheetOf(const TDatabase& database, const QString& year) {
    QStringList sheet;
    for (const TCatalogueRow& row : LaidOutCatalogue(database, SubjectCatalogueProfile(), year))
        sheet << row.FieldName;
    return sheet;
}

// The totals of the record a dataset is on, its scores read with the decimals the score
// window gives them.
TScoreTotals totalsOf(const TDataSet& record, const QStringList& sheet) {
    return ComputeScoreTotals(
        sheet, [&record](const QString& field) { return record.FieldByName(field)->AsString(); });
}

// Writes again the total and the average of the score records the condition picks (its
// parameters given), by the sheet of the school year.
void recount(const TDatabase& database, const QString& year, const QString& condition,
             const QVariantHash& values) {
    const QStringList sheet = sheetOf(database, year);
    // Read as the score window's dataset reads them.
    TQuery records;
    records.DatabaseName = database.name();
    records.SetSQLText(QStringLiteral("SELECT * FROM QV_STUDENTS_SUBJECT_TABLE WHERE ") + condition);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        records.ParamByName(it.key()) = it.value().toString();
    records.Open();
    for (records.First(); !records.Eof(); records.Next()) {
        const TScoreTotals totals = totalsOf(records, sheet);
        database.exec(QStringLiteral("UPDATE QV_STUDENTS_SUBJECT_TABLE SET SUBJECT_NUMBER_SUM_FIELD = ?, "
                                     "SUBJECT_NUMBER_AVG_FIELD = ? WHERE SUBJECT_RECORD_ID = ?"),
                      {totals.Sum,
                       totals.Average.isEmpty() ? QVariant() : QVariant(MoneyStrToFloat(totals.Average)),
                       records.FieldByName(QStringLiteral("SUBJECT_RECORD_ID"))->AsString()});
    }
}

} // namespace

void DeriveScoreTotals(TQuery& record) {
    const TDatabase& database = record.Database();
    QSqlQuery student = database.exec(
        QStringLiteral("SELECT YEAR_CLASS_ID FROM QV_STUDENTS_TABLE WHERE STUDENTS_RECORD_ID = ?"),
        {record.FieldByName(QStringLiteral("STUDENTS_RECORD_ID"))->AsString()});
    // A record whose student is gone counts by the sheet of no year: the default one.
    const QString year = student.next() ? student.value(0).toString().left(3) : QString();
    const TScoreTotals totals = totalsOf(record, sheetOf(database, year));
    record.FieldByName(SumColumn)->SetValue(totals.Sum);
    if (totals.Average.isEmpty())
        record.FieldByName(AverageColumn)->Clear();
    else
        record.FieldByName(AverageColumn)->SetAsString(totals.Average);
}

void RecountScoreTotals(TDatabase& database, const QString& year) {
    recount(database, year, ScoreRecordsOfYear(), {{QStringLiteral("YEAR"), year}});
}

void RecountStudentScoreTotals(const TDatabase& database, const QString& year,
                               const QString& studentRecordId) {
    recount(database, year, QStringLiteral("STUDENTS_RECORD_ID = :STUDENT"),
            {{QStringLiteral("STUDENT"), studentRecordId}});
}
