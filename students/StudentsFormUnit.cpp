#include "students/StudentsFormUnit.h"

#include "framework/QVDataSourceUnit.h"
#include "framework/QVFun.h"
#include "framework/QVGlobal.h"
#include "framework/QVNDBGrid.h"
#include "framework/QVQueryUnit.h"
#include "framework/QVThreadUnit.h"
#include "framework/QVTreeView.h"
#include "framework/QVValueFun.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TSession.h"
#include "platform/db/TTransaction.h"
#include "platform/db/TUpdateSQL.h"
#include "records/attachments/SelectAttachmentFormUnit.h"
#include "records/catalogue/CatalogueList.h"
#include "records/kinds/KindDelete.h"
#include "records/kinds/RecordKinds.h"
#include "records/kinds/WindowDelete.h"
#include "records/linked/WindowLinks.h"
#include "students/ClassNoteFormUnit.h"
#include "students/EditStudentsFormUnit.h"
#include "students/SelectStudentsYearRootFormUnit.h"
#include "students/SetStudentsFieldFormUnit.h"
#include "students/SetStudentsNoteFormUnit.h"
#include "students/StudentsBatch.h"
#include "students/StudentsListStatement.h"
#include "students/YearClassFormUnit.h"
#include "students/YearClassTree.h"
#include "students/profiles/StudentsAttachmentProfiles.h"
#include "students/profiles/StudentsCatalogueProfile.h"
#include "students/profiles/StudentsKinds.h"
#include "students/profiles/StudentsSheetProfile.h"
#include "windowkit/find/FindFormDialogUnit.h"
#include "windowkit/find/QVFindPickers.h"
#include "windowkit/forms/QVAppFun.h"
#include "windowkit/forms/QVButtonBar.h"
#include "windowkit/forms/QVChildUnit.h"
#include "windowkit/forms/QVFormCommands.h"
#include "windowkit/forms/QVGuards.h"
#include "windowkit/forms/QVWindowNames.h"
#include "windowkit/forms/QVWindowRegistry.h"

#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidgetItem>
#include <QTreeWidgetItemIterator>
#include <optional>

namespace {

const QString RootKey = QStringLiteral("G001");
const QString RootCaption = QStringLiteral("学年班级");
const QString ComposeStudents = QStringLiteral("学生资料管理");
const QString Unverified = QStringLiteral("未审核");
const QString DefaultOrder = QStringLiteral(" ORDER BY B.YEAR_CLASS_NAME,A.STUDENTS_ID,A.STUDENTS_NAME");
const QString NoRightsPrompt = QStringLiteral("您没有学年班级的编辑权限，不能增加新的学年班级");
// What changing the tree needs besides the list's add right: the edit right of the years and
// classes.
const TGuardRight YearClassEdit{ComposeStudents, QStringLiteral("学年班级录入编辑"), rcAdd};

const TWindowLink ScoresLink{.Window = QVWindowNames::StudentsSubjectForm,
                             .EmptyPrompt = QStringLiteral("没有学生资料,不能有学生考试成绩资料"),
                             .RightsGroup = ComposeStudents,
                             .RightsProgram = QStringLiteral("学生成绩录入编辑")};
const TWindowLink ClassTeachersLink{.Window = QVWindowNames::StudentsEmployeeForm,
                                    .EmptyPrompt = QStringLiteral("没有学生记录,不能有授课教师资料"),
                                    .AddRightOnly = true};

} // namespace

TStudentsForm::TStudentsForm(QWidget* owner)
    : TTreeListForm({}, owner)
    , m_yearClassQuery(std::make_unique<TQVQuery>(this)) {
    setObjectName(QStringLiteral("StudentsForm"));
    setWindowTitle(QStringLiteral("学生资料录入编辑窗口"));
    ComposeName = ComposeStudents;
    ProgramName = QStringLiteral("学生资料录入编辑");

    m_yearClassQuery->Name = QStringLiteral("QyYearClass");
    m_yearClassQuery->SetCachedUpdates(true);
    m_yearClassQuery->SetSQLText(QStringLiteral("SELECT  *  FROM  QV_YEAR_CLASS_TABLE"));
    QVChild->AddDataSet(m_yearClassQuery.get());

    Query->SetSQLText(
        QStringLiteral("SELECT B.YEAR_CLASS_NAME,A.* FROM QV_SHOW_STUDENTS_TABLE A,QV_YEAR_CLASS_TABLE B"));
    Query->SetTableName(QStringLiteral("QV_STUDENTS_TABLE"));
    Query->AddLookupField(QStringLiteral("CLASS_NAME"), QStringLiteral("YEAR_CLASS_ID"),
                          m_yearClassQuery.get(), QStringLiteral("YEAR_CLASS_ID"),
                          QStringLiteral("YEAR_CLASS_NAME"));
    UpdateSQL1->BuildForTable(Query->Database(), QStringLiteral("QV_STUDENTS_TABLE"),
                              {QStringLiteral("YEAR_CLASS_ID"), QStringLiteral("STUDENTS_RECORD_ID")});
    Query->AfterInsert = [this](TDataSet&) { queryAfterInsert(); };
    Query->BeforeDelete = [this](TDataSet&) { queryBeforeDelete(); };
    StampWhenWritten(Query, [this] { return newStudentRules(); });

    FindDialog()->Caption = QStringLiteral("学生资料");
    FindDialog()->PopupWindow = PickStudentsTextFieldByName;
    m_progress = new TQVThread(this);
    m_progress->setObjectName(QStringLiteral("QVThread"));
    m_progress->Caption = QStringLiteral("正在统计......");
    m_progress->Kind = crFind;

    buildControls();
    SetUpCatalogue(StudentsCatalogueProfile());
    SetUpSheet(StudentsSheetProfile(), {m_yearClassQuery.get()});
    connectLinkedWindows();
    Create();
}

TStudentsForm::~TStudentsForm() = default;

// ------------------------------------------------------------------------------ the frame

void TStudentsForm::buildControls() {
    button_save->setText(QStringLiteral("批处理"));
    button_cancel->setText(QStringLiteral("导入Excel"));
    OfferDesigner([] { return std::make_unique<TSetStudentsFieldForm>(); }, [this] { openStudents(); });
    button_check->setText(QStringLiteral("审核"));
    button_check->setVisible(true);
    // The batch and import commands go with the add right, whatever the list's state.
    GiveRight(button_save, rcAdd);
    GiveRight(button_cancel, rcAdd);

    Tree()->setContextMenuPolicy(Qt::CustomContextMenu);
    m_nodePanel = NamedPanel(TreePane(), "Panel5");
    m_nodePanel->setFixedHeight(24);
    PlaceUnderTree(m_nodePanel);
    m_nodeButton = new QToolButton(m_nodePanel);
    m_nodeButton->setObjectName(QStringLiteral("SpeedButton8"));
    m_nodeButton->setText(QStringLiteral("学年班级录入编辑"));
    m_nodeButton->setGeometry(0, 0, 220, 24);
    m_nodeMenu = new QMenu(this);
    m_nodeMenu->setObjectName(QStringLiteral("PopupMenu"));
    m_addNode = m_nodeMenu->addAction(QStringLiteral("增加学年班级"));
    m_addNode->setObjectName(QStringLiteral("MenuItem1"));
    m_editNode = m_nodeMenu->addAction(QStringLiteral("修改学年班级"));
    m_editNode->setObjectName(QStringLiteral("MenuItem2"));
    m_deleteNode = m_nodeMenu->addAction(QStringLiteral("删除学年班级"));
    m_deleteNode->setObjectName(QStringLiteral("MenuItem3"));
    // The tree's commands go with the add right, asked again at each click.
    GiveRight(m_nodePanel, rcAdd);
    ConnectCommand(m_addNode, rcAdd, [this] { addNode(); });
    ConnectCommand(m_editNode, rcAdd, [this] { editNode(); });
    ConnectCommand(m_deleteNode, rcAdd, [this] { deleteNode(); });
    // The school year and class editor changes the tree: it needs the edit right of the years
    // and classes besides, which every command of the tree asks at its click (mayChangeNodes).
    for (QAction* road : {m_addNode, m_editNode})
        NameRoad(road, {YearClassEdit});

    // The two button bars stay centred under the grid.
    QFrame* classBar = AddButtonBar("Panel7", "Panel8", 24);
    m_classNote = BarButton(classBar, "SpeedButton2", QStringLiteral("班级资料"));
    m_classTeachers = BarButton(classBar, "SpeedButton1", QStringLiteral("授课教师资料"));
    QFrame* studentBar = AddButtonBar("Panel6", "Panel3", 22);
    m_studentNote = BarButton(studentBar, "SpeedButton7", QStringLiteral("学生附注"));
    m_pictures = BarButton(studentBar, "SpeedButton5", QStringLiteral("学生图片资料"));
    m_documents = BarButton(studentBar, "SpeedButton6", QStringLiteral("学生电子文档"));
    m_scores = BarButton(studentBar, "SpeedButton9", QStringLiteral("学生考试成绩"));

    // The grid's look.
    Grid()->SetColor(0xFF97CB);
    MarkRows(
        [this](int row) {
            const TField* status = Query->FindField(QStringLiteral("STATUS"));
            return status && Query->RowText(row, status) == Unverified;
        },
        0xDCFFD0, 0xF2FED8);
    Grid()->OnDblClick = [this] { openEditor(false); };
    DS->ButtonNew = button_close;

    connect(Tree(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& point) { m_nodeMenu->popup(Tree()->viewport()->mapToGlobal(point)); });
    connect(m_nodeButton, &QToolButton::clicked, this,
            [this] { m_nodeMenu->popup(m_nodeButton->mapToGlobal(QPoint(0, m_nodeButton->height()))); });
}

TCommandButtons TStudentsForm::CommandButtons() const {
    // The batch command and the import have no keys.
    TCommandButtons buttons = TTreeListForm::CommandButtons();
    buttons.Save = nullptr;
    buttons.Cancel = nullptr;
    return buttons;
}

// ----------------------------------------------------------------------- creation and show

void TStudentsForm::FormCreate() {
    TTreeListForm::FormCreate();
    m_autoStudentsId = IsSysOptionOn(QStringLiteral("学生学号"));
    Query->UpDateTable = true;
    // A verified student is neither edited nor deleted until he is verified back.
    Query->ActiveStatus = true;
    Query->SetStatusEditValue(Unverified);

    TCheckData recordId;
    recordId.Groups[0] = {.FieldName = QStringLiteral("STUDENTS_RECORD_ID"),
                          .CheckField = QStringLiteral("STUDENTS_RECORD_ID"),
                          .Kind = QStringLiteral("C")};
    recordId.BaseSQL = QStringLiteral("SELECT STUDENTS_RECORD_ID FROM QV_STUDENTS_TABLE WHERE ");
    recordId.TriggerField = QStringLiteral("STUDENTS_RECORD_ID");
    recordId.Message = QStringLiteral("纪录编号重复");
    recordId.RefuseIfFound = true;
    recordId.Always = true;
    // Two students of a class never share a number, as the import and the batch copy and move
    // keep it: a number typed or changed is refused while another student of the class holds it,
    // and never swapped for the counter's next. The counter's own number, left as it gave it, is
    // drawn again while any student holds it (another copy may have given it meanwhile).
    TCheckData number;
    number.Groups[0] = {.FieldName = QStringLiteral("STUDENTS_ID"),
                        .CheckField = QStringLiteral("STUDENTS_ID"),
                        .Kind = QStringLiteral("C")};
    number.Groups[1] = {.FieldName = QStringLiteral("YEAR_CLASS_ID"),
                        .CheckField = QStringLiteral("YEAR_CLASS_ID"),
                        .Kind = QStringLiteral("C")};
    number.BaseSQL = QStringLiteral("SELECT STUDENTS_RECORD_ID FROM QV_STUDENTS_TABLE WHERE ");
    number.TriggerField = QStringLiteral("STUDENTS_ID");
    number.RefuseIfFound = true;
    number.SkipIfEmpty = true;
    number.NoRenumber = true;
    // Under the caption of the list's school year, that of the class the student is saved in.
    number.MessageFor = [this](const QString& value) {
        return ClassHoldsNumberMessage(CatalogueCaption(Catalogue().Rows(), QStringLiteral("STUDENTS_ID")),
                                       value);
    };
    // A student is saved only into a class that is there: another copy of the program may have
    // deleted it since the tree was read.
    TCheckData yearClass;
    yearClass.Groups[0] = {.FieldName = QStringLiteral("YEAR_CLASS_ID"),
                           .CheckField = QStringLiteral("YEAR_CLASS_ID"),
                           .Kind = QStringLiteral("C")};
    yearClass.BaseSQL = QStringLiteral("SELECT YEAR_CLASS_ID FROM QV_YEAR_CLASS_TABLE WHERE ");
    yearClass.TriggerField = QStringLiteral("YEAR_CLASS_ID");
    yearClass.Message = ClassGoneMessage();
    Query->SetCheckData(TCheckDataArray{yearClass, recordId, number});
    // Nor into a class that took the code of the one the tree shows.
    Query->OwnerTree = Tree();
    Query->OwnerTreeTable = RecordKinds::Find(YearClassKind).Table;

    m_yearId = RootKey;
    m_yearClassQuery->OpenQuery();
    HookYearClassTree(*Tree());
    Tree()->OnChange = [this](QTreeWidgetItem* node) { treeChange(node); };
    m_nodeKey = RootKey;
}

void TStudentsForm::FormShow() {
    TTreeListForm::FormShow();
    SetupQuery(m_yearClassQuery.get());

    QString yearName;
    if (ChooseStartingYear(*Tree(), m_nodeKey, yearName)) {
        m_nodeCaption = yearName;
        m_yearId = m_nodeKey.left(3);
    }
    if (m_yearId.isEmpty())
        m_yearId = RootKey;
    loadCatalogue();

    if (!RunFind()) {
        SetFind(QStringLiteral("STUDENTS_RECORD_ID ='STUDENTS_RECORD_ID'"));
        SetOrderBy(QStringLiteral(" ORDER BY STUDENTS_NAME"));
    }
    openStudents();
}

void TStudentsForm::button_findClick() {
    RunFind([this] { openStudents(); });
}

// --------------------------------------------------------------------------- the catalogue

void TStudentsForm::loadCatalogue() {
    Catalogue().Load(m_yearId, IsSchoolYear(m_yearId));
    ApplyCatalogue();
}

// --------------------------------------------------------------------------- the list

int TStudentsForm::selectedLevel() const {
    const QTreeWidgetItem* node = Tree()->currentItem();
    return node ? TQVTreeView::NodeLevel(node) : 0;
}

void TStudentsForm::ReadListAgain() {
    Query->CloseQuery();
    ForgetList();
    openStudents();
}

void TStudentsForm::openStudents() {
    ReleaseList();
    if (Query->Editing())
        return;
    if (ListIsOpenFor(m_nodeKey))
        return;
    const int level = selectedLevel();
    // A list reopened on its node (after a layout change or a find) shows that node's
    // students again.
    const QString nodeCondition = level != 0 ? YearClassCodeCondition(m_nodeKey, level, QStringLiteral("A"))
                                             : QStringLiteral("A.YEAR_CLASS_ID = 'NO'");
    ListOpenedFor(m_nodeKey);
    ChooseOrder(DefaultOrder);
    Query->CloseQuery();
    Query->SetSQLText(StudentsListSQL(level == 0, FindCondition(), nodeCondition) + OrderBy());
    Query->OpenQuery();
}

// ------------------------------------------------------------- commands on many students

void TStudentsForm::button_checkClick() {
    TStudentsBatchCommands(*this, [this] { return MayUseCommand(button_check); }).Verify();
}

void TStudentsForm::button_saveClick() {
    TStudentsBatchCommands(*this, [this] { return MayUseCommand(button_save); }).Batch();
}

void TStudentsForm::button_cancelClick() {
    TStudentsBatchCommands(*this, [this] { return MayUseCommand(button_cancel); }).Import();
}

bool TStudentsForm::RequireClass() {
    // Only the root: no school year has been entered yet.
    if (GetSqlNumber(TSession::MainDatabaseName,
                     QStringLiteral("SELECT COUNT(*) FROM QV_YEAR_CLASS_TABLE")) == 0) {
        ShowPrompt(QStringLiteral("必须先录入学年班级资料"));
        m_addNode->trigger();
        return false;
    }
    if (selectedLevel() == 0 || m_currentClassName.isEmpty()) {
        ShowPrompt(QStringLiteral(
            "必须选择学年班级树节点的第三级节点,就是选择班级节点,就是要先选择录入的学生是哪个班的"));
        return false;
    }
    return true;
}

// --------------------------------------------------------------------- the record editor

void TStudentsForm::button_addClick() {
    // A student goes into the class the tree shows, not into whatever class took its code since.
    if (RequireClass() && nodeStands(Tree()->currentItem()))
        openEditor(true);
}

void TStudentsForm::button_editClick() {
    if (!Query->Active() || Query->IsEmpty())
        return;
    openEditor(false);
}

void TStudentsForm::openEditor(bool addOnShow) {
    TEditStudentsForm editor(this);
    editor.CurrentClassName = m_currentClassName;
    editor.AddOnShow = addOnShow;
    editor.BeforeCopy = [this](const QString& classKey) { m_insertClass = classKey; };
    ShowEditor(editor);
}

QList<TInsertData> TStudentsForm::newStudentRules() {
    // A new student is numbered within its class.
    const QString classKey = insertClass();
    QList<TInsertData> rules{
        {.FieldName = QStringLiteral("STUDENTS_RECORD_ID"),
         .Width = 12,
         .Kind = QStringLiteral("T"),
         .Prefix = QStringLiteral("E")},
        {.FieldName = QStringLiteral("STUDENTS_ORDER_ID"),
         .Caption = QStringLiteral("序号"),
         .Condition = QStringLiteral("YEAR_CLASS_ID = ") + QuotedStr(classKey),
         .Width = 5,
         .Kind = QStringLiteral("C"),
         .Prefix = YearClassNumberPrefix(classKey)},
    };
    if (m_autoStudentsId)
        rules.append({.FieldName = QStringLiteral("STUDENTS_ID"),
                      .Caption = CatalogueCaption(Catalogue().Rows(), QStringLiteral("STUDENTS_ID")),
                      .Width = 5,
                      .Kind = QStringLiteral("C")});
    return rules;
}

QString TStudentsForm::insertClass() const {
    return m_insertClass.isEmpty() ? m_nodeKey : m_insertClass;
}

void TStudentsForm::queryAfterInsert() {
    Query->FieldByName(QStringLiteral("STATUS"))->SetAsString(Unverified);
    Query->FieldByName(QStringLiteral("YEAR_CLASS_ID"))->SetAsString(insertClass());
    m_insertClass.clear();
}

// Runs inside the row's delete transaction: what hangs on the student goes with it, the files
// only once the transaction has committed.
void TStudentsForm::queryBeforeDelete() {
    const QString key = Query->FieldByName(QStringLiteral("STUDENTS_RECORD_ID"))->AsString();
    TDatabase& database = Query->Database();
    DeleteDependantsOrAbort(database, StudentKind, key);
}

// --------------------------------------------------------------------------- the tree

void TStudentsForm::treeChange(QTreeWidgetItem* node) {
    if (!node) {
        Query->CloseQuery();
        m_nodeKey = RootKey;
        m_nodeCaption = RootCaption;
        m_yearId = RootKey;
        return;
    }
    m_nodeKey = Tree()->GetNodeKey(node);
    m_nodeCaption = Tree()->GetNodeCaption(node);
    const QString newYear = m_nodeKey.left(3);
    m_currentClassName = TQVTreeView::NodeLevel(node) == 3 ? m_nodeCaption : QString();
    if (ListHeld())
        return;
    // Another school year's fields: the kit drops the find and the order made on this one's.
    if (m_yearId != newYear) {
        m_yearId = newYear;
        loadCatalogue();
    }
    openStudents();
}

bool TStudentsForm::mayChangeNodes() const {
    const bool held =
        QVChild->GetRights(YearClassEdit.Group, YearClassEdit.Program, GUserId).Holds(YearClassEdit.Right);
    if (!held)
        ShowPrompt(NoRightsPrompt);
    return held;
}

QTreeWidgetItem* TStudentsForm::selectedNode() const {
    QTreeWidgetItem* node = Tree()->currentItem();
    if (!node)
        ShowPrompt(QStringLiteral("必须选择一个学年班级(节点)"));
    else if (TQVTreeView::NodeLevel(node) == 0)
        ShowPrompt(QStringLiteral("当前节点不是学年班级(节点)"));
    else
        return node;
    return nullptr;
}

void TStudentsForm::addNode() {
    if (!mayChangeNodes())
        return;
    if (selectedLevel() == 3) {
        ShowPrompt(QStringLiteral("学年班级只能有三级，第一级学年、第二级年级、第三级班级"));
        return;
    }
    // A node is added under the node the tree shows, and renamed only as the tree shows it.
    if (selectedLevel() == 0 || nodeStands(Tree()->currentItem()))
        runNodeEditor(true);
}

void TStudentsForm::editNode() {
    if (!mayChangeNodes())
        return;
    if (QTreeWidgetItem* node = selectedNode(); node && nodeStands(node))
        runNodeEditor(false);
}

bool TStudentsForm::nodeStands(QTreeWidgetItem* node) {
    try {
        if (Tree()->StandsAsShown(node, nodeRule()))
            return true;
    } catch (const std::exception& error) {
        ShowFailure(QStringLiteral("学年班级数据读取过程发生错误"), error);
        return false;
    }
    followTree();
    return false;
}

void TStudentsForm::runNodeEditor(bool adding) {
    const int level = selectedLevel();
    {
        TYearClassForm editor(this);
        editor.TreeView = Tree();
        editor.NodeLevel = level;
        editor.NodeId = m_nodeKey;
        editor.AddOnShow = adding;
        editor.EditOnShow = !adding;
        // The editor writes the years and classes by their program's rights, asked again at
        // each save.
        editor.Rights = QVChild->GetRights(YearClassEdit.Group, YearClassEdit.Program, GUserId);
        editor.exec();
    }
    // A save refused as another copy deleted or changed the node meanwhile: the tree as the
    // table stands.
    if (QTreeWidgetItem* node = Tree()->currentItem(); node && TQVTreeView::NodeLevel(node) > 0)
        followStoredNode(node);
    followRenamedNodes();
    // The list's class names change with a class added under a grade or a class renamed.
    if (level == (adding ? 2 : 3))
        ReadLookupsAgain(m_yearClassQuery.get());
}

void TStudentsForm::deleteNode() {
    if (!mayChangeNodes())
        return;
    QTreeWidgetItem* node = selectedNode();
    if (!node)
        return;
    const QString key = Tree()->GetNodeKey(node);
    // The node as the table holds it, not as the tree read it, which may be hours old: another
    // copy of the program may have added a node under it or put students into it since, or
    // deleted it and given its code to a node of its own.
    const TRecordPlaceRule rule = nodeRule();
    if (!nodeStands(node))
        return;
    TNodeContents asked;
    try {
        asked = ReadNodeContents(TDatabase::byName(TSession::MainDatabaseName), rule, key)
                    .value_or(TNodeContents());
    } catch (const std::exception& error) {
        ShowFailure(QStringLiteral("学年班级数据删除过程发生错误"), error);
        return;
    }
    if (node->childCount() > 0 || !asked.Children.isEmpty()) {
        ShowPrompt(QStringLiteral("请先删除该学年班级(节点)的下级学年班级(节点)"));
        return;
    }
    if (!asked.Members.isEmpty()) {
        ShowPrompt(QStringLiteral("该学年班级(节点)还有学生资料，不能删除"));
        return;
    }
    // Asked again once answered: the right may have gone while the question waited.
    if (!AskDeleteYesNo(QStringLiteral("是否删除学年班级：") + node->text(0)) || !mayChangeNodes())
        return;
    if (!deleteNodeRows(rule, key, TQVTreeView::NodeLevel(node), asked)) {
        followStoredNode(node);
        followTree();
        return;
    }
    ReadLookupsAgain(m_yearClassQuery.get());
    Tree()->DeleteNode(node, false);
}

TRecordPlaceRule TStudentsForm::nodeRule() {
    return RecordKinds::PlaceRule(RecordKinds::Find(YearClassKind).Table);
}

void TStudentsForm::followStoredNode(QTreeWidgetItem* node) {
    try {
        Tree()->FollowStoredNode(node, nodeRule());
    } catch (const std::exception& error) {
        ShowFailure(QStringLiteral("学年班级数据读取过程发生错误"), error);
    }
}

void TStudentsForm::followTree() {
    // A node the tree dropped or renamed as the table stands: the class names of the list too.
    followRenamedNodes();
    ReadLookupsAgain(m_yearClassQuery.get());
}

void TStudentsForm::followRenamedNodes() {
    // The node editor relabels the nodes it renamed; the window reads a node's caption from
    // its record, which follows here, and keeps the selected node's in its own fields.
    for (QTreeWidgetItemIterator it(Tree()); *it; ++it) {
        if (!TQVTreeView::IsPlaceholder(*it) && Tree()->GetNodeCaption(*it) != (*it)->text(0))
            Tree()->SetNodeCaption(*it, (*it)->text(0));
    }
    if (const QTreeWidgetItem* node = Tree()->currentItem()) {
        m_nodeCaption = Tree()->GetNodeCaption(node);
        m_currentClassName = TQVTreeView::NodeLevel(node) == 3 ? m_nodeCaption : QString();
    }
}

bool TStudentsForm::deleteNodeRows(const TRecordPlaceRule& rule, const QString& key, int level,
                                   const TNodeContents& asked) {
    TDatabase& database = TDatabase::byName(TSession::MainDatabaseName);
    try {
        std::optional<TTransaction> transaction(std::in_place, database);
        // Gone only with what the office was asked about, as the table holds it at the write.
        if (const QString refusal = NodeDeleteRefusal(database, rule, key, asked); !refusal.isEmpty()) {
            transaction.reset();
            ShowPrompt(refusal);
            return false;
        }
        // A class takes its note, documents, pictures and teachers with it, a school year its
        // catalogues, stored list layouts and import map, so that a new node under a freed code
        // starts empty.
        QStringList files;
        DeleteRecord(database, YearClassKind, key, files);
        for (const QString& file : std::as_const(files))
            transaction->removeFileAfterCommit(file);
        transaction->commit();
    } catch (const std::exception& error) {
        if (m_yearClassQuery->Editing())
            m_yearClassQuery->CancelRecord();
        ShowFailure(QStringLiteral("学年班级数据删除过程发生错误"), error);
        return false;
    }
    // A new year under the freed code starts with the default layout: nothing of the deleted
    // year's list is written back under its code.
    if (level == 1)
        Catalogue().Forget(key);
    return true;
}

// --------------------------------------------------------------------------- linked windows

void TStudentsForm::connectLinkedWindows() {
    // The students' own notes and attachments: the notes with the list's rights, the pictures
    // and documents with its rights to add and browse only (AddAndBrowseOnly).
    auto notes = [this] { return TOwnerRequest{.MasterDataSet = Query, .Rights = Rights}; };
    auto attachments = [this] {
        return TOwnerRequest{.MasterDataSet = Query, .Rights = Rights.AddAndBrowseOnly()};
    };
    for (QToolButton* button : {m_classNote, m_studentNote})
        button->setEnabled(true);
    // The notes open to every user of the list; the class's documents and pictures behind the
    // class note guard themselves.
    ConnectOwnerWindow(m_classNote, this, QStringLiteral("没有学生记录,不能有学生班级资料"), {}, notes,
                       [] { return std::make_unique<TClassNoteForm>(); });
    ConnectOwnerWindow(m_studentNote, this, QStringLiteral("没有学生记录,不能有学生附注资料"), {}, notes,
                       [] { return std::make_unique<TSetStudentsNoteForm>(); });
    ConnectOwnerWindow(m_pictures, this, QStringLiteral("没有学生记录,不能有学生图片资料"),
                       StudentsPictureProfile().OpeningRights(), attachments,
                       [] { return std::make_unique<TSelectAttachmentForm>(StudentsPictureProfile()); });
    ConnectOwnerWindow(m_documents, this, QStringLiteral("没有学生记录,不能有学生电子文档"),
                       StudentsFileProfile().OpeningRights(), attachments,
                       [] { return std::make_unique<TSelectAttachmentForm>(StudentsFileProfile()); });
    // The pictures and documents go with the edit right.
    GiveRight(m_pictures, rcEdit);
    GiveRight(m_documents, rcEdit);
    // The scores and the class teachers belong to later subsystems, reached through the
    // program's table of windows once they are there.
    ConnectWindowLink(m_scores, ScoresLink, this, QVChild, [this] {
        return TLinkRequest{.MasterDataSet = Query,
                            .Rights = Rights,
                            .PrintFields = Columns().SheetPrintFields,
                            .LookupDataSets = {{QStringLiteral("CLASS_NAME"), m_yearClassQuery.get()}}};
    });
    ConnectWindowLink(m_classTeachers, ClassTeachersLink, this, QVChild,
                      [this] { return TLinkRequest{.MasterDataSet = Query, .Rights = Rights}; });
}

// --------------------------------------------------------------------------- printing

void TStudentsForm::button_printClick() {
    PrintListOrSheet({.ListChoice = QStringLiteral("打印多个学生资料列表"),
                      .SheetChoice = QStringLiteral("打印单个学生登记表"),
                      .List = {.Title = QStringLiteral("设置学生资料报表(报表模版)"),
                               .PrintIndex = QStringLiteral("StudentsForm1"),
                               .Export = true,
                               .ExportName = QStringLiteral("学生资料报表"),
                               .ExportNumbered = true},
                      .Sheet = {.Title = QStringLiteral("设置学生登记表(报表模版)"),
                                .PrintIndex = QStringLiteral("StudentsForm2"),
                                .ExportName = QStringLiteral("学生登记表")}});
}

// --------------------------------------------------------------------------- registration

void RegisterStudentsWindows() {
    QVWindowRegistry::RegisterWindow(QVWindowNames::StudentsForm,
                                     [](QWidget* owner) { return new TStudentsForm(owner); });
}
