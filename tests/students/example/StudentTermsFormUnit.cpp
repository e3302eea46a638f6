/*
 * Shows the QV_STUDENTS_SUBJECT_TABLE rows of one student in a pop-up window that callers reach by
 * a window name and a link request. The constructor sets up the heading, the table and its
 * captioned column; FormShow then takes the rights and the current student from the request and
 * opens the query. The request's master data set must already stand on a student when the window
 * is shown.
 */
#include "tests/students/example/StudentTermsFormUnit.h"

#include "framework/QVFun.h"
#include "framework/QVQueryUnit.h"
#include "platform/db/TField.h"
#include "windowkit/forms/QV3DLABELUnit.h"
#include "windowkit/forms/QVWindowNames.h"

TStudentTermsForm::TStudentTermsForm(const TLinkRequest& request, QWidget* owner)
    : TQVAppPopForm(owner)
    , Request(request) {
    setObjectName(QVWindowNames::StudentsSubjectForm);
    setWindowTitle(QStringLiteral("学生考试成绩"));
    Label24 = new TQV3DLabel(Panel3);
    Label24->setObjectName(QStringLiteral("Label24"));
    Label24->SetAutoSize(false);
    Label24->setGeometry(4, 4, 590, 22);
    Query->SetTableName(QStringLiteral("QV_STUDENTS_SUBJECT_TABLE"));
    Query->SetFieldsData(TFieldsDataArray{
        TFieldsData{.FieldName = QStringLiteral("SUBJECT_YEAR_FIELD"), .Caption = QStringLiteral("学期")}});
    Create();
}

void TStudentTermsForm::FormShow() {
    // The list's rights, as the link hands them over, apply to the buttons.
    Rights = Request.Rights;
    // Rights is filled before the base class's FormShow runs, so that step already finds this
    // request's rights and not the defaults.
    TQVAppPopForm::FormShow();
    // The student is the list's current row; the class name comes through the list's classes.
    const TDataSet& student = *Request.MasterDataSet;
    const QString classId = student.FieldByName(QStringLiteral("YEAR_CLASS_ID"))->AsString();
    // The request must carry a lookup set under the key CLASS_NAME, because value() yields a
    // default entry for a missing key and it is dereferenced at once. Class 一班 and student 张三 give
    // the heading "一班  张三", with two spaces between.
    Label24->SetCaption(
        Request.LookupDataSets.value(QStringLiteral("CLASS_NAME"))
            ->Lookup(QStringLiteral("YEAR_CLASS_ID"), {classId}, QStringLiteral("YEAR_CLASS_NAME"))
            .toString() +
        QStringLiteral("  ") + student.FieldByName(QStringLiteral("STUDENTS_NAME"))->AsString());
    Query->SetSQLText(
        QStringLiteral("SELECT * FROM QV_STUDENTS_SUBJECT_TABLE WHERE STUDENTS_RECORD_ID = :STUDENT "
                       "ORDER BY SUBJECT_RECORD_ID"));
    Query->ParamByName(QStringLiteral("STUDENT")) =
        student.FieldByName(QStringLiteral("STUDENTS_RECORD_ID"))->AsString();
    Query->OpenQuery();
}

void RegisterStudentTermsWindow() {
    QVWindowRegistry::RegisterLinkedWindow(QVWindowNames::StudentsSubjectForm,
                                           [](const TLinkRequest& request, QWidget*) {
                                               // The window lives on the stack without an owner.
                                               // exec() blocks until it is closed, so it is gone
                                               // when the handler returns.
                                               TStudentTermsForm window(request);
                                               ForceForegroundFocus(&window);
                                               window.exec();
                                           });
}
