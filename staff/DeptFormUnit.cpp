/*
 * Shows the rows of SYS_COMPANY_TABLE as a tree with one record beside it, and lets the user add,
 * edit, delete and print departments. Selecting a node sets CurrentNode and CurrentKey and loads
 * that row into Query, the dataset behind the edit boxes. For a department, add, edit and delete
 * first compare the node with the stored row, then hand over to the base form; a successful write
 * is followed by updates to the tree and the staff register. EditingSchool tells the insert, edit
 * and save steps whether the root or a department is being written, so it is set before they run.
 */
#include "staff/DeptFormUnit.h"

#include "framework/QVAuditColumns.h"
#include "framework/QVDataSourceUnit.h"
#include "framework/QVEditUnit.h"
#include "framework/QVFun.h"
#include "framework/QVGlobal.h"
#include "framework/QVPlaceWidget.h"
#include "framework/QVQueryUnit.h"
#include "framework/QVRecordPlace.h"
#include "framework/QVTreeView.h"
#include "platform/base/Exceptions.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"
#include "platform/db/TSession.h"
#include "platform/print/TListReport.h"
#include "staff/CompanyTree.h"
#include "staff/EmployeeFormUnit.h"
#include "windowkit/choose/QVChooseFun.h"
#include "windowkit/forms/QVAppFun.h"
#include "windowkit/forms/QVChildUnit.h"
#include "windowkit/forms/QVFormCommands.h"
#include "windowkit/forms/QVListPreview.h"
#include "windowkit/forms/QVProductTitle.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSet>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

namespace {

// Code of the root's row, and the PRIOR_ID of the first level of departments. CurrentKey in the
// header starts from the same literal, so the two must change together.
const QString School = QStringLiteral("G001");
// The school row's parent key, which no department has.
const QString AboveSchool = QStringLiteral("G002");
const QString ReportTitle = QStringLiteral("公司部门资料");
// Has to match the alias in the print query's SELECT, since the rows are filled and listed by this
// name.
const QString PrintName = QStringLiteral("DEPT_NAME");
// Levels count from the root at 0, so a node at level 4 takes no further child.
constexpr int DeepestLevel = 4;

TFieldsData describe(const char* column, const QString& caption, const char* kind, bool required) {
    return TFieldsData{.FieldName = QLatin1String(column),
                       .Caption = caption,
                       .Kind = QLatin1String(kind),
                       .Required = required,
                       .Visible = true};
}

// A caption at the left of its box and the box, bound to the column.
TQVDBEdit* boundEdit(QWidget* parent, TQVDataSource* dataSource, const char* name, const QString& caption,
                     const QString& column, const QRect& box) {
    auto* label = new QLabel(caption, parent);
    // The caption starts 82 pixels left of the box and is 78 wide, which leaves a gap of 4: a box
    // at 90 has its caption from 8 to 86. A box therefore needs at least 82 free pixels on its
    // left.
    label->setGeometry(box.left() - 82, box.top(), 78, box.height());
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* edit = PlaceWidget<TQVDBEdit>(parent, name, box);
    edit->SetDataSource(dataSource);
    edit->SetDataField(column);
    label->setBuddy(edit);
    return edit;
}

// A null node is not a root, so with nothing selected showPanelOf brings the department panel
// forward.
bool isRoot(const QTreeWidgetItem* node) {
    return node && !node->parent();
}

} // namespace

// m_printQuery owns the print dataset and QyPrint only points to it. FormCreate opens that dataset
// and uses the tree and the order number box, so all of them have to exist before it runs.
TDeptForm::TDeptForm(QWidget* owner)
    : TQVDForm(owner)
    , m_printQuery(std::make_unique<TQuery>()) {
    setObjectName(QStringLiteral("DeptForm"));
    setWindowTitle(QStringLiteral("公司部门资料录入编辑窗口"));
    setMinimumHeight(498);
    // The maximum is raised, never lowered: a smaller maximum taken over from the base form would
    // conflict with the minimum just set.
    setMaximumHeight(std::max(maximumHeight(), 498));
    resize(width(), 498);
    ComposeName = QStringLiteral("基本资料录入编辑");
    ProgramName = QStringLiteral("学校部门录入编辑");
    button_find->setVisible(false);

    Query->SetTableName(QStringLiteral("SYS_COMPANY_TABLE"));
    // A row is found by its old code and its old parent.
    UpdateSQL1->BuildForTable(Query->Database(), QStringLiteral("SYS_COMPANY_TABLE"),
                              {QStringLiteral("COMPANY_ID"), QStringLiteral("PRIOR_ID")});
    Query->AfterInsert = [this](TDataSet&) { QueryAfterInsert(); };
    Query->AfterEdit = [this](TDataSet&) { QueryAfterEdit(); };
    // Covers the end of an edit as well as its start, whether by save or cancel, so the tree is
    // locked and released in one place.
    DS->OnStateChange = [this](TDataSource&) { DSStateChange(); };

    // The print rows: a dataset of the three printed columns that reads no row and writes none.
    // The name column is named after no table's column, so that it takes no stored width: an
    // indented, numbered name is longer than the stored one.
    QyPrint = m_printQuery.get();
    QyPrint->Name = QStringLiteral("QyPrint");
    QyPrint->DatabaseName = TSession::MainDatabaseName;
    QyPrint->SetCachedUpdates(true);
    QyPrint->SetSQLText(
        QStringLiteral("SELECT '' AS DEPT_NAME, '' AS COMPANY_PHONE, '' AS NOTE WHERE 1 = 0"));
    QVChild->AddDataSet(QyPrint, 1);

    buildPanels();
    Create();
}

// Defined here because std::unique_ptr needs the complete TQuery to delete it, and the header only
// forward-declares that type.
TDeptForm::~TDeptForm() = default;

// The department and school panels lie in the same stacked widget and bind to the same data
// source. COMPANY_NAME, COMPANY_PHONE and NOTE have a box in each, so switching panels changes the
// view of a row, not the row.
void TDeptForm::buildPanels() {
    auto* layout = new QHBoxLayout(Panel1);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel6 = new QFrame(Panel1);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    Panel6->setFixedWidth(351);
    Panel6->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* treeBox = new QVBoxLayout(Panel6);
    treeBox->setContentsMargins(2, 2, 2, 2);
    QVTreeView = new TQVTreeView(Panel6);
    QVTreeView->setObjectName(QStringLiteral("QVTreeView"));
    QVTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    treeBox->addWidget(QVTreeView);
    layout->addWidget(Panel6);

    Panel2 = new QFrame(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedWidth(403);
    auto* right = new QVBoxLayout(Panel2);
    right->setContentsMargins(4, 0, 4, 0);
    right->setSpacing(2);
    m_front = new QStackedWidget(Panel2);
    m_front->setObjectName(QStringLiteral("PanelFront"));
    right->addWidget(m_front, 1);
    layout->addWidget(Panel2);

    Panel4 = new QGroupBox(QStringLiteral("部门资料"), m_front);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    QVDBEdit3 =
        boundEdit(Panel4, DS, "QVDBEdit3", QStringLiteral("序号"), "ORDER_ID", QRect(90, 34, 100, 21));
    QVDBEdit3->EditType = etInteger;
    QVDBEdit1 = boundEdit(Panel4, DS, "QVDBEdit1", QStringLiteral("部门名称"), "COMPANY_NAME",
                          QRect(90, 66, 290, 21));
    QVDBEdit1->SetMaxLength(20);
    QVDBEdit2 = boundEdit(Panel4, DS, "QVDBEdit2", QStringLiteral("部门电话"), "COMPANY_PHONE",
                          QRect(90, 98, 290, 21));
    QVDBEdit5 = boundEdit(Panel4, DS, "QVDBEdit5", QStringLiteral("备注"), "NOTE", QRect(90, 130, 290, 21));
    // The order number box is created first but comes third when tabbing: name, phone, order
    // number, note.
    setTabOrder(QVDBEdit1, QVDBEdit2);
    setTabOrder(QVDBEdit2, QVDBEdit3);
    setTabOrder(QVDBEdit3, QVDBEdit5);
    m_front->addWidget(Panel4);

    Panel5 = new QGroupBox(QStringLiteral("公司资料"), m_front);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    // Each entry holds the address of a member pointer, so the loop below can both create the box
    // and fill in the member that other methods use for focus and text.
    const struct {
        TQVDBEdit** edit;
        const char* name;
        const char* caption;
        const char* column;
    } school[] = {{&QVDBEdit4, "QVDBEdit4", "公司名称", "COMPANY_NAME"},
                  {&QVDBEdit6, "QVDBEdit6", "邮编", "COMPANY_POSTCODE"},
                  {&QVDBEdit7, "QVDBEdit7", "传真", "COMPANY_FAX"},
                  {&QVDBEdit8, "QVDBEdit8", "电话", "COMPANY_PHONE"},
                  {&QVDBEdit9, "QVDBEdit9", "单位地址", "COMPANY_ADDRESS"},
                  {&QVDBEdit10, "QVDBEdit10", "E_MAIL", "COMPANY_EMAIL"},
                  {&QVDBEdit11, "QVDBEdit11", "开户银行", "COMPANY_BANK"},
                  {&QVDBEdit12, "QVDBEdit12", "公司帐号", "ACCOUNT_NUMBER"},
                  {&QVDBEdit13, "QVDBEdit13", "备注", "NOTE"}};
    // Rows are 30 pixels apart from 34 on, which puts the ninth and last box at 274.
    int top = 34;
    for (const auto& entry : school) {
        *entry.edit = boundEdit(Panel5, DS, entry.name, QString::fromUtf8(entry.caption), entry.column,
                                QRect(90, top, 290, 21));
        top += 30;
    }
    m_front->addWidget(Panel5);

    Panel3 = new QFrame(Panel2);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFixedHeight(68);
    Panel3->setFrameStyle(QFrame::Panel | QFrame::Raised);
    const struct {
        const char* name;
        const char* caption;
        QLatin1String column;
        QRect box;
    } audit[] = {{"QVDBEdit14", "修改人员", AuditColumn::EditName, QRect(86, 9, 100, 21)},
                 {"QVDBEdit15", "修改日期", AuditColumn::EditDate, QRect(284, 9, 100, 21)},
                 {"QVDBEdit16", "建档人员", AuditColumn::CreateName, QRect(86, 38, 100, 21)},
                 {"QVDBEdit17", "建档日期", AuditColumn::CreateDate, QRect(284, 38, 100, 21)}};
    for (const auto& entry : audit)
        boundEdit(Panel3, DS, entry.name, QString::fromUtf8(entry.caption), entry.column, entry.box)->Tag =
            tgDisplayPlain;
    right->addWidget(Panel3);
}

void TDeptForm::FormCreate() {
    TQVDForm::FormCreate();
    Query->SetFieldsData(
        TFieldsDataArray(QList<TFieldsData>{
                             describe("ORDER_ID", QStringLiteral("序号"), "C", true),
                             describe("COMPANY_ID", QStringLiteral("纪录编号"), "C", true),
                             describe("COMPANY_NAME", QStringLiteral("单位名称"), "C", true),
                             describe("COMPANY_ADDRESS", QStringLiteral("单位地址"), "C", false),
                             describe("COMPANY_POSTCODE", QStringLiteral("邮编"), "C", false),
                             describe("COMPANY_PHONE", QStringLiteral("电话"), "C", false),
                             describe("COMPANY_FAX", QStringLiteral("传真"), "C", false),
                             describe("COMPANY_EMAIL", QStringLiteral("电子邮箱"), "C", false),
                             describe("ACCOUNT_NUMBER", QStringLiteral("银行账号"), "C", false),
                             describe("COMPANY_BANK", QStringLiteral("开户银行"), "C", false),
                             describe("PRIOR_ID", QStringLiteral("PRIOR_ID"), "C", true),
                             describe("NOTE", QStringLiteral("备注"), "C", false),
                         } +
                         AuditColumns(false)));
    // An order number has to be unique among siblings only, hence the parent in the first group: 2
    // may stand under two different parents, but a second 2 under the same parent is a duplicate.
    TCheckData order;
    order.Groups[0] = {.FieldName = QStringLiteral("PRIOR_ID"),
                       .CheckField = QStringLiteral("PRIOR_ID"),
                       .Kind = QStringLiteral("C")};
    order.Groups[1] = {.FieldName = QStringLiteral("ORDER_ID"),
                       .CheckField = QStringLiteral("ORDER_ID"),
                       .Kind = QStringLiteral("C")};
    order.TriggerField = QStringLiteral("ORDER_ID");
    order.BaseSQL = QStringLiteral("SELECT COMPANY_ID FROM SYS_COMPANY_TABLE WHERE ");
    order.Message = QStringLiteral("序号重复");
    order.FocusControl = QVDBEdit3;
    order.RefuseIfFound = true;
    // A code has to be unique in the whole table, so this check has no parent group. It names no
    // focus control either, because the code has no box on the window.
    TCheckData code;
    code.Groups[0] = {.FieldName = QStringLiteral("COMPANY_ID"),
                      .CheckField = QStringLiteral("COMPANY_ID"),
                      .Kind = QStringLiteral("C")};
    code.TriggerField = QStringLiteral("COMPANY_ID");
    code.BaseSQL = QStringLiteral("SELECT COMPANY_ID FROM SYS_COMPANY_TABLE WHERE ");
    code.Message = QStringLiteral("纪录编号重复");
    code.RefuseIfFound = true;
    Query->SetCheckData(TCheckDataArray{order, code});

    // The code and order number count among the parent's children; the add command names them.
    // A member of staff may still name a code none of them holds any more (written into a
    // department deleted meanwhile, or by an older version of the program, or into a department
    // below one deleted): a new department given that code would silently take him, and could
    // then never be deleted.
    m_insertData = {
        TInsertData{.FieldName = QStringLiteral("COMPANY_ID"),
                    .Width = 3,
                    .Kind = QStringLiteral("C"),
                    .NamedBy = {{QStringLiteral("QV_EMPLOYEE_TABLE"), QStringLiteral("COMPANY_ID")}}},
        TInsertData{.FieldName = QStringLiteral("ORDER_ID"),
                    .Caption = QStringLiteral("序号"),
                    .Width = 0,
                    .Kind = QStringLiteral("C")},
    };
    // The list is read through the lambda when it is asked for, not copied now, so that the prefix
    // and conditions countUnder sets just before a command are the ones used.
    StampWhenWritten(Query, [this] { return m_insertData; });

    HookCompanyTree(*QVTreeView);
    // A department is added under its parent as the tree shows it.
    Query->OwnerTree = QVTreeView;
    Query->OwnerTreeTable = QStringLiteral("SYS_COMPANY_TABLE");
    // Set before the tree is built and its root selected, so that a selection made from here on
    // can reach QVTreeViewChange.
    QVTreeView->OnChange = [this](QTreeWidgetItem* node) { QVTreeViewChange(node); };
    QVTreeView->Lists = {Query};
    // Clicking the node that is already current raises no change of selection, so the click is
    // handled separately to bring the right panel forward.
    connect(QVTreeView, &QTreeWidget::itemClicked, this, [this] { QVTreeViewClick(); });
    QyPrint->Open();
    // The root still needs a readable caption when no school name is known yet, hence the
    // placeholder text.
    BuildCompanyTree(*QVTreeView, School, GCompanyName.isEmpty() ? QStringLiteral("公司名称") : GCompanyName);
    if (QTreeWidgetItem* root = QVTreeView->topLevelItem(0)) {
        QVTreeView->setCurrentItem(root);
        // Selecting the root may already have run the change handler, which sets CurrentNode. It
        // is called by hand only when that did not happen, so the first record is loaded either
        // way.
        if (CurrentNode != root)
            QVTreeViewChange(root);
    }
}

void TDeptForm::FormShow() {
    TQVDForm::FormShow();
    QVTreeView->setFocus();
}

// Prepares m_insertData for the next write and must run before the base command that uses it. The
// parent given is the one the row will be stored under, and level is the row's own level, not the
// parent's.
void TDeptForm::countUnder(const QString& parentKey, const QString& parentName, int level) {
    const QString condition = QStringLiteral("  PRIOR_ID = ") + QuotedStr(parentKey);
    TInsertData& code = m_insertData[0];
    // A department's code begins with its parent's code. The two school keys are left out of this,
    // so first-level departments start without a prefix, while one under 001 gets the prefix 001.
    code.Prefix = parentKey == School || parentKey == AboveSchool ? QString() : parentKey;
    code.Condition = condition;
    // Three digits give a parent 999 departments: the counter refuses the next one by this name.
    code.Caption =
        parentName + QStringLiteral("下的第") + QString::number(level) + QStringLiteral("级部门编号");
    m_insertData[1].Condition = condition;
}

// --------------------------------------------------------------------------- the tree

void TDeptForm::showPanelOf(const QTreeWidgetItem* node) {
    // Only the root shows the school panel; departments at every level share the other one.
    m_front->setCurrentWidget(isRoot(node) ? static_cast<QWidget*>(Panel5) : Panel4);
}

void TDeptForm::QVTreeViewChange(QTreeWidgetItem* node) {
    // With no node left, the key falls back to the school's and the record is closed, so no row of
    // a vanished node stays on display.
    if (!node) {
        Query->CloseQuery();
        CurrentKey = School;
        CurrentNode = nullptr;
        return;
    }
    showPanelOf(node);
    CurrentNode = node;
    // The key has to be set before ShowCurrentRecord, which reads the row by CurrentKey rather
    // than by the node.
    CurrentKey = QVTreeView->GetNodeKey(node);
    ShowCurrentRecord();
}

void TDeptForm::QVTreeViewClick() {
    showPanelOf(QVTreeView->currentItem());
}

void TDeptForm::ShowCurrentRecord() {
    // A reload would throw away what the user is typing, so during an edit the call does nothing.
    if (Query->Editing())
        return;
    // Only the code is compared, not the contents. A caller that needs the row as stored now has
    // to close the query first, as followTree does.
    if (Query->Active() && !Query->IsEmpty() &&
        Query->FieldByName(QStringLiteral("COMPANY_ID"))->AsString() == CurrentKey)
        return;
    Query->CloseQuery();
    Query->SetSQLText(QStringLiteral(
        "SELECT  *  FROM  SYS_COMPANY_TABLE WHERE COMPANY_ID = :COMPANY_ID ORDER BY ORDER_ID"));
    Query->ParamByName(QStringLiteral("COMPANY_ID")) = CurrentKey;
    Query->OpenQuery();
}

void TDeptForm::DSStateChange() {
    const bool editing = Query->Editing();
    // The current node stays while its row is edited.
    Panel6->setEnabled(!editing);
    // Adding under the root puts the department panel in front while the root stays current; when
    // that insert ends or is cancelled, this brings the school panel back.
    if (!editing)
        showPanelOf(QVTreeView->currentItem());
}

// --------------------------------------------------------------------------- commands

void TDeptForm::button_addClick() {
    QTreeWidgetItem* node = QVTreeView->currentItem();
    if (!node) {
        ShowPrompt(QStringLiteral("必须选择一个节点"));
        return;
    }
    // The new department would lie one level below the selected node, so a node at level 3 may
    // still take a child and one at level 4 may not.
    const int level = TQVTreeView::NodeLevel(node);
    if (level >= DeepestLevel) {
        ShowPrompt(QStringLiteral("部门只能有四级"));
        return;
    }
    // A department may have been deleted or renamed from elsewhere since the tree was read, and a
    // child must not be hung under it. The root is exempt from this check.
    if (!isRoot(node) && !departmentStands(node))
        return;
    countUnder(CurrentKey, QVTreeView->GetNodeCaption(node), level + 1);
    // QueryAfterInsert reads this flag during the base command, so a value left by an earlier edit
    // of the school has to be cleared first.
    EditingSchool = false;
    TQVDForm::button_addClick();
    // The base command may end without an insert, and then the focus stays where it is.
    if (Query->State() == TDataSetState::dsInsert)
        QVDBEdit1->setFocus();
}

void TDeptForm::QueryAfterInsert() {
    if (EditingSchool) {
        // The school's keys are fixed rather than counted, because the whole tree hangs on them.
        Query->FieldByName(QStringLiteral("COMPANY_ID"))->SetAsString(School);
        Query->FieldByName(QStringLiteral("PRIOR_ID"))->SetAsString(AboveSchool);
        showPanelOf(QVTreeView->topLevelItem(0));
        QVDBEdit4->setFocus();
        return;
    }
    // CurrentKey is still the parent's here: the selection does not move to the new row before it
    // is saved, as the tree is disabled during the edit.
    Query->FieldByName(QStringLiteral("PRIOR_ID"))->SetAsString(CurrentKey);
    m_front->setCurrentWidget(Panel4);
    QVDBEdit1->setFocus();
}

void TDeptForm::button_editClick() {
    QTreeWidgetItem* node = QVTreeView->currentItem();
    if (!node) {
        ShowPrompt(QStringLiteral("必须选择一个节点"));
        return;
    }
    if (!isRoot(CurrentNode)) {
        // A department gone is not edited; one another window renamed (or whose code names
        // another department now) is edited as stored, shown so first: a save of its other
        // fields keeps the other window's name.
        const TRecordPlaceRule rule = departmentRule();
        // An empty result means the row is gone; a differing name means the tree is out of date.
        // Only in these two cases is the tree refreshed.
        const std::optional<QString> name =
            ReadNodeName(TDatabase::byName(TSession::MainDatabaseName), rule, CurrentKey);
        if (!name || *name != QVTreeView->GetNodeCaption(node)) {
            QVTreeView->FollowStoredNode(node, rule);
            followTree();
            if (!name) {
                ShowPrompt(rule.NodeGoneWords);
                return;
            }
            // Following the table may have changed the selection, so the earlier pointer must not
            // be used any further.
            node = QVTreeView->currentItem();
        }
        // Set before the base command, because QueryAfterEdit chooses the box to focus by it.
        EditingSchool = false;
        // An order number taken by a sibling is drawn again among the department's own siblings.
        if (Query->Active() && !Query->IsEmpty())
            countUnder(Query->FieldByName(QStringLiteral("PRIOR_ID"))->AsString(),
                       QVTreeView->GetParentCaption(node), TQVTreeView::NodeLevel(node));
        TQVDForm::button_editClick();
        if (Query->Editing())
            QVDBEdit1->setFocus();
        return;
    }
    // Both branches below fire a hook that reads this flag, so it is set before AddRecord or
    // EditRecord.
    EditingSchool = true;
    RequireActive(Query);
    // The school row is written on its first save when the table has none.
    if (Query->IsEmpty()) {
        // The order number is counted among rows whose parent is the key above the school. The
        // code itself comes from QueryAfterInsert, so no prefix is needed.
        countUnder(AboveSchool, QString(), 0);
        Query->AddRecord();
    } else {
        Query->EditRecord();
    }
    if (Query->Editing())
        QVDBEdit4->setFocus();
}

void TDeptForm::QueryAfterEdit() {
    (EditingSchool ? QVDBEdit4 : QVDBEdit1)->setFocus();
}

void TDeptForm::button_saveClick() {
    // With no edit in progress there is no name to carry over to the tree, so the base form alone
    // handles the click.
    if (!Query->Active() || !Query->Editing()) {
        TQVDForm::button_saveClick();
        return;
    }
    // Has to be read before the save, which ends the insert state.
    const bool inserting = Query->State() == TDataSetState::dsInsert;
    // Both conditions are needed: a department added under the root also has the root as
    // CurrentNode, and only the flag tells the two apart.
    const bool school = EditingSchool && isRoot(CurrentNode);
    QString name;
    if (!school) {
        name = QVDBEdit1->text();
    } else {
        name = QVDBEdit4->text();
        Query->FieldByName(QStringLiteral("COMPANY_ID"))->SetAsString(School);
        Query->FieldByName(QStringLiteral("PRIOR_ID"))->SetAsString(AboveSchool);
        Query->FieldByName(QStringLiteral("COMPANY_NAME"))->SetAsString(name);
    }
    TQVDForm::button_saveClick();
    // After a save that did not go through, tree, title and staff register keep their old state.
    if (!Query->Done)
        return;
    // The code, like the name above, is taken before ShowCurrentRecord: after an insert that call
    // replaces the new row with the one of CurrentKey, the parent.
    const QString saved = Query->FieldByName(QStringLiteral("COMPANY_ID"))->AsString();
    ShowCurrentRecord();

    if (inserting && !school) {
        // Under a department whose children are not read yet the new one comes with them.
        QVTreeView->AddChildNode(CurrentNode, name, saved);
    } else if (saved != CurrentKey) {
        // The saved row is not the selected node's, so its node is looked up by code.
        QVTreeView->SetCaptionByKey(saved, name);
    } else if (CurrentNode) {
        CurrentNode->setText(0, name);
        // The stored caption has to follow the name: button_editClick compares it with the table
        // and would otherwise take the user's own rename for one made elsewhere.
        QVTreeView->SetNodeCaption(CurrentNode, name);
    }
    showPanelOf(QVTreeView->currentItem());
    ShowCurrentRecord();

    // This also runs after a department is added while the root is current. Query has been set
    // back to CurrentKey's row by then, so the name read is that of the current node.
    if (isRoot(CurrentNode)) {
        GCompanyName =
            Query->IsEmpty() ? QString() : Query->FieldByName(QStringLiteral("COMPANY_NAME"))->AsString();
        if (QWidget* main = TQVChild::MainForm())
            main->setWindowTitle(QVProductTitle::MainCaption(GCompanyName));
    }
    tellStaffRegister();
}

void TDeptForm::tellStaffRegister() {
    if (GEmployeeForm)
        GEmployeeForm->DepartmentsChanged();
}

// The checks run from cheap to costly: selection, root, stored row, child departments, staff. The
// first one that fails ends the command before anything is written.
void TDeptForm::button_deleteClick() {
    QTreeWidgetItem* node = CurrentNode;
    if (!node) {
        ShowPrompt(QStringLiteral("必须选择一个节点"));
        return;
    }
    if (isRoot(node)) {
        ShowPrompt(QStringLiteral("根节点不能删除"));
        return;
    }
    if (!departmentStands(node))
        return;
    const QString database = TSession::MainDatabaseName;
    // The tree holds a child or a placeholder for unread ones; the table is asked too, in case
    // the tree is older than the rows.
    if (node->childCount() > 0 ||
        GetSqlNumber(database,
                     QStringLiteral("SELECT COUNT(COMPANY_ID) FROM SYS_COMPANY_TABLE WHERE PRIOR_ID = ?"),
                     {CurrentKey}) > 0) {
        ShowPrompt(QStringLiteral("请先删除该部门的下级部门"));
        return;
    }
    // Staff rows refer to a department by its code, so one that is still in use has to stay.
    if (GetSqlNumber(database,
                     QStringLiteral("SELECT COUNT(COMPANY_ID) FROM QV_EMPLOYEE_TABLE WHERE COMPANY_ID = ?"),
                     {CurrentKey}) > 0) {
        ShowPrompt(QStringLiteral("教师数据库中有对该记录的引用,记录不能删除"));
        return;
    }
    try {
        TQVDForm::button_deleteClick();
    } catch (const EAbort&) {
        // Refused as the table stood at the write, or not confirmed: the tree follows the table.
        QVTreeView->FollowStoredNode(node, departmentRule());
        followTree();
        // Passed on so that the caller still sees the command as aborted.
        throw;
    }
    if (Query->Done) {
        // The node goes only once the row is gone, so a delete that did not finish leaves the tree
        // as it was.
        QVTreeView->DeleteNode(node, false);
        tellStaffRegister();
    }
}

// Has a side effect when it returns false: the selection and CurrentNode may have changed, so
// callers return at once and do not touch the node again.
bool TDeptForm::departmentStands(QTreeWidgetItem* node) {
    // The department as the tree shows it: another copy may have deleted it, and given its code
    // to a department of its own.
    if (QVTreeView->StandsAsShown(node, departmentRule()))
        return true;
    followTree();
    return false;
}

TRecordPlaceRule TDeptForm::departmentRule() {
    return RecordPlaceRule(QStringLiteral("SYS_COMPANY_TABLE"));
}

// The order matters: ShowCurrentRecord does nothing during an edit and skips the read when the
// open row has the same code. Cancelling and then closing makes sure the row is read afresh.
void TDeptForm::followTree() {
    // The node the tree dropped or renamed: the window shows the one selected now, as stored.
    if (Query->Editing())
        Query->CancelRecord();
    Query->CloseQuery();
    QVTreeViewChange(QVTreeView->currentItem());
    tellStaffRegister();
}

// --------------------------------------------------------------------------- printing

QString TDeptForm::NumberPad(int digits, int number) {
    // In a group of 12, number 3 gets one blank and 12 gets none, so both names start in the same
    // column. Groups of one digit, or of more than three, get no blanks.
    if (digits == 2)
        return number < 10 ? QStringLiteral(" ") : QString();
    if (digits == 3)
        return number < 10 ? QStringLiteral("  ") : number < 100 ? QStringLiteral(" ") : QString();
    return QString();
}

void TDeptForm::FillPrintRows(const QString& prefix, bool numbering, const PrintRow* firstRow,
                              const QString& parentKey) {
    // A row that names itself or an ancestor as its parent is printed once, not for ever.
    QSet<QString> printed;
    const auto append = [this](const PrintRow& row) {
        QyPrint->Append();
        QyPrint->FieldByName(PrintName)->SetAsString(row.Name);
        QyPrint->FieldByName(QStringLiteral("COMPANY_PHONE"))->SetAsString(row.Phone);
        QyPrint->FieldByName(QStringLiteral("NOTE"))->SetAsString(row.Note);
        QyPrint->Post();
    };
    // The function calls itself for each child, which a plain auto lambda cannot do by its own
    // name, hence std::function.
    const std::function<void(const QString&, const QString&)> children = [&](const QString& indent,
                                                                             const QString& parent) {
        printed.insert(parent);
        // rows and keys run in parallel. The group is read to its end before printing starts,
        // because the width of the numbers depends on its size.
        QList<PrintRow> rows;
        QStringList keys;
        QSqlQuery query =
            OpenSqlQuery(TSession::MainDatabaseName,
                         QStringLiteral("SELECT COMPANY_ID,COMPANY_NAME,NOTE,ORDER_ID,COMPANY_PHONE FROM "
                                        "SYS_COMPANY_TABLE WHERE PRIOR_ID = ? ORDER BY ORDER_ID"),
                         {parent});
        while (query.next()) {
            keys << query.value(0).toString();
            rows << PrintRow{query.value(1).toString(), query.value(4).toString(), query.value(2).toString()};
        }
        const int digits = int(QString::number(rows.size()).size());
        for (int i = 0; i < rows.size(); ++i) {
            if (printed.contains(keys.at(i)))
                continue;
            PrintRow row = rows.at(i);
            // The number is the position in the group as read, so a row skipped above leaves a gap
            // instead of shifting the ones after it.
            const int number = i + 1;
            row.Name = indent +
                       (numbering ? QString::number(number) + QLatin1Char('.') + NumberPad(digits, number)
                                  : QString()) +
                       row.Name;
            append(row);
            // Children follow their parent directly, two blanks further in, which gives the list
            // its tree order.
            children(indent + QStringLiteral("  "), keys.at(i));
        }
    };
    if (firstRow)
        append(*firstRow);
    children(prefix, parentKey);
}

void TDeptForm::button_printClick() {
    if (!CurrentNode)
        return;
    const int choice = ChooseOneOfTwo(QStringLiteral("不打印序号"), QStringLiteral("打印序号"),
                                      QStringLiteral("打印选择窗口"));
    // Zero means that neither form was chosen, and nothing is printed.
    if (choice == 0)
        return;
    // The second choice prints a separate number column. The first has no such column and instead
    // writes the numbers into the indented names, which is why FillPrintRows receives the opposite
    // value.
    const bool numbered = choice == 2;
    // The query selects no row, so closing and reopening it drops the rows of the previous
    // printing.
    QyPrint->Close();
    QyPrint->Open();
    if (isRoot(CurrentNode)) {
        // The school itself gets no row; the list starts with the first-level departments, not
        // indented.
        FillPrintRows(QString(), !numbered, nullptr, School);
    } else {
        const auto text = [this](const char* column) {
            return Query->FieldByName(QLatin1String(column))->AsString();
        };
        // The department heads its own list, taken from the row already loaded in Query. Its
        // children start two blanks in so that they appear below it.
        const PrintRow department{text("COMPANY_NAME"), text("COMPANY_PHONE"), text("NOTE")};
        FillPrintRows(QStringLiteral("  "), !numbered, &department, CurrentKey);
    }
    if (numbered && QyPrint->IsEmpty()) {
        ShowPrompt(QStringLiteral("没有数据，不能打印"));
        return;
    }

    auto report = std::make_shared<TListReport>();
    report->Font = QFont(QStringLiteral("宋体"), 10);
    report->TitleFont = QFont(QStringLiteral("宋体"), 16, QFont::Bold);
    report->Title = ReportTitle;
    report->Subtitle = GCompanyName;
    report->PageLayout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    // Every page rules this many rows, the last one filled up with empty ones.
    report->RowsPerPage = 35;
    // Both layouts add up to 190 (20 + 110 + 60, or 130 + 60), the width an A4 page of 210 mm
    // keeps between margins of 10 mm. A changed column has to be balanced by another.
    if (numbered)
        report->Columns = {{QStringLiteral("序号"), 20, Qt::AlignRight | Qt::AlignVCenter},
                           {QStringLiteral("名称"), 110},
                           {QStringLiteral("联系电话"), 60}};
    else
        report->Columns = {{QStringLiteral("名称"), 130}, {QStringLiteral("联系电话"), 60}};
    // When GToday does not parse as an ISO date, the footer takes the computer's date instead.
    const QDate today = QDate::fromString(GToday, Qt::ISODate);
    report->Footer = {QStringLiteral("共"),        QStringLiteral("页"),
                      QStringLiteral("第"),        QStringLiteral("页"),
                      QStringLiteral("打印日期:"), today.isValid() ? today : QDate::currentDate()};
    report->SetRows(ListPreviewRows(*QyPrint, {PrintName, QStringLiteral("COMPANY_PHONE")}, numbered));

    TListPreviewRequest preview;
    preview.Report = report;
    preview.ShowExcel = true;
    preview.ExcelID = numbered;
    preview.DataSet = QyPrint;
    preview.ReportName = ReportTitle;
    // The export also carries the note, which the printed columns leave out.
    preview.ExcelFields =
        TExcelFieldArray{{.FieldName = PrintName, .Caption = QStringLiteral("部门名称")},
                         {.FieldName = QStringLiteral("COMPANY_PHONE"), .Caption = QStringLiteral("电话")},
                         {.FieldName = QStringLiteral("NOTE"), .Caption = QStringLiteral("备注")}};
    QVListPreview::Open(preview, this);
}
