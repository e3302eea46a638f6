/*
 * Lets the user choose a node of a tree holding one root and the school years below it, and hands
 * back its key and caption. The constructor builds the tree and selects the root, the years are
 * queried when the root expands, and OK copies the current node into YearId and YearName.
 * ChooseStartingYear wraps the dialog for a window with its own tree and moves that tree to the
 * year chosen.
 */
#include "students/SelectStudentsYearRootFormUnit.h"

#include "framework/QVFun.h"
#include "framework/QVModalResult.h"
#include "framework/QVTreeView.h"
#include "platform/db/TSession.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

TSelectStudentsYearRootForm::TSelectStudentsYearRootForm(QWidget* parent)
    : TQVDialog(parent) {
    setObjectName(QStringLiteral("SelectStudentsYearRootForm"));
    setWindowTitle(QStringLiteral("学年选择窗口"));
    setFixedSize(324, 495);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QVTreeView = new TQVTreeView(this);
    QVTreeView->setObjectName(QStringLiteral("QVTreeView"));
    QVTreeView->setCursor(Qt::PointingHandCursor);
    QVTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QVTreeView->setRootIsDecorated(false);
    layout->addWidget(QVTreeView, 1);
    auto* bottom = new QWidget(this);
    bottom->setFixedHeight(57);
    layout->addWidget(bottom);
    Button_ok = new QPushButton(QStringLiteral("确定"), bottom);
    Button_ok->setObjectName(QStringLiteral("Button_ok"));
    Button_ok->setGeometry(124, 19, 75, 25);
    // Enter chooses the year, as in the program's other choosers.
    Button_ok->setDefault(true);

    QVTreeView->HookEvents();
    // The school years are leaves: below the root nothing else is loaded.
    QVTreeView->OnExpanding = [this](QTreeWidgetItem* node) {
        // Both statements are cleared at each expansion and only the root, level 0, gets one back;
        // otherwise a year node would run the root's query and show the years again beneath
        // itself.
        QVTreeView->SetSQL(0, QString(), 0, QString(), QString(), QString());
        QVTreeView->SetSQL(1, QString(), 0, QString(), QString(), QString());
        if (TQVTreeView::NodeLevel(node) == 0)
            QVTreeView->SetSQL(
                0,
                QStringLiteral("SELECT YEAR_CLASS_ID,YEAR_CLASS_NAME,ORDER_ID FROM QV_YEAR_CLASS_TABLE "
                               "WHERE PRIOR_ID = 'G001'"),
                0, QString(), QString(), QStringLiteral(" ORDER BY ORDER_ID"));
    };
    QVTreeView->DataBaseName = TSession::MainDatabaseName;
    QVTreeView->ClearNodes();
    QVTreeView->RootKey = QStringLiteral("G001");
    QVTreeView->RootCaption = QStringLiteral("学年班级");
    QVTreeView->LevelImages = true;
    QVTreeView->SetSQL(1, QString(), 0, QString(), QStringLiteral("A"), QString());
    QVTreeView->BuildRoot();
    if (QVTreeView->topLevelItemCount() > 0)
        QVTreeView->setCurrentItem(QVTreeView->topLevelItem(0));

    connect(Button_ok, &QPushButton::clicked, this, [this] { Button_okClick(); });
    connect(QVTreeView, &QTreeWidget::itemDoubleClicked, this, [this] { Button_okClick(); });
}

void TSelectStudentsYearRootForm::Button_okClick() {
    QTreeWidgetItem* node = QVTreeView->currentItem();
    // Only a missing selection is refused. The root counts as a choice: pressing OK right after
    // opening gives YearId G001 and YearName 学年班级.
    if (!node) {
        ShowPrompt(QStringLiteral("必须选择一个档案类别节点"));
        return;
    }
    YearId = QVTreeView->GetNodeKey(node);
    YearName = QVTreeView->GetNodeCaption(node);
    done(mrOk);
}

// Esc is the OK button's key in this window.
void TSelectStudentsYearRootForm::keyPressEvent(QKeyEvent* event) {
    // QDialog would reject on Esc, so the key is handled before it gets there.
    if (event->key() == Qt::Key_Escape) {
        Button_okClick();
        return;
    }
    TQVDialog::keyPressEvent(event);
}

bool ChooseStartingYear(TQVTreeView& tree, QString& yearId, QString& yearName) {
    // The caller's tree is rebuilt and put on its root before the question, so it stays that way
    // when the chooser is cancelled; yearId and yearName are then left unchanged.
    tree.BuildRoot();
    if (tree.topLevelItemCount() > 0)
        tree.setCurrentItem(tree.topLevelItem(0));
    TSelectStudentsYearRootForm chooser(DialogOwner(&tree));
    ForceForegroundFocus(&chooser);
    if (chooser.exec() != mrOk)
        return false;
    // If the caller's tree has no node with that key, its selection stays on the root, yet the
    // chosen year is still returned.
    if (QTreeWidgetItem* node = tree.FindNodeByKey(chooser.YearId))
        tree.setCurrentItem(node);
    yearId = chooser.YearId;
    yearName = chooser.YearName;
    return true;
}
