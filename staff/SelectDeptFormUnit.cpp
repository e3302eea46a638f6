#include "staff/SelectDeptFormUnit.h"

#include "framework/QVFun.h"
#include "framework/QVModalResult.h"
#include "framework/QVTreeView.h"
#include "staff/CompanyTree.h"

TSelectDeptForm::TSelectDeptForm(QWidget* owner)
    : TQVTreePickForm(owner) {
    setObjectName(QStringLiteral("SelectDeptForm"));
    setWindowTitle(QStringLiteral("部门选择窗口"));
    HookCompanyTree(*QVTreeView);
    QVTreeView->OnChange = [this](QTreeWidgetItem* node) {
        DeptId = node ? QVTreeView->GetNodeKey(node) : RootId;
        DeptName = node ? QVTreeView->GetNodeCaption(node) : RootName;
    };
    // Esc, like "关闭", leaves the caller's choice as it was (the dialog's own reject).
}

void TSelectDeptForm::FormShow() {
    // A department deleted or added since (in the department window or by another user) must
    // not be offered, or missed, by a tree kept from an earlier showing.
    const QByteArray departments = CompanyTreeStamp();
    if (RootId == DeptId && QVTreeView->topLevelItemCount() > 0 && departments == m_builtFrom)
        return;
    m_builtFrom = departments;
    DeptId = RootId;
    DeptName = RootName;
    BuildCompanyTree(*QVTreeView, RootId, RootName.isEmpty() ? QStringLiteral("单位部门") : RootName);
    if (QTreeWidgetItem* root = QVTreeView->topLevelItem(0))
        QVTreeView->setCurrentItem(root);
}

void TSelectDeptForm::Button_okClick() {
    if (!QVTreeView->currentItem()) {
        ShowPrompt(QStringLiteral("必须选择一个单位部门节点"));
        return;
    }
    done(mrOk);
}
