#include "students/YearClassTree.h"

#include "framework/QVTreeView.h"

void SetYearClassLevelSQL(TQVTreeView& tree, const QTreeWidgetItem* node) {
    tree.SetSQL(0, QString(), 0, QString(), QString(), QString());
    tree.SetSQL(1, QString(), 0, QString(), QString(), QString());
    const int level = TQVTreeView::NodeLevel(node);
    if (level > 4)
        return;
    tree.SetSQL(0, QStringLiteral("SELECT YEAR_CLASS_ID,YEAR_CLASS_NAME,ORDER_ID FROM QV_YEAR_CLASS_TABLE WHERE PRIOR_ID = "),
                0, QString(), QStringLiteral("C"), QStringLiteral(" ORDER BY ORDER_ID"));
    // Classes have no children: below them nothing is counted.
    if (level < 4)
        tree.SetSQL(1, QStringLiteral("SELECT Count(YEAR_CLASS_ID) FROM QV_YEAR_CLASS_TABLE WHERE PRIOR_ID = "), 0,
                    QString(), QStringLiteral("C"), QString());
}
