#include "scores/EditStudentsSubjectFormUnit.h"

#include "framework/QVDataSourceUnit.h"
#include "framework/QVFun.h"
#include "framework/QVPanelUnit.h"
#include "framework/QVQueryUnit.h"
#include "platform/db/TField.h"
#include "records/slots/SlotLayoutApplier.h"
#include "records/slots/SlotPickers.h"
#include "scores/profiles/ScoresSlotProfiles.h"
#include "windowkit/forms/QV3DLABELUnit.h"
#include "windowkit/forms/QVButtonBar.h"

#include <QLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString Term = QStringLiteral("SUBJECT_YEAR_FIELD");

// A control placed in the grid stands above the note line; parked ones lie far below it.
constexpr int GridBottom = 194;

QString currentText(const TDataSet* dataSet, const QString& name) {
    if (!dataSet || !dataSet->Active() || dataSet->IsEmpty())
        return {};
    const TField* field = dataSet->FindField(name);
    return field ? field->AsString() : QString();
}

} // namespace

TEditStudentsSubjectForm::TEditStudentsSubjectForm(QWidget* owner)
    : TQVBasePopEditShowForm(owner) {
    setObjectName(QStringLiteral("EditStudentsSubjectForm"));
    setWindowTitle(QStringLiteral("学生考试成绩录入编辑窗口"));
    setFixedSize(839, 338);
    RestoreAtEditorTop();

    const TTitleStrip strip = AddTitleStrip(this, QSize(839, 32), QRect(5, 4, 829, 24), false);
    Panel4 = strip.Holder;
    QVPanel1 = strip.Panel;
    Label2400 = strip.Label;
    GildTitleStrip(strip);

    Panel1->setFixedHeight(234);
    m_slots = std::make_unique<TSlotPanel>(Panel1, ScoresEditorSlotProfile());
    ConnectSlotPickers(*m_slots, [this] { return ShowDataSet; });
    buildCommandPanel();
    Create();
}

TEditStudentsSubjectForm::~TEditStudentsSubjectForm() = default;

void TEditStudentsSubjectForm::buildCommandPanel() {
    PlaceRecordButtons(45);
}

void TEditStudentsSubjectForm::FormShow() {
    TQVBasePopEditShowForm::FormShow();
    LoadFieldSlots();
    showTitle();
    if (AddOnShow)
        Button_addClick();
    if (EditOnShow)
        button_editClick();
    if (ShowDataSet && ShowDataSet->Editing())
        focusTerm();
}

void TEditStudentsSubjectForm::LoadFieldSlots() {
    m_slots->LoadFieldSlots(SlotCatalogueRows(FieldDataSet), DS);
}

void TEditStudentsSubjectForm::showTitle() {
    Label2400->SetCaption(currentText(MasterDataSet, QStringLiteral("CLASS_NAME")) + QLatin1Char(' ') +
                          currentText(MasterDataSet, QStringLiteral("STUDENTS_NAME")));
    Label2400->resize(QVPanel1->width() - 10, Label2400->height());
    Label2400->SetAlignment(Qt::AlignCenter);
}

void TEditStudentsSubjectForm::focusTerm() {
    const QStringList termControls{QStringLiteral("QVDBComboEdit_") + Term,
                                   QStringLiteral("QVDBEdit_") + Term};
    for (const QString& name : termControls) {
        QWidget* control = m_slots->Control(name);
        if (control && control->y() < GridBottom) {
            control->setFocus();
            return;
        }
    }
}

void TEditStudentsSubjectForm::Button_addClick() {
    TQVBasePopEditShowForm::Button_addClick();
    focusTerm();
}

void TEditStudentsSubjectForm::button_editClick() {
    TQVBasePopEditShowForm::button_editClick();
    focusTerm();
}

void TEditStudentsSubjectForm::button_saveClick() {
    // The term as the user sees it: the text still being typed belongs to the record.
    if (ShowDataSet && ShowDataSet->Editing())
        ShowDataSet->UpdateRecord();
    if (currentText(ShowDataSet, Term).trimmed().isEmpty()) {
        ShowPrompt(QStringLiteral("学期字段必须输入"));
        return;
    }
    TQVBasePopEditShowForm::button_saveClick();
}
