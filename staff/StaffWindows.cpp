#include "staff/StaffWindows.h"

#include "app/find/QVCompanyNames.h"
#include "app/forms/QVWindowNames.h"
#include "app/forms/QVWindowRegistry.h"
#include "framework/QVFun.h"
#include "framework/QVQueryUnit.h"
#include "platform/db/TField.h"
#include "records/attachments/SelectAttachmentFormUnit.h"
#include "staff/DeptFormUnit.h"
#include "staff/EditEmployeeFormUnit.h"
#include "staff/EmployeeFormUnit.h"
#include "staff/layout/SetEmployeeFieldFormUnit.h"
#include "staff/profiles/StaffAttachmentProfiles.h"

void RegisterStaffWindows() {
    QVWindowRegistry::RegisterWindow(QVWindowNames::DeptForm,
                                     [](QWidget* owner) { return new TDeptForm(owner); });
    QVWindowRegistry::RegisterWindow(QVWindowNames::EmployeeForm,
                                     [](QWidget* owner) { return new TEmployeeForm(owner); });
    TEmployeeForm::LinkedWindows.Editor = OpenEmployeeEditor;
    TEmployeeForm::LinkedWindows.Attachments = OpenEmployeeAttachments;
    TEmployeeForm::LinkedWindows.Designer = OpenEmployeeDesigner;
}

void OpenEmployeeEditor(TEmployeeForm& form, TEditorOpening opening) {
    TEditEmployeeForm editor(&form);
    editor.ShowDataSet = form.Query;
    editor.Rights = form.Rights;
    editor.FieldDataSet = form.QyFieldName;
    editor.DeptId = form.CurrentDeptId;
    GetCompanyPath(form.CurrentDeptId, editor.DeptName);
    editor.DeptPicker = form.DeptPicker;
    editor.OpenerSource = form.DS;
    editor.AddOnShow = opening == TEditorOpening::Add;
    editor.EditOnShow = opening == TEditorOpening::Edit;
    ForceForegroundFocus(&editor);
    editor.exec();
}

void OpenEmployeeAttachments(TEmployeeForm& form, bool pictures) {
    TSelectAttachmentForm list(pictures ? StaffPictureProfile() : StaffFileProfile(), &form);
    const TQVQuery& member = *form.Query;
    QString path;
    GetCompanyPath(member.FieldByName(QStringLiteral("COMPANY_ID"))->AsString(), path);
    list.Key = member.FieldByName(QStringLiteral("EMPLOYEE_RECORD_ID"))->AsString();
    list.Title = path + QLatin1Char(' ') + member.FieldByName(QStringLiteral("EMPLOYEE_NAME"))->AsString();
    list.Rights.Add = form.Rights.Add;
    ForceForegroundFocus(&list);
    list.exec();
}

bool OpenEmployeeDesigner(TEmployeeForm& form) {
    TSetEmployeeFieldForm designer(&form);
    designer.FieldDataSet = form.QyFieldName;
    ForceForegroundFocus(&designer);
    designer.exec();
    return designer.Changed;
}
