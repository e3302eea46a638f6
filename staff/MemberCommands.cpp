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

void changeMember(TQVQuery& members, const QString& column, const QString& value) {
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
}

} // namespace

bool MoveMember(TQVQuery& members, TSelectDeptForm& picker, QWidget* window) {
    const TField* id = members.Active() ? members.FindField(QStringLiteral("EMPLOYEE_RECORD_ID")) : nullptr;
    if (!id || members.IsEmpty() || id->AsString().isEmpty()) {
        ShowPrompt(QStringLiteral("没有教师记录"));
        return false;
    }
    ForceForegroundFocus(&picker);
    if (ExecFor(picker, window) != mrOk ||
        members.FieldByName(QStringLiteral("COMPANY_ID"))->AsString() == picker.DeptId)
        return false;
    changeMember(members, QStringLiteral("COMPANY_ID"), picker.DeptId);
    return true;
}

void ChangeMemberState(TQVQuery& members, QWidget* window) {
    if (!members.Active() || members.IsEmpty())
        return;
    TSetStatusForm chooser(window);
    chooser.QVComboBox1->addItems({EmployeeServing, EmployeeDeparted});
    // Nothing is chosen until the user chooses.
    chooser.QVComboBox1->setCurrentIndex(-1);
    ForceForegroundFocus(&chooser);
    if (chooser.exec() != mrOk)
        return;
    const QString chosen = chooser.QVComboBox1->currentText();
    if (chosen != members.FieldByName(QStringLiteral("EMPLOYEE_TYPE"))->AsString())
        changeMember(members, QStringLiteral("EMPLOYEE_TYPE"), chosen);
}
