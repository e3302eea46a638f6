#pragma once

#include <QString>

class TDatabase;

// Each user's column layouts of a window's grids are kept in a grid-layout table under the
// window key (FORM_NAME). A stored layout is removed here alone: one user's of one grid (the
// user goes back to the default columns), or every user's of a key (its school year's sheet was
// designed anew, the year deleted). After the second, a window open on that key still holds a
// layout taken before, made for the old columns: written back on its close, it would hide the
// new columns from that user for good, or bring the rows of a deleted year back under its freed
// code. Those removals are counted per table and key, so that a grid tells that the layout it
// holds is outdated and drops it.
namespace StoredLayouts {

// Removes every user's layouts of the window key in the table, inside the caller's transaction
// when it has one. The layouts held by open windows count as outdated from then on, also when
// the caller's transaction is rolled back: the grids then read their layouts again and lose only
// the changes they had not written.
void Remove(const TDatabase& database, const QString& table, const QString& formName);

// Removes the user's layout of one grid under the window key. The layout the grid holds stays
// current: the grid that asked keeps its columns (and writes nothing more, see TQVNDBGrid).
void RemoveForUser(const TDatabase& database, const QString& table, const QString& formName,
                   const QString& gridName, const QString& userId);

// A number that changes whenever every user's layouts of the key are removed.
quint64 Generation(const QString& table, const QString& formName);

} // namespace StoredLayouts
