#pragma once

#include <QStringList>

class QTableView;

// The captions a person sees over a grid's columns, in their order on the screen: hidden
// columns left out, moved columns where they were moved to.
QStringList VisibleCaptions(const QTableView* grid);
