/*
 * Feeds a tree view with school years, grades and classes from one self-referencing table, where
 * PRIOR_ID names the parent row and "G001" is the root. HookYearClassTree prepares the view once;
 * after that, expanding a node runs SetYearClassLevelSQL, which chooses the statements for that
 * node. The two functions that take an id read the same table directly and need no tree.
 */
#include "students/YearClassTree.h"

#include "framework/QVFun.h"
#include "framework/QVTreeView.h"
#include "framework/QVValueFun.h"
#include "platform/db/TSession.h"

#include <QSqlQuery>

void HookYearClassTree(TQVTreeView& tree) {
    tree.HookEvents();
    tree.OnExpanding = [&tree](QTreeWidgetItem* node) { SetYearClassLevelSQL(tree, node); };
    tree.RootKey = QStringLiteral("G001");
    tree.RootCaption = QStringLiteral("学年班级");
    tree.DataBaseName = TSession::MainDatabaseName;
    tree.LevelImages = true;
    tree.SetSQL(1, QString(), 0, QString(), QStringLiteral("A"), QString());
}

void SetYearClassLevelSQL(TQVTreeView& tree, const QTreeWidgetItem* node) {
    // Both slots are cleared first, so that statements left by the previously expanded node cannot
    // serve one deeper than level 4.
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

QString YearClassNumberPrefix(const QString& id) {
    // A school year, a grade and a class: never more than that, even on damaged rows whose
    // parents run in a circle.
    QString result;
    QString current = id;
    for (int depth = 0; depth < 4 && !current.isEmpty(); ++depth) {
        QSqlQuery query = OpenSqlQuery(
            TSession::MainDatabaseName,
            QStringLiteral("SELECT PRIOR_ID,ORDER_ID FROM QV_YEAR_CLASS_TABLE WHERE YEAR_CLASS_ID = ?"),
            {current});
        // An unknown id ends the walk with the orders gathered so far, an empty string if the
        // first lookup already fails.
        if (!query.next())
            break;
        // The walk goes upwards, so each order goes in front: class 3 of grade 2 in school year 1
        // builds "003", "002003", "001002003".
        result.prepend(ZeroPad(query.value(1).toString(), 3));
        const QString prior = query.value(0).toString();
        if (prior == QLatin1String("G001"))
            break;
        current = prior;
    }
    return result;
}
