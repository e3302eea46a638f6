#pragma once

#include <QStringList>

class QTableView;

// The captions a person sees over a grid's columns, in their order on the screen: hidden
// columns left out, moved columns where they were moved to.
QStringList VisibleCaptions(const QTableView* grid);

// The rows a grid shows, one text per row: the cells under the given captions as the grid
// draws them, joined by "|". A caption no shown column carries fails the rows: they then name it.
QStringList ShownRows(const QTableView* grid, const QStringList& captions);
