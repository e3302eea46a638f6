#pragma once

#include <QByteArray>
#include <QString>

class QTreeWidgetItem;
class TQVTreeView;

// The school and its departments as a tree (SYS_COMPANY_TABLE): the department window, the
// staff register and both pickers show it the same way. A node's children are read in their
// order when it is first opened, each with a placeholder when it has children of its own;
// folders show whether a node is open, closed or has nothing below it.

// Makes the tree a department tree: its database, its pictures and the statements of each level.
void HookCompanyTree(TQVTreeView& tree);
// Builds the tree anew under the root and reads the first level.
void BuildCompanyTree(TQVTreeView& tree, const QString& rootKey, const QString& rootCaption);
// Builds the tree anew and selects the department of the key, the levels above it opened; where
// that department is gone, the nearest one above it that remains, else the root. The node
// selected, null when the tree has no root. The key is taken by value: clearing the tree tells the
// window of a selection of none, which may reset the window's own key.
QTreeWidgetItem* RebuildCompanyTree(TQVTreeView& tree, const QString& rootKey, const QString& rootCaption,
                                    QString keepKey);
// The departments as the table holds them now, as a fingerprint: two readings are equal unless a
// department was added, deleted, moved, renamed or reordered in between, by any window or user.
// A tree kept between showings compares it with the one it was built from.
QByteArray CompanyTreeStamp();
