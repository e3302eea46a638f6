#include "classteachers/SelectStudentsEmployeeFormUnit.h"

#include "classteachers/layout/SetStudentsEmployeeFieldFormUnit.h"
#include "classteachers/profiles/ClassTeachersAttachmentProfiles.h"
#include "classteachers/profiles/ClassTeachersCatalogueProfile.h"
#include "classteachers/profiles/ClassTeachersKinds.h"
#include "classteachers/profiles/ClassTeachersSlotProfiles.h"
#include "framework/QVDataSourceUnit.h"
#include "framework/QVDialogFrame.h"
#include "framework/QVEditUnit.h"
#include "framework/QVFun.h"
#include "framework/QVGlobal.h"
#include "framework/QVModalResult.h"
#include "framework/QVNDBGrid.h"
#include "framework/QVPanelUnit.h"
#include "framework/QVQueryUnit.h"
#include "platform/base/Exceptions.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TUpdateSQL.h"
#include "records/attachments/SelectAttachmentFormUnit.h"
#include "records/catalogue/CatalogueList.h"
#include "records/kinds/WindowDelete.h"
#include "records/linked/WindowLinks.h"
#include "records/slots/SlotLayoutApplier.h"
#include "records/slots/SlotPickers.h"
#include "staff/SelectEmployeeFormUnit.h"
#include "windowkit/forms/QV3DLABELUnit.h"
#include "windowkit/forms/QVButtonBar.h"
#include "windowkit/forms/QVFormCommands.h"
#include "windowkit/forms/QVGuards.h"
#include "windowkit/forms/QVWindowNames.h"
#include "windowkit/forms/QVWindowRegistry.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString Table = QStringLiteral("QV_STUDENTS_EMPLOYEE_TABLE");
const QString RecordId = QStringLiteral("STUDENTS_EMPLOYEE_ID");
const QString ClassId = QStringLiteral("YEAR_CLASS_ID");
const QString TeacherName = QStringLiteral("STUDENTS_EMPLOYEE_NAME");

} // namespace

TSelectStudentsEmployeeForm::TSelectStudentsEmployeeForm(QWidget* owner)
    : TQVAppPopForm(owner)
    , m_fieldQuery(std::make_unique<TQVQuery>(this)) {
    setObjectName(QVWindowNames::StudentsEmployeeForm);
    setWindowTitle(QStringLiteral("授课教师资料录入编辑窗口"));
    setMinimumSize(813, 460);
    setMaximumSize(813, 460);
    resize(813, 460);

    // The title strip over the edit panel.
    const TTitleStrip strip = AddTitleStrip(this, QSize(813, 33), QRect(5, 5, 803, 24), false);
    Panel4 = strip.Holder;
    QVPanel1 = strip.Panel;
    Label2400 = strip.Label;
    QVPanel1->SetFaceColor(0xFFC246);
    QVPanel1->SetShadowWidth(0);
    // The class name on the strip's colour, as the other record windows head their panels.
    Label2400->SetTransparent(true);

    // The edit panel: its captions and controls from the profile, its height from the layout.
    Panel3->setMinimumHeight(0);
    Panel3->setMaximumHeight(QWIDGETSIZE_MAX);
    m_slots = std::make_unique<TSlotPanel>(Panel3, ClassTeachersPanelSlotProfile());
    ConnectSlotPickers(*m_slots, [this] { return Query; });
    if (auto* name = m_slots->Control<TQVCustomComboEdit>(QStringLiteral("QVDBComboEdit_") + TeacherName))
        name->OnButtonClick = [this] { PickTeacherName(); };

    PanelShow = new QLabel(QStringLiteral("正在处理数据......"), Panel1);
    PanelShow->setObjectName(QStringLiteral("PanelShow"));
    PanelShow->setAlignment(Qt::AlignCenter);
    PanelShow->setAutoFillBackground(true);
    PanelShow->setStyleSheet(QStringLiteral("background-color: #6DE1F1;"));
    QFont busyFont = PanelShow->font();
    busyFont.setPixelSize(24);
    busyFont.setBold(true);
    PanelShow->setFont(busyFont);
    PanelShow->hide();

    // The button strip: two rows at the places of the form. No find, no OK: F10 and F3 do nothing.
    Button_Set = AddCommandButton(Panel2, "Button_Set", QStringLiteral("设置"));
    button_File = AddCommandButton(Panel2, "button_File", QStringLiteral("电子文档"));
    button_Picture = AddCommandButton(Panel2, "button_Picture", QStringLiteral("电子图片"));
    delete Panel2->layout();
    Panel2->setFixedHeight(61);
    const QList<QPushButton*> firstRow{button_add,    button_edit,  button_delete, button_save,
                                       button_cancel, Button_Print, button_close};
    for (int i = 0; i < firstRow.size(); ++i)
        firstRow.at(i)->setGeometry(99 + 76 * i, 4, 76, 27);
    Button_Set->setGeometry(288, 31, 76, 27);
    button_File->setGeometry(327, 31, 76, 27);
    button_Picture->setGeometry(403, 31, 76, 27);
    button_find->hide();
    button_Ok->hide();

    QyFieldName = m_fieldQuery.get();
    QyFieldName->Name = QStringLiteral("QyFieldName");
    m_catalogue =
        std::make_unique<TCatalogueList>(ClassTeachersCatalogueProfile(), QyFieldName, Query, DBGrid);

    // The editing query over the class's teachers, written through every column, found by the
    // record's key as it was.
    Query->SetTableName(Table);
    Query->FieldOrder = UpdateSQL1->BuildForTable(Query->Database(), Table, {RecordId});
    Query->AfterInsert = [this](TDataSet&) { QueryAfterInsert(); };
    Query->BeforeDelete = [this](TDataSet&) { QueryBeforeDelete(); };
    // The key and the stamps are taken when the row is added or edited, from the clock of then.
    StampWhenWritten(Query, [] {
        return QList<TInsertData>{TInsertData{
            .FieldName = RecordId, .Width = 12, .Kind = QStringLiteral("T"), .Prefix = QStringLiteral("SE")}};
    });

    // The designer and the documents wait while a record is edited. The pictures wait only while
    // a teacher is being added: stored under a key that a cancel never saves, they would stay
    // behind where no window reaches them.
    DS->ButtonOther = Button_Set;
    DS->ButtonFirst = button_File;
    DS->OnStateChange = [this](TDataSource&) {
        button_Picture->setEnabled(Query->State() != TDataSetState::dsInsert);
    };
    connect(Button_Set, &QPushButton::clicked, this, [this] { Button_SetClick(); });
    // The documents and pictures of the current teacher, with the window's whole rights, named by
    // the teacher's key and the class and teacher's name as they are when the button is pressed.
    auto teacher = [this] { return TOwnerRequest{.MasterDataSet = Query, .Rights = Rights}; };
    auto attachments = [this](const TAttachmentProfile& profile) {
        return [this, profile = &profile] {
            auto list = std::make_unique<TSelectAttachmentForm>(*profile, this);
            list->Key = Query->FieldByName(RecordId)->AsString();
            list->Title = masterText(QStringLiteral("CLASS_NAME")) + QLatin1Char(' ') +
                          Query->FieldByName(TeacherName)->AsString();
            return list;
        };
    };
    ConnectOwnerWindow(button_File, this, QStringLiteral("没有授课教师资料,不能有授课教师电子文档"),
                       ClassTeachersFileProfile().OpeningRights(), teacher,
                       attachments(ClassTeachersFileProfile()));
    ConnectOwnerWindow(button_Picture, this, QStringLiteral("没有授课教师资料,不能有授课教师相关电子图片"),
                       ClassTeachersPictureProfile().OpeningRights(), teacher,
                       attachments(ClassTeachersPictureProfile()));
    // The designer is the administrators' alone: only they see its button.
    NameRoad(Button_Set, {});
    Create();
}

TSelectStudentsEmployeeForm::~TSelectStudentsEmployeeForm() = default;

QString TSelectStudentsEmployeeForm::masterText(const QString& field) const {
    if (!MasterDataSet || !MasterDataSet->Active() || MasterDataSet->IsEmpty())
        return {};
    const TField* value = MasterDataSet->FindField(field);
    return value ? value->AsString() : QString();
}

void TSelectStudentsEmployeeForm::FormCreate() {
    TQVAppPopForm::FormCreate();
    DBGrid->FormName = QStringLiteral("SelectStudentsEmployeeForm");
    DBGrid->UserId = GUserId;
    DBGrid->SaveFieldOrder = true;
    // An empty catalogue gets its default rows, all or none; the window opens either way.
    m_catalogue->Load();
}

void TSelectStudentsEmployeeForm::FormShow() {
    TQVAppPopForm::FormShow();
    Label2400->SetCaption(masterText(QStringLiteral("CLASS_NAME")));
    Label2400->SetAlignment(Qt::AlignCenter);
    ResetFieldsData();
    LoadFieldSlots();
    Button_Set->setVisible(GIsSysUser);
    button_File->move(GIsSysUser ? 364 : 327, 31);
    button_Picture->move(GIsSysUser ? 440 : 403, 31);
    OpenClassTeachers();
}

// ------------------------------------------------------------------------ the catalogue

void TSelectStudentsEmployeeForm::ResetFieldsData() {
    FieldsData = m_catalogue->ApplyColumns().FieldsData;
}

void TSelectStudentsEmployeeForm::LoadFieldSlots() {
    m_slots->LoadFieldSlots(SlotCatalogueRows(QyFieldName), DS);
}

// -------------------------------------------------------------------------- the records

void TSelectStudentsEmployeeForm::OpenClassTeachers() {
    Query->CloseQuery();
    Query->SetSQLText(
        QStringLiteral("SELECT * FROM QV_STUDENTS_EMPLOYEE_TABLE WHERE YEAR_CLASS_ID = :YEAR_CLASS_ID "
                       " ORDER BY STUDENTS_EMPLOYEE_ID"));
    Query->ParamByName(ClassId) = masterText(ClassId);
    Query->OpenQuery();
}

void TSelectStudentsEmployeeForm::QueryAfterInsert() {
    Query->FieldByName(ClassId)->SetAsString(masterText(ClassId));
}

// Runs inside the record's delete transaction: the teacher's documents and pictures go with
// it, their files only once the transaction has committed.
void TSelectStudentsEmployeeForm::QueryBeforeDelete() {
    DeleteDependantsOrAbort(Query->Database(), ClassTeacherKind, Query->FieldByName(RecordId)->AsString());
}

// ---------------------------------------------------------------------------- commands

void TSelectStudentsEmployeeForm::PickTeacherName() {
    if (!Query->Editing() || !SelectEmployeeForm)
        return;
    SelectEmployeeForm->NeedDeptNode = true;
    if (ExecFor(*SelectEmployeeForm, this) != mrOk)
        return;
    const TQVQuery* staff = SelectEmployeeForm->Query_Select;
    Query->FieldByName(TeacherName)
        ->SetAsString(staff->Active() && !staff->IsEmpty()
                          ? staff->FieldByName(QStringLiteral("EMPLOYEE_NAME"))->AsString()
                          : QString());
}

void TSelectStudentsEmployeeForm::Button_SetClick() {
    if (!GIsSysUser) {
        ShowPrompt(QStringLiteral("只有系统管理员才能设置"));
        return;
    }
    // The panel starts again from the form: nothing of the old layout stays bound or in sight.
    m_catalogue->Design([] { return std::make_unique<TSetStudentsEmployeeFieldForm>(); },
                        [this] {
                            ResetFieldsData();
                            LoadFieldSlots();
                        },
                        [this] { OpenClassTeachers(); }, PanelShow);
}

// ----------------------------------------------------------------------- registration

void RegisterClassTeachersWindows() {
    QVWindowRegistry::RegisterLinkedWindow(
        QVWindowNames::StudentsEmployeeForm, [](const TLinkRequest& request, QWidget* opener) {
            // The staff picker lives as long as the students list that lends it, so that it
            // keeps its department and list between picks.
            std::unique_ptr<TSelectEmployeeForm> ownPicker;
            TSelectEmployeeForm* picker =
                opener ? opener->findChild<TSelectEmployeeForm*>(QString(), Qt::FindDirectChildrenOnly)
                       : nullptr;
            if (!picker && opener) {
                picker = new TSelectEmployeeForm(opener);
            } else if (!picker) {
                ownPicker = std::make_unique<TSelectEmployeeForm>();
                picker = ownPicker.get();
            }
            TSelectStudentsEmployeeForm window(opener);
            window.MasterDataSet = request.MasterDataSet;
            window.Rights = request.Rights;
            window.SelectEmployeeForm = picker;
            ForceForegroundFocus(&window);
            window.exec();
        });
}
