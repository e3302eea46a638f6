#include "scores/ScoreTotals.h"

#include "framework/QVValueFun.h"

#include <QRegularExpression>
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
