#include "students/viewer/ShowStudentsFormUnit.h"

#include "app/forms/QV3DLABELUnit.h"
#include "app/forms/QVButtonBar.h"
#include "app/forms/QVChildUnit.h"
#include "framework/QVDataSourceUnit.h"
#include "framework/QVEditUnit.h"
#include "framework/QVFun.h"
#include "framework/QVPanelUnit.h"
#include "framework/QVQueryUnit.h"
#include "platform/db/TField.h"
#include "records/attachments/SelectAttachmentFormUnit.h"
#include "records/linked/WindowLinks.h"
#include "records/photographs/PhotographStore.h"
#include "records/slots/SlotLayoutApplier.h"
#include "students/SetStudentsNoteFormUnit.h"
#include "students/profiles/StudentsAttachmentProfiles.h"
#include "students/profiles/StudentsPhotographProfile.h"
#include "students/profiles/StudentsSlotProfiles.h"

#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QFrame* frame(QWidget* parent, const char* name, const QRect& geometry, QFrame::Shadow shadow) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setGeometry(geometry);
    panel->setFrameStyle(QFrame::Panel | shadow);
    return panel;
}

QPushButton* sideButton(QWidget* parent, const char* name, const QString& caption, int left) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    button->setGeometry(left, 9, 107, 27);
    return button;
}

} // namespace

TShowStudentsForm::TShowStudentsForm(QWidget* owner)
    : TQVBasePopEditShowForm(owner)
    , m_students(std::make_unique<TQVQuery>(this)) {
    setObjectName(QStringLiteral("ShowStudentsForm"));
    setWindowTitle(QStringLiteral("学生资料录入编辑窗口"));
    setFixedSize(950, 338);

    QyStudents = m_students.get();
    QyStudents->Name = QStringLiteral("QyStudents");
    QyStudents->SetTableName(QStringLiteral("QV_STUDENTS_TABLE"));
    QyStudents->SetCachedUpdates(true);
    QVChild->AddDataSet(QyStudents);

    const TTitleStrip strip = AddTitleStrip(this, QSize(950, 32), QRect(5, 4, 940, 24), true);
    Panel4 = strip.Holder;
    QVPanel1 = strip.Panel;
    Label2400 = strip.Label;

    buildRecordPanel();
    buildCommandPanel();

    // The viewer only shows the photograph: it neither loads nor exports one.
    m_photo = std::make_unique<TPhotographStore>(StudentsPhotographProfile(), Image, nullptr, nullptr);
    DS->OnStateChange = [this](TDataSource&) { DSStateChange(); };

    // The student's note with the viewer's rights, the pictures and documents with its add
    // right only.
    auto note = [this] { return TOwnerRequest{.MasterDataSet = ShowDataSet, .Rights = Rights}; };
    auto attachments = [this] {
        return TOwnerRequest{.MasterDataSet = ShowDataSet, .Rights = {.Add = Rights.Add}};
    };
    ConnectOwnerWindow(button_Note, this, QStringLiteral("没有学生记录,不能有学生附注资料"), note,
                       [] { return std::make_unique<TSetStudentsNoteForm>(); });
    ConnectOwnerWindow(Button_Picture, this, QStringLiteral("没有学生记录,不能有学生图片资料"), attachments,
                       [] { return std::make_unique<TSelectAttachmentForm>(StudentsPictureProfile()); });
    ConnectOwnerWindow(Button_File, this, QStringLiteral("没有学生记录,不能有学生电子文档"), attachments,
                       [] { return std::make_unique<TSelectAttachmentForm>(StudentsFileProfile()); });
    Create();
}

TShowStudentsForm::~TShowStudentsForm() {
    // The student query closes after the slots are gone: its last state change finds no one.
    DS->OnStateChange = nullptr;
}

void TShowStudentsForm::buildRecordPanel() {
    Panel1->setObjectName(QStringLiteral("Panel1"));
    m_slots = std::make_unique<TSlotPanel>(Panel1, StudentsViewerSlotProfile());
    Labels = m_slots->Captions();

    Panel3 = frame(Panel1, "Panel3", QRect(804, 7, 143, 174), QFrame::Sunken);
    QFrame* inner = frame(Panel3, "Panel6", QRect(11, 12, 124, 147), QFrame::Raised);
    QFrame* white = frame(inner, "Panel8", QRect(4, 6, 115, 134), QFrame::Sunken);
    white->setAutoFillBackground(true);
    QPalette palette = white->palette();
    palette.setColor(QPalette::Window, Qt::white);
    white->setPalette(palette);
    Image = new QLabel(white);
    Image->setObjectName(QStringLiteral("Image"));
    Image->setGeometry(2, 2, 111, 130);
    Image->setAlignment(Qt::AlignCenter);
    Image->hide();
}

void TShowStudentsForm::buildCommandPanel() {
    Panel2->setFixedHeight(72);
    // The buttons stand where the form places them, not in a row.
    while (QLayoutItem* item = Panel2->layout()->takeAt(0))
        delete item;
    // Browse only: the editing commands are neither shown nor reachable by their keys.
    for (QPushButton* hidden :
         {Button_add, button_edit, button_delete, button_save, button_cancel, Button_Print, button_Ok})
        hidden->hide();
    const struct {
        QPushButton* button;
        int left;
    } moves[] = {{button1_first, 288},
                 {button1_prior, 363},
                 {button1_next, 438},
                 {button1_last, 513},
                 {button_close, 588}};
    for (const auto& move : moves)
        move.button->setGeometry(move.left, 40, 75, 25);

    Label220 = new QLabel(QStringLiteral("排列序号"), Panel2);
    Label220->setObjectName(QStringLiteral("Label220"));
    Label220->setGeometry(6, 5, 54, 14);
    QVDBEdit1 = new TQVDBEdit(Panel2);
    QVDBEdit1->setObjectName(QStringLiteral("QVDBEdit1"));
    QVDBEdit1->setGeometry(62, 2, 135, 20);
    QVDBEdit1->EditType = etInteger;
    QVDBEdit1->SetMaxLength(8);
    // Read-only and out of the tab order in every state.
    QVDBEdit1->Tag = 3;
    QVDBEdit1->SetTabStop(false);
    QVDBEdit1->SetDataSource(DS);
    QVDBEdit1->SetDataField(QStringLiteral("STUDENTS_ORDER_ID"));
    button_Note = sideButton(Panel2, "button_Note", QStringLiteral("学生附注"), 315);
    Button_Picture = sideButton(Panel2, "Button_Picture", QStringLiteral("学生图片资料"), 422);
    Button_File = sideButton(Panel2, "Button_File", QStringLiteral("学生电子文档"), 529);
}

void TShowStudentsForm::FormCreate() {
    TQVBasePopEditShowForm::FormCreate();
    QVChild->RestoreTop = 160;
}

void TShowStudentsForm::FormShow() {
    TQVBasePopEditShowForm::FormShow();
    // The controls show the viewer's own student, not the creator's row.
    if (YearClassDataSet && !QyStudents->FindField(QStringLiteral("CLASS_NAME")))
        QyStudents->AddLookupField(QStringLiteral("CLASS_NAME"), QStringLiteral("YEAR_CLASS_ID"),
                                   YearClassDataSet, QStringLiteral("YEAR_CLASS_ID"),
                                   QStringLiteral("YEAR_CLASS_NAME"));
    DS->SetDataSet(QyStudents);
    SetupDataSource(DS);
    DS->UpdateControls();
    m_photo->SetDataSet(QyStudents, DS);
    LoadFieldSlots();
    LoadCurrentStudent();
}

void TShowStudentsForm::LoadFieldSlots() {
    m_slots->LoadFieldSlots(SlotCatalogueRows(FieldDataSet), DS);
}

QString TShowStudentsForm::currentText(const char* field) const {
    if (!ShowDataSet || !ShowDataSet->Active() || ShowDataSet->IsEmpty())
        return {};
    const TField* found = ShowDataSet->FindField(QLatin1String(field));
    return found ? found->AsString() : QString();
}

void TShowStudentsForm::LoadCurrentStudent() {
    const QString className = currentText("CLASS_NAME");
    Label2400->SetCaption(className.isEmpty() ? ClassCaption : className);
    Label2400->resize(940, Label2400->height());
    Label2400->SetAlignment(Qt::AlignCenter);

    QyStudents->CloseQuery();
    QyStudents->SetSQLText(
        QStringLiteral("SELECT * FROM QV_STUDENTS_TABLE WHERE STUDENTS_RECORD_ID = :RECORD_ID"));
    QyStudents->ParamByName(QStringLiteral("RECORD_ID")) = currentText("STUDENTS_RECORD_ID");
    QyStudents->OpenQuery();
    ShowPhoto();
}

void TShowStudentsForm::ShowPhoto() {
    m_photo->Show();
}

void TShowStudentsForm::DSStateChange() {
    const QString sex = QStringLiteral("QVDBComboBox_STUDENTS_SEX");
    const QString view = QStringLiteral("QVDBEdit_STUDENTS_SEX");
    m_slots->Control(QyStudents->Editing() ? sex : view)->raise();
}

void TShowStudentsForm::button1_firstClick() {
    TQVBasePopEditShowForm::button1_firstClick();
    LoadCurrentStudent();
}

void TShowStudentsForm::button1_priorClick() {
    TQVBasePopEditShowForm::button1_priorClick();
    LoadCurrentStudent();
}

void TShowStudentsForm::button1_nextClick() {
    TQVBasePopEditShowForm::button1_nextClick();
    LoadCurrentStudent();
}

void TShowStudentsForm::button1_lastClick() {
    TQVBasePopEditShowForm::button1_lastClick();
    LoadCurrentStudent();
}
