#include "students/StudentsFormUnit.h"

#include "app/choose/QVChooseFun.h"
#include "app/find/FindFormDialogUnit.h"
#include "app/find/QVFindPickers.h"
#include "app/forms/QV3DLABELUnit.h"
#include "app/forms/QVAppFun.h"
#include "app/forms/QVButtonBar.h"
#include "app/forms/QVChildUnit.h"
#include "app/forms/QVFormCommands.h"
#include "app/forms/QVWindowNames.h"
#include "app/forms/QVWindowRegistry.h"
#include "framework/QVDataSourceUnit.h"
#include "framework/QVDialogFrame.h"
#include "framework/QVFun.h"
#include "framework/QVGlobal.h"
#include "framework/QVModalResult.h"
#include "framework/QVNDBGrid.h"
#include "framework/QVQueryUnit.h"
#include "framework/QVThreadUnit.h"
#include "framework/QVTreeView.h"
#include "framework/QVValueFun.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"
#include "platform/db/TSession.h"
#include "platform/db/TTransaction.h"
#include "platform/db/TUpdateSQL.h"
#include "records/attachments/RecordDelete.h"
#include "records/attachments/SelectAttachmentFormUnit.h"
#include "records/catalogue/CatalogueList.h"
#include "records/kinds/KindDelete.h"
#include "records/linked/WindowLinks.h"
#include "records/print/RecordPrint.h"
#include "records/print/RecordSheet.h"
#include "students/ClassNoteFormUnit.h"
#include "students/EditStudentsFormUnit.h"
#include "students/SelectStudentsYearRootFormUnit.h"
#include "students/SetStudentsFieldFormUnit.h"
#include "students/SetStudentsNoteFormUnit.h"
#include "students/StudentsBatchCommands.h"
#include "students/StudentsCatalogue.h"
#include "students/YearClassFormUnit.h"
#include "students/YearClassTree.h"
#include "students/profiles/StudentsAttachmentProfiles.h"
#include "students/profiles/StudentsCatalogueProfile.h"
#include "students/profiles/StudentsKinds.h"
#include "students/profiles/StudentsSheetProfile.h"

#include <QAction>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>
#include <QTreeWidgetItem>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

QPointer<TStudentsForm> GStudentsForm;

namespace {

const QString RootKey = QStringLiteral("G001");
const QString RootCaption = QStringLiteral("学年班级");
const QString ComposeStudents = QStringLiteral("学生资料管理");
const QString Unverified = QStringLiteral("未审核");
const QString DefaultOrder = QStringLiteral(" ORDER BY B.YEAR_CLASS_NAME,A.STUDENTS_ID,A.STUDENTS_NAME");
const QString NoRightsPrompt = QStringLiteral("您没有学年班级的编辑权限，不能增加新的学年班级");
const QString DeleteFailed = QStringLiteral("学年班级数据删除过程发生错误");

const TWindowLink ScoresLink{.Window = QVWindowNames::StudentsSubjectForm,
                             .EmptyPrompt = QStringLiteral("没有学生资料,不能有学生考试成绩资料"),
                             .RightsGroup = ComposeStudents,
                             .RightsProgram = QStringLiteral("学生成绩录入编辑")};
const TWindowLink ClassTeachersLink{.Window = QVWindowNames::StudentsEmployeeForm,
                                    .EmptyPrompt = QStringLiteral("没有学生记录,不能有授课教师资料"),
                                    .AddRightOnly = true};

} // namespace

TStudentsForm::TStudentsForm(QWidget* owner)
    : TQVDForm(owner)
    , m_fieldQuery(std::make_unique<TQVQuery>(this))
    , m_fieldUpdate(std::make_unique<TUpdateSQL>())
    , m_yearClassQuery(std::make_unique<TQVQuery>(this))
    , m_sheet(std::make_unique<TRecordSheet>(StudentsSheetProfile())) {
    setObjectName(QStringLiteral("StudentsForm"));
    GStudentsForm = this;
    setWindowTitle(QStringLiteral("学生资料录入编辑窗口"));
    resize(1011, 630);

    QyFieldName = m_fieldQuery.get();
    QyFieldName->Name = QStringLiteral("QyFieldName");
    QyFieldName->SetCachedUpdates(true);
    QyFieldName->SetSQLText(
        QStringLiteral("SELECT  *  FROM  SYS_STUDENTS_FIELD_TABLE  ORDER BY FIELD_ORDER"));
    UPFieldName = m_fieldUpdate.get();
    QVChild->AddDataSet(QyFieldName);
    QyYearClass = m_yearClassQuery.get();
    QyYearClass->Name = QStringLiteral("QyYearClass");
    QyYearClass->SetCachedUpdates(true);
    QyYearClass->SetSQLText(QStringLiteral("SELECT  *  FROM  QV_YEAR_CLASS_TABLE"));
    QVChild->AddDataSet(QyYearClass);

    Query->SetSQLText(
        QStringLiteral("SELECT B.YEAR_CLASS_NAME,A.* FROM QV_SHOW_STUDENTS_TABLE A,QV_YEAR_CLASS_TABLE B"));
    Query->SetTableName(QStringLiteral("QV_STUDENTS_TABLE"));
    Query->AddLookupField(QStringLiteral("CLASS_NAME"), QStringLiteral("YEAR_CLASS_ID"), QyYearClass,
                          QStringLiteral("YEAR_CLASS_ID"), QStringLiteral("YEAR_CLASS_NAME"));
    UpdateSQL1->WriteTable(Query->Database(), QStringLiteral("QV_STUDENTS_TABLE"),
                           {QStringLiteral("YEAR_CLASS_ID"), QStringLiteral("STUDENTS_RECORD_ID")});
    Query->AfterInsert = [this](TDataSet&) { QueryAfterInsert(); };
    StampWhenWritten(Query, [this] { return NewStudentRules(); });

    FindFormDialog = new TFindFormDialog(this);
    FindFormDialog->setObjectName(QStringLiteral("FindFormDialog"));
    FindFormDialog->Caption = QStringLiteral("学生资料");
    FindFormDialog->PopupWindow = [](QString& value, QString& id, QString& fieldName) {
        PickStudentsTextFieldByName(value, id, fieldName);
    };
    QVThread = new TQVThread(this);
    QVThread->setObjectName(QStringLiteral("QVThread"));
    QVThread->Caption = QStringLiteral("正在统计......");
    QVThread->Kind = crFind;

    buildFrame();
    m_catalogue = std::make_unique<TCatalogueList>(StudentsCatalogueProfile(), QyFieldName, Query, DBGrid1);
    ConnectLinkedWindows();
    Query->BeforeDelete = [this](TDataSet&) { QueryBeforeDelete(); };
    Create();
}

// ------------------------------------------------------------------------------ the frame

TStudentsForm::~TStudentsForm() = default;

void TStudentsForm::buildFrame() {
    button_save->setText(QStringLiteral("批处理"));
    button_cancel->setText(QStringLiteral("导入Excel"));
    for (QToolButton* move : {button_First, button_Prior, button_next, button_Last})
        move->setVisible(true);
    Button_Other->setText(QStringLiteral("设 置"));
    Button_Other->setVisible(true);
    connect(Button_Other, &QToolButton::clicked, this, &TStudentsForm::Button_OtherClick);
    button_check->setText(QStringLiteral("审核"));
    button_check->setVisible(true);

    auto* body = new QHBoxLayout(Panel1);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);

    Panel2 = NamedPanel(Panel1, "Panel2");
    Panel2->setFixedWidth(220);
    body->addWidget(Panel2);
    auto* left = new QVBoxLayout(Panel2);
    left->setContentsMargins(0, 0, 0, 0);
    Panel13 = NamedPanel(Panel2, "Panel13");
    left->addWidget(Panel13);
    auto* left13 = new QVBoxLayout(Panel13);
    left13->setContentsMargins(0, 0, 0, 0);
    Panel20 = NamedPanel(Panel13, "Panel20");
    left13->addWidget(Panel20);
    auto* treeBox = new QVBoxLayout(Panel20);
    treeBox->setContentsMargins(0, 0, 0, 0);
    treeBox->setSpacing(0);
    QVTreeView = new TQVTreeView(Panel20);
    QVTreeView->setObjectName(QStringLiteral("QVTreeView"));
    QVTreeView->setRootIsDecorated(false);
    QVTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QPalette treePalette = QVTreeView->palette();
    treePalette.setColor(QPalette::Base, TColorToQColor(0xF7F797));
    QVTreeView->setPalette(treePalette);
    QVTreeView->setContextMenuPolicy(Qt::CustomContextMenu);
    treeBox->addWidget(QVTreeView, 1);
    Panel5 = NamedPanel(Panel20, "Panel5");
    Panel5->setFixedHeight(24);
    treeBox->addWidget(Panel5);
    SpeedButton8 = new QToolButton(Panel5);
    SpeedButton8->setObjectName(QStringLiteral("SpeedButton8"));
    SpeedButton8->setText(QStringLiteral("学年班级录入编辑"));
    SpeedButton8->setGeometry(0, 0, 220, 24);
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    MenuItem1 = PopupMenu->addAction(QStringLiteral("增加学年班级"));
    MenuItem1->setObjectName(QStringLiteral("MenuItem1"));
    MenuItem2 = PopupMenu->addAction(QStringLiteral("修改学年班级"));
    MenuItem2->setObjectName(QStringLiteral("MenuItem2"));
    MenuItem3 = PopupMenu->addAction(QStringLiteral("删除学年班级"));
    MenuItem3->setObjectName(QStringLiteral("MenuItem3"));
    // The tree's commands go with the add right.
    GiveRight(Panel5, rcAdd);
    for (QAction* command : {MenuItem1, MenuItem2, MenuItem3})
        GiveRight(command, rcAdd);

    auto* rightPane = new QWidget(Panel1);
    body->addWidget(rightPane, 1);
    auto* right = new QVBoxLayout(rightPane);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    Panel4 = NamedPanel(rightPane, "Panel4");
    Panel4->setFixedHeight(22);
    right->addWidget(Panel4);
    QV3DLabel1 = new TQV3DLabel(Panel4);
    QV3DLabel1->setObjectName(QStringLiteral("QV3DLabel1"));
    QV3DLabel1->SetCaption(QStringLiteral("查找条件："));
    QV3DLabel1->SetAlignment(Qt::AlignCenter);

    ClientPanel = new QWidget(rightPane);
    ClientPanel->setObjectName(QStringLiteral("ClientPanel"));
    right->addWidget(ClientPanel, 1);
    auto* client = new QVBoxLayout(ClientPanel);
    client->setContentsMargins(0, 0, 0, 0);
    client->setSpacing(0);
    DBGrid1 = new TQVNDBGrid(ClientPanel);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->SetDataSet(Query);
    Query->DBNGride = DBGrid1;
    client->addWidget(DBGrid1, 1);
    PanelShow = new QLabel(QStringLiteral("正在处理数据......"), ClientPanel);
    PanelShow->setObjectName(QStringLiteral("PanelShow"));
    PanelShow->setAlignment(Qt::AlignCenter);
    PanelShow->setAutoFillBackground(true);
    PanelShow->hide();

    Panel7 = NamedPanel(ClientPanel, "Panel7");
    Panel7->setFixedHeight(24);
    client->addWidget(Panel7);
    // The two button bars stay centred under the grid.
    Panel8 = CentredButtonBar(Panel7, "Panel8");
    SpeedButton2 = BarButton(Panel8, "SpeedButton2", QStringLiteral("班级资料"));
    SpeedButton1 = BarButton(Panel8, "SpeedButton1", QStringLiteral("授课教师资料"));

    Panel6 = NamedPanel(rightPane, "Panel6");
    Panel6->setFixedHeight(22);
    right->addWidget(Panel6);
    Panel3 = CentredButtonBar(Panel6, "Panel3");
    SpeedButton7 = BarButton(Panel3, "SpeedButton7", QStringLiteral("学生附注"));
    SpeedButton5 = BarButton(Panel3, "SpeedButton5", QStringLiteral("学生图片资料"));
    SpeedButton6 = BarButton(Panel3, "SpeedButton6", QStringLiteral("学生电子文档"));
    SpeedButton9 = BarButton(Panel3, "SpeedButton9", QStringLiteral("学生考试成绩"));

    // The grid's look.
    DBGrid1->SetColor(0xFF97CB);
    DBGrid1->OnApplyCellAttr = [this](TField* field, TGridCanvas& canvas, TGridDrawState state) {
        DBGrid1ApplyCellAttr(field, canvas, state);
    };
    DS->ButtonNew = button_close;
    DS->ButtonSave = nullptr;
    DS->ButtonCancel = nullptr;
    DS->OnStateChange = [this](TDataSource&) { DSStateChange(); };

    connect(QVTreeView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& point) { PopupMenu->popup(QVTreeView->viewport()->mapToGlobal(point)); });
    connect(SpeedButton8, &QToolButton::clicked, this, [this] { SpeedButton8Click(); });
    connect(MenuItem1, &QAction::triggered, this, [this] { MenuItem1Click(); });
    connect(MenuItem2, &QAction::triggered, this, [this] { MenuItem2Click(); });
    connect(MenuItem3, &QAction::triggered, this, [this] { MenuItem3Click(); });
    DBGrid1->OnDblClick = [this] { DBGrid1DblClick(); };
}

void TStudentsForm::resizeEvent(QResizeEvent* event) {
    TQVDForm::resizeEvent(event);
    QV3DLabel1->setGeometry(5, 0, Panel4->width() - 10, Panel4->height());
    PanelShow->setGeometry(DBGrid1->geometry());
}

// ----------------------------------------------------------------------- creation and show

void TStudentsForm::FormCreate() {
    if (GMainClientHeight > 35 && GMainClientWidth > 10)
        setFixedSize(GMainClientWidth - 10, GMainClientHeight - 35);
    TQVDForm::FormCreate();
    AutoStudentsId = IsSysOptionOn(QStringLiteral("学生学号"));
    Query->UpDateTable = true;
    const int length = StudentsCatalogueProfile().ArrayLength;
    FieldsData.setLength(length);
    ListPrintFields.setLength(length);
    SheetPrintFields.setLength(length);
    if (NewStatus.isEmpty())
        NewStatus = Unverified;
    Query->SetStatusEditValue(NewStatus);

    TCheckData recordId;
    recordId.Groups[0] = {.FieldName = QStringLiteral("STUDENTS_RECORD_ID"),
                          .CheckField = QStringLiteral("STUDENTS_RECORD_ID"),
                          .Kind = QStringLiteral("C")};
    recordId.BaseSQL = QStringLiteral("SELECT STUDENTS_RECORD_ID FROM QV_STUDENTS_TABLE WHERE ");
    recordId.TriggerField = QStringLiteral("STUDENTS_RECORD_ID");
    recordId.Message = QStringLiteral("纪录编号重复");
    recordId.RefuseIfFound = true;
    recordId.Always = true;
    CheckData = TCheckDataArray{recordId};
    Query->SetCheckData(CheckData);

    ComposeName = ComposeStudents;
    ProgramName = QStringLiteral("学生资料录入编辑");
    Loading = true;

    FindFormDialog->ColorOnFocus = GColorOnFocus;
    FindFormDialog->ColorNotOnFocus = GEditColor;
    FindFormDialog->Color = GEditColor;
    // Only makes the find window offer its all-data button.
    FindFormDialog->AllDataSQL = QStringLiteral("ALL");

    DBGrid1->ShowEmptyRows = true;
    DBGrid1->FormName = QStringLiteral("StudentsForm");
    DBGrid1->UserId = GUserId;
    DBGrid1->SaveFieldOrder = true;

    YearId = RootKey;
    QyYearClass->OpenQuery();

    QVTreeView->HookEvents();
    QVTreeView->OnExpanding = [this](QTreeWidgetItem* node) { SetYearClassLevelSQL(*QVTreeView, node); };
    QVTreeView->OnChange = [this](QTreeWidgetItem* node) { QVTreeViewChange(node); };
    NodeKey = RootKey;
    QVTreeView->RootCaption = RootCaption;
    QVTreeView->RootKey = NodeKey;
    QVTreeView->DataBaseName = TSession::MainDatabaseName;
    QVTreeView->LevelImages = true;
    QVTreeView->SetSQL(1, QString(), 0, QString(), QStringLiteral("A"), QString());
}

void TStudentsForm::FormShow() {
    TQVDForm::FormShow();
    YearClassRights = QVChild->GetRights(ComposeStudents, QStringLiteral("学年班级录入编辑"), GUserId);
    DSStateChange();
    SetupQuery(QyYearClass);

    if (!GIsSysUser)
        Button_Other->setVisible(false);

    QVTreeView->BuildRoot();
    if (QVTreeView->topLevelItemCount() > 0)
        QVTreeView->setCurrentItem(QVTreeView->topLevelItem(0));

    {
        TSelectStudentsYearRootForm chooser(DialogOwner(this));
        chooser.raise();
        if (chooser.exec() == mrOk) {
            if (QTreeWidgetItem* node = QVTreeView->FindNodeByKey(chooser.YearId))
                QVTreeView->setCurrentItem(node);
            NodeKey = chooser.YearId;
            NodeCaption = chooser.YearName;
            YearId = NodeKey.left(3);
        }
    }
    if (YearId.isEmpty())
        YearId = RootKey;

    LoadFieldCatalogue();
    ApplyFieldVisibility();
    ResetFixedColumns();

    if (!runFind()) {
        FindCondition = QStringLiteral("STUDENTS_RECORD_ID ='STUDENTS_RECORD_ID'");
        OrderBy = QStringLiteral(" ORDER BY STUDENTS_NAME");
    }
    OpenStudents();
}

QList<TInsertData> TStudentsForm::NewStudentRules() {
    // A new student is numbered within its class.
    const QString classKey = insertClass();
    InsertData = {
        {.FieldName = QStringLiteral("STUDENTS_RECORD_ID"),
         .Width = 12,
         .Kind = QStringLiteral("T"),
         .Prefix = QStringLiteral("E")},
        {.FieldName = QStringLiteral("STUDENTS_ORDER_ID"),
         .Condition = QStringLiteral("YEAR_CLASS_ID = ") + QuotedStr(classKey),
         .Width = 5,
         .Kind = QStringLiteral("C"),
         .Prefix = ClassNumberPrefix(classKey)},
    };
    if (AutoStudentsId)
        InsertData.append(
            {.FieldName = QStringLiteral("STUDENTS_ID"), .Width = 5, .Kind = QStringLiteral("C")});
    return InsertData;
}

bool TStudentsForm::FormKeyDown(QKeyEvent* event) {
    QToolButton* button = nullptr;
    switch (event->key()) {
    case Qt::Key_F5:
        button = button_add;
        break;
    case Qt::Key_F7:
        button = button_delete;
        break;
    case Qt::Key_F12:
        button = button_close;
        break;
    case Qt::Key_F6:
        button = button_edit;
        break;
    case Qt::Key_F10:
        button = button_find;
        break;
    case Qt::Key_F11:
        button = button_print;
        break;
    default:
        return false;
    }
    if (button->isEnabled() && button->isVisible())
        button->click();
    return true;
}

// --------------------------------------------------------------------- the record editor

void TStudentsForm::button_addClick() {
    // Only the root: no school year has been entered yet.
    if (GetSqlNumber(TSession::MainDatabaseName,
                     QStringLiteral("SELECT COUNT(*) FROM QV_YEAR_CLASS_TABLE")) == 0) {
        ShowPrompt(QStringLiteral("必须先录入学年班级资料"));
        MenuItem1->trigger();
        return;
    }
    if (selectedLevel() == 0 || CurrentClassName.isEmpty()) {
        ShowPrompt(QStringLiteral(
            "必须选择学年班级树节点的第三级节点,就是选择班级节点,就是要先选择录入的学生是哪个班的"));
        return;
    }
    OpenEditor(true);
}

void TStudentsForm::button_editClick() {
    if (!Query->Active() || Query->IsEmpty())
        return;
    OpenEditor(false);
}

void TStudentsForm::DBGrid1DblClick() {
    OpenEditor(false);
}

void TStudentsForm::OpenEditor(bool addOnShow) {
    TEditStudentsForm editor(this);
    editor.ShowDataSet = Query;
    editor.Rights = Rights;
    editor.FieldDataSet = QyFieldName;
    editor.OpenerSource = DS;
    editor.CurrentClassName = CurrentClassName;
    editor.AddOnShow = addOnShow;
    editor.BeforeCopy = [this](const QString& classKey) { m_insertClass = classKey; };
    ForceForegroundFocus(&editor);
    editor.exec();
}

QString TStudentsForm::insertClass() const {
    return m_insertClass.isEmpty() ? NodeKey : m_insertClass;
}

void TStudentsForm::QueryAfterInsert() {
    Query->FieldByName(QStringLiteral("STATUS"))->SetAsString(NewStatus);
    Query->FieldByName(QStringLiteral("YEAR_CLASS_ID"))->SetAsString(insertClass());
    m_insertClass.clear();
}

void TStudentsForm::DSStateChange() {
    // The batch and import commands go with the add right, whatever the list's state.
    button_save->setEnabled(Rights.Add);
    button_cancel->setEnabled(Rights.Add);
}

void TStudentsForm::button_checkClick() {
    TStudentsBatchCommands(*this).Verify();
}

void TStudentsForm::button_saveClick() {
    TStudentsBatchCommands(*this).Batch();
}

void TStudentsForm::button_cancelClick() {
    TStudentsBatchCommands(*this).Import();
}

void TStudentsForm::ShowFindCondition(const QString& text) {
    QV3DLabel1->SetCaption(QStringLiteral("查找条件：") + text);
    QV3DLabel1->setGeometry(5, 0, Panel4->width() - 10, Panel4->height());
    QV3DLabel1->SetAlignment(Qt::AlignCenter);
}

bool TStudentsForm::runFind() {
    if (!FindFormDialog->Execute())
        return false;
    if (FindFormDialog->GetAllData())
        FindCondition.clear();
    else
        FindCondition = QLatin1Char('(') + FindFormDialog->GetSQLList().join(QString()) + QLatin1Char(')');
    QString text;
    FindFormDialog->GetConditionText(text);
    ShowFindCondition(text);
    return true;
}

void TStudentsForm::button_findClick() {
    if (!runFind())
        return;
    OpenedNodeKey.clear();
    OrderBy.clear();
    OpenStudents();
}

// --------------------------------------------------------------------------- the catalogue

void TStudentsForm::LoadFieldCatalogue() {
    m_catalogue->Load(YearId, IsSchoolYear(YearId));
}

void TStudentsForm::SetFieldCaptions(const QString& fieldName, const QString& caption) {
    GStudentsFieldCaptions.set(fieldName, caption);
}

QString TStudentsForm::FieldTypeCode(const QString& fieldType) {
    return CatalogueFieldKind(fieldType);
}

void TStudentsForm::ApplyFieldVisibility() {
    m_catalogue->ApplyFieldOrder();
}

void TStudentsForm::ResetFixedColumns() {
    m_catalogue->ApplyColumnsTo(*this, FindFormDialog);
}

void TStudentsForm::Button_OtherClick() {
    m_catalogue->Design([] { return std::make_unique<TSetStudentsFieldForm>(); },
                        [this] {
                            ApplyFieldVisibility();
                            ResetFixedColumns();
                        },
                        [this] { OpenStudents(); }, PanelShow);
}

// --------------------------------------------------------------------------- the list

int TStudentsForm::selectedLevel() const {
    const QTreeWidgetItem* node = QVTreeView->currentItem();
    return node ? TQVTreeView::NodeLevel(node) : 0;
}

void TStudentsForm::OpenStudents() {
    Loading = false;
    if (Query->Editing())
        return;
    if (Query->Active() && OpenedNodeKey == NodeKey)
        return;
    const int level = selectedLevel();
    // A list reopened on its node (after a layout change or a find) shows that node's
    // students again.
    const QString nodeCondition = level != 0 ? YearClassCodeCondition(NodeKey, level, QStringLiteral("A"))
                                             : QStringLiteral("A.YEAR_CLASS_ID = 'NO'");
    OpenedNodeKey = NodeKey;
    NodeCondition = nodeCondition;
    QString sql = StudentsListSQL(level == 0, FindCondition, nodeCondition);
    if (OrderBy.isEmpty() && SortCaptions.size() >= 2) {
        const QString chosen =
            SelectOrderBy(SortCaptions, SortFields, QString(), QStringLiteral("排序方式选择"));
        if (!chosen.isEmpty())
            OrderBy = chosen;
    }
    if (OrderBy.isEmpty())
        OrderBy = DefaultOrder;
    sql += OrderBy;
    Query->CloseQuery();
    Query->SetSQLText(sql);
    Query->OpenQuery();
}

void TStudentsForm::DBGrid1ApplyCellAttr(TField*, TGridCanvas& canvas, TGridDrawState state) {
    const TField* status = Query->FindField(QStringLiteral("STATUS"));
    if (!status || canvas.Row < 0 || Query->RowText(canvas.Row, status) != Unverified)
        return;
    if (state.testFlag(gdSelected)) {
        canvas.FontColor = TColorToQColor(0xDCFFD0);
    } else {
        canvas.Brush = TColorToQColor(0xF2FED8);
        canvas.FontColor = Qt::black;
    }
}

// --------------------------------------------------------------------------- the tree

void TStudentsForm::QVTreeViewChange(QTreeWidgetItem* node) {
    if (!node) {
        Query->CloseQuery();
        NodeKey = RootKey;
        NodeCaption = RootCaption;
        YearId = RootKey;
        return;
    }
    NodeCondition.clear();
    NodeKey = QVTreeView->GetNodeKey(node);
    NodeCaption = QVTreeView->GetNodeCaption(node);
    const QString newYear = NodeKey.left(3);
    CurrentClassName = TQVTreeView::NodeLevel(node) == 3 ? NodeCaption : QString();
    if (Loading)
        return;
    if (YearId != newYear) {
        FindCondition.clear();
        OrderBy.clear();
        ShowFindCondition(QString());
        YearId = newYear;
        LoadFieldCatalogue();
        ApplyFieldVisibility();
        ResetFixedColumns();
    }
    OpenStudents();
}

void TStudentsForm::SpeedButton8Click() {
    PopupMenu->popup(SpeedButton8->mapToGlobal(QPoint(0, SpeedButton8->height())));
}

void TStudentsForm::MenuItem1Click() {
    if (!YearClassRights.Add) {
        ShowPrompt(NoRightsPrompt);
        return;
    }
    const int level = selectedLevel();
    if (level == 3) {
        ShowPrompt(QStringLiteral("学年班级只能有三级，第一级学年、第二级年级、第三级班级"));
        return;
    }
    {
        TYearClassForm editor(this);
        editor.TreeView = QVTreeView;
        editor.NodeLevel = level;
        editor.NodeId = NodeKey;
        editor.AddOnShow = true;
        editor.Rights.Add = true;
        editor.exec();
    }
    followRenamedNodes();
    if (level == 2)
        reloadClassNames();
}

void TStudentsForm::MenuItem2Click() {
    if (!YearClassRights.Add) {
        ShowPrompt(NoRightsPrompt);
        return;
    }
    if (!QVTreeView->currentItem()) {
        ShowPrompt(QStringLiteral("必须选择一个学年班级(节点)"));
        return;
    }
    const int level = selectedLevel();
    if (level == 0) {
        ShowPrompt(QStringLiteral("当前节点不是学年班级(节点)"));
        return;
    }
    TYearClassForm editor(this);
    editor.TreeView = QVTreeView;
    editor.Rights.Add = true;
    editor.EditOnShow = true;
    editor.NodeLevel = level;
    editor.NodeId = NodeKey;
    editor.raise();
    editor.exec();
    followRenamedNodes();
    if (level == 3)
        reloadClassNames();
}

void TStudentsForm::MenuItem3Click() {
    if (!YearClassRights.Add) {
        ShowPrompt(NoRightsPrompt);
        return;
    }
    QTreeWidgetItem* node = QVTreeView->currentItem();
    if (!node) {
        ShowPrompt(QStringLiteral("必须选择一个学年班级(节点)"));
        return;
    }
    const int level = TQVTreeView::NodeLevel(node);
    if (level == 0) {
        ShowPrompt(QStringLiteral("当前节点不是学年班级(节点)"));
        return;
    }
    if (node->childCount() > 0) {
        ShowPrompt(QStringLiteral("请先删除该学年班级(节点)的下级学年班级(节点)"));
        return;
    }
    const QString key = QVTreeView->GetNodeKey(node);
    if (GetSqlNumber(
            TSession::MainDatabaseName,
            QStringLiteral("SELECT COUNT(YEAR_CLASS_ID) FROM QV_STUDENTS_TABLE WHERE YEAR_CLASS_ID = ?"),
            {key}) > 0) {
        ShowPrompt(QStringLiteral("该学年班级(节点)还有学生资料，不能删除"));
        return;
    }
    if (!AskDeleteYesNo(QStringLiteral("是否删除学年班级：") + node->text(0)))
        return;
    if (!deleteNodeRows(key, level))
        return;
    reloadClassNames();
    QVTreeView->DeleteNode(node, false);
}

void TStudentsForm::followRenamedNodes() {
    // The node editor relabels the nodes it renamed; the window reads a node's caption from
    // its record, which follows here, and keeps the selected node's in its own fields.
    for (QTreeWidgetItemIterator it(QVTreeView); *it; ++it) {
        if (!TQVTreeView::IsPlaceholder(*it) && QVTreeView->GetNodeCaption(*it) != (*it)->text(0))
            QVTreeView->SetNodeCaption(*it, (*it)->text(0));
    }
    if (const QTreeWidgetItem* node = QVTreeView->currentItem()) {
        NodeCaption = QVTreeView->GetNodeCaption(node);
        CurrentClassName = TQVTreeView::NodeLevel(node) == 3 ? NodeCaption : QString();
    }
}

void TStudentsForm::reloadClassNames() {
    Query->DisableControls();
    QyYearClass->CloseQuery();
    QyYearClass->OpenQuery();
    Query->EnableControls();
    // The class column reads the classes again.
    DBGrid1->viewport()->update();
}

bool TStudentsForm::deleteNodeRows(const QString& key, int level) {
    TDatabase& database = TDatabase::byName(TSession::MainDatabaseName);
    try {
        TTransaction transaction(database);
        // A class takes its note, documents, pictures and teachers with it, a school year its
        // catalogues, stored list layouts and import map, so that a new node under a freed code
        // starts empty.
        QStringList files;
        DeleteRecord(database, YearClassKind, key, files);
        for (const QString& file : std::as_const(files))
            transaction.removeFileAfterCommit(file);
        transaction.commit();
    } catch (const std::exception&) {
        if (QyYearClass->Editing())
            QyYearClass->CancelRecord();
        ShowPrompt(DeleteFailed);
        return false;
    }
    // A new year under the freed code starts with the default layout: nothing of the deleted
    // year's list is written back under its code.
    if (level == 1)
        m_catalogue->Forget(key);
    return true;
}

QString TStudentsForm::ClassNumberPrefix(const QString& id) const {
    // A school year, a grade and a class: never more than that, even on damaged rows whose
    // parents run in a circle.
    QString result;
    QString current = id;
    for (int depth = 0; depth < 4 && !current.isEmpty(); ++depth) {
        QSqlQuery query = OpenSqlQuery(
            TSession::MainDatabaseName,
            QStringLiteral("SELECT PRIOR_ID,ORDER_ID FROM QV_YEAR_CLASS_TABLE WHERE YEAR_CLASS_ID = ?"),
            {current});
        if (!query.next())
            break;
        result.prepend(ZeroPad(query.value(1).toString(), 3));
        const QString prior = query.value(0).toString();
        if (prior == RootKey)
            break;
        current = prior;
    }
    return result;
}

// --------------------------------------------------------------------------- linked windows

void TStudentsForm::ConnectLinkedWindows() {
    // The students' own notes and attachments: the notes with the list's rights, the pictures
    // and documents with its add right only.
    auto notes = [this] { return TOwnerRequest{.MasterDataSet = Query, .Rights = Rights}; };
    auto attachments = [this] {
        return TOwnerRequest{.MasterDataSet = Query, .Rights = {.Add = Rights.Add}};
    };
    for (QToolButton* button : {SpeedButton2, SpeedButton7, SpeedButton5, SpeedButton6})
        button->setEnabled(true);
    ConnectOwnerWindow(SpeedButton2, this, QStringLiteral("没有学生记录,不能有学生班级资料"), notes,
                       [] { return std::make_unique<TClassNoteForm>(); });
    ConnectOwnerWindow(SpeedButton7, this, QStringLiteral("没有学生记录,不能有学生附注资料"), notes,
                       [] { return std::make_unique<TSetStudentsNoteForm>(); });
    ConnectOwnerWindow(SpeedButton5, this, QStringLiteral("没有学生记录,不能有学生图片资料"), attachments,
                       [] { return std::make_unique<TSelectAttachmentForm>(StudentsPictureProfile()); });
    ConnectOwnerWindow(SpeedButton6, this, QStringLiteral("没有学生记录,不能有学生电子文档"), attachments,
                       [] { return std::make_unique<TSelectAttachmentForm>(StudentsFileProfile()); });
    // The pictures and documents go with the edit right.
    GiveRight(SpeedButton5, rcEdit);
    GiveRight(SpeedButton6, rcEdit);
    // The scores and the class teachers belong to later subsystems, reached through the
    // program's table of windows once they are there.
    ConnectWindowLink(SpeedButton9, ScoresLink, this, QVChild, [this] {
        return TLinkRequest{.MasterDataSet = Query,
                            .Rights = Rights,
                            .PrintFields = SheetPrintFields,
                            .LookupDataSets = {{QStringLiteral("CLASS_NAME"), QyYearClass}}};
    });
    ConnectWindowLink(SpeedButton1, ClassTeachersLink, this, QVChild,
                      [this] { return TLinkRequest{.MasterDataSet = Query, .Rights = Rights}; });
}

// Runs inside the row's delete transaction: what hangs on the student goes with it, the files
// only once the transaction has committed.
void TStudentsForm::QueryBeforeDelete() {
    const QString key = Query->FieldByName(QStringLiteral("STUDENTS_RECORD_ID"))->AsString();
    TDatabase& database = Query->Database();
    RemoveDependantsWithRecord(database, StudentKind, key);
}

// --------------------------------------------------------------------------- registration

void RegisterStudentsWindows() {
    QVWindowRegistry::RegisterWindow(QVWindowNames::StudentsForm,
                                     [](QWidget* owner) { return new TStudentsForm(owner); });
}

// --- printing

void TStudentsForm::button_printClick() {
    const int choice = ChooseOneOfTwo(QStringLiteral("打印多个学生资料列表"),
                                      QStringLiteral("打印单个学生登记表"), QStringLiteral("打印选择窗口"));
    if (choice == 0)
        return;
    if (choice == 1) {
        PrintThroughChooser({.Title = QStringLiteral("设置学生资料报表(报表模版)"),
                             .PrintIndex = QStringLiteral("StudentsForm1"),
                             .Fields = ListPrintFields,
                             .PrintDataSet = Query,
                             .Export = true,
                             .ExportDataSet = Query,
                             .ExportName = QStringLiteral("学生资料报表"),
                             .ExportNumbered = true,
                             .ExportFields = ExportColumns(ListPrintFields)},
                            this);
    } else {
        const bool prepared = PreparePrintRecord();
        PrintThroughChooser({.Title = QStringLiteral("设置学生登记表(报表模版)"),
                             .PrintIndex = QStringLiteral("StudentsForm2"),
                             .Fields = SheetPrintFields,
                             .PrintDataSet = prepared ? static_cast<TDataSet*>(QyPrint) : Query,
                             .ExportDataSet = QyPrint,
                             .ExportName = QStringLiteral("学生登记表")},
                            this);
    }
    // The prepared row is dropped, never written.
    m_sheet->Close();
}

bool TStudentsForm::PreparePrintRecord() {
    const bool prepared = m_sheet->Prepare({Query}, {QyYearClass});
    QyPrint = m_sheet->Query();
    return prepared;
}
