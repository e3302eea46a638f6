#include "staff/EditEmployeeFormUnit.h"

#include "app/find/QVCompanyNames.h"
#include "app/forms/QV3DLABELUnit.h"
#include "app/forms/QVButtonBar.h"
#include "app/forms/QVChildUnit.h"
#include "framework/QVDataSourceUnit.h"
#include "framework/QVDialogFrame.h"
#include "framework/QVEditUnit.h"
#include "framework/QVFun.h"
#include "framework/QVGlobal.h"
#include "framework/QVModalResult.h"
#include "framework/QVPanelUnit.h"
#include "framework/QVQueryUnit.h"
#include "platform/db/TField.h"
#include "records/photographs/PhotographStore.h"
#include "records/slots/SlotLayoutApplier.h"
#include "records/slots/SlotPickers.h"
#include "staff/SelectDeptFormUnit.h"
#include "staff/profiles/StaffPhotographProfile.h"
#include "staff/profiles/StaffSlotProfiles.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

namespace {

const QString DeptKey = QStringLiteral("COMPANY_ID");
const QString StaffNumber = QStringLiteral("EMPLOYEE_ID");
const QString StaffName = QStringLiteral("EMPLOYEE_NAME");

QFrame* frame(QWidget* parent, const char* name, const QRect& geometry, QFrame::Shadow shadow) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setGeometry(geometry);
    panel->setFrameStyle(QFrame::Panel | shadow);
    return panel;
}

QPushButton* sideButton(QWidget* parent, const char* name, const QString& text, int left) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    button->setGeometry(left, 9, 107, 27);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// A copy is a new record: it keeps its own identifiers and creation stamp, and every number an
// insert rule counts (the staff number when the option numbers it), so that no two members
// share one; everything else comes from the member copied.
QSet<QString> ownFieldsOfACopy(const TQVQuery& record) {
    QSet<QString> own{QStringLiteral("EMPLOYEE_RECORD_ID"), QStringLiteral("EMPLOYEE_ORDER_ID"),
                      QStringLiteral("CREATE_NAME"), QStringLiteral("CREATE_DATE")};
    for (const TInsertData& rule : record.InsertData()) {
        const QString kind = rule.Kind.toUpper();
        if (kind == QLatin1String("C") || kind == QLatin1String("T") || kind == QLatin1String("Y") ||
            kind == QLatin1String("M") || kind == QLatin1String("D"))
            own.insert(rule.FieldName);
    }
    return own;
}

} // namespace

TEditEmployeeForm::TEditEmployeeForm(QWidget* owner)
    : TQVBasePopEditShowForm(owner) {
    setObjectName(QStringLiteral("EditEmployeeForm"));
    setWindowTitle(QStringLiteral("员工资料录入编辑窗口"));
    setFixedSize(950, 338);

    buildTitle();
    Panel1->setFixedHeight(234);
    m_slots = std::make_unique<TSlotPanel>(Panel1, StaffEditorSlotProfile());
    QVDBEdit41 = m_slots->Control<TQVDBEdit>(QStringLiteral("QVDBEdit41"));
    QVDBEdit5 = m_slots->Control<TQVDBEdit>(QStringLiteral("QVDBEdit5"));
    ConnectSlotPickers(*m_slots, GEmployeeFieldCaptions, [this] { return ShowDataSet; });
    buildPhotoFrame();
    buildCommandPanel();

    const TPhotographDialogs dialogs = MakePhotographDialogs(this);
    OpenDialog = dialogs.Open;
    SaveDialog = dialogs.Save;
    m_photo = std::make_unique<TPhotographStore>(StaffPhotographProfile(), Image, OpenDialog, SaveDialog);

    DS->OnStateChange = [this](TDataSource&) { DSStateChange(); };
    connect(Button_Type, &QPushButton::clicked, this, [this] { Button_TypeClick(); });
    connect(button_photo, &QPushButton::clicked, this, [this] { button_photoClick(); });
    connect(Button_Copy, &QPushButton::clicked, this, [this] { Button_CopyClick(); });
    Create();
}

TEditEmployeeForm::~TEditEmployeeForm() {
    pointChecksHere(false);
}

void TEditEmployeeForm::buildTitle() {
    const TTitleStrip strip = AddTitleStrip(this, QSize(950, 32), QRect(3, 4, 940, 24), false);
    Panel4 = strip.Holder;
    QVPanel1 = strip.Panel;
    Label2400 = strip.Label;
    QVPanel1->SetFaceColor(0xFFC246);
    QVPanel1->SetBorderLine(blNone);
    QVPanel1->SetShadowWidth(0);
    Label2400->SetDrawType(dtLightInsert);
    Label2400->SetLightColor(0xFFFFFF);
    Label2400->SetDarkColor(0x000000);
    Label2400->SetTransparent(true);
}

void TEditEmployeeForm::buildPhotoFrame() {
    Panel3 = frame(Panel1, "Panel3", QRect(804, 7, 143, 174), QFrame::Sunken);
    Panel6 = frame(Panel3, "Panel6", QRect(11, 12, 124, 147), QFrame::Plain);
    Panel6->setFrameStyle(QFrame::NoFrame);
    Panel8 = frame(Panel6, "Panel8", QRect(4, 6, 115, 134), QFrame::Sunken);
    Panel8->setAutoFillBackground(true);
    QPalette white = Panel8->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel8->setPalette(white);
    Image = new QLabel(Panel8);
    Image->setObjectName(QStringLiteral("Image"));
    Image->setGeometry(2, 2, 111, 130);
    // Centred, not stretched.
    Image->setAlignment(Qt::AlignCenter);
    Image->hide();
}

void TEditEmployeeForm::buildCommandPanel() {
    PlaceRecordButtons(100);
    Label220 = new QLabel(QStringLiteral("排列序号"), Panel2);
    Label220->setObjectName(QStringLiteral("Label220"));
    Label220->setGeometry(6, 6, 54, 14);
    Label220->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QVDBEdit1 = new TQVDBEdit(Panel2);
    QVDBEdit1->setObjectName(QStringLiteral("QVDBEdit1"));
    QVDBEdit1->setGeometry(62, 2, 135, 20);
    QVDBEdit1->EditType = etInteger;
    QVDBEdit1->SetMaxLength(8);
    QVDBEdit1->Tag = tgDisplayPlain;
    QVDBEdit1->SetTabStop(false);
    QPalette white = QVDBEdit1->palette();
    white.setColor(QPalette::Base, Qt::white);
    QVDBEdit1->setPalette(white);
    QVDBEdit1->SetDataSource(DS);
    QVDBEdit1->SetDataField(QStringLiteral("EMPLOYEE_ORDER_ID"));
    Button_Type = sideButton(Panel2, "Button_Type", QStringLiteral("部门选择"), 315);
    button_photo = sideButton(Panel2, "button_photo", QStringLiteral("照片选择"), 422);
    Button_Copy = sideButton(Panel2, "Button_Copy", QStringLiteral("员工资料复制"), 529);
}

void TEditEmployeeForm::FormCreate() {
    TQVBasePopEditShowForm::FormCreate();
    QVChild->RestoreTop = 160;
}

void TEditEmployeeForm::FormShow() {
    TQVBasePopEditShowForm::FormShow();
    m_photo->SetDataSet(ShowDataSet, DS);
    LoadFieldSlots();
    pointChecksHere(true);
    ShowDeptTitle(true);
    if (AddOnShow)
        Button_addClick();
    else if (EditOnShow)
        button_editClick();
    if (editing())
        QVDBEdit41->setFocus();
    ShowPhoto();
}

// ------------------------------------------------------------------------------ the layout

void TEditEmployeeForm::LoadFieldSlots() {
    m_slots->LoadFieldSlots(SlotCatalogueRows(FieldDataSet), DS);
    DSStateChange();
}

void TEditEmployeeForm::DSStateChange() {
    const bool edit = editing();
    Button_Type->setEnabled(edit);
    Button_Copy->setEnabled(!edit);
    button_photo->setEnabled(!edit);
    const TSlotProfile& profile = StaffEditorSlotProfile();
    if (QWidget* shown = m_slots->Control(edit ? profile.OverlayControl : profile.OverlayView))
        shown->raise();
}

void TEditEmployeeForm::setTitle(const QString& title) {
    Label2400->SetCaption(title);
    Label2400->resize(940, Label2400->height());
    Label2400->SetAlignment(Qt::AlignCenter);
}

void TEditEmployeeForm::ShowDeptTitle(bool fallBackToDeptName) {
    QString title;
    const QString dept = currentText(DeptKey);
    if (!dept.isEmpty())
        GetCompanyFullName(dept, title);
    setTitle(title.isEmpty() && fallBackToDeptName ? DeptName : title);
}

bool TEditEmployeeForm::editing() const {
    return ShowDataSet && ShowDataSet->Editing();
}

QString TEditEmployeeForm::currentText(const QString& field) const {
    if (!ShowDataSet || !ShowDataSet->Active() || ShowDataSet->IsEmpty())
        return {};
    const TField* found = ShowDataSet->FindField(field);
    return found ? found->AsString() : QString();
}

void TEditEmployeeForm::pointChecksHere(bool here) {
    if (!ShowDataSet)
        return;
    for (TCheckData& check : ShowDataSet->CheckData()) {
        if (here && check.TriggerField == StaffNumber)
            check.FocusControl = QVDBEdit41;
        else if (!here && check.FocusControl && check.FocusControl->window() == this)
            check.FocusControl = nullptr;
    }
}

// ---------------------------------------------------------------------------- the commands

void TEditEmployeeForm::resumeChecks() {
    if (ShowDataSet)
        ShowDataSet->Silent = false;
    DS->ActiveColor = true;
    if (RegisterSource)
        RegisterSource->ActiveColor = true;
}

void TEditEmployeeForm::Button_addClick() {
    TQVBasePopEditShowForm::Button_addClick();
    if (ShowDataSet->State() != TDataSetState::dsInsert)
        return;
    setTitle(DeptName);
    ShowPhoto();
    ShowDataSet->FieldByName(DeptKey)->SetAsString(DeptId);
    QVDBEdit41->setFocus();
}

void TEditEmployeeForm::button_editClick() {
    TQVBasePopEditShowForm::button_editClick();
    QVDBEdit41->setFocus();
}

void TEditEmployeeForm::button_saveClick() {
    // What the user sees: the text still being typed counts.
    for (const auto& [edit, field] : {std::pair{QVDBEdit41, StaffNumber}, std::pair{QVDBEdit5, StaffName}}) {
        if (edit->text().trimmed().isEmpty()) {
            ShowPrompt(QStringLiteral("必须输入") + GEmployeeFieldCaptions.value(field));
            edit->setFocus();
            return;
        }
    }
    resumeChecks();
    TQVBasePopEditShowForm::button_saveClick();
    m_photo->Saved();
}

void TEditEmployeeForm::button_cancelClick() {
    resumeChecks();
    m_photo->Cancelled();
    TQVBasePopEditShowForm::button_cancelClick();
    ShowDeptTitle();
    ShowPhoto();
}

void TEditEmployeeForm::button_deleteClick() {
    const QString picture = currentText(StaffPhotographProfile().KindColumn);
    const QString recordId = currentText(StaffPhotographProfile().KeyColumn);
    // A refusal or a No stops here, and the photograph stays.
    TQVBasePopEditShowForm::button_deleteClick();
    m_photo->RecordDeleted(picture, recordId);
    ShowDeptTitle();
    ShowPhoto();
}

void TEditEmployeeForm::button1_firstClick() {
    TQVBasePopEditShowForm::button1_firstClick();
    ShowDeptTitle();
    ShowPhoto();
}

void TEditEmployeeForm::button1_priorClick() {
    TQVBasePopEditShowForm::button1_priorClick();
    ShowDeptTitle();
    ShowPhoto();
}

void TEditEmployeeForm::button1_nextClick() {
    TQVBasePopEditShowForm::button1_nextClick();
    ShowDeptTitle();
    ShowPhoto();
}

void TEditEmployeeForm::button1_lastClick() {
    TQVBasePopEditShowForm::button1_lastClick();
    ShowDeptTitle();
    ShowPhoto();
}

void TEditEmployeeForm::Button_TypeClick() {
    if (!editing() || !DeptPicker)
        return;
    ForceForegroundFocus(DeptPicker);
    if (ExecFor(*DeptPicker, this) != mrOk)
        return;
    ShowDataSet->FieldByName(DeptKey)->SetAsString(DeptPicker->DeptId);
    // Later adds in this window go to the department chosen.
    DeptId = DeptPicker->DeptId;
    DeptName = DeptPicker->DeptName;
    ShowDeptTitle();
}

void TEditEmployeeForm::Button_CopyClick() {
    if (!ShowDataSet || !ShowDataSet->Active() || ShowDataSet->Editing() || ShowDataSet->IsEmpty())
        return;
    QStringList texts;
    for (int i = 0; i < ShowDataSet->FieldCount(); ++i)
        texts << ShowDataSet->Fields(i)->AsString();
    // The copy is the program's own record: no stamps, no checks; the window's colours and
    // buttons wait until it is written.
    try {
        ShowDataSet->Silent = true;
        DS->ActiveColor = false;
        ShowDataSet->AddRecord();
        // The rules are those the insert took.
        const QSet<QString> own = ownFieldsOfACopy(*ShowDataSet);
        for (int i = 0; i < ShowDataSet->FieldCount() && i < texts.size(); ++i) {
            TField* field = ShowDataSet->Fields(i);
            if (field->FieldKind() != TFieldKind::fkData || own.contains(field->FieldName()))
                continue;
            field->SetAsString(texts.at(i));
        }
        ShowDataSet->FieldByName(StaffPhotographProfile().KindColumn)->SetAsString(QString());
        ShowDataSet->Silent = true;
        ShowDataSet->SaveRecord();
        m_photo->Hide();
    } catch (...) {
        if (ShowDataSet->Editing())
            ShowDataSet->CancelRecord();
        // The user's next save is checked again.
        ShowDataSet->Silent = false;
        DS->ActiveColor = true;
        throw;
    }
    DS->ActiveColor = true;
}

// ---------------------------------------------------------------------------- the photograph

void TEditEmployeeForm::button_photoClick() {
    m_photo->Choose(Rights.Add);
}

void TEditEmployeeForm::ShowPhoto() {
    m_photo->Show();
}
