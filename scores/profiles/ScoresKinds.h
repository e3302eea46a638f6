#pragma once

#include <QString>

// The scores' kinds of record: a score record, which hangs on a student with its documents,
// pictures and comment; and a school year's score sheet with the stored layouts of the lists laid
// out from it (the score list and the statistics' grids), kept under the year's key.
inline const QString ScoreRecordKind = QStringLiteral("score record");
inline const QString ScoreSheetKind = QStringLiteral("score sheet");

// Registers them with the record kit.
void RegisterScoresKinds();
