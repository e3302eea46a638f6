#pragma once

#include "records/editor/RecordEditorFormUnit.h"

class TSelectDeptForm;

// The staff record editor "员工资料录入编辑窗口": one member of the staff register's list at a
// time, on the register's own query; a member is also moved to another department here. The
// record area is laid out from the staff field catalogue; the title is the member's department.
class TEditEmployeeForm : public TRecordEditorForm {
    Q_OBJECT

public:
    explicit TEditEmployeeForm(QWidget* owner = nullptr);

    QPushButton* Button_Type;

    // Set by the register before the show: the department a new member joins with its name
    // path, and its department picker.
    QString DeptId;
    QString DeptName;
    TSelectDeptForm* DeptPicker = nullptr;

    // The title from the current member's department; at the show, the opener's department
    // when the member has none.
    void ShowDeptTitle(bool fallBackToDeptName = false);
    void Button_TypeClick();

protected:
    void ShowCurrent(bool opening) override;
    void RecordAdded() override;
};
