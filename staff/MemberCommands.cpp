#include "staff/MemberCommands.h"

#include "framework/QVDialogFrame.h"
#include "framework/QVEditUnit.h"
#include "framework/QVFun.h"
#include "framework/QVModalResult.h"
#include "framework/QVQueryUnit.h"
#include "platform/db/TField.h"
#include "staff/EmployeeTable.h"
#include "staff/SelectDeptFormUnit.h"
#include "windowkit/choose/SetStatusFormUnit.h"

#include <QScopeGuard>

namespace {

// Decided against the member as stored: another copy of the program may have changed or deleted
// him since the list was read. False when the right is refused, he already has the value, or is
// gone (and the user told so).
bool changeMember(TQVQuery& members, const QString& column, const QString& value,
                  const std::function<bool()>& mayWrite) {
    if (!mayWrite() || !members.RefreshRecord() || members.FieldByName(column)->AsString() == value)
        return false;
    // However the save ends, nothing stays pending and the next edit is the user's own again.
    const auto settle = qScopeGuard([&members] {
        if (members.Editing())
            members.CancelRecord();
        members.Silent = false;
    });
    members.Silent = true;
    members.EditRecord();
    members.FieldByName(column)->SetAsString(value);
    members.SaveRecord();
    return true;
}

} // namespace

bool MoveMember(TQVQuery& members, TSelectDeptForm& picker, QWidget* window,
                const std::function<bool()>& mayWrite) {
    const TField* id = members.Active() ? members.FindField(QStringLiteral("EMPLOYEE_RECORD_ID")) : nullptr;
    if (!id || members.IsEmpty() || id->AsString().isEmpty()) {
        ShowPrompt(QStringLiteral("没有教师记录"));
        return false;
    }
    ForceForegroundFocus(&picker);
    if (ExecFor(picker, window) != mrOk)
        return false;
    return changeMember(members, QStringLiteral("COMPANY_ID"), picker.DeptId, mayWrite);
}

void ChangeMemberState(TQVQuery& members, QWidget* window, const std::function<bool()>& mayWrite) {
    if (!members.Active() || members.IsEmpty())
        return;
    TSetStatusForm chooser(window);
    chooser.QVComboBox1->addItems({EmployeeServing, EmployeeDeparted});
    // Nothing is chosen until the user chooses.
    chooser.QVComboBox1->setCurrentIndex(-1);
    ForceForegroundFocus(&chooser);
    if (chooser.exec() != mrOk)
        return;
    changeMember(members, QStringLiteral("EMPLOYEE_TYPE"), chooser.QVComboBox1->currentText(), mayWrite);
}
