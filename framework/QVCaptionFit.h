#pragma once

#include <QFont>
#include <QRect>
#include <QString>

class QLabel;

// A field's caption shown whole in the room before its box, however long the office named the
// field. It takes the room's width, its end against its box. A caption that fits on one line
// keeps its font and its place in the row; a longer one wraps, and where the wrapped lines stand
// higher than the room it narrows its font until they fit or the font is as small as is still
// read, from where it takes the height its lines need; it is centred on the room's row. Its start
// is never cut. The font the caption had at its first fitting is the one each later fitting
// starts from.
void FitCaption(QLabel& caption, const QRect& room);

// The font a caption is drawn with in a room of that size, wrapped where one line does not hold
// it: its own, else the largest smaller one whose lines the room holds, else the smallest that
// is still read.
QFont CaptionFont(const QString& text, const QFont& own, const QSize& room);
