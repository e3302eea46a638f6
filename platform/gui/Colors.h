#pragma once

#include <QColor>
#include <QtGlobal>

// A colour as the program writes it: $00BBGGRR.
using TColor = quint32;

// The one conversion of the program's colours to Qt's.
QColor TColorToQColor(TColor color);
