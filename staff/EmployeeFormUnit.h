#pragma once

#include "framework/QVTypes.h"
#include "records/listwindow/TreeListFormUnit.h"

#include <QPointer>
#include <QString>
#include <memory>

class QToolButton;
class QTreeWidgetItem;
class TQVQuery;
class TSelectDeptForm;

// The staff register "教师资料录入编辑窗口": the school's department tree on the left; on the
// right the members of the selected department and of every department below it, in service or
// departed as the state filter chooses. The grid's columns, the find fields, the fields offered
// to the report templates and the sort choices follow the staff field catalogue through the
// record kit, which the window seeds when it is empty and rebuilds from after the layout
// designer changed it.
class TEmployeeForm : public TTreeListForm {
    Q_OBJECT

public:
    explicit TEmployeeForm(QWidget* owner = nullptr);
    ~TEmployeeForm() override;

    // Told by the department window after it added, changed or deleted a department: the tree
    // built again at the department selected (the nearest one above it when it is gone, with its
    // list), and the department names of the list as they are now.
    void DepartmentsChanged();

protected:
    void FormCreate() override;
    void FormShow() override;
    TCommandButtons CommandButtons() const override;
    void button_addClick() override;
    void button_editClick() override;
    // "移动": the current member to another department.
    void button_checkClick() override;
    // "审核": the current member's state.
    void button_closeClick() override;
    void button_findClick() override;
    // The list of the members shown, or the record sheet of the current member.
    void button_printClick() override;
    void CatalogueApplied() override;

private:
    // How the record editor opens on the list: on the current member, on a new member of the
    // selected department, or on the current member being edited.
    enum class TEditorOpening { Browse, Add, Edit };

    void buildControls();
    // Opens the list of the selected department with the find, the state and the order.
    void refreshList();
    void treeChange(QTreeWidgetItem* node);
    void chooseState();
    // Before a member's row is written: refuses a department that has no row.
    void queryBeforePost();
    // Before a member's row goes: what hangs on the member, in the row's own transaction.
    void queryBeforeDelete();
    // Refuses (with its message) a command that needs a department of the tree.
    bool hasDepartmentNode(const QString& noDepartments);
    void gridDoubleClick();
    void openEditor(TEditorOpening opening);
    // The member's documents or pictures.
    void openAttachments(bool pictures);
    // The department picker, made when first needed and kept with its tree and last choice.
    TSelectDeptForm& picker();
    // The tree built anew at the department of the key, or the nearest one above it.
    void buildTree(const QString& keepKey);

    QToolButton* m_stateFilter = nullptr;
    QToolButton* m_pictures = nullptr;
    QToolButton* m_documents = nullptr;
    // "审核" (button_close) changes a member's state; this one closes the window.
    QToolButton* m_closeButton = nullptr;

    QString m_currentDeptId;
    QString m_statusFilter;
    bool m_autoEmployeeId = false;

    // The department names the list looks up.
    std::unique_ptr<TQVQuery> m_deptQuery;
    std::unique_ptr<TSelectDeptForm> m_deptPicker;
};

// The open staff register, null while none is open.
extern QPointer<TEmployeeForm> GEmployeeForm;
