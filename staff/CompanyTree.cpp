#include "staff/CompanyTree.h"

#include "framework/QVTreeView.h"
#include "platform/db/TSession.h"

#include <QStyle>

void HookCompanyTree(TQVTreeView& tree) {
    tree.HookEvents();
    tree.DataBaseName = TSession::MainDatabaseName;
    tree.LevelImages = false;
    QStyle* style = tree.style();
    tree.Images = {style->standardIcon(QStyle::SP_DirClosedIcon), style->standardIcon(QStyle::SP_DirOpenIcon),
                   style->standardIcon(QStyle::SP_FileIcon)};
    // The root's key is the school's: one statement serves every level, the key bound.
    tree.OnExpanding = [&tree](QTreeWidgetItem*) {
        tree.SetSQL(0,
                    QStringLiteral(
                        "SELECT COMPANY_ID,COMPANY_NAME,ORDER_ID FROM SYS_COMPANY_TABLE WHERE PRIOR_ID = "),
                    0, QString(), QStringLiteral("C"), QStringLiteral(" ORDER BY ORDER_ID"));
        tree.SetSQL(1, QStringLiteral("SELECT Count(COMPANY_ID) FROM SYS_COMPANY_TABLE WHERE PRIOR_ID = "), 0,
                    QString(), QStringLiteral("C"), QString());
    };
}

void BuildCompanyTree(TQVTreeView& tree, const QString& rootKey, const QString& rootCaption) {
    tree.ClearNodes();
    tree.RootKey = rootKey;
    tree.RootCaption = rootCaption;
    // The root gets its placeholder without a count, so that building it reads the first level.
    tree.SetSQL(1, QString(), 0, QString(), QStringLiteral("A"), QString());
    tree.BuildRoot();
}
