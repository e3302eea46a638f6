/*
 * Runs the window that adds or edits one node of the tree of years, grades and classes. The
 * constructor ties the two edits to one cached dataset, FormCreate describes its fields and
 * checks, and FormShow opens the row of NodeId and goes on to edit or add as asked. The level of
 * the row at hand picks the wording of label, title and messages. Saving narrows the name check to
 * the siblings, leaves the rest to the base class and then updates the creator's tree. NodeId and
 * NodeLevel must be set before the window is shown.
 */
#include "students/YearClassFormUnit.h"

#include "framework/QVAuditColumns.h"
#include "framework/QVDataSourceUnit.h"
#include "framework/QVEditUnit.h"
#include "framework/QVFun.h"
#include "framework/QVGlobal.h"
#include "framework/QVPlaceWidget.h"
#include "framework/QVQueryUnit.h"
#include "framework/QVTreeView.h"
#include "platform/db/TSession.h"
#include "platform/db/TUpdateSQL.h"
#include "records/kinds/RecordKinds.h"
#include "students/profiles/StudentsKinds.h"
#include "windowkit/forms/QVChildUnit.h"
#include "windowkit/forms/QVFormCommands.h"

#include <QLabel>
#include <QPushButton>

namespace {

// The key of the tree's root. The years below it carry it as PRIOR_ID, but their codes do not
// start with it.
const QString Root = QStringLiteral("G001");

// The word of a level of the tree: 1 a school year, 2 a grade, 3 (and below) a class.
QString levelWord(int level) {
    return level <= 1 ? QStringLiteral("学年") : level == 2 ? QStringLiteral("年级") : QStringLiteral("班级");
}

TFieldsData describe(const char* column, const QString& caption, const char* kind, bool required,
                     bool visible, const char* findType = "") {
    return TFieldsData{.FieldName = QLatin1String(column),
                       .Caption = caption,
                       .Kind = QLatin1String(kind),
                       .FindType = QLatin1String(findType),
                       .Required = required,
                       .Visible = visible};
}

// Ends the label two pixels short of right, so that it sits just before its edit: 258 gives a box
// from 178 to 256 beside the edit at 260.
QLabel* rightLabel(QWidget* parent, const char* name, const QString& caption, int right) {
    auto* label = PlaceWidget<QLabel>(parent, name, QRect(right - 80, 18, 78, 14));
    label->setText(caption);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

TYearClassForm::TYearClassForm(QWidget* owner)
    : TQVBasePopEditShowForm(owner)
    , m_update(std::make_unique<TUpdateSQL>())
    , m_query(std::make_unique<TQVQuery>(this)) {
    setObjectName(QStringLiteral("YearClassForm"));
    resize(432, 149);
    Panel1->setFixedHeight(79);

    Label14 = rightLabel(Panel1, "Label14", QStringLiteral("序号"), 41);
    QVDBEdit1 = PlaceWidget<TQVDBEdit>(Panel1, "QVDBEdit1", QRect(43, 15, 150, 20));
    QVDBEdit1->EditType = etInteger;
    QVDBEdit1->SetMaxLength(3);
    Label1 = rightLabel(Panel1, "Label1", QStringLiteral("学年"), 258);
    QVDBEdit2 = PlaceWidget<TQVDBEdit>(Panel1, "QVDBEdit2", QRect(260, 15, 150, 20));
    QVDBEdit2->SetMaxLength(20);
    for (QPushButton* hidden :
         {button_delete, Button_Print, button_Ok, button1_first, button1_prior, button1_next, button1_last})
        hidden->setVisible(false);

    // The plain pointers QyYearClass and UpYearClass only borrow; m_query and m_update own the
    // objects.
    QyYearClass = m_query.get();
    QyYearClass->Name = QStringLiteral("QyYearClass");
    QyYearClass->SetCachedUpdates(true);
    UpYearClass = m_update.get();
    UpYearClass->BuildForTable(QyYearClass->Database(), QStringLiteral("QV_YEAR_CLASS_TABLE"),
                               {QStringLiteral("YEAR_CLASS_ID")});
    QyYearClass->UpdateObject = UpYearClass;
    QyYearClass->SetTableName(QStringLiteral("QV_YEAR_CLASS_TABLE"));
    QyYearClass->QVDS = DS;
    QyYearClass->AfterInsert = [this](TDataSet&) { QyYearClassAfterInsert(); };
    // The node's code and order number follow its siblings; the add command names them.
    m_insertData = {
        TInsertData{.FieldName = QStringLiteral("YEAR_CLASS_ID"), .Width = 3, .Kind = QStringLiteral("C")},
        TInsertData{.FieldName = QStringLiteral("ORDER_ID"), .Width = 0, .Kind = QStringLiteral("C")}};
    // Passed as a function, not as a list, because Button_addClick fills in prefix, caption and
    // conditions later, for the node then at hand.
    StampWhenWritten(QyYearClass, [this] { return m_insertData; });
    QVChild->AddDataSet(QyYearClass);
    ShowDataSet = QyYearClass;
    for (auto [edit, field] : {std::pair{QVDBEdit1, "ORDER_ID"}, std::pair{QVDBEdit2, "YEAR_CLASS_NAME"}}) {
        edit->SetDataSource(DS);
        edit->SetDataField(QLatin1String(field));
    }
    // Going from insert to another state can change the row's level, so the texts are set anew
    // each time.
    DS->OnStateChange = [this](TDataSource&) { ApplyLevelTexts(); };
    Create();
}

TYearClassForm::~TYearClassForm() = default;

void TYearClassForm::FormCreate() {
    TQVBasePopEditShowForm::FormCreate();
    TFieldsDataArray fields(
        QList<TFieldsData>{describe("YEAR_CLASS_NAME", QStringLiteral("学年班级"), "C", true, true, "T")} +
        AuditColumns(true) +
        QList<TFieldsData>{
            describe("YEAR_CLASS_ID", QStringLiteral("纪录编号"), "C", true, false),
            describe("PRIOR_ID", QStringLiteral("PRIOR_ID"), "C", true, false),
            describe("ORDER_ID", QStringLiteral("序号"), "C", true, false),
        });
    // Index 0 is the name only because it heads the list above; a field put before it would take
    // this focus control instead.
    fields[0].FocusControl = QVDBEdit2;
    QyYearClass->SetFieldsData(fields);

    // Has no message yet, as the wording depends on the level: ApplyLevelTexts supplies it. The
    // statement is likewise replaced at each save by one limited to the siblings.
    TCheckData name;
    name.Groups[0] = {.FieldName = QStringLiteral("YEAR_CLASS_NAME"),
                      .CheckField = QStringLiteral("YEAR_CLASS_NAME"),
                      .Kind = QStringLiteral("C")};
    name.TriggerField = QStringLiteral("YEAR_CLASS_NAME");
    name.BaseSQL = QStringLiteral("SELECT YEAR_CLASS_NAME FROM QV_YEAR_CLASS_TABLE WHERE ");
    name.RefuseIfFound = true;
    TCheckData code;
    code.Groups[0] = {.FieldName = QStringLiteral("YEAR_CLASS_ID"),
                      .CheckField = QStringLiteral("YEAR_CLASS_ID"),
                      .Kind = QStringLiteral("C")};
    code.TriggerField = QStringLiteral("YEAR_CLASS_ID");
    code.BaseSQL = QStringLiteral("SELECT YEAR_CLASS_ID FROM QV_YEAR_CLASS_TABLE WHERE ");
    code.Message = QStringLiteral("纪录编号重复");
    code.RefuseIfFound = true;
    code.Always = true;
    // The name check must stay first: ApplyLevelTexts and button_saveClick reach it by index 0.
    m_checkData = TCheckDataArray{name, code};
}

void TYearClassForm::FormShow() {
    TQVBasePopEditShowForm::FormShow();
    SetupQuery(QyYearClass);
    // A node is added under its parent as the creator's tree shows it.
    QyYearClass->OwnerTree = TreeView;
    QyYearClass->OwnerTreeTable = QyYearClass->TableName();
    // The checks go in before ApplyLevelTexts, which writes the message into the dataset's own
    // list and skips an empty one.
    QyYearClass->SetCheckData(m_checkData);
    ApplyLevelTexts();
    QyYearClass->SetSQLText(
        QStringLiteral("SELECT  *  FROM  QV_YEAR_CLASS_TABLE WHERE YEAR_CLASS_ID = :YEAR_CLASS_ID"));
    // An add opens this row too, which is then the parent of the new one.
    QyYearClass->ParamByName(QStringLiteral("YEAR_CLASS_ID")) = NodeId;
    QyYearClass->OpenQuery();
    if (EditOnShow)
        QyYearClass->EditRecord();
    if (AddOnShow)
        Button_addClick();
    QVDBEdit2->setFocus();
}

// Codes grow by three characters a level, so 001002003 has nine and gives level 3. While inserting
// below a node of level 1 the answer is 2, and with no open row it is NodeLevel itself.
int TYearClassForm::rowLevel() const {
    // A new row is a child of the creator's node; any other is the row the window stands on,
    // which after an add is no longer the creator's node.
    if (QyYearClass->State() == TDataSetState::dsInsert || !QyYearClass->Active() || QyYearClass->IsEmpty())
        return NodeLevel + (QyYearClass->State() == TDataSetState::dsInsert ? 1 : 0);
    return int(QyYearClass->FieldByName(QStringLiteral("YEAR_CLASS_ID"))->AsString().size() / 3);
}

void TYearClassForm::ApplyLevelTexts() {
    const QString word = levelWord(rowLevel());
    Label1->setText(word);
    setWindowTitle(word + QStringLiteral("资料录入编辑窗口"));
    TCheckDataArray& checks = QyYearClass->CheckData();
    if (!checks.isEmpty())
        checks[0].Message = word + QStringLiteral("重复");
    // The form's own list is kept in step, since FormShow hands it to the dataset again.
    if (!m_checkData.isEmpty())
        m_checkData[0].Message = word + QStringLiteral("重复");
}

void TYearClassForm::Button_addClick() {
    // Under node 001002 the prefix is 001002 and the new part three wide, giving a code of nine
    // characters; under the root the prefix is empty and the code has three. All this must be set
    // before the base class starts the add.
    const QString condition = QStringLiteral("  PRIOR_ID = ") + QuotedStr(NodeId);
    m_insertData[0].Prefix = NodeId == Root ? QString() : NodeId;
    // A full level names itself in the message that refuses the thousandth node.
    m_insertData[0].Caption = levelWord(NodeLevel + 1);
    m_insertData[0].Condition = condition;
    // A code that students, class teachers, notes, documents or a year's settings still name
    // (left by a node deleted meanwhile, or by an older version) is never given again: the new
    // node would take them over.
    m_insertData[0].NamedBy = RecordKinds::NamingColumns(YearClassKind);
    m_insertData[1].Condition = condition;
    TQVBasePopEditShowForm::Button_addClick();
    QVDBEdit2->setFocus();
}

// The parent is NodeId, not the row last shown, so a second add in the same window makes a sibling
// of the first.
void TYearClassForm::QyYearClassAfterInsert() {
    QyYearClass->FieldByName(QStringLiteral("PRIOR_ID"))->SetAsString(NodeId);
}

void TYearClassForm::button_editClick() {
    TQVBasePopEditShowForm::button_editClick();
    QVDBEdit2->setFocus();
}

void TYearClassForm::button_saveClick() {
    // Blanks alone count as empty in both edits, and the first one found empty gets the focus.
    if (QVDBEdit1->text().trimmed().isEmpty()) {
        ShowPrompt(QStringLiteral("必须输入序号"));
        QVDBEdit1->setFocus();
        return;
    }
    if (QVDBEdit2->text().trimmed().isEmpty()) {
        ShowPrompt(QStringLiteral("必须输入") + Label1->text());
        QVDBEdit2->setFocus();
        return;
    }
    // Noted before the save, which may end the insert state; the tree update below still needs it.
    // Editing 001002 under 001 gives PRIOR_ID = '001' AND YEAR_CLASS_ID <> '001002' AND, left open
    // at the end for the check's own condition.
    const bool inserting = QyYearClass->State() == TDataSetState::dsInsert;
    // The siblings of the row being saved: a new row's are the creator's node's children, an
    // edited row's those of its own parent, whichever row the window added before.
    const QString parent =
        inserting ? NodeId : QyYearClass->FieldByName(QStringLiteral("PRIOR_ID"))->AsString();
    // The name is unique among the node's siblings, the row itself left out; the parent is one
    // of the tree's own keys.
    QyYearClass->CheckData()[0].BaseSQL =
        QStringLiteral("SELECT YEAR_CLASS_NAME FROM QV_YEAR_CLASS_TABLE WHERE PRIOR_ID = ") +
        QuotedStr(parent) + QStringLiteral(" AND ") +
        (inserting ? QString()
                   : QStringLiteral("YEAR_CLASS_ID <> ") +
                         QuotedStr(QyYearClass->FieldByName(QStringLiteral("YEAR_CLASS_ID"))->AsString()) +
                         QStringLiteral(" AND "));
    TQVBasePopEditShowForm::button_saveClick();
    // The tree is touched only after a save that went through, and only when the window was given
    // one.
    if (!QyYearClass->Done || !TreeView)
        return;
    const QString code = QyYearClass->FieldByName(QStringLiteral("YEAR_CLASS_ID"))->AsString();
    const QString name = QyYearClass->FieldByName(QStringLiteral("YEAR_CLASS_NAME"))->AsString();
    if (inserting) {
        QTreeWidgetItem* selected = TreeView->currentItem();
        // A node whose single child is the placeholder gets no new child here; one with real
        // children, or none, does.
        const bool onlyPlaceholder =
            selected && selected->childCount() == 1 && TQVTreeView::IsPlaceholder(selected->child(0));
        if (!onlyPlaceholder)
            TreeView->AddChildNode(selected, name, code);
    } else {
        // Found by key, not by selection, because the edited row may be one added earlier in this
        // window while its parent is still selected.
        TreeView->SetCaptionByKey(code, name);
    }
}
