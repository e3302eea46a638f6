#include "app/UserFormUnit.h"

#include "framework/QVAuditColumns.h"
#include "framework/QVDataSourceUnit.h"
#include "framework/QVEditUnit.h"
#include "framework/QVFun.h"
#include "framework/QVGlobal.h"
#include "framework/QVNDBGrid.h"
#include "framework/QVPlaceWidget.h"
#include "framework/QVQueryUnit.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTransaction.h"
#include "platform/db/TUpdateSQL.h"
#include "platform/print/TListReport.h"
#include "windowkit/choose/QVChooseFun.h"
#include "windowkit/find/FindSimpleDialogUnit.h"
#include "windowkit/forms/QVChildUnit.h"
#include "windowkit/forms/QVFormCommands.h"
#include "windowkit/forms/QVListPreview.h"
#include "windowkit/forms/QVPageControl.h"
#include "windowkit/forms/QVWindowNames.h"

#include <QCheckBox>
#include <QDate>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>
#include <array>
#include <utility>

namespace {

const QString Active = QStringLiteral("有效");
const QString Stopped = QStringLiteral("停用");

// The tables that keep rows per user: rights and stored grid layouts.
const QStringList UserTables = {
    QStringLiteral("SYS_RIGHT_TABLE"),
    QStringLiteral("SYS_EMPLOYEE_DBGRID_TABLE"),
    QStringLiteral("SYS_SELECT_EMPLOYEE_FILE_TABLE"),
    QStringLiteral("SYS_SELECT_EMPLOYEE_PICTURE_TABLE"),
    QStringLiteral("SYS_SELECT_STUDENTS_FILE_TABLE"),
    QStringLiteral("SYS_SELECT_STUDENTS_PICTURE_TABLE"),
    QStringLiteral("SYS_SELECT_STUDENTS_SUBJECT_TABLE"),
    QStringLiteral("SYS_SELECT_STUDENTS_TABLE"),
    QStringLiteral("SYS_STUDENTS_DBGRID_TABLE"),
    QStringLiteral("SYS_STUDENTS_EMPLOYEE_TABLE"),
    QStringLiteral("SYS_STUDENTS_SUBJECT_SUM_TABLE"),
    QStringLiteral("SYS_SELECT_EMPLOYEE_REWARDS_FILE_TABLE"),
};

TFieldsDataArray userFields() {
    QList<TFieldsData> fields{
        // A user is logged on by the number or the name: both are kept apart from the others'.
        {.FieldName = QStringLiteral("USE_ID"),
         .Caption = QStringLiteral("用户编号"),
         .Kind = QStringLiteral("C"),
         .FindType = QStringLiteral("T"),
         .Required = true,
         .KeptApart = true,
         .Visible = true},
        {.FieldName = QStringLiteral("USE_NAME"),
         .Caption = QStringLiteral("用户姓名"),
         .Kind = QStringLiteral("C"),
         .FindType = QStringLiteral("T"),
         .Required = true,
         .KeptApart = true,
         .Visible = true},
        {.FieldName = QStringLiteral("SYS_USER"),
         .Caption = QStringLiteral("是否系统用户"),
         .Kind = QStringLiteral("C")},
        {.FieldName = QStringLiteral("STOP_RIGHT"),
         .Caption = QStringLiteral("用户状态"),
         .Kind = QStringLiteral("C"),
         .FindCaption = QStringLiteral("有效;停用"),
         .FindType = QStringLiteral("B"),
         .Required = true,
         .Visible = true},
        {.FieldName = QStringLiteral("NOTE"),
         .Caption = QStringLiteral("备注"),
         .Kind = QStringLiteral("C"),
         .Visible = true},
    };
    fields << AuditColumns(false)
           << TFieldsData{.FieldName = QStringLiteral("USE_PASSWORD"),
                          .Caption = QStringLiteral("用户口令"),
                          .Kind = QStringLiteral("C")};
    return TFieldsDataArray(fields);
}

// A number or a name already taken refuses the save.
TCheckData duplicateCheck(const QString& column, const QString& message) {
    return {
        .Groups = {TCheckFieldsData{.FieldName = column, .CheckField = column, .Kind = QStringLiteral("C")}},
        .Message = message,
        .TriggerField = column,
        .BaseSQL = QStringLiteral("SELECT ") + column + QStringLiteral(" FROM SYS_USER_TABLE WHERE "),
        .RefuseIfFound = true};
}

TInsertData constant(const QString& column, const QString& caption, const QString& value) {
    return {.FieldName = column, .Caption = caption, .Value = value, .Kind = QStringLiteral("A")};
}

QLabel* placeLabel(QWidget* parent, const QString& caption, const QRect& geometry) {
    auto* label = new QLabel(caption, parent);
    label->setGeometry(geometry);
    return label;
}

QCheckBox* placeBox(QWidget* parent, const char* name, const QString& caption, int top) {
    auto* box = PlaceWidget<QCheckBox>(parent, name, QRect(24, top, 120, 20));
    box->setText(caption);
    return box;
}

} // namespace

TUserForm::TUserForm(QWidget* owner)
    : TQVDForm(owner)
    , m_queryCompose(std::make_unique<TQuery>())
    , m_queryProgram(std::make_unique<TQuery>()) {
    setObjectName(QVWindowNames::UserForm);
    setWindowTitle(QStringLiteral("用户管理"));

    UpdateSQL1->BuildForTable(Query->Database(), QStringLiteral("SYS_USER_TABLE"),
                              {QStringLiteral("USE_ID")});
    // A user's rights go with the user, in the same transaction as the user's row.
    Query->DetailTable = QStringLiteral("SYS_RIGHT_TABLE");
    Query->KeyValue = QStringLiteral("USE_ID");
    Query->DetailDError = QStringLiteral("用户权限");
    // A new user's first password, state and kind, and the stamps of the moment a row is written.
    StampWhenWritten(Query, [] {
        return QList<TInsertData>{
            constant(QStringLiteral("USE_PASSWORD"), QStringLiteral("用户口令"), QStringLiteral("749")),
            constant(QStringLiteral("STOP_RIGHT"), QStringLiteral("用户状态"), Active),
            constant(QStringLiteral("SYS_USER"), QStringLiteral("是否系统用户"), NoText),
        };
    });

    QueryCompose = m_queryCompose.get();
    QueryCompose->Name = QStringLiteral("QueryCompose");
    QueryCompose->SetSQLText(QStringLiteral("SELECT  *  FROM  SYS_COMPOSE_TABLE "));
    QVChild->AddDataSet(QueryCompose, 1);
    QueryProgram = m_queryProgram.get();
    QueryProgram->Name = QStringLiteral("QueryProgram");
    QueryProgram->SetSQLText(
        QStringLiteral("SELECT  *  FROM  SYS_PROGRAM_TABLE   WHERE COMPOSE_ID = :COMPOSE_ID"));
    QVChild->AddDataSet(QueryProgram, 1);

    FindSimpleFormDialog1 = new TFindSimpleFormDialog(this);
    FindSimpleFormDialog1->setObjectName(QStringLiteral("FindSimpleFormDialog1"));

    PageControl1 = PlaceWidget<TQVPageControl>(Panel1, "PageControl1", QRect(2, 2, 750, 408));
    PageControl1->setDocumentMode(true);
    SheetUser = new QWidget;
    SheetUser->setObjectName(QStringLiteral("SheetUser"));
    SheetUserRight = new QWidget;
    SheetUserRight->setObjectName(QStringLiteral("SheetUserRight"));
    PageControl1->addTab(SheetUser, QStringLiteral("用户列表"));
    PageControl1->addTab(SheetUserRight, QStringLiteral("用户权限"));

    // The user page: the edit fields above the list.
    placeLabel(SheetUser, QStringLiteral("用户编号"), QRect(8, 12, 52, 14));
    QVDBEdit1 = PlaceWidget<TQVDBEdit>(SheetUser, "QVDBEdit1", QRect(62, 8, 90, 21));
    placeLabel(SheetUser, QStringLiteral("用户姓名"), QRect(166, 12, 52, 14));
    QVDBEdit2 = PlaceWidget<TQVDBEdit>(SheetUser, "QVDBEdit2", QRect(220, 8, 130, 21));
    placeLabel(SheetUser, QStringLiteral("用户状态"), QRect(364, 12, 52, 14));
    QVDBComboBox1 = PlaceWidget<TQVDBComboBox>(SheetUser, "QVDBComboBox1", QRect(418, 8, 80, 21));
    QVDBComboBox1->setEditable(false);
    placeLabel(SheetUser, QStringLiteral("备注"), QRect(512, 12, 28, 14));
    QVDBEdit3 = PlaceWidget<TQVDBEdit>(SheetUser, "QVDBEdit3", QRect(542, 8, 196, 21));
    const std::array<std::pair<TQVDBEdit*, const char*>, 3> edits{
        {{QVDBEdit1, "USE_ID"}, {QVDBEdit2, "USE_NAME"}, {QVDBEdit3, "NOTE"}}};
    for (const auto& [edit, field] : edits) {
        edit->SetDataSource(DS);
        edit->SetDataField(QLatin1String(field));
    }
    QVDBComboBox1->SetDataSource(DS);
    QVDBComboBox1->SetDataField(QStringLiteral("STOP_RIGHT"));
    DBGrid1 = PlaceWidget<TQVNDBGrid>(SheetUser, "DBGrid1", QRect(4, 38, 734, 336));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->SetDataSet(Query);
    DBGrid1->OnApplyCellAttr = [this](TField* field, TGridCanvas& canvas, TGridDrawState state) {
        DBGrid1ApplyCellAttr(field, canvas, state);
    };
    Query->DBNGride = DBGrid1;

    // The rights page: a user, a program of a group, and the user's rights in it.
    placeLabel(SheetUserRight, QStringLiteral("用户"), QRect(8, 8, 60, 14));
    QVDBListBoxUser = PlaceWidget<TQVListBox>(SheetUserRight, "QVDBListBoxUser", QRect(8, 26, 180, 348));
    placeLabel(SheetUserRight, QStringLiteral("程序组"), QRect(200, 8, 60, 14));
    QVDBComboBoxCompose =
        PlaceWidget<TQVComboBox>(SheetUserRight, "QVDBComboBoxCompose", QRect(200, 26, 220, 22));
    QVDBComboBoxCompose->setEditable(false);
    QVDBListBoxProgram =
        PlaceWidget<TQVListBox>(SheetUserRight, "QVDBListBoxProgram", QRect(200, 54, 220, 320));

    Panel6 = PlaceWidget<QFrame>(SheetUserRight, "Panel6", QRect(432, 26, 300, 248));
    Panel6->setFrameStyle(QFrame::Panel | QFrame::Raised);
    SpeedButton3 = PlaceWidget<QToolButton>(Panel6, "SpeedButton3", QRect(12, 10, 75, 25));
    SpeedButton3->setText(QStringLiteral("全选"));
    SpeedButton4 = PlaceWidget<QToolButton>(Panel6, "SpeedButton4", QRect(97, 10, 75, 25));
    SpeedButton4->setText(QStringLiteral("反选"));
    GroupBox1 = PlaceWidget<QGroupBox>(Panel6, "GroupBox1", QRect(12, 44, 276, 190));
    GroupBox1->setTitle(QStringLiteral("权限"));
    CB1 = placeBox(GroupBox1, "CB1", QStringLiteral(" 编辑"), 26);
    CB2 = placeBox(GroupBox1, "CB2", QStringLiteral(" 浏览"), 56);
    CB3 = placeBox(GroupBox1, "CB3", QStringLiteral(" 打印"), 86);
    CB4 = placeBox(GroupBox1, "CB4", QStringLiteral(" 审核"), 116);
    CB5 = placeBox(GroupBox1, "CB5", QStringLiteral(" 资料"), 146);
    NoteLabel = PlaceWidget<QLabel>(SheetUserRight, "NoteLabel", QRect(432, 284, 300, 72));
    NoteLabel->setWordWrap(true);
    NoteLabel->setText(QStringLiteral("有资料权限的操作人员可以提取和浏览电子文档和图片资料，有编辑和资料权限"
                                      "的可以保存和删除电子文档和图片资料。"));

    DS->OnStateChange = [this](TDataSource&) { DSStateChange(); };
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this](int index) { PageControl1Change(index); });
    connect(QVDBComboBoxCompose, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            QueryCompose->SetRecNo(index + 1);
        QVDBComboBoxComposeClick();
    });
    connect(QVDBListBoxUser, &QListWidget::currentRowChanged, this,
            [this](int row) { QVDBListBoxUserClick(row); });
    connect(QVDBListBoxProgram, &QListWidget::currentRowChanged, this,
            [this](int row) { QVDBListBoxProgramClick(row); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    // A box reacts to every change of its tick, the window's own included, as the ties
    // between the boxes tick one another.
    connect(CB1, &QCheckBox::toggled, this, [this] { CB1Click(); });
    connect(CB2, &QCheckBox::toggled, this, [this] { CB2Click(); });
    connect(CB3, &QCheckBox::toggled, this, [this] { CB3Click(); });
    connect(CB4, &QCheckBox::toggled, this, [this] { CB4Click(); });
    connect(CB5, &QCheckBox::toggled, this, [this] { CB5Click(); });

    Create();
}

TUserForm::~TUserForm() = default;

// ------------------------------------------------------------------------ creation and show

void TUserForm::FormCreate() {
    TQVDForm::FormCreate();
    const TFieldsDataArray fields = userFields();
    Query->SetFieldsData(fields);
    DBGrid1->SetFieldsData(fields);
    FindSimpleFormDialog1->SetFieldsData(fields);
    DBGrid1->ShowEmptyRows = true;

    Query->SetCheckData(
        TCheckDataArray{duplicateCheck(QStringLiteral("USE_ID"), QStringLiteral("用户编号重复")),
                        duplicateCheck(QStringLiteral("USE_NAME"), QStringLiteral("用户名称重复"))});
    QVDBComboBox1->addItems({Active, Stopped});

    Query->SetTableName(QStringLiteral("SYS_USER_TABLE"));
    Query->OpenQuery();
    QueryCompose->Open();
    for (int row = 0; row < QueryCompose->RecordCount(); ++row)
        QVDBComboBoxCompose->addItem(
            QueryCompose->RowText(row, QueryCompose->FieldByName(QStringLiteral("COMPOSE_NAME"))));
    QVDBComboBoxCompose->setCurrentIndex(-1);
    PageControl1->DataSource1 = DS;
    PageControl1->Init();

    FindSimpleFormDialog1->OffersAllData = true;
    PageControl1->setCurrentWidget(SheetUser);
    // The boxes mean nothing until a user, a group and a program are chosen.
    ClearRights();
}

void TUserForm::FormShow() {
    TQVDForm::FormShow();
    FindSimpleFormDialog1->Color = GEditColor;
    FindSimpleFormDialog1->ColorNotOnFocus = GEditColor;
    FindSimpleFormDialog1->ColorOnFocus = GColorOnFocus;

    ApplyRights({.Add = true, .Edit = true, .Delete = true, .Browse = true, .Print = true});
}

void TUserForm::FormClose(TCloseAction& action) {
    TQVDForm::FormClose(action);
    action = caFree;
    // Rights and stored grid layouts of users that no longer exist go.
    for (const QString& table : UserTables)
        ExecSql(QVChild->DataBaseName,
                QStringLiteral("DELETE FROM ") + table +
                    QStringLiteral(" WHERE NOT (USE_ID IN(SELECT USE_ID FROM SYS_USER_TABLE))"));
}

// ------------------------------------------------------------------------ the user page

void TUserForm::PageControl1Change(int index) {
    if (index == 0) {
        ApplyRights(Rights);
        button_save->setEnabled(false);
        button_cancel->setEnabled(false);
        button_find->setEnabled(true);
        return;
    }
    for (QToolButton* button :
         {button_add, button_edit, button_delete, button_save, button_cancel, button_find, button_print})
        button->setEnabled(false);
    // The list may have changed on the user page, and its current user with it: the boxes
    // always show the rights of the user they write for.
    FillUserList();
    CheckSelect();
}

void TUserForm::DSStateChange() {
    QVChild->Options = Query->Editing() ? TMoveOptions(moEnter) : TMoveOptions(moEnter) | moUpDn;
}

void TUserForm::DBGrid1ApplyCellAttr(TField*, TGridCanvas& canvas, TGridDrawState state) {
    const TField* sysUser = Query->FindField(QStringLiteral("SYS_USER"));
    if (!sysUser || canvas.Row < 0 || Query->RowText(canvas.Row, sysUser) != YesText)
        return;
    if (state.testFlag(gdSelected)) {
        canvas.FontColor = TColorToQColor(0xE6FFE6);
    } else {
        canvas.Brush = TColorToQColor(0xD6FFC8);
        canvas.FontColor = Qt::black;
    }
}

void TUserForm::button_editClick() {
    TQVDForm::button_editClick();
    if (!Query->Editing())
        return;
    // A saved user number is the key of the user's rights: it cannot change.
    QVDBEdit1->SetReadOnly(true);
    QVDBEdit1->NormalColor = GBrowseColor;
    QVDBEdit1->SetColor(GBrowseColor);
}

void TUserForm::button_saveClick() {
    ToolBar1->setFocus();
    const bool saving = Query->Editing();
    if (saving) {
        Query->UpdateRecord();
        if (Query->FieldByName(QStringLiteral("SYS_USER"))->AsString() == YesText &&
            QVDBComboBox1->currentText() == Stopped) {
            ShowPrompt(QStringLiteral("该用户是系统管理员,不能被停用"));
            Query->FieldByName(QStringLiteral("STOP_RIGHT"))->SetAsString(Active);
        }
    }
    TQVDForm::button_saveClick();
    if (!saving || !Query->Done)
        return;
    if (Adding)
        ShowSuccess(QStringLiteral("新用户的口令是: 749 "));
    Adding = false;
}

void TUserForm::button_deleteClick() {
    if (!Query->Active())
        Abort();
    if (Query->IsEmpty())
        return;
    if (Query->FieldByName(QStringLiteral("SYS_USER"))->AsString() == YesText) {
        ShowPrompt(QStringLiteral("该用户是系统管理员，不能被删除"));
        return;
    }
    TQVDForm::button_deleteClick();
}

// The user list as a banded report, previewed with its spreadsheet export.
void TUserForm::button_printClick() {
    auto report = std::make_shared<TListReport>();
    report->Font = QFont(QStringLiteral("宋体"), 10);
    report->TitleFont = QFont(QStringLiteral("宋体"), 16, QFont::Bold);
    report->Title = QStringLiteral("用户列表");
    report->Columns = {{QStringLiteral("用户编号"), 25},
                       {QStringLiteral("用户姓名"), 35},
                       {QStringLiteral("用户状态"), 25},
                       {QStringLiteral("备注"), 65},
                       {QStringLiteral("注册日期"), 30}};
    const QDate today = QDate::fromString(GToday, Qt::ISODate);
    report->Footer = {QStringLiteral("共:"),       QStringLiteral("页"),
                      QStringLiteral("第:"),       QStringLiteral("页"),
                      QStringLiteral("打印日期:"), today.isValid() ? today : QDate::currentDate()};
    report->SetRows(ListPreviewRows(*Query, {QStringLiteral("USE_ID"), QStringLiteral("USE_NAME"),
                                             QStringLiteral("STOP_RIGHT"), QStringLiteral("NOTE"),
                                             AuditColumn::CreateDate}));

    TListPreviewRequest preview;
    preview.Report = report;
    preview.ShowExcel = true;
    preview.ExcelID = true;
    preview.DataSet = Query;
    preview.ReportName = report->Title;
    preview.ExcelFields =
        TExcelFieldArray{{.FieldName = QStringLiteral("USE_ID"), .Caption = QStringLiteral("用户编号")},
                         {.FieldName = QStringLiteral("USE_NAME"), .Caption = QStringLiteral("用户姓名")},
                         {.FieldName = QStringLiteral("STOP_RIGHT"), .Caption = QStringLiteral("用户状态")},
                         {.FieldName = QStringLiteral("NOTE"), .Caption = QStringLiteral("备注")},
                         {.FieldName = AuditColumn::CreateDate, .Caption = QStringLiteral("建档日期")}};
    QVListPreview::Open(preview, this);
}

void TUserForm::button_findClick() {
    if (!FindSimpleFormDialog1->Execute())
        return;
    QString condition;
    if (!FindSimpleFormDialog1->GetAllData()) {
        FindSimpleFormDialog1->GetSQL(condition);
        condition = QStringLiteral(" WHERE ") + condition;
    }
    OpenQueryWithCount(Query, QStringLiteral("SELECT * FROM SYS_USER_TABLE") + condition +
                                  QStringLiteral(" ORDER BY USE_ID"));
}

// ------------------------------------------------------------------------ the rights page

void TUserForm::FillUserList() {
    m_filling = true;
    QVDBListBoxUser->clear();
    if (Query->Active()) {
        const TField* name = Query->FieldByName(QStringLiteral("USE_NAME"));
        for (int row = 0; row < Query->RecordCount(); ++row)
            QVDBListBoxUser->addItem(Query->RowText(row, name));
        if (UserChosen && !Query->IsEmpty())
            QVDBListBoxUser->setCurrentRow(Query->RecNo() - 1);
    }
    m_filling = false;
}

void TUserForm::FillProgramList() {
    m_filling = true;
    QVDBListBoxProgram->clear();
    if (QueryProgram->Active()) {
        const TField* name = QueryProgram->FieldByName(QStringLiteral("PROGRAM_NAME"));
        for (int row = 0; row < QueryProgram->RecordCount(); ++row)
            QVDBListBoxProgram->addItem(QueryProgram->RowText(row, name));
        if (ProgramChosen && !QueryProgram->IsEmpty())
            QVDBListBoxProgram->setCurrentRow(QueryProgram->RecNo() - 1);
    }
    m_filling = false;
}

QString TUserForm::CurrentUserId() const {
    if (!Query->Active() || Query->IsEmpty())
        return {};
    return Query->FieldByName(QStringLiteral("USE_ID"))->AsString();
}

void TUserForm::QVDBComboBoxComposeClick() {
    if (QVDBComboBoxCompose->currentIndex() < 0) {
        ClearRights();
        return;
    }
    QueryProgram->Close();
    QueryProgram->ParamByName(QStringLiteral("COMPOSE_ID")) =
        QueryCompose->FieldByName(QStringLiteral("COMPOSE_ID"))->AsInteger();
    QueryProgram->Open();
    FillProgramList();
    if (!m_userId.isEmpty() && !m_composeId.isEmpty() && !m_programId.isEmpty())
        ShowRights();
    else
        ClearRights();
    CheckSelect();
}

void TUserForm::QVDBListBoxUserClick(int row) {
    if (m_filling || row < 0 || row >= Query->RecordCount())
        return;
    Query->SetRecNo(row + 1);
    UserChosen = true;
    CheckSelect();
}

void TUserForm::QVDBListBoxProgramClick(int row) {
    if (m_filling || row < 0 || row >= QueryProgram->RecordCount())
        return;
    QueryProgram->SetRecNo(row + 1);
    ProgramChosen = true;
    CheckSelect();
}

void TUserForm::CheckSelect() {
    if (!UserChosen || !ProgramChosen)
        return;
    if (QVDBListBoxUser->currentRow() < 0 || QVDBListBoxProgram->currentRow() < 0 ||
        CurrentUserId().isEmpty() || !QueryProgram->Active() || QueryProgram->IsEmpty()) {
        ClearRights();
        return;
    }
    const QString userId = CurrentUserId();
    const QString composeId = QueryCompose->FieldByName(QStringLiteral("COMPOSE_ID"))->AsString();
    const QString programId = QueryProgram->FieldByName(QStringLiteral("PROGRAM_ID"))->AsString();
    if (userId == m_userId && composeId == m_composeId && programId == m_programId)
        return;
    m_userId = userId;
    m_composeId = composeId;
    m_programId = programId;
    ShowRights();
}

void TUserForm::ShowRights() {
    const std::array<std::pair<QCheckBox*, int>, 5> boxes{
        {{CB1, rcAdd}, {CB2, rcBrowse}, {CB3, rcPrint}, {CB4, rcVerify}, {CB5, rcEdit}}};
    const bool program = QueryProgram->Active() && !QueryProgram->IsEmpty();
    RightsLoading = true;
    for (const auto& [box, column] : boxes)
        box->setChecked(false);
    Panel6->setEnabled(true);
    for (const auto& [box, column] : boxes)
        box->setEnabled(program && QueryProgram->FieldByName(RightColumns.at(column))->AsString() == YesText);
    RightsLoading = false;
    RightsShown = false;
    if (m_userId.trimmed().isEmpty()) {
        ShowPrompt(QStringLiteral("用户编号为空"));
        return;
    }
    if (m_composeId.trimmed().isEmpty()) {
        ShowPrompt(QStringLiteral("程序组编号为空"));
        return;
    }
    if (m_programId.trimmed().isEmpty()) {
        ShowPrompt(QStringLiteral("程序编号为空"));
        return;
    }
    ShowStoredRights();
    RightsShown = true;
}

void TUserForm::ShowStoredRights() {
    const std::array<std::pair<QCheckBox*, int>, 5> boxes{
        {{CB1, rcAdd}, {CB2, rcBrowse}, {CB3, rcPrint}, {CB4, rcVerify}, {CB5, rcEdit}}};
    const QString userId = CurrentUserId();
    const bool loading = RightsLoading;
    RightsLoading = true;
    // A box the program does not offer keeps what the window's own ticks left in it.
    for (const auto& [box, column] : boxes)
        if (box->isEnabledTo(Panel6))
            box->setChecked(QVChild->GetRight(userId, m_composeId, column, m_programId) == YesText);
    RightsLoading = loading;
}

void TUserForm::ClearRights() {
    RightsLoading = true;
    Panel6->setEnabled(false);
    for (QCheckBox* box : {CB1, CB2, CB3, CB4, CB5})
        box->setChecked(false);
    RightsLoading = false;
}

bool TUserForm::WriteRight(QCheckBox* box, int column) {
    bool stored = false;
    {
        // An administrator at another copy may have deleted the user shown, and given his number
        // to another, since the list was read: the right is written for the user as shown, in one
        // transaction with the question, or not at all.
        TTransaction transaction(TDatabase::byName(QVChild->DataBaseName));
        const bool stands =
            !GetSqlString(
                 QVChild->DataBaseName,
                 QStringLiteral("SELECT USE_ID FROM SYS_USER_TABLE WHERE USE_ID = ? AND USE_NAME = ?"),
                 {CurrentUserId(), Query->FieldByName(QStringLiteral("USE_NAME"))->AsString()})
                 .isEmpty();
        if (!stands)
            ShowPrompt(QStringLiteral("该记录已被其它用户删除或在其它窗口被删除"));
        stored = stands && SetRight(QVChild->DataBaseName, CurrentUserId(), m_composeId,
                                    box->isChecked() ? YesText : NoText, column, m_programId);
        if (stored)
            transaction.commit();
    }
    // What another copy ticked meanwhile shows with this box.
    if (stored) {
        ShowStoredRights();
        return true;
    }
    // The box shows what is stored: the click that was not stored is taken back, and what the
    // click would have ticked with it is not tried.
    const QSignalBlocker unchanged(box);
    box->setChecked(!box->isChecked());
    m_writeRefused = true;
    return false;
}

void TUserForm::CB1Click() {
    if (!BoxesActive())
        return;
    if (WriteRight(CB1, rcAdd) && CB1->isChecked())
        CB2->setChecked(true);
}

void TUserForm::CB2Click() {
    if (!BoxesActive())
        return;
    // Editing, printing and verifying need the window open: browsing stays while one is ticked.
    // The box refused shows again what it showed, and nothing is written for it.
    if (!CB2->isChecked() && (CB1->isChecked() || CB3->isChecked() || CB4->isChecked())) {
        const QSignalBlocker unchanged(CB2);
        CB2->setChecked(true);
        return;
    }
    WriteRight(CB2, rcBrowse);
}

void TUserForm::CB3Click() {
    if (!BoxesActive())
        return;
    if (WriteRight(CB3, rcPrint) && CB3->isChecked())
        CB2->setChecked(true);
}

void TUserForm::CB4Click() {
    if (!BoxesActive())
        return;
    if (WriteRight(CB4, rcVerify) && CB4->isChecked())
        CB2->setChecked(true);
}

void TUserForm::CB5Click() {
    if (!BoxesActive())
        return;
    WriteRight(CB5, rcEdit);
}

// Each box the buttons turn writes its right; the first write refused ends the turn, so that the
// office is told once and the boxes not yet turned keep what is stored.
void TUserForm::SpeedButton3Click() {
    m_writeRefused = false;
    for (QCheckBox* box : {CB1, CB3, CB4, CB2, CB5}) {
        if (m_writeRefused)
            return;
        box->setChecked(box->isEnabledTo(Panel6));
    }
}

void TUserForm::SpeedButton4Click() {
    m_writeRefused = false;
    for (QCheckBox* box : {CB1, CB3, CB4, CB2, CB5}) {
        if (m_writeRefused)
            return;
        if (box->isEnabledTo(Panel6))
            box->setChecked(!box->isChecked());
    }
}

// ------------------------------------------------------------------------ routines

bool SetRight(const QString& databaseName, const QString& userId, const QString& composeId,
              const QString& value, int column, const QString& programId) {
    const QString failed = QStringLiteral("用户权限保存过程发生错误");
    if (databaseName.isEmpty()) {
        ShowPrompt(QStringLiteral("DataBaseName必须有一个值"));
        return false;
    }
    if (column < 0 || column >= RightColumns.size())
        return false;
    const QString name = RightColumns.at(column);
    QString found;
    try {
        found = GetSqlString(
            databaseName,
            QStringLiteral(
                "SELECT * FROM SYS_RIGHT_TABLE WHERE USE_ID = ? AND COMPOSE_ID = ? AND PROGRAM_ID = ?"),
            {userId, composeId, programId});
    } catch (const std::exception& error) {
        ShowFailure(failed, error);
        return false;
    }
    const bool saved =
        !found.isEmpty()
            ? ExecSql(databaseName,
                      QStringLiteral("UPDATE SYS_RIGHT_TABLE SET ") + name +
                          QStringLiteral(" = ? WHERE USE_ID = ? AND COMPOSE_ID = ? AND PROGRAM_ID = ? "),
                      {value, userId, composeId, programId})
            : ExecSql(databaseName,
                      QStringLiteral(" INSERT INTO SYS_RIGHT_TABLE(USE_ID,COMPOSE_ID,PROGRAM_ID, ") + name +
                          QStringLiteral(") VALUES(?, ?, ?, ?)"),
                      {userId, composeId, programId, value});
    // A right the database did not take is said at once.
    if (!saved)
        ShowExecSqlFailure(failed);
    return saved;
}
