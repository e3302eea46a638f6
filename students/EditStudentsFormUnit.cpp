#include "students/EditStudentsFormUnit.h"

#include "framework/QVEditUnit.h"
#include "framework/QVFun.h"
#include "records/slots/SlotLayoutApplier.h"
#include "students/profiles/StudentsEditorProfiles.h"

namespace {

const QString Edit = QStringLiteral("QVDBEdit_");
const QString ComboEdit = QStringLiteral("QVDBComboEdit_");

} // namespace

TEditStudentsForm::TEditStudentsForm(QWidget* owner)
    : TRecordEditorForm(StudentsEditorProfile(), owner) {
    auto edit = [this](const QString& field) { return Slots().Control<TQVDBEdit>(Edit + field); };
    auto comboEdit = [this](const QString& field) {
        return Slots().Control<TQVDBComboEdit>(ComboEdit + field);
    };
    QVDBComboBox_STUDENTS_SEX = Slots().Control<TQVDBComboBox>(QStringLiteral("QVDBComboBox_STUDENTS_SEX"));
    QVDBEdit_STUDENTS_SEX = edit(QStringLiteral("STUDENTS_SEX"));
    QVDBComboEdit_STUDENTS_BIRTHDAY = comboEdit(QStringLiteral("STUDENTS_BIRTHDAY"));
    for (int n = 1; n <= 16; ++n) {
        const QString text = QStringLiteral("STUDENTS_TEXT_FIELD%1").arg(n);
        QVDBComboEdit_STUDENTS_TEXT_FIELD[n - 1] = comboEdit(text);
        QVDBEdit_STUDENTS_TEXT_FIELD[n - 1] = edit(text);
    }
    QVDBEdit_STUDENTS_TEXT_NOTE = edit(QStringLiteral("STUDENTS_TEXT_NOTE"));
    Create();
}

void TEditStudentsForm::ShowClassCaption() {
    const QString className = CurrentText(QStringLiteral("CLASS_NAME"));
    SetTitle(className.isEmpty() ? CurrentClassName : className);
    ShowPhoto();
}

void TEditStudentsForm::ShowCurrent(bool) {
    ShowClassCaption();
}

void TEditStudentsForm::Button_addClick() {
    if (CurrentClassName.isEmpty()) {
        ShowPrompt(
            QStringLiteral("先关闭此窗口,必须在大窗口里选择学年班级树节点的第三级节点,就是选择班级节点,"
                           "就是要先选择录入的学生是哪个班的"));
        return;
    }
    TRecordEditorForm::Button_addClick();
}

void TEditStudentsForm::RecordAdded() {
    ShowClassCaption();
}

void TEditStudentsForm::CopyStarting() {
    // The copy is numbered in its source's class, whichever node the list shows.
    if (BeforeCopy)
        BeforeCopy(CurrentText(QStringLiteral("YEAR_CLASS_ID")));
}

void TEditStudentsForm::CopyEnded() {
    if (BeforeCopy)
        BeforeCopy(QString());
}
