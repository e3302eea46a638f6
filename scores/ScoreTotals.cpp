#include "scores/ScoreTotals.h"

#include "framework/QVValueFun.h"

#include <QRegularExpression>

bool IsScoreField(const QString& fieldName) {
    static const QRegularExpression score(QStringLiteral("^SUBJECT_NUMBER_FIELD([1-9]|[12][0-9]|3[0-6])$"));
    return score.match(fieldName).hasMatch();
}

TScoreTotals ComputeScoreTotals(const QStringList& sheetFields,
                                const std::function<QString(const QString&)>& score) {
    TScoreTotals totals;
    int count = 0;
    for (const QString& field : sheetFields) {
        if (!IsScoreField(field))
            continue;
        ++count;
        totals.Sum += MoneyStrToFloat(score(field));
    }
    if (count > 0)
        totals.Average = RoundToText(1, QString(), totals.Sum / count);
    return totals;
}
