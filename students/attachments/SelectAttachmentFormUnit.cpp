/*
 * Shows the attachments of one owner, the current row of MasterDataSet, in a grid and lets the
 * user add, edit, delete, view and export them. The constructor derives the statements, field
 * descriptions and texts from the profile; FormShow then applies the rights and opens the list, so
 * the creator must set MasterDataSet and Rights between the two. OpenOwnerFiles is the single
 * place that loads rows, both at the show and after each move of the master. The editor works on
 * the same Query, and viewing and exporting go through AttachmentFiles::BrowseOrExport.
 */
#include "students/attachments/SelectAttachmentFormUnit.h"

#include "app/forms/QV3DLABELUnit.h"
#include "app/forms/QVFormCommands.h"
#include "framework/QVFun.h"
#include "framework/QVGlobal.h"
#include "framework/QVNDBGrid.h"
#include "framework/QVQueryUnit.h"
#include "platform/db/TField.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSession.h"
#include "platform/db/TUpdateSQL.h"
#include "students/attachments/AttachmentFiles.h"
#include "students/attachments/EditAttachmentFormUnit.h"

#include <QBoxLayout>
#include <QFileDialog>
#include <QPushButton>

namespace {

TFieldsData described(const QString& name, const QString& caption, const QString& kind, const QString& findType,
                      bool required, bool visible) {
    return TFieldsData{.FieldName = name,
                       .Caption = caption,
                       .Kind = kind,
                       .FindType = findType,
                       .Required = required,
                       .Visible = visible};
}

} // namespace

// The profile is kept as a reference, not copied, so it must outlive the window; the profile
// functions return statics, which do.
TSelectAttachmentForm::TSelectAttachmentForm(const TAttachmentProfile& profile, QWidget* owner)
    : TQVAppPopForm(owner)
    , m_profile(profile) {
    setObjectName(profile.ListName);
    setWindowTitle(profile.ListCaption);
    // Equal minimum and maximum sizes fix the window at 790 by 450.
    setMinimumSize(790, 450);
    setMaximumSize(790, 450);
    resize(790, 450);

    Label24 = new TQV3DLabel(Panel3);
    Label24->setObjectName(QStringLiteral("Label24"));
    Label24->SetAutoSize(false);
    Label24->setGeometry(4, 4, 775, 22);
    Label24->SetAlignment(Qt::AlignCenter);

    button_find->setText(AttachmentFiles::TextsOf(profile).Browse);
    Button_Print->hide();
    button_Ok->hide();
    Panel4 = new QWidget(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto* moves = new QHBoxLayout(Panel4);
    moves->setContentsMargins(4, 0, 4, 6);
    button1_first = AddCommandButton(Panel4, "button1_first", QStringLiteral("首条"));
    button1_prior = AddCommandButton(Panel4, "button1_prior", QStringLiteral("前条"));
    button1_next = AddCommandButton(Panel4, "button1_next", QStringLiteral("下条"));
    button1_last = AddCommandButton(Panel4, "button1_last", QStringLiteral("末条"));
    moves->addStretch(1);
    // The cast is unchecked: it relies on the base form having a box layout, to whose end the
    // panel is added.
    static_cast<QBoxLayout*>(layout())->addWidget(Panel4);
    // The move buttons are created in any case and merely hidden with their panel, so their
    // pointers and connections stay valid for profiles without navigation.
    Panel4->setVisible(profile.MasterNavigation);

    SaveDialog1 = new QFileDialog(this);
    SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
    SaveDialog1->setOption(QFileDialog::DontUseNativeDialog);
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);

    const QString id = profile.IdColumn();
    const QString ownerKey = profile.OwnerKey;
    const QString table = profile.Table;
    // The update also sets the id and owner columns, so the row is matched by its :OLD_ values and
    // not by the new ones. For the students' documents this reads "where FILE_RECORD_ID =
    // :OLD_FILE_RECORD_ID and STUDENTS_RECORD_ID = :OLD_STUDENTS_RECORD_ID".
    const QString key = profile.KeyIncludesOwner
                            ? QStringLiteral("where %1 = :OLD_%1 and %2 = :OLD_%2").arg(id, ownerKey)
                            : QStringLiteral("where %1 = :OLD_%1").arg(id);
    const QString title = profile.TitleColumn();
    const QString order = profile.OrderColumn();
    Query->SetTableName(table);
    // This statement names no owner; OpenOwnerFiles replaces it with one limited to the master row
    // before it opens the query.
    Query->SetSQLText(QStringLiteral("SELECT  *  FROM  ") + table);
    UpdateSQL1->ModifySQL = {QStringLiteral("update ") + table,
                             QStringLiteral("set %1 = :%1, %2 = :%2, %3 = :%3, %4 = :%4, NOTE = :NOTE, EDIT_NAME = "
                                            ":EDIT_NAME, EDIT_DATE = :EDIT_DATE, CREATE_NAME = :CREATE_NAME, "
                                            "CREATE_DATE = :CREATE_DATE")
                                 .arg(id, ownerKey, title, order),
                             key};
    UpdateSQL1->InsertSQL = {QStringLiteral("insert into ") + table,
                             QStringLiteral("(%1, %2, %3, %4, NOTE, EDIT_NAME, EDIT_DATE, CREATE_NAME, CREATE_DATE)")
                                 .arg(id, ownerKey, title, order),
                             QStringLiteral("values (:%1, :%2, :%3, :%4, :NOTE, :EDIT_NAME, :EDIT_DATE, :CREATE_NAME, "
                                            ":CREATE_DATE)")
                                 .arg(id, ownerKey, title, order)};
    UpdateSQL1->DeleteSQL = {QStringLiteral("delete from ") + table, key};

    // One array describes the fields for both the query and the grid, and its sequence also sets
    // the column order below. The owner key and the record id come last: they are required but not
    // visible.
    const TFieldsDataArray fields{
        described(order, QStringLiteral("序号"), QStringLiteral("N"), QString(), true, true),
        described(title, profile.Pictures ? QStringLiteral("图片名称") : QStringLiteral("文件名称"),
                  QStringLiteral("C"), QString(), true, true),
        described(QStringLiteral("NOTE"), QStringLiteral("备注"), QStringLiteral("C"), QStringLiteral("T"), false, true),
        described(QStringLiteral("CREATE_NAME"), QStringLiteral("建档人员"), QStringLiteral("C"), QStringLiteral("T"),
                  false, true),
        described(QStringLiteral("CREATE_DATE"), QStringLiteral("建档日期"), QStringLiteral("D"), QStringLiteral("D"),
                  false, true),
        described(QStringLiteral("EDIT_NAME"), QStringLiteral("修改人员"), QStringLiteral("C"), QStringLiteral("T"),
                  false, true),
        described(QStringLiteral("EDIT_DATE"), QStringLiteral("修改日期"), QStringLiteral("D"), QStringLiteral("D"),
                  false, true),
        described(ownerKey, ownerKey, QStringLiteral("C"), QString(), true, false),
        described(id, QStringLiteral("纪录编号"), QStringLiteral("C"), QString(), true, false),
    };
    Query->SetFieldsData(fields);
    DBGrid->SetFieldsData(fields);
    // The grid shows the columns in the order of their descriptions, not of the table.
    for (int i = 0; i < fields.length(); ++i)
        Query->FieldOrder << fields[i].FieldName;

    // Looks up the new row's id in the table and refuses the row if it is found. NewRecordId
    // already avoids used ids, so this catches one taken in the meantime.
    TCheckData duplicate;
    duplicate.Groups[0] = {.FieldName = id, .CheckField = id, .Kind = QStringLiteral("C")};
    duplicate.BaseSQL = QStringLiteral("SELECT %1 FROM %2 WHERE ").arg(id, table);
    duplicate.TriggerField = id;
    duplicate.Message = QStringLiteral("纪录编号重复");
    duplicate.RefuseIfFound = true;
    Query->SetCheckData(TCheckDataArray{duplicate});

    // A row takes its content file with it, once its delete is committed.
    Query->BeforeDelete = [this](TDataSet&) {
        // The title and the id are read here because the row is still current before the delete. A
        // row without a title has no stored file, so nothing is queued for it; for the others the
        // removal waits for the commit, and a delete that is rolled back keeps its file.
        const QString stored = Query->FieldByName(m_profile.TitleColumn())->AsString();
        if (!stored.isEmpty())
            Query->Database().removeFileAfterCommit(
                AttachmentFiles::ContentFile(Query->FieldByName(m_profile.IdColumn())->AsString()));
    };

    DBGrid->FormName = profile.FormName;
    DBGrid->LayoutTable = profile.LayoutTable;
    DBGrid->LayoutDatabase = TSession::MainDatabaseName;
    DBGrid->UserId = GUserId;
    DBGrid->SaveFieldOrder = true;
    DBGrid->ShowEmptyRows = true;
    // With this policy Qt emits the signal below instead of opening a menu, so a right click on
    // the grid resets the user's layout at once.
    DBGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid, &QWidget::customContextMenuRequested, this, [this] { DBGrid->ResetUserLayout(); });

    connect(button_find, &QPushButton::clicked, this, [this] { button_findClick(); });
    // First and last pass no message, since ending at the edge is what they are for; prior and
    // next name the edge that stopped them.
    connect(button1_first, &QPushButton::clicked, this, [this] { moveMaster(&TDataSet::First, QString()); });
    connect(button1_prior, &QPushButton::clicked, this,
            [this] { moveMaster(&TDataSet::Prior, QStringLiteral("已到第一个纪录")); });
    connect(button1_next, &QPushButton::clicked, this,
            [this] { moveMaster(&TDataSet::Next, QStringLiteral("已到最后一个纪录")); });
    connect(button1_last, &QPushButton::clicked, this, [this] { moveMaster(&TDataSet::Last, QString()); });
    Create();
}

// The rights are looked at here and not in the constructor, because the creator sets them on the
// finished object. When the profile does not ask for hiding, this method leaves the editing
// buttons as they are.
void TSelectAttachmentForm::FormShow() {
    TQVAppPopForm::FormShow();
    if (!Rights.Add && m_profile.HideButtonsWithoutAdd) {
        // Only browsing remains.
        for (QPushButton* button : {button_add, button_edit, button_delete, button_save, button_cancel})
            button->hide();
    }
    // The user and the date are taken at the show, so a window left open past midnight keeps
    // stamping the date it was shown with. New rows get the CREATE_ fields, edited rows the EDIT_
    // fields.
    Query->SetInsertData(TInsertDataArray{
        TInsertData{.FieldName = QStringLiteral("CREATE_NAME"), .Value = GUserName, .Kind = QStringLiteral("A")},
        TInsertData{.FieldName = QStringLiteral("CREATE_DATE"), .Value = GToday, .Kind = QStringLiteral("A")}});
    Query->SetEditData(TEditDataArray{TEditData{.FieldName = QStringLiteral("EDIT_NAME"), .Value = GUserName},
                                      TEditData{.FieldName = QStringLiteral("EDIT_DATE"), .Value = GToday}});
    OpenOwnerFiles();
}

// Gives an empty string when there is no master, no row or no such field, so the heading and the
// owner key can be built without further checks.
QString TSelectAttachmentForm::masterText(const QString& field) const {
    if (!MasterDataSet || MasterDataSet->IsEmpty())
        return QString();
    const TField* value = MasterDataSet->FindField(field);
    return value ? value->AsString() : QString();
}

QString TSelectAttachmentForm::Heading() const {
    if (m_profile.StudentHeading)
        return masterText(QStringLiteral("CLASS_NAME")) + QStringLiteral("  ") + masterText(QStringLiteral("STUDENTS_NAME"));
    return masterText(QStringLiteral("CLASS_NAME"));
}

// Rebuilds the whole list for the current master row. The query is closed before its statement
// changes; names from the profile are formatted in, while the owner's key is bound. Rows with the
// same order number are sorted by title.
void TSelectAttachmentForm::OpenOwnerFiles() {
    Label24->SetCaption(Heading());
    Query->CloseQuery();
    Query->SetSQLText(QStringLiteral("SELECT * FROM %1 WHERE %2 = :OWNER ORDER BY %3,%4")
                          .arg(m_profile.Table, m_profile.OwnerKey, m_profile.OrderColumn(), m_profile.TitleColumn()));
    Query->ParamByName(QStringLiteral("OWNER")) = masterText(m_profile.OwnerKey);
    Query->OpenQuery();
}

// Exactly one of AddOnShow and EditOnShow is set. Everything is assigned before exec, which blocks
// until the editor closes; the editor then ends with this method, so nothing may keep a pointer to
// it.
void TSelectAttachmentForm::openEditor(bool adding) {
    TEditAttachmentForm editor(m_profile);
    editor.ShowDataSet = Query;
    editor.Rights = Rights;
    editor.OwnerKey = masterText(m_profile.OwnerKey);
    editor.Heading = Heading();
    editor.AddOnShow = adding;
    editor.EditOnShow = !adding;
    ForceForegroundFocus(&editor);
    editor.exec();
}

void TSelectAttachmentForm::button_addClick() {
    openEditor(true);
}

void TSelectAttachmentForm::button_editClick() {
    // Editing needs a current row, whereas adding works on an empty list too.
    if (Query->IsEmpty()) {
        ShowPrompt(m_profile.EmptyMessage);
        return;
    }
    openEditor(false);
}

void TSelectAttachmentForm::button_findClick() {
    AttachmentFiles::BrowseOrExport(m_profile, *Query, true, *SaveDialog1,
                                    AttachmentFiles::TextsOf(m_profile).ListExportFailed);
}

// A double click takes the same path as the browse button, including the question whether to view
// or export.
void TSelectAttachmentForm::DBGridDblClick() {
    if (m_profile.GridDoubleClick)
        button_findClick();
}

// Moves the creator's own dataset, so its current row has changed when this window closes.
void TSelectAttachmentForm::moveMaster(void (TDataSet::*move)(), const QString& atEnd) {
    if (!MasterDataSet || MasterDataSet->IsEmpty())
        return;
    // Taken before the move to tell whether it had any effect: from record 3 of 3, next stays at 3
    // and the message appears; from 2 it reaches 3 and nothing is shown.
    const int before = MasterDataSet->RecNo();
    (MasterDataSet->*move)();
    // The list is reloaded before any message, so it already matches the master row while the
    // prompt is open.
    OpenOwnerFiles();
    if (!atEnd.isEmpty() && MasterDataSet->RecNo() == before)
        ShowPrompt(atEnd);
}
