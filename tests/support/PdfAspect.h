#pragma once

#include <QFont>
#include <QList>
#include <QPair>
#include <QString>

// What each word, in its font, measures as pdftotext -bbox reads it (its width over its
// height) where it is printed unstretched: the measure a printed word keeps when its page kept
// its proportions on paper. One PDF is written and read for the whole list.
QList<double> UnstretchedAspects(const QList<QPair<QFont, QString>>& words);
