#pragma once

class QTreeWidgetItem;
class TQVTreeView;

// The statements that load one level of the school-year, grade and class tree: the children
// of a node in their order, each with a placeholder when it has children of its own. Set in
// the tree's expanding handler, before it loads the node's children.
void SetYearClassLevelSQL(TQVTreeView& tree, const QTreeWidgetItem* node);
