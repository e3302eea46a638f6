#pragma once

#include <QString>

class QTreeWidgetItem;
class TQVTreeView;

// Makes the tree the tree of school years, grades and classes under the root "学年班级": its
// database, its pictures by level and the statements of each level.
void HookYearClassTree(TQVTreeView& tree);

// The statements that load one level of the school-year, grade and class tree: the children
// of a node in their order, each with a placeholder when it has children of its own. Set in
// the tree's expanding handler, before it loads the node's children.
void SetYearClassLevelSQL(TQVTreeView& tree, const QTreeWidgetItem* node);

// A school year's key: three characters of a node right under the root "G001". The root and its
// truncations are none, and keep no catalogue rows or layouts.
bool IsSchoolYear(const QString& id);

// The concatenated 3-digit orders of a node and its ancestors up to its school year, with which
// the order numbers of a class's students begin.
QString YearClassNumberPrefix(const QString& id);
