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

bool IsScoreField(const QString& fieldName) {
    static const QRegularExpression score(QStringLiteral("^SUBJECT_NUMBER_FIELD([1-9]|[12][0-9]|3[0-6])$"));
    return score.match(fieldName).hasMatch();
}

bool IsScoreTotalField(const QString& fieldName) {
    return fieldName == QLatin1String("SUBJECT_NUMBER_SUM_FIELD") ||
           fieldName == QLatin1String("SUBJECT_NUMBER_AVG_FIELD");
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

// Writes again the total and the average of the score records the condition picks (its
// parameters given), by the sheet of the school year.
void recount(const TDatabase& database, const QString& year, const QString& condition,
             const QVariantHash& values) {
    // A year without a sheet yet is shown the sheet its windows give it.
    QStringList sheet;
    for (const TCatalogueRow& row : LaidOutCatalogue(database, SubjectCatalogueProfile(), year))
        sheet << row.FieldName;
    // Read as the score window's dataset reads them, so that a score counts with the decimals
    // the window gives it.
    TQuery records;
    records.DatabaseName = database.name();
    records.SetSQLText(QStringLiteral("SELECT * FROM QV_STUDENTS_SUBJECT_TABLE WHERE ") + condition);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        records.ParamByName(it.key()) = it.value().toString();
    records.Open();
    for (records.First(); !records.Eof(); records.Next()) {
        const TScoreTotals totals = ComputeScoreTotals(
            sheet, [&records](const QString& field) { return records.FieldByName(field)->AsString(); });
        database.exec(QStringLiteral("UPDATE QV_STUDENTS_SUBJECT_TABLE SET SUBJECT_NUMBER_SUM_FIELD = ?, "
                                     "SUBJECT_NUMBER_AVG_FIELD = ? WHERE SUBJECT_RECORD_ID = ?"),
                      {totals.Sum,
                       totals.Average.isEmpty() ? QVariant() : QVariant(MoneyStrToFloat(totals.Average)),
                       records.FieldByName(QStringLiteral("SUBJECT_RECORD_ID"))->AsString()});
    }
}

} // namespace

void RecountScoreTotals(TDatabase& database, const QString& year) {
    recount(database, year, ScoreRecordsOfYear(), {{QStringLiteral("YEAR"), year}});
}

void RecountStudentScoreTotals(const TDatabase& database, const QString& year,
                               const QString& studentRecordId) {
    recount(database, year, QStringLiteral("STUDENTS_RECORD_ID = :STUDENT"),
            {{QStringLiteral("STUDENT"), studentRecordId}});
}
