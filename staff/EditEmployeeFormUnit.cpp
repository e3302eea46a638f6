/*
 * Edits a staff record and keeps its department in step with the window title. Showing a record
 * looks up the full name of its department, while a new record starts in DeptId and DeptName. The
 * picker changes the record and these two together.
 */
#include "staff/EditEmployeeFormUnit.h"

#include "framework/QVDialogFrame.h"
#include "framework/QVFun.h"
#include "framework/QVModalResult.h"
#include "framework/QVQueryUnit.h"
#include "platform/db/TField.h"
#include "staff/SelectDeptFormUnit.h"
#include "staff/profiles/StaffEditorProfile.h"
#include "windowkit/find/QVCompanyNames.h"
#include "windowkit/forms/QVGuards.h"

#include <QPushButton>

namespace {

const QString DeptKey = QStringLiteral("COMPANY_ID");

} // namespace

TEditEmployeeForm::TEditEmployeeForm(QWidget* owner)
    : TRecordEditorForm(StaffEditorProfile(), owner) {
    Button_Type = SideButton(QStringLiteral("Button_Type"));
    connect(Button_Type, &QPushButton::clicked, this, [this] { Button_TypeClick(); });
    // The department picker chooses the record's department: it is every user's of the editor.
    NameRoad(Button_Type, {});
    Create();
}

// The title ends up empty when no name is found, unless the caller allows DeptName instead, as
// ShowCurrent does on opening.
void TEditEmployeeForm::ShowDeptTitle(bool fallBackToDeptName) {
    QString title;
    const QString dept = CurrentText(DeptKey);
    if (!dept.isEmpty())
        GetCompanyFullName(dept, title);
    SetTitle(title.isEmpty() && fallBackToDeptName ? DeptName : title);
}

void TEditEmployeeForm::ShowCurrent(bool opening) {
    ShowDeptTitle(opening);
    ShowPhoto();
}

void TEditEmployeeForm::RecordAdded() {
    SetTitle(DeptName);
    ShowPhoto();
    ShowDataSet->FieldByName(DeptKey)->SetAsString(DeptId);
}

void TEditEmployeeForm::Button_TypeClick() {
    // Without an edit in progress there is no record to write the choice to.
    if (!Editing() || !DeptPicker)
        return;
    ForceForegroundFocus(DeptPicker);
    if (ExecFor(*DeptPicker, this) != mrOk)
        return;
    // Written before ShowDeptTitle, which reads the code back from the record.
    ShowDataSet->FieldByName(DeptKey)->SetAsString(DeptPicker->DeptId);
    // Later adds in this window go to the department chosen.
    DeptId = DeptPicker->DeptId;
    DeptName = DeptPicker->DeptName;
    ShowDeptTitle();
}
