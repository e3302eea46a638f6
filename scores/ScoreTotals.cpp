#include "scores/ScoreTotals.h"

#include "framework/QVNumberText.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"
#include "students/profiles/StudentsSlotProfiles.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <algorithm>

bool IsScoreField(const QString& fieldName) {
    static const QRegularExpression score(QStringLiteral("^SUBJECT_NUMBER_FIELD([1-9]|[12][0-9]|3[0-6])$"));
    return score.match(fieldName).hasMatch();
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

void RecountScoreTotals(TDatabase& database, const QString& year) {
    QStringList sheet;
    QSqlQuery fields = database.exec(
        QStringLiteral("SELECT FIELD_NAME FROM SYS_STUDENTS_SUBJECT_FIELD_TABLE WHERE YEAR_CLASS_ID = ?"),
        {year});
    while (fields.next())
        sheet << fields.value(0).toString();
    // Read as the score window's dataset reads them, so that a score counts with the decimals
    // the window gives it.
    TQuery records;
    records.DatabaseName = database.name();
    records.SetSQLText(QStringLiteral("SELECT * FROM QV_STUDENTS_SUBJECT_TABLE WHERE ") +
                       ScoreRecordsOfYear());
    records.ParamByName(QStringLiteral("YEAR")) = year;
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
