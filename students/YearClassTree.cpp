#include "students/YearClassTree.h"

#include "framework/QVFun.h"
#include "framework/QVTreeView.h"
#include "platform/db/TSession.h"

void SetYearClassLevelSQL(TQVTreeView& tree, const QTreeWidgetItem* node) {
    tree.SetSQL(0, QString(), 0, QString(), QString(), QString());
    tree.SetSQL(1, QString(), 0, QString(), QString(), QString());
    const int level = TQVTreeView::NodeLevel(node);
    if (level > 4)
        return;
    tree.SetSQL(
        0,
        QStringLiteral(
            "SELECT YEAR_CLASS_ID,YEAR_CLASS_NAME,ORDER_ID FROM QV_YEAR_CLASS_TABLE WHERE PRIOR_ID = "),
        0, QString(), QStringLiteral("C"), QStringLiteral(" ORDER BY ORDER_ID"));
    // Classes have no children: below them nothing is counted.
    if (level < 4)
        tree.SetSQL(1,
                    QStringLiteral("SELECT Count(YEAR_CLASS_ID) FROM QV_YEAR_CLASS_TABLE WHERE PRIOR_ID = "),
                    0, QString(), QStringLiteral("C"), QString());
}

bool IsSchoolYear(const QString& id) {
    return id.size() == 3 &&
           GetSqlNumber(
               TSession::MainDatabaseName,
               QStringLiteral(
                   "SELECT COUNT(*) FROM QV_YEAR_CLASS_TABLE WHERE YEAR_CLASS_ID = ? AND PRIOR_ID = ?"),
               {id, QStringLiteral("G001")}) > 0;
}
