#pragma once

#include <QString>

class TQVTreeView;

// The school and its departments as a tree (SYS_COMPANY_TABLE): the department window and both
// pickers show it the same way. A node's children are read in their order when it is first
// opened, each with a placeholder when it has children of its own; folders show whether a
// node is open, closed or has nothing below it.

// Makes the tree a department tree: its database, its pictures and the statements of each level.
void HookCompanyTree(TQVTreeView& tree);
// Builds the tree anew under the root and reads the first level.
void BuildCompanyTree(TQVTreeView& tree, const QString& rootKey, const QString& rootCaption);
