#include "staff/CompanyTree.h"

#include "framework/QVFun.h"
#include "framework/QVTreeView.h"
#include "platform/db/TSession.h"

#include <QCryptographicHash>
#include <QSqlQuery>
#include <QStyle>
#include <QTreeWidgetItem>

namespace {

// Every level adds three digits to the code of the department above it.
constexpr int CodeDigits = 3;

} // namespace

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

QTreeWidgetItem* RebuildCompanyTree(TQVTreeView& tree, const QString& rootKey, const QString& rootCaption,
                                    QString keepKey) {
    BuildCompanyTree(tree, rootKey, rootCaption);
    QTreeWidgetItem* node = tree.topLevelItem(0);
    if (!node)
        return nullptr;
    // A department's code begins with the codes of the departments above it.
    if (keepKey != rootKey) {
        for (qsizetype length = CodeDigits; length <= keepKey.size(); length += CodeDigits) {
            node->setExpanded(true);
            QTreeWidgetItem* below = tree.FindNodeByKey(keepKey.left(length));
            if (!below)
                break;
            node = below;
        }
    }
    tree.setCurrentItem(node);
    return node;
}

QByteArray CompanyTreeStamp() {
    QSqlQuery rows = OpenSqlQuery(
        TSession::MainDatabaseName,
        QStringLiteral("SELECT COMPANY_ID, PRIOR_ID, COMPANY_NAME, ORDER_ID FROM SYS_COMPANY_TABLE "
                       "ORDER BY COMPANY_ID, PRIOR_ID"));
    QCryptographicHash stamp(QCryptographicHash::Sha1);
    while (rows.next()) {
        for (int column = 0; column < 4; ++column) {
            stamp.addData(rows.value(column).toString().toUtf8());
            stamp.addData(QByteArrayView("\x1f", 1));
        }
    }
    return stamp.result();
}
