#include "staff/EmployeeFormUnit.h"

#include "app/choose/QVChooseFun.h"
#include "app/choose/SetStatusFormUnit.h"
#include "app/find/FindFormDialogUnit.h"
#include "app/find/QVFindPickers.h"
#include "app/forms/QV3DLABELUnit.h"
#include "app/forms/QVAppFun.h"
#include "app/forms/QVButtonBar.h"
#include "app/forms/QVChildUnit.h"
#include "app/forms/QVFormCommands.h"
#include "framework/QVDataSourceUnit.h"
#include "framework/QVDialogFrame.h"
#include "framework/QVEditUnit.h"
#include "framework/QVFun.h"
#include "framework/QVGlobal.h"
#include "framework/QVModalResult.h"
#include "framework/QVNDBGrid.h"
#include "framework/QVQueryUnit.h"
#include "framework/QVTreeView.h"
#include "framework/QVValueFun.h"
#include "platform/base/Exceptions.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TSession.h"
#include "platform/db/TUpdateSQL.h"
#include "records/attachments/RecordDelete.h"
#include "records/catalogue/CatalogueList.h"
#include "records/linked/WindowLinks.h"
#include "records/print/RecordPrint.h"
#include "records/print/RecordSheet.h"
#include "staff/CompanyTree.h"
#include "staff/EmployeeTable.h"
#include "staff/SelectDeptFormUnit.h"
#include "staff/SetNoteFormUnit.h"
#include "staff/SetResumeFormUnit.h"
#include "staff/StaffCatalogue.h"
#include "staff/profiles/StaffKinds.h"
#include "staff/profiles/StaffSheetProfile.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QToolButton>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

QPointer<TEmployeeForm> GEmployeeForm;
TEmployeeForm::TLinkedWindows TEmployeeForm::LinkedWindows;

namespace {

const QString RootKey = QStringLiteral("G001");
const QString Serving = QStringLiteral("在职教师");
const QString Departed = QStringLiteral("离职教师");
const QString ShowServing = QStringLiteral("显示在职教师");
const QString ShowDeparted = QStringLiteral("显示离职教师");
const QString FindHead = QStringLiteral("查找条件：");
const QString DefaultOrder = QStringLiteral(" ORDER BY EMPLOYEE_ID,EMPLOYEE_NAME");
const QString ChooseDepartment = QStringLiteral("必须选择一个部门名称节点");
const QString DepartmentGone = QStringLiteral("所选部门已被其它用户删除或在其它窗口被删除,请重新选择部门");
const QString NoDepartmentsToEdit =
    QStringLiteral("必须先在“基本数据录入编辑”菜单下打开“公司部门资料录入编辑”窗口输入部门名称资料");
// A member whose state was changed since the list was read.
const TColor ChangedColor = 0xFFD2FF;

// A duplicate check of one column against the staff table.
TCheckData duplicateCheck(const char* field, const QString& selected, bool skipIfEmpty) {
    TCheckData check;
    check.Groups[0] = {
        .FieldName = QLatin1String(field), .CheckField = QLatin1String(field), .Kind = QStringLiteral("C")};
    check.BaseSQL = QStringLiteral("SELECT %1 FROM QV_EMPLOYEE_TABLE WHERE ").arg(selected);
    check.TriggerField = QLatin1String(field);
    check.RefuseIfFound = true;
    check.SkipIfEmpty = skipIfEmpty;
    return check;
}

} // namespace

TEmployeeForm::TEmployeeForm(QWidget* owner)
    : TQVDForm(owner)
    , m_fieldQuery(std::make_unique<TQVQuery>(this))
    , m_deptQuery(std::make_unique<TQVQuery>(this))
    , m_sheet(std::make_unique<TRecordSheet>(StaffSheetProfile())) {
    setObjectName(QStringLiteral("EmployeeForm"));
    GEmployeeForm = this;
    setWindowTitle(QStringLiteral("教师资料录入编辑窗口"));
    resize(1011, 630);

    QyFieldName = m_fieldQuery.get();
    QyFieldName->Name = QStringLiteral("QyFieldName");
    QVChild->AddDataSet(QyFieldName);
    QyDept = m_deptQuery.get();
    QyDept->Name = QStringLiteral("QyDept");
    QyDept->SetSQLText(QStringLiteral("SELECT COMPANY_ID,COMPANY_NAME FROM SYS_COMPANY_TABLE"));
    QVChild->AddDataSet(QyDept);

    Query->SetTableName(QStringLiteral("QV_EMPLOYEE_TABLE"));
    Query->AddLookupField(QStringLiteral("COMPANY_DEPT_NAME"), QStringLiteral("COMPANY_ID"), QyDept,
                          QStringLiteral("COMPANY_ID"), QStringLiteral("COMPANY_NAME"));
    UpdateSQL1->WriteTable(Query->Database(), QStringLiteral("QV_EMPLOYEE_TABLE"),
                           {QStringLiteral("COMPANY_ID"), QStringLiteral("EMPLOYEE_RECORD_ID")});
    Query->BeforeInsert = [this](TDataSet&) { StampRules(); };
    Query->BeforeEdit = [this](TDataSet&) { StampRules(); };
    Query->AfterInsert = [this](TDataSet&) { QueryAfterInsert(); };
    Query->BeforePost = [this](TDataSet&) { QueryBeforePost(); };
    Query->BeforeDelete = [this](TDataSet&) { QueryBeforeDelete(); };

    FindFormDialog = new TFindFormDialog(this);
    FindFormDialog->setObjectName(QStringLiteral("FindFormDialog"));
    FindFormDialog->Caption = QStringLiteral("员工资料");
    FindFormDialog->PopupWindow = [this](QString& value, QString& id, QString& fieldName) {
        FindFormDialogPopupWindow(value, id, fieldName);
    };

    buildFrame();
    // The catalogue: the staff's profile over the catalogue query, the list and its grid.
    m_catalogue = std::make_unique<TCatalogueList>(StaffCatalogueProfile(), QyFieldName, Query, DBGrid1);
    Create();
}

TEmployeeForm::~TEmployeeForm() = default;

// ------------------------------------------------------------------------------ the frame

void TEmployeeForm::buildFrame() {
    button_save->setVisible(false);
    button_cancel->setVisible(false);
    for (QToolButton* move : {button_First, button_Prior, button_next, button_Last})
        move->setVisible(true);
    Button_Other->setText(QStringLiteral("设 置"));
    Button_Other->setVisible(true);
    button_check->setText(QStringLiteral("移动"));
    button_check->setVisible(true);
    button_close->setText(QStringLiteral("审核"));
    button_closeNew =
        AddToolButton("button_closeNew", QStringLiteral("关闭F12"), QStyle::SP_DialogCloseButton);

    auto* body = new QHBoxLayout(Panel1);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);

    Panel2 = NamedPanel(Panel1, "Panel2");
    Panel2->setFixedWidth(220);
    body->addWidget(Panel2);
    auto* left = new QVBoxLayout(Panel2);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    SpeedButton1 = new QToolButton(Panel2);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(ShowServing);
    SpeedButton1->setFixedHeight(25);
    SpeedButton1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QPalette filterPalette = SpeedButton1->palette();
    filterPalette.setColor(QPalette::ButtonText, Qt::blue);
    SpeedButton1->setPalette(filterPalette);
    left->addWidget(SpeedButton1);
    QVTreeView = new TQVTreeView(Panel2);
    QVTreeView->setObjectName(QStringLiteral("QVTreeView"));
    QVTreeView->setRootIsDecorated(false);
    QVTreeView->setIndentation(27);
    QVTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QPalette treePalette = QVTreeView->palette();
    treePalette.setColor(QPalette::Base, TColorToQColor(0xF7F797));
    QVTreeView->setPalette(treePalette);
    left->addWidget(QVTreeView, 1);

    auto* rightPane = new QWidget(Panel1);
    rightPane->setObjectName(QStringLiteral("rightPane"));
    body->addWidget(rightPane, 1);
    auto* right = new QVBoxLayout(rightPane);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    Panel4 = NamedPanel(rightPane, "Panel4");
    Panel4->setFixedHeight(22);
    right->addWidget(Panel4);
    QV3DLabel1 = new TQV3DLabel(Panel4);
    QV3DLabel1->setObjectName(QStringLiteral("QV3DLabel1"));
    QV3DLabel1->SetCaption(FindHead);
    QV3DLabel1->SetAlignment(Qt::AlignCenter);

    ClientPanel = new QWidget(rightPane);
    ClientPanel->setObjectName(QStringLiteral("ClientPanel"));
    right->addWidget(ClientPanel, 1);
    auto* client = new QVBoxLayout(ClientPanel);
    client->setContentsMargins(0, 0, 0, 0);
    DBGrid1 = new TQVNDBGrid(ClientPanel);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setFont(QFont(QStringLiteral("隶书"), 9));
    DBGrid1->SetDataSet(Query);
    Query->DBNGride = DBGrid1;
    client->addWidget(DBGrid1, 1);
    PanelShow = new QLabel(QStringLiteral("正在处理数据......"), ClientPanel);
    PanelShow->setObjectName(QStringLiteral("PanelShow"));
    PanelShow->setAlignment(Qt::AlignCenter);
    PanelShow->setAutoFillBackground(true);
    QPalette busy = PanelShow->palette();
    busy.setColor(QPalette::Window, TColorToQColor(15851885));
    PanelShow->setPalette(busy);
    QFont busyFont(QStringLiteral("隶书"), 26);
    busyFont.setBold(true);
    PanelShow->setFont(busyFont);
    PanelShow->hide();

    Panel6 = NamedPanel(rightPane, "Panel6");
    Panel6->setFixedHeight(22);
    right->addWidget(Panel6);
    // The four buttons stay centred under the grid.
    Panel3 = CentredButtonBar(Panel6, "Panel3");
    SpeedButton5 = BarButton(Panel3, "SpeedButton5", QStringLiteral("教师附注"));
    SpeedButton4 = BarButton(Panel3, "SpeedButton4", QStringLiteral("教师简历"));
    SpeedButton3 = BarButton(Panel3, "SpeedButton3", QStringLiteral("相关图片资料"));
    SpeedButton2 = BarButton(Panel3, "SpeedButton2", QStringLiteral("相关电子文档资料"));
    const std::pair<QToolButton*, int> widths[] = {
        {SpeedButton5, 120}, {SpeedButton4, 120}, {SpeedButton3, 120}, {SpeedButton2, 137}};
    for (const auto& [button, width] : widths)
        button->setFixedWidth(width);
    SpeedButton5->setEnabled(true);
    SpeedButton4->setEnabled(true);

    DBGrid1->OnApplyCellAttr = [this](TField* field, TGridCanvas& canvas, TGridDrawState state) {
        DBGrid1ApplyCellAttr(field, canvas, state);
    };
    DBGrid1->OnDblClick = [this] { DBGrid1DblClick(); };
    // "移动" goes with the right to add, as adding does.
    DS->ButtonCheck = nullptr;
    DS->ButtonNew = button_check;
    DS->ButtonSave = nullptr;
    DS->ButtonCancel = nullptr;
    DS->OnStateChange = [this](TDataSource&) { DSStateChange(); };

    connect(Button_Other, &QToolButton::clicked, this, [this] { Button_OtherClick(); });
    connect(button_closeNew, &QToolButton::clicked, this, [this] { close(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    connect(SpeedButton5, &QToolButton::clicked, this, [this] { SpeedButton5Click(); });
}

void TEmployeeForm::resizeEvent(QResizeEvent* event) {
    TQVDForm::resizeEvent(event);
    QV3DLabel1->setGeometry(5, 0, Panel4->width() - 10, Panel4->height());
    PanelShow->setGeometry(DBGrid1->geometry());
}

TCommandButtons TEmployeeForm::CommandButtons() const {
    // F12 closes through "关闭F12"; the state change ("审核") and the move have no key.
    return {.Add = button_add,
            .Edit = button_edit,
            .Delete = button_delete,
            .Save = button_save,
            .Cancel = button_cancel,
            .Find = button_find,
            .Print = button_print,
            .Close = button_closeNew};
}

// ----------------------------------------------------------------------- creation and show

void TEmployeeForm::FormCreate() {
    if (GMainClientHeight > 35 && GMainClientWidth > 10)
        setFixedSize(GMainClientWidth - 10, GMainClientHeight - 35);
    TQVDForm::FormCreate();
    DBGrid1->ShowEmptyRows = true;
    DBGrid1->FormName = QStringLiteral("EmployeeForm");
    DBGrid1->UserId = GUserId;
    DBGrid1->SaveFieldOrder = true;

    CheckData =
        TCheckDataArray{duplicateCheck("EMPLOYEE_ID", QStringLiteral("EMPLOYEE_ID"), false),
                        duplicateCheck("EMPLOYEE_NAME", QStringLiteral("EMPLOYEE_NAME"), true),
                        duplicateCheck("EMPLOYEE_CARD_ID", QStringLiteral("EMPLOYEE_ID"), true),
                        duplicateCheck("EMPLOYEE_RECORD_ID", QStringLiteral("EMPLOYEE_RECORD_ID"), false)};
    CheckData[0].Message = QStringLiteral("教师编号重复");
    CheckData[1].Message =
        GEmployeeFieldCaptions.value(QStringLiteral("EMPLOYEE_NAME")) + QStringLiteral("重复");
    CheckData[2].Message =
        GEmployeeFieldCaptions.value(QStringLiteral("EMPLOYEE_CARD_ID")) + QStringLiteral("重复");
    CheckData[3].Message = QStringLiteral("纪录编号重复");
    Query->SetCheckData(CheckData);

    ComposeName = QStringLiteral("基本资料录入编辑");
    ProgramName = QStringLiteral("教师资料录入编辑");

    // An empty catalogue gets its default rows, all or none; a failure leaves the window
    // uncreated with the error on its way to the user, so the register seeds before the kit
    // loads what it wrote.
    SeedStaffCatalogue(TDatabase::byName(TSession::MainDatabaseName));
    m_catalogue->Load();

    FindCaption = FindHead;
    FindFormDialog->ColorOnFocus = GColorOnFocus;
    FindFormDialog->ColorNotOnFocus = GEditColor;
    FindFormDialog->Color = GEditColor;
    // Only makes the find window offer its all-data button.
    FindFormDialog->AllDataSQL = QStringLiteral("QV_EMPLOYEE_TABLE");

    AutoEmployeeId = IsSysOptionOn(QStringLiteral("教师编号"));
    ApplyFieldOrder();
    ResetFieldsData();

    HookCompanyTree(*QVTreeView);
    QVTreeView->OnChange = [this](QTreeWidgetItem* node) { QVTreeViewChange(node); };
    RefreshSuspended = true;
    CurrentDeptId = RootKey;
}

void TEmployeeForm::FormShow() {
    TQVDForm::FormShow();
    StampRules();
    StatusFilter = Serving;
    // Documents and pictures go with the right the users window calls " 资料".
    SpeedButton2->setEnabled(Rights.Edit);
    SpeedButton3->setEnabled(Rights.Edit);
    if (!GIsSysUser)
        Button_Other->setVisible(false);
    DSStateChange();

    buildTree(RootKey);
    RefreshQuery();
}

void TEmployeeForm::buildTree(const QString& keepKey) {
    // The selection reads no list while the tree is built; the caller reads it once.
    RefreshSuspended = true;
    if (QTreeWidgetItem* node =
            RebuildCompanyTree(*QVTreeView, RootKey,
                               GCompanyName.isEmpty() ? QStringLiteral("单位部门") : GCompanyName, keepKey))
        QVTreeViewChange(node);
}

void TEmployeeForm::DepartmentsChanged() {
    const QString department = CurrentDeptId;
    const TField* id = Query->Active() ? Query->FindField(QStringLiteral("EMPLOYEE_RECORD_ID")) : nullptr;
    const QString member = id && !Query->IsEmpty() ? id->AsString() : QString();
    buildTree(department);
    rereadDepartmentNames();
    RefreshQuery();
    if (!member.isEmpty())
        Query->Locate(QStringLiteral("EMPLOYEE_RECORD_ID"), member);
}

void TEmployeeForm::rereadDepartmentNames() {
    Query->DisableControls();
    QyDept->CloseQuery();
    QyDept->OpenQuery();
    Query->EnableControls();
    DBGrid1->viewport()->update();
}

void TEmployeeForm::StampRules() {
    RefreshTodayAndNow();
    QList<TInsertData> rules{
        {.FieldName = QStringLiteral("EMPLOYEE_RECORD_ID"),
         .Width = 12,
         .Kind = QStringLiteral("T"),
         .Prefix = QStringLiteral("E")},
        {.FieldName = QStringLiteral("CREATE_NAME"), .Value = GUserName, .Kind = QStringLiteral("A")},
        {.FieldName = QStringLiteral("CREATE_DATE"), .Value = GToday, .Kind = QStringLiteral("A")},
        {.FieldName = QStringLiteral("EMPLOYEE_ORDER_ID"), .Width = 5, .Kind = QStringLiteral("C")},
    };
    if (AutoEmployeeId)
        rules.append({.FieldName = QStringLiteral("EMPLOYEE_ID"), .Width = 5, .Kind = QStringLiteral("C")});
    // Whatever list is shown, a new member is in service.
    rules.append(
        {.FieldName = QStringLiteral("EMPLOYEE_TYPE"), .Value = Serving, .Kind = QStringLiteral("A")});
    InsertData = TInsertDataArray();
    InsertData.setLength(int(rules.size()));
    for (int i = 0; i < rules.size(); ++i)
        InsertData[i] = rules.at(i);
    Query->SetInsertData(InsertData);
    EditData = TEditDataArray{TEditData{.FieldName = QStringLiteral("EDIT_NAME"), .Value = GUserName},
                              TEditData{.FieldName = QStringLiteral("EDIT_DATE"), .Value = GToday}};
    Query->SetEditData(EditData);
}

void TEmployeeForm::QueryAfterInsert() {
    Query->FieldByName(QStringLiteral("EMPLOYEE_TYPE"))->SetAsString(StatusFilter);
}

// Whatever writes the member (the record editor, its department choice, the move), a department
// deleted since it was chosen, in another window or by another user, is refused before anything
// is written: the member would belong to no department, and the next department given the freed
// code would silently take him. A member whose department stays as it was is written as before.
void TEmployeeForm::QueryBeforePost() {
    const TField* department = Query->FieldByName(QStringLiteral("COMPANY_ID"));
    const QString key = department->AsString();
    if (key == RootKey ||
        (Query->State() == TDataSetState::dsEdit && key == department->OldValue().toString()))
        return;
    if (GetSqlNumber(TSession::MainDatabaseName,
                     QStringLiteral("SELECT COUNT(COMPANY_ID) FROM SYS_COMPANY_TABLE WHERE COMPANY_ID = ?"),
                     {key}) > 0)
        return;
    ShowPrompt(DepartmentGone);
    Abort();
}

void TEmployeeForm::DSStateChange() {
    // The state change follows the add right and the list's state, as adding does.
    button_close->setEnabled(button_add->isEnabled());
}

// --------------------------------------------------------------------------- the catalogue

void TEmployeeForm::ApplyFieldOrder() {
    // The department's key, the catalogue's fields in slot order with the department's name
    // after the name, then the rest as the table has them. A user's stored layout may reorder
    // them afterwards.
    m_catalogue->ApplyFieldOrder();
}

void TEmployeeForm::ResetFieldsData() {
    m_catalogue->ApplyColumnsTo(*this, FindFormDialog);
    CheckData[1].Message =
        GEmployeeFieldCaptions.value(QStringLiteral("EMPLOYEE_NAME")) + QStringLiteral("重复");
    CheckData[2].Message =
        GEmployeeFieldCaptions.value(QStringLiteral("EMPLOYEE_CARD_ID")) + QStringLiteral("重复");
}

// --------------------------------------------------------------------------- the list

void TEmployeeForm::RefreshQuery() {
    RefreshSuspended = false;
    const auto showCaption = qScopeGuard([this] {
        QV3DLabel1->SetCaption(FindCaption);
        QV3DLabel1->setGeometry(5, 0, Panel4->width() - 10, Panel4->height());
        QV3DLabel1->SetAlignment(Qt::AlignCenter);
    });
    if (Query->Active() && QueriedDeptId == CurrentDeptId)
        return;
    const QTreeWidgetItem* node = QVTreeView->currentItem();
    const bool root = !node || TQVTreeView::NodeLevel(node) == 0;
    QueriedDeptId = CurrentDeptId;
    if (OrderBy.isEmpty() && SortCaptions.size() > 1)
        OrderBy = SelectOrderBy(SortCaptions, SortFields, QString(), QStringLiteral("排序方式选择"));
    if (OrderBy.isEmpty())
        OrderBy = DefaultOrder;

    Query->DisableControls();
    const auto follow = qScopeGuard([this] {
        Query->EnableControls();
        if (Query->Active()) {
            DBGrid1->LayoutApplied = false;
            DBGrid1->ApplyLayout();
        }
    });
    Query->CloseQuery();
    // Department names as they are now, also those renamed or added since the last list.
    QyDept->CloseQuery();
    QyDept->OpenQuery();
    Query->SetSQLText(EmployeeListSQL(root ? QString() : CurrentDeptId, FindCondition) + OrderBy);
    Query->ClearParams();
    if (!root)
        Query->ParamByName(QStringLiteral("DEPT")) = CurrentDeptId;
    Query->ParamByName(QStringLiteral("STATUS")) = StatusFilter;
    Query->OpenQuery();
    for (const char* name :
         {"EMPLOYEE_ID", "EMPLOYEE_NAME", "CREATE_NAME", "CREATE_DATE", "EDIT_NAME", "EDIT_DATE"}) {
        if (TField* field = Query->FindField(QLatin1String(name)))
            field->SetVisible(true);
    }
}

void TEmployeeForm::QVTreeViewChange(QTreeWidgetItem* node) {
    if (!node) {
        Query->CloseQuery();
        CurrentDeptId = RootKey;
        CurrentDeptName.clear();
        return;
    }
    CurrentDeptId = QVTreeView->GetNodeKey(node);
    CurrentDeptName = QVTreeView->GetNodeCaption(node);
    if (!RefreshSuspended)
        RefreshQuery();
}

void TEmployeeForm::DBGrid1ApplyCellAttr(TField*, TGridCanvas& canvas, TGridDrawState state) {
    const TField* type = Query->FindField(QStringLiteral("EMPLOYEE_TYPE"));
    if (!type || canvas.Row < 0 || Query->RowText(canvas.Row, type) == StatusFilter)
        return;
    if (state.testFlag(gdSelected)) {
        canvas.FontColor = TColorToQColor(ChangedColor);
    } else {
        canvas.Brush = TColorToQColor(ChangedColor);
        canvas.FontColor = Qt::black;
    }
}

void TEmployeeForm::button_findClick() {
    if (!FindFormDialog->Execute())
        return;
    if (FindFormDialog->GetAllData())
        FindCondition.clear();
    else
        FindCondition = QLatin1Char('(') + FindFormDialog->GetSQLList().join(QString()) + QLatin1Char(')');
    QString text;
    FindFormDialog->GetConditionText(text);
    FindCaption = FindHead + text;
    QueriedDeptId.clear();
    OrderBy.clear();
    RefreshQuery();
}

void TEmployeeForm::FindFormDialogPopupWindow(QString& value, QString& id, QString& fieldName) {
    if (fieldName == QLatin1String("EMPLOYEE_BIRTHDAY_FIND"))
        PickMonthDayCondition(QStringLiteral("EMPLOYEE_BIRTHDAY"), GSqlType, value, id);
    else
        PickEmployeeTextFieldByName(value, id, fieldName);
}

void TEmployeeForm::SpeedButton1Click() {
    const int choice = ChooseOneOfTwo(ShowServing, ShowDeparted, QStringLiteral("操作选择窗口"));
    if (choice == 0)
        return;
    SpeedButton1->setText(choice == 1 ? ShowServing : ShowDeparted);
    const QString chosen = choice == 1 ? Serving : Departed;
    if (chosen == StatusFilter)
        return;
    StatusFilter = chosen;
    QueriedDeptId.clear();
    OrderBy.clear();
    RefreshQuery();
}

// --------------------------------------------------------------------- the record editor

TSelectDeptForm& TEmployeeForm::Picker() {
    if (!m_deptPicker) {
        m_deptPicker = std::make_unique<TSelectDeptForm>();
        m_deptPicker->RootId = RootKey;
        m_deptPicker->RootName = GCompanyName;
        DeptPicker = m_deptPicker.get();
    }
    return *m_deptPicker;
}

bool TEmployeeForm::HasDepartmentNode(const QString& noDepartments) {
    const QTreeWidgetItem* root = QVTreeView->topLevelItem(0);
    if (!root || root->childCount() == 0 || TQVTreeView::IsPlaceholder(root->child(0))) {
        ShowPrompt(noDepartments);
        return false;
    }
    if (!QVTreeView->currentItem()) {
        ShowPrompt(ChooseDepartment);
        return false;
    }
    return true;
}

void TEmployeeForm::OpenEditor(TEditorOpening opening) {
    Picker();
    if (LinkedWindows.Editor)
        LinkedWindows.Editor(*this, opening);
}

void TEmployeeForm::button_addClick() {
    if (!HasDepartmentNode(
            QStringLiteral("必须先关闭这个窗口，然后打开“公司部门资料录入编辑”窗口输入部门名称资料")))
        return;
    OpenEditor(TEditorOpening::Add);
}

void TEmployeeForm::button_editClick() {
    if (!HasDepartmentNode(NoDepartmentsToEdit))
        return;
    if (!Query->Active() || Query->IsEmpty()) {
        ShowPrompt(QStringLiteral("没有教师资料"));
        return;
    }
    OpenEditor(TEditorOpening::Edit);
}

void TEmployeeForm::DBGrid1DblClick() {
    if (!HasDepartmentNode(NoDepartmentsToEdit))
        return;
    // On an empty department the editor opens to add there; the school is no department.
    if ((!Query->Active() || Query->IsEmpty()) && TQVTreeView::NodeLevel(QVTreeView->currentItem()) == 0) {
        ShowPrompt(ChooseDepartment);
        return;
    }
    OpenEditor(TEditorOpening::Browse);
}

// ------------------------------------------------------------- move, state and delete

void TEmployeeForm::ChangeMember(const QString& column, const QString& value) {
    // However the save ends, nothing stays pending and the next edit is the user's own again.
    const auto settle = qScopeGuard([this] {
        if (Query->Editing())
            Query->CancelRecord();
        Query->Silent = false;
    });
    Query->Silent = true;
    Query->EditRecord();
    Query->FieldByName(column)->SetAsString(value);
    Query->SaveRecord();
}

void TEmployeeForm::button_checkClick() {
    TQVDForm::button_checkClick();
    const TField* id = Query->Active() ? Query->FindField(QStringLiteral("EMPLOYEE_RECORD_ID")) : nullptr;
    if (!id || Query->IsEmpty() || id->AsString().isEmpty()) {
        ShowPrompt(QStringLiteral("没有教师记录"));
        return;
    }
    TSelectDeptForm& picker = Picker();
    ForceForegroundFocus(&picker);
    if (ExecFor(picker, this) != mrOk)
        return;
    if (Query->FieldByName(QStringLiteral("COMPANY_ID"))->AsString() == picker.DeptId)
        return;
    ChangeMember(QStringLiteral("COMPANY_ID"), picker.DeptId);
    rereadDepartmentNames();
}

void TEmployeeForm::button_closeClick() {
    if (!Query->Active() || Query->IsEmpty())
        return;
    TSetStatusForm chooser(this);
    chooser.QVComboBox1->addItems({Serving, Departed});
    // Nothing is chosen until the user chooses.
    chooser.QVComboBox1->setCurrentIndex(-1);
    ForceForegroundFocus(&chooser);
    if (chooser.exec() != mrOk)
        return;
    const QString chosen = chooser.QVComboBox1->currentText();
    if (chosen == Query->FieldByName(QStringLiteral("EMPLOYEE_TYPE"))->AsString())
        return;
    ChangeMember(QStringLiteral("EMPLOYEE_TYPE"), chosen);
}

// Runs inside the row's delete transaction, for a delete from the register or from the record
// editor: what hangs on the member goes with it, the files only once the transaction has
// committed.
void TEmployeeForm::QueryBeforeDelete() {
    const QString key = Query->FieldByName(QStringLiteral("EMPLOYEE_RECORD_ID"))->AsString();
    TDatabase& database = Query->Database();
    RemoveDependantsWithRecord(database, StaffMemberKind, key);
}

// --------------------------------------------------------------------------- linked windows

void TEmployeeForm::SpeedButton2Click() {
    OpenAboutCurrentRow(SpeedButton2, Query, QStringLiteral("没有教师记录，不能有教师电子文档"), [this] {
        if (LinkedWindows.Attachments)
            LinkedWindows.Attachments(*this, false);
    });
}

void TEmployeeForm::SpeedButton3Click() {
    OpenAboutCurrentRow(SpeedButton3, Query, QStringLiteral("没有教师记录,不能有教师图片资料"), [this] {
        if (LinkedWindows.Attachments)
            LinkedWindows.Attachments(*this, true);
    });
}

void TEmployeeForm::SpeedButton4Click() {
    OpenAboutCurrentRow(SpeedButton4, Query, QStringLiteral("没有教师记录,不能有教师简历资料"), [this] {
        TSetResumeForm resume(this);
        resume.EmployeeRecordId = Query->FieldByName(QStringLiteral("EMPLOYEE_RECORD_ID"))->AsString();
        resume.Rights = Rights;
        ForceForegroundFocus(&resume);
        resume.exec();
    });
}

void TEmployeeForm::SpeedButton5Click() {
    OpenAboutCurrentRow(SpeedButton5, Query, QStringLiteral("没有教师记录,不能有教师附注资料"), [this] {
        TSetNoteForm note(this);
        note.EmployeeRecordId = Query->FieldByName(QStringLiteral("EMPLOYEE_RECORD_ID"))->AsString();
        note.Rights = Rights;
        ForceForegroundFocus(&note);
        note.exec();
    });
}

void TEmployeeForm::Button_OtherClick() {
    if (!GIsSysUser) {
        ShowPrompt(QStringLiteral("只有系统管理员才能设置"));
        return;
    }
    if (!LinkedWindows.Designer)
        return;
    // After a change the kit reads the catalogue again and drops every user's columns; the
    // register rebuilds its own and lists the same department, find and order again.
    m_catalogue->DesignBy([this] { return LinkedWindows.Designer(*this); },
                          [this] {
                              ApplyFieldOrder();
                              ResetFieldsData();
                          },
                          [this] { RefreshQuery(); }, PanelShow);
}

// --------------------------------------------------------------------------- printing

void TEmployeeForm::button_printClick() {
    const int choice = ChooseOneOfTwo(QStringLiteral("打印多个教师资料列表"),
                                      QStringLiteral("打印单个教师登记表"), QStringLiteral("打印选择窗口"));
    if (choice == 0)
        return;
    if (choice == 1) {
        Query->DisableControls();
        const auto follow = qScopeGuard([this] { Query->EnableControls(); });
        PrintThroughChooser(
            {.Title = QStringLiteral("设置教师资料报表(报表模版)"),
             .PrintIndex = QStringLiteral("EmployeeFormMaster1"),
             .Fields = ListPrintFields,
             .MasterDataSetName = OfferToReports(this, Query, QStringLiteral("Query"), QStringLiteral("M")),
             .PrintDataSet = Query,
             .Export = true,
             .ExportDataSet = Query,
             .ExportName = QStringLiteral("教师资料"),
             .ExportNumbered = true,
             .ExportFields = ExportColumns(ListPrintFields)},
            this);
        return;
    }
    // The prepared row is dropped, never written.
    const auto drop = qScopeGuard([this] { m_sheet->Close(); });
    const bool prepared = FillPrintRecord();
    PrintThroughChooser({.Title = QStringLiteral("设置教师登记表(报表模版)"),
                         .PrintIndex = QStringLiteral("EmployeeFormMaster2"),
                         .Fields = SheetPrintFields,
                         .PrintDataSet = prepared ? static_cast<TDataSet*>(QyPrint) : Query,
                         .ExportDataSet = QyPrint,
                         .ExportName = QStringLiteral("教师登记表")},
                        this);
}

bool TEmployeeForm::FillPrintRecord() {
    const bool prepared = m_sheet->Prepare({Query}, {QyDept});
    QyPrint = m_sheet->Query();
    return prepared;
}
