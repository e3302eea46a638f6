/*
 * Keeps YearClassId and YearClassName in step with the tree's selection and lets OK through only
 * on a class. The OnChange handler writes both values at each change of node, so OK merely checks
 * the level and closes. A caller must therefore test for mrOk before reading them: after a cancel
 * they hold whatever node was last selected.
 */
#include "students/SelectStudentsYearClassFormUnit.h"

#include "framework/QVFun.h"
#include "framework/QVModalResult.h"
#include "framework/QVTreeView.h"
#include "platform/db/TSession.h"
#include "students/YearClassTree.h"

#include <QKeyEvent>

TSelectStudentsYearClassForm::TSelectStudentsYearClassForm(QWidget* parent)
    : TQVTreePickForm(parent) {
    setObjectName(QStringLiteral("SelectStudentsYearClassForm"));
    setWindowTitle(QStringLiteral("学年班级选择窗口"));
    QVTreeView->setCursor(Qt::PointingHandCursor);
    QVTreeView->HookEvents();
    QVTreeView->DataBaseName = TSession::MainDatabaseName;
    QVTreeView->LevelImages = true;
    QVTreeView->OnExpanding = [this](QTreeWidgetItem* node) { SetYearClassLevelSQL(*QVTreeView, node); };
    QVTreeView->OnChange = [this](QTreeWidgetItem* node) {
        YearClassId = node ? QVTreeView->GetNodeKey(node) : RootId;
        YearClassName = node ? QVTreeView->GetNodeCaption(node) : RootCaption;
    };
}

void TSelectStudentsYearClassForm::FormShow() {
    // After a class was picked the two keys differ, so the next showing rebuilds the tree and
    // starts at the root.
    if (RootId == YearClassId && QVTreeView->topLevelItemCount() > 0)
        return;
    YearClassId = RootId;
    YearClassName = RootCaption;
    QVTreeView->ClearNodes();
    // RootCaption decides both values: without a caption the key is G001 even if RootId is set.
    QVTreeView->RootKey = RootCaption.isEmpty() ? QStringLiteral("G001") : RootId;
    QVTreeView->RootCaption = RootCaption.isEmpty() ? QStringLiteral("学年班级") : RootCaption;
    QVTreeView->SetSQL(1, QString(), 0, QString(), QStringLiteral("A"), QString());
    QVTreeView->BuildRoot();
    if (QVTreeView->topLevelItemCount() > 0) {
        QVTreeView->SetColor = true;
        QVTreeView->setCurrentItem(QVTreeView->topLevelItem(0));
    }
}

void TSelectStudentsYearClassForm::Button_okClick() {
    const QTreeWidgetItem* node = QVTreeView->currentItem();
    // The root is level 0, a school year 1, a grade 2 and a class 3.
    if (!node || TQVTreeView::NodeLevel(node) < 3) {
        ShowPrompt(QStringLiteral(
            "必须选择学年班级树节点的第三级节点,就是选择班级节点,就是要先选择录入的学生是哪个班的"));
        return;
    }
    done(mrOk);
}

// Esc is the OK button's key in this window.
void TSelectStudentsYearClassForm::keyPressEvent(QKeyEvent* event) {
    // Caught before QDialog, which would reject on Esc. Above class level the key only prompts.
    if (event->key() == Qt::Key_Escape) {
        Button_okClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

TSelectYearClassForm::TSelectYearClassForm(QWidget* parent)
    : TSelectStudentsYearClassForm(parent) {
    setObjectName(QStringLiteral("SelectYearClassForm"));
}
