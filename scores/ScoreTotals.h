#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class TDatabase;
class TQuery;

// The total and the average of a score record, as every save writes them: the scores of the
// fields the school year's sheet catalogues are added up, an empty score counting 0, and the
// total is kept to the most decimals a score was given (88.6 + 92.3 + 79.4 is 260.3, not the
// 260.29999999999995 that adding their binary fractions leaves); the average is the total over
// the number of catalogued scores, to one decimal. A sheet that
// catalogues no score leaves the average empty (and the total 0); scores of fields the sheet
// does not name count for nothing.
struct TScoreTotals {
    double Sum = 0;
    // Empty when no score is catalogued.
    QString Average;
};

// sheetFields: the FIELD_NAME of each row of the sheet; score: the record's text of a field.
TScoreTotals ComputeScoreTotals(const QStringList& sheetFields,
                                const std::function<QString(const QString&)>& score);

// The decimals a score was given: the digits after the point of its text.
int ScoreDecimals(const QString& score);

// A value computed from scores at the scores' precision: rounded half away from zero to the
// decimals given (at most nine), so that it is the number those decimals write.
double RoundToScores(double value, int decimals);

// Whether a field is one of the 36 score fields.
bool IsScoreField(const QString& fieldName);
// Whether a field is a score record's total or average, which count the score fields.
bool IsScoreTotalField(const QString& fieldName);

// The score records that the sheet of the school year :YEAR lays out: those of the year's
// students, as the score window shows a student's records under the sheet of the student's year.
const QString& ScoreRecordsOfYear();

// Sets the total and the average of the score record a dataset holds for writing, by the sheet
// of the school year its student is in, both as the database holds them: a save's own
// transaction works them out from the row as the save leaves it. Throws when the database fails.
void DeriveScoreTotals(TQuery& record);

// Writes again the total and the average of every score record of the school year, by the
// year's sheet as the database now holds it: what each record's next save would write. Throws
// when the database fails.
void RecountScoreTotals(TDatabase& database, const QString& year);
// The same for the score records of one student, by the sheet of the school year he is in.
void RecountStudentScoreTotals(const TDatabase& database, const QString& year,
                               const QString& studentRecordId);
