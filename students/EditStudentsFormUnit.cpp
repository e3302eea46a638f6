#include "students/EditStudentsFormUnit.h"

#include "app/choose/QVChooseFun.h"
#include "app/forms/QV3DLABELUnit.h"
#include "app/forms/QVButtonBar.h"
#include "app/forms/QVChildUnit.h"
#include "framework/QVDataSourceUnit.h"
#include "framework/QVEditUnit.h"
#include "framework/QVFun.h"
#include "framework/QVGlobal.h"
#include "framework/QVModalResult.h"
#include "framework/QVPanelUnit.h"
#include "framework/QVQueryUnit.h"
#include "platform/db/TField.h"
#include "records/photographs/PhotographStore.h"
#include "records/slots/SlotLayout.h"
#include "records/slots/SlotLayoutApplier.h"
#include "records/slots/SlotPickers.h"
#include "students/StudentsFormUnit.h"
#include "students/profiles/StudentsPhotographProfile.h"
#include "students/profiles/StudentsSlotProfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QVBoxLayout>

namespace {

const QString TextField = QStringLiteral("STUDENTS_TEXT_FIELD");
const QString DateField = QStringLiteral("STUDENTS_DATE_FIELD");
const QString NumberField = QStringLiteral("STUDENTS_NUMBER_FIELD");
const QString Picture = QStringLiteral("STUDENTS_PICTURE");
const QString RecordId = QStringLiteral("STUDENTS_RECORD_ID");
const QString PhotoLoadFailed = QStringLiteral("照片文件装载过程发生错误");
const QString PhotoStoreFailed = QStringLiteral("照片文件转存过程发生错误");

QFrame* frame(QWidget* parent, const char* name, const QRect& geometry, QFrame::Shadow shadow) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setGeometry(geometry);
    panel->setFrameStyle(QFrame::Panel | shadow);
    return panel;
}

// The fields a copied student takes as a new record has them, not from its source.
const QSet<QString>& ownFieldsOfANewRecord() {
    static const QSet<QString> fields{QStringLiteral("STUDENTS_RECORD_ID"),
                                      QStringLiteral("STUDENTS_ORDER_ID"),
                                      QStringLiteral("STATUS"),
                                      QStringLiteral("VERIFY_NAME"),
                                      QStringLiteral("VERIFY_DATE"),
                                      QStringLiteral("CREATE_NAME"),
                                      QStringLiteral("CREATE_DATE"),
                                      QStringLiteral("EDIT_NAME"),
                                      QStringLiteral("EDIT_DATE")};
    return fields;
}

} // namespace

TEditStudentsForm::TEditStudentsForm(QWidget* owner)
    : TQVBasePopEditShowForm(owner) {
    setObjectName(QStringLiteral("EditStudentsForm"));
    setWindowTitle(QStringLiteral("学生资料录入编辑窗口"));
    setFixedSize(950, 338);

    const TTitleStrip strip = AddTitleStrip(this, QSize(950, 32), QRect(5, 4, 940, 24), true);
    Panel4 = strip.Holder;
    QVPanel1 = strip.Panel;
    Label2400 = strip.Label;

    buildRecordPanel();
    buildCommandPanel();

    const TPhotographDialogs dialogs = MakePhotographDialogs(this);
    OpenDialog = dialogs.Open;
    SaveDialog = dialogs.Save;

    m_photo = std::make_unique<TPhotographStore>(StudentsPhotographProfile(), Image, OpenDialog, SaveDialog);

    DS->OnStateChange = [this](TDataSource&) { DSStateChange(); };
    connect(button_photo, &QPushButton::clicked, this, [this] { button_photoClick(); });
    connect(Button_Copy, &QPushButton::clicked, this, [this] { Button_CopyClick(); });
    Create();
}

TEditStudentsForm::~TEditStudentsForm() {
    // The students window's checks outlive the editor: none may point at its controls then.
    for (TCheckData& check : CheckData) {
        if (check.FocusControl && check.FocusControl->window() == this)
            check.FocusControl = nullptr;
    }
}

void TEditStudentsForm::buildRecordPanel() {
    Panel1->setObjectName(QStringLiteral("Panel1"));
    m_slots = std::make_unique<TSlotPanel>(Panel1, StudentsEditorSlotProfile());
    Labels = m_slots->Captions();
    auto edit = [this](const QString& name) { return m_slots->Control<TQVDBEdit>(name); };
    auto comboEdit = [this](const QString& name) { return m_slots->Control<TQVDBComboEdit>(name); };
    QVDBEdit41 = edit(QStringLiteral("QVDBEdit41"));
    QVDBEdit5 = edit(QStringLiteral("QVDBEdit5"));
    QVDBComboBox_STUDENTS_SEX = m_slots->Control<TQVDBComboBox>(QStringLiteral("QVDBComboBox_STUDENTS_SEX"));
    QVDBEdit_STUDENTS_SEX = edit(QStringLiteral("QVDBEdit_STUDENTS_SEX"));

    QVDBComboEdit_STUDENTS_BIRTHDAY = comboEdit(QStringLiteral("QVDBComboEdit_STUDENTS_BIRTHDAY"));
    for (int n = 1; n <= 5; ++n)
        QVDBComboEdit_STUDENTS_DATE_FIELD[n - 1] =
            comboEdit(QStringLiteral("QVDBComboEdit_") + DateField + QString::number(n));
    for (int n = 1; n <= 16; ++n) {
        const QString field = TextField + QString::number(n);
        QVDBComboEdit_STUDENTS_TEXT_FIELD[n - 1] = comboEdit(QStringLiteral("QVDBComboEdit_") + field);
        QVDBEdit_STUDENTS_TEXT_FIELD[n - 1] = edit(QStringLiteral("QVDBEdit_") + field);
        QVDBEdit_STUDENTS_NUMBER_FIELD[n - 1] =
            edit(QStringLiteral("QVDBEdit_") + NumberField + QString::number(n));
    }
    ConnectSlotPickers(*m_slots, GStudentsFieldCaptions, [this] { return ShowDataSet; });
    QVDBEdit_STUDENTS_CARD_ID = edit(QStringLiteral("QVDBEdit_STUDENTS_CARD_ID"));
    QVDBEdit_STUDENTS_TEXT_NOTE = edit(QStringLiteral("QVDBEdit_STUDENTS_TEXT_NOTE"));

    Panel3 = frame(Panel1, "Panel3", QRect(804, 7, 143, 174), QFrame::Sunken);
    Panel6 = frame(Panel3, "Panel6", QRect(11, 12, 124, 147), QFrame::Raised);
    Panel8 = frame(Panel6, "Panel8", QRect(4, 6, 115, 134), QFrame::Sunken);
    Panel8->setAutoFillBackground(true);
    QPalette white = Panel8->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel8->setPalette(white);
    Image = new QLabel(Panel8);
    Image->setObjectName(QStringLiteral("Image"));
    Image->setGeometry(2, 2, 111, 130);
    Image->setScaledContents(true);
    Image->hide();
    TextSlotControls.resize(36);
}

void TEditStudentsForm::buildCommandPanel() {
    Panel2->setFixedHeight(72);
    auto* row = static_cast<QHBoxLayout*>(Panel2->layout());
    while (QLayoutItem* item = row->takeAt(0))
        delete item;
    row->setContentsMargins(6, 36, 6, 9);
    for (QPushButton* button : {Button_add, button_edit, button_delete, button_save, button_cancel,
                                button1_first, button1_prior, button1_next, button1_last, button_close})
        row->addWidget(button);
    row->addStretch(1);
    button_Ok->setText(QStringLiteral("审核[F3]"));
    button_Ok->hide();
    Button_Print->hide();

    Label220 = new QLabel(QStringLiteral("排列序号"), Panel2);
    Label220->setObjectName(QStringLiteral("Label220"));
    Label220->setGeometry(6, 5, 54, 14);
    QVDBEdit1 = new TQVDBEdit(Panel2);
    QVDBEdit1->setObjectName(QStringLiteral("QVDBEdit1"));
    QVDBEdit1->setGeometry(62, 2, 110, 20);
    QVDBEdit1->EditType = etInteger;
    // Read-only and out of the tab order in every state.
    QVDBEdit1->Tag = 3;
    QVDBEdit1->SetTabStop(false);
    QVDBEdit1->SetDataSource(DS);
    QVDBEdit1->SetDataField(QStringLiteral("STUDENTS_ORDER_ID"));
    button_photo = new QPushButton(QStringLiteral("照片选择"), Panel2);
    button_photo->setObjectName(QStringLiteral("button_photo"));
    button_photo->setAutoDefault(false);
    button_photo->setGeometry(180, 0, 80, 24);
    Button_Copy = new QPushButton(QStringLiteral("学生资料复制"), Panel2);
    Button_Copy->setObjectName(QStringLiteral("Button_Copy"));
    Button_Copy->setAutoDefault(false);
    Button_Copy->setGeometry(264, 0, 100, 24);
}

void TEditStudentsForm::FormCreate() {
    TQVBasePopEditShowForm::FormCreate();
    QVChild->RestoreTop = 160;
}

void TEditStudentsForm::FormShow() {
    TQVBasePopEditShowForm::FormShow();
    m_photo->SetDataSet(ShowDataSet, DS);
    LoadFieldSlots();
    ShowClassCaption();
    if (AddOnShow)
        Button_addClick();
    if (editing())
        QVDBEdit41->setFocus();
}

// ------------------------------------------------------------------------------ the layout

void TEditStudentsForm::LoadFieldSlots() {
    m_slots->LoadFieldSlots(SlotCatalogueRows(FieldDataSet), DS);
    for (int slot = 1; slot <= TextSlotControls.size(); ++slot)
        TextSlotControls[slot - 1] = m_slots->TextSlotControl(slot);
    Button_Copy->setEnabled(true);
    button_photo->setEnabled(true);
}

void TEditStudentsForm::ShowClassCaption() {
    const QString className = currentText("CLASS_NAME");
    Label2400->SetCaption(className.isEmpty() ? CurrentClassName : className);
    Label2400->resize(940, Label2400->height());
    Label2400->SetAlignment(Qt::AlignCenter);
    ShowPhoto();
}

void TEditStudentsForm::DSStateChange() {
    const bool edit = editing();
    Button_Copy->setEnabled(!edit);
    button_photo->setEnabled(!edit);
    if (edit)
        QVDBComboBox_STUDENTS_SEX->raise();
    else
        QVDBEdit_STUDENTS_SEX->raise();
}

bool TEditStudentsForm::editing() const {
    return ShowDataSet && ShowDataSet->Editing();
}

QString TEditStudentsForm::currentText(const char* field) const {
    if (!ShowDataSet || !ShowDataSet->Active() || ShowDataSet->IsEmpty())
        return {};
    const TField* found = ShowDataSet->FindField(QLatin1String(field));
    return found ? found->AsString() : QString();
}

// ---------------------------------------------------------------------------- the commands

void TEditStudentsForm::resumeChecks() {
    if (ShowDataSet)
        ShowDataSet->Silent = false;
    DS->ActiveColor = true;
    if (GStudentsForm)
        GStudentsForm->DS->ActiveColor = true;
}

void TEditStudentsForm::button_saveClick() {
    if (QVDBEdit41->text().trimmed().isEmpty()) {
        ShowPrompt(QStringLiteral("必须输入") + GStudentsFieldCaptions.value(QStringLiteral("STUDENTS_ID")));
        QVDBEdit41->setFocus();
        return;
    }
    if (QVDBEdit5->text().trimmed().isEmpty()) {
        ShowPrompt(QStringLiteral("必须输入") +
                   GStudentsFieldCaptions.value(QStringLiteral("STUDENTS_NAME")));
        QVDBEdit5->setFocus();
        return;
    }
    resumeChecks();
    TQVBasePopEditShowForm::button_saveClick();
    m_photo->Saved();
}

void TEditStudentsForm::Button_addClick() {
    if (CurrentClassName.isEmpty()) {
        ShowPrompt(
            QStringLiteral("先关闭此窗口,必须在大窗口里选择学年班级树节点的第三级节点,就是选择班级节点,"
                           "就是要先选择录入的学生是哪个班的"));
        return;
    }
    TQVBasePopEditShowForm::Button_addClick();
    ShowClassCaption();
    if (!CheckData.isEmpty())
        CheckData[0].FocusControl = QVDBEdit41;
    QVDBEdit41->setFocus();
}

void TEditStudentsForm::button_editClick() {
    TQVBasePopEditShowForm::button_editClick();
    QVDBEdit41->setFocus();
}

void TEditStudentsForm::button1_firstClick() {
    TQVBasePopEditShowForm::button1_firstClick();
    ShowClassCaption();
}

void TEditStudentsForm::button1_priorClick() {
    TQVBasePopEditShowForm::button1_priorClick();
    ShowClassCaption();
}

void TEditStudentsForm::button1_nextClick() {
    TQVBasePopEditShowForm::button1_nextClick();
    ShowClassCaption();
}

void TEditStudentsForm::button1_lastClick() {
    TQVBasePopEditShowForm::button1_lastClick();
    ShowClassCaption();
}

void TEditStudentsForm::Button_CopyClick() {
    if (!ShowDataSet || !ShowDataSet->Active() || ShowDataSet->Editing() || ShowDataSet->IsEmpty())
        return;
    QStringList texts;
    for (int i = 0; i < ShowDataSet->FieldCount(); ++i)
        texts << ShowDataSet->Fields(i)->AsString();
    QSet<QString> own = ownFieldsOfANewRecord();
    try {
        {
            // The copy is numbered in its source's class, whichever node the list shows.
            if (BeforeCopy)
                BeforeCopy(currentText("YEAR_CLASS_ID"));
            const auto done = qScopeGuard([this] {
                if (BeforeCopy)
                    BeforeCopy(QString());
            });
            ShowDataSet->AddRecord();
        }
        // A field an insert rule fills keeps the rule's value: with the option 学生学号 the copy
        // takes the next student number, as an add does. The rules are those the insert took.
        for (const TInsertData& rule : ShowDataSet->InsertData())
            own.insert(rule.FieldName);
        for (int i = 0; i < ShowDataSet->FieldCount() && i < texts.size(); ++i) {
            TField* field = ShowDataSet->Fields(i);
            if (field->FieldKind() == TFieldKind::fkLookup || own.contains(field->FieldName()))
                continue;
            field->SetAsString(texts.at(i));
        }
        if (TField* picture = ShowDataSet->FindField(Picture))
            picture->SetAsString(QString());
        m_photo->Hide();
    } catch (...) {
        DS->ActiveColor = true;
        throw;
    }
    DS->ActiveColor = true;
}

void TEditStudentsForm::button_deleteClick() {
    if (!ShowDataSet || !ShowDataSet->Active() || ShowDataSet->IsEmpty())
        return;
    const QString picture = currentText("STUDENTS_PICTURE");
    const QString recordId = currentText("STUDENTS_RECORD_ID");
    // A refusal or a No stops here.
    TQVBasePopEditShowForm::button_deleteClick();
    DeletePhotoFile(picture, recordId);
    ShowClassCaption();
}

void TEditStudentsForm::button_cancelClick() {
    resumeChecks();
    // A photo deleted in the cancelled edit keeps its file, and comes back with the old value.
    m_photo->Cancelled();
    TQVBasePopEditShowForm::button_cancelClick();
    ShowClassCaption();
}

// ---------------------------------------------------------------------------- the photograph

void TEditStudentsForm::button_photoClick() {
    m_photo->Choose(Rights.Add);
}

QString TEditStudentsForm::CheckPictureFile(const QString& path, const QString& fileName) {
    return m_photo->Check(path, fileName);
}

void TEditStudentsForm::LoadPhoto() {
    m_photo->Load();
}

void TEditStudentsForm::DeletePhoto() {
    m_photo->Delete();
}

void TEditStudentsForm::ExportPhoto() {
    m_photo->Export();
}

void TEditStudentsForm::ShowPhoto() {
    m_photo->Show();
}

void TEditStudentsForm::DeletePhotoFile(const QString& picture, const QString& recordId) {
    m_photo->RecordDeleted(picture, recordId);
}
