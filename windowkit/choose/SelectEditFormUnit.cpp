/*
 * Shows the values of one table column in a grid and lets the user filter, add, change, delete and
 * pick them. SetValueTable prepares the SQL, the field description and the duplicate check, and
 * has to run before the window is shown, because showing it opens the query. The window then has
 * two modes, browsing and editing, decided by Query->Editing(); DSStateChange switches the
 * controls between them. Keys pass through the event filter and end in the same button handlers as
 * mouse clicks. OK leaves the chosen value as the query's current row, while the other ways out go
 * through reject, which refuses while an edit is open.
 */
#include "windowkit/choose/SelectEditFormUnit.h"

#include "framework/QVAuditColumns.h"
#include "framework/QVDataSourceUnit.h"
#include "framework/QVEditUnit.h"
#include "framework/QVFun.h"
#include "framework/QVModalResult.h"
#include "framework/QVNDBGrid.h"
#include "framework/QVPlaceWidget.h"
#include "framework/QVQueryUnit.h"
#include "platform/db/TSession.h"
#include "platform/desktop/CloseBoxOnly.h"
#include "windowkit/forms/QVFormCommands.h"

#include <QFont>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

QPushButton* placeButton(QWidget* parent, const char* name, int left, const QString& text) {
    QPushButton* button = PlaceWidget<QPushButton>(parent, name, QRect(left, 10, 70, 25));
    button->setText(text);
    // In a QDialog an auto-default button is pressed by Enter. Enter has to stay free here for the
    // filter box, so that is switched off for these buttons.
    button->setAutoDefault(false);
    return button;
}

} // namespace

TSelectEditForm::TSelectEditForm(QWidget* owner)
    : QDialog(owner)
    , m_query(std::make_unique<TQVQuery>(this)) {
    setObjectName(QStringLiteral("SelectEditForm"));
    setWindowTitle(QStringLiteral("数据选择编辑窗口"));
    CloseBoxOnly(*this);
    resize(780, 400);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    setFont(font);

    Query = m_query.get();
    Query->Name = QStringLiteral("Query");

    Panel3 = PlaceWidget<QFrame>(this, "Panel3", QRect(0, 0, 780, 38));
    Panel3->setFrameShape(QFrame::StyledPanel);
    Label1 = PlaceWidget<QLabel>(Panel3, "Label1", QRect(8, 12, 130, 14));
    Label1->setText(QStringLiteral("数据输入"));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Both edits take the same rectangle. DSStateChange shows one at a time: this one while a
    // record is edited, QVEdit1 while browsing.
    QVDBEdit1 = PlaceWidget<TQVDBEdit>(Panel3, "QVDBEdit1", QRect(144, 8, 300, 21));
    QVEdit1 = PlaceWidget<TQVEdit>(Panel3, "QVEdit1", QRect(144, 8, 300, 21));
    // The filter is typed while browsing: the data source leaves it alone.
    QVEdit1->Tag = tgLeftAlone;

    DBGrid = PlaceWidget<TQVNDBGrid>(this, "DBGrid", QRect(0, 38, 780, 317));
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);

    Panel2 = PlaceWidget<QFrame>(this, "Panel2", QRect(0, 355, 780, 45));
    Panel2->setFrameShape(QFrame::StyledPanel);
    button_add = placeButton(Panel2, "button_add", 99, QStringLiteral("增加[F5]"));
    button_edit = placeButton(Panel2, "button_edit", 172, QStringLiteral("编辑[F6]"));
    button_delete = placeButton(Panel2, "button_delete", 245, QStringLiteral("删除[F7]"));
    button_save = placeButton(Panel2, "button_save", 318, QStringLiteral("保存[F8]"));
    button_cancel = placeButton(Panel2, "button_cancel", 391, QStringLiteral("取消[F9]"));
    button_All = placeButton(Panel2, "button_All", 464, QStringLiteral("全部数据"));
    button_Ok = placeButton(Panel2, "button_Ok", 537, QStringLiteral("确定[F3]"));
    button_close = placeButton(Panel2, "button_close", 610, QStringLiteral("关闭[F12]"));

    DS = new TQVDataSource(this);
    DS->setObjectName(QStringLiteral("DS"));
    DS->SetDataSet(Query);
    DS->Button_Add = button_add;
    DS->Button_Edit = button_edit;
    DS->Button_Delete = button_delete;
    DS->Button_Find = button_All;
    DS->Button_Save = button_save;
    DS->Button_Cancel = button_cancel;
    DS->Button_Close = button_close;
    DS->ActiveColor = true;
    // The data source reports each change of state here, which keeps the label, the two edits and
    // button_Ok in step with the query.
    DS->OnStateChange = [this](TDataSource&) { DSStateChange(); };
    QVDBEdit1->SetDataSource(DS);
    DBGrid->SetDataSet(Query);
    DBGrid->OnDblClick = [this] { DBGridDblClick(); };

    Query->AfterScroll = [this](TDataSet&) { QueryAfterScroll(); };
    Query->AfterPost = [this](TDataSet&) { QueryAfterPost(); };
    StampWhenWritten(Query);

    connect(button_add, &QPushButton::clicked, this, [this] { button_addClick(); });
    connect(button_edit, &QPushButton::clicked, this, [this] { button_editClick(); });
    connect(button_delete, &QPushButton::clicked, this, [this] { button_deleteClick(); });
    connect(button_save, &QPushButton::clicked, this, [this] { button_saveClick(); });
    connect(button_cancel, &QPushButton::clicked, this, [this] { button_cancelClick(); });
    connect(button_All, &QPushButton::clicked, this, [this] { button_AllClick(); });
    connect(button_Ok, &QPushButton::clicked, this, [this] { button_OkClick(); });
    connect(button_close, &QPushButton::clicked, this, [this] { button_closeClick(); });

    // The window sees the keys before its controls.
    installEventFilter(this);
    // Only children that exist by now get the filter. A control created later would need its own
    // installEventFilter call, or the function keys would not work while it has the focus.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);

    // Comes last because it sets properties on the query, the grid and the edits created above.
    FormCreate();
}

TSelectEditForm::~TSelectEditForm() {
    // The body runs before m_query is released and before Qt deletes the child widgets, so the
    // grid and the data source still exist when the query closes.
    Query->CloseQuery();
}

// Sets up what does not depend on the table being edited. SetValueTable later completes row 0 of
// m_fieldsData with the real column name and caption, so that row has to stay first.
void TSelectEditForm::FormCreate() {
    // The first row describes the window's own column, whose name the caller gives.
    m_fieldsData = TFieldsDataArray(QList<TFieldsData>{{.FieldName = AuditColumn::CreateName,
                                                        .Kind = QStringLiteral("C"),
                                                        .Required = true,
                                                        .Visible = true}} +
                                    AuditColumns(false));
    Query->SetFieldsData(m_fieldsData);
    DBGrid->SetFieldsData(m_fieldsData);
    DBGrid->ShowEmptyRows = true;

    QVDBEdit1->NormalColor = GBrowseColor;
    QVDBEdit1->SetColor(GBrowseColor);
    QVDBEdit1->ColorOnFocus = GColorOnFocus;
    DBGrid->SetColor(GBrowseColor);
    DBGrid->NormalColor = GBrowseColor;

    Query->DatabaseName = TSession::MainDatabaseName;
    Query->SqlType = GSqlType;
    Query->BySQL = true;
    Query->SetCachedUpdates(true);
    // The query is given the address of a member. UpdateSQL1 is declared before m_query and is
    // therefore destroyed after it, so the pointer holds for the query's whole life; keep that
    // order in the class.
    Query->UpdateObject = &UpdateSQL1;

    QVDBEdit1->ImeName = GImeName;
    QVEdit1->ImeName = GImeName;
}

// Binds the window to one column of one table. Both names are joined into the SQL as they stand,
// so they have to be valid identifiers: column "CITY" and table "QV_CITY_TABLE " give a SELECT on
// that table ordered by CITY. Nothing is opened here; that happens in FormShow.
void TSelectEditForm::SetValueTable(const QString& column, const QString& caption, const QString& table) {
    m_column = column;
    m_caption = caption;
    m_table = table;
    // Kept as the unfiltered statement, so that button_AllClick can return to the full list after
    // a filter.
    m_allSQL = QStringLiteral("SELECT *  FROM ") + table + QStringLiteral(" ORDER BY ") + column;

    Query->SetTableName(table);
    Query->SetSQLText(m_allSQL);

    QVDBEdit1->SetDataField(column);
    // Row 0 still carries the placeholder name from FormCreate. It is changed here and the array
    // is handed to the grid again, so that the grid's column matches the field the query will
    // deliver.
    m_fieldsData[0].FieldName = column;
    m_fieldsData[0].Caption = caption;
    DBGrid->SetFieldsData(m_fieldsData);

    // The table's name comes with the blank its callers leave after it.
    UpdateSQL1.BuildForTable(Query->Database(), table.trimmed(), {column});

    Label1->setText(caption);
    setWindowTitle(caption + QStringLiteral("数据选择编辑窗口"));

    // Guards against the same value being entered twice: the check looks for the column's value in
    // its own table, and a hit is refused with the caption followed by "重复". BaseSQL stops after
    // WHERE, so it is only the start of a statement and still needs its condition.
    Query->SetCheckData(TCheckDataArray{{
        .Groups = {TCheckFieldsData{.FieldName = column, .CheckField = column, .Kind = QStringLiteral("C")}},
        .Message = caption + QStringLiteral("重复"),
        .TriggerField = column,
        .BaseSQL =
            QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE "),
        .RefuseIfFound = true,
    }});
}

// ------------------------------------------------------------------------------------------
// Show and state

void TSelectEditForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

// Called from showEvent. It copies the current user, day and colours from the globals at this
// moment rather than in the constructor, so a window built earlier still starts with the present
// values. The column has to be known by now, since its field is looked up after the open.
void TSelectEditForm::FormShow() {
    // Takes characters 0 to 3 and 5 to 6 and skips the separator at index 4, so a day written as
    // yyyy-mm-dd becomes the period yyyymm.
    Query->Period = GToday.left(4) + GToday.mid(5, 2);
    Query->UserName = GUserName;
    Query->Today = GToday;
    Query->ColorOnFocus = GColorOnFocus;

    DS->HookStateChange();
    DS->EditColor = GEditColor;
    DS->BrowseColor = GBrowseColor;
    DS->ColorOnFocus = GColorOnFocus;
    DS->UpdateControls();

    QVDBEdit1->ImeName = GImeName;
    Query->OpenQuery();
    // The field is looked up only after OpenQuery; a null result simply leaves the width alone.
    if (TField* value = Query->FindField(m_column)) {
        value->SetDisplayWidth(60);
        // The grid takes the new width with its next full refresh.
        Query->DisableControls();
        Query->EnableControls();
    }
    // Called by hand once the data source has updated its buttons, so that the label, the edits
    // and button_Ok are right from the start even if no change of state is reported.
    DSStateChange();
}

// Sets everything that differs between browsing and editing. It works out the whole picture from
// the query each time and keeps no state of its own, so it can be called at any moment.
void TSelectEditForm::DSStateChange() {
    const bool editing = Query->Editing();
    Label1->setText(editing ? m_caption : QStringLiteral("按回车键进行查找"));
    QVEdit1->setVisible(!editing);
    QVDBEdit1->setVisible(editing);
    // The data source is not given button_Ok, so its state is copied from button_add, which the
    // data source does manage. This relies on button_add being up to date when the function runs.
    button_Ok->setEnabled(button_add->isEnabled());
    QVDBEdit1->SetReadOnly(!editing);
}

// While browsing, the filter box shows the current row's value, so the user can shorten it and
// press Enter to find similar ones. Without the field the box is emptied.
void TSelectEditForm::QueryAfterScroll() {
    const TField* value = Query->FindField(m_column);
    QVEdit1->setText(value ? value->AsString() : QString());
}

// Saving can change the value without moving to another row, so the filter box is refreshed here
// as well.
void TSelectEditForm::QueryAfterPost() {
    QueryAfterScroll();
}

// ------------------------------------------------------------------------------------------
// Filter and buttons

void TSelectEditForm::reopen(const QString& sql) {
    // The old result is closed before the statement is replaced; both the filter and the full list
    // go through this order.
    Query->CloseQuery();
    Query->SetSQLText(sql);
    Query->OpenQuery();
}

// Filters for values that contain the typed text anywhere: "ab" becomes LIKE '%ab%'. Blanks at
// either end are dropped, and an empty box gives '%%', which matches every value that is not null.
void TSelectEditForm::QVEdit1KeyDown(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return;
    // The typed part goes into the pattern as a quoted text: a quote in it finds values with
    // a quote instead of breaking the statement.
    const QString pattern = QLatin1Char('%') + QVEdit1->text().trimmed() + QLatin1Char('%');
    reopen(QStringLiteral("SELECT * FROM ") + m_table + QStringLiteral(" WHERE ") + m_column +
           QStringLiteral(" LIKE ") + QuotedStr(pattern) + QStringLiteral(" ORDER BY ") + m_column);
    QVEdit1->setFocus();
}

void TSelectEditForm::button_AllClick() {
    reopen(m_allSQL);
}

void TSelectEditForm::button_addClick() {
    Query->AddRecord();
    // The focus is set after AddRecord because QVDBEdit1 is hidden while browsing, and a hidden
    // control cannot take the focus. button_editClick keeps the same order.
    QVDBEdit1->setFocus();
}

void TSelectEditForm::button_editClick() {
    if (Query->IsEmpty())
        return;
    Query->EditRecord();
    QVDBEdit1->setFocus();
}

void TSelectEditForm::button_deleteClick() {
    if (Query->IsEmpty())
        return;
    Query->DeleteRecord();
}

void TSelectEditForm::button_saveClick() {
    if (Query->Editing()) {
        // F8 clicks the button without moving the focus, so the edit may not have passed its text
        // on yet. It is put into the field here before the record is saved. When nothing is being
        // edited, the handler only moves the focus to the grid.
        Query->FieldByName(m_column)->SetAsString(QVDBEdit1->text());
        Query->SaveRecord();
    }
    DBGrid->setFocus();
}

void TSelectEditForm::button_cancelClick() {
    Query->CancelRecord();
    DBGrid->setFocus();
}

void TSelectEditForm::button_OkClick() {
    if (Query->IsEmpty()) {
        ShowPrompt(QStringLiteral("必须选择一个记录"));
        return;
    }
    // This does not pass through reject, so FormCloseQuery is not asked on this way out. The query
    // stays open, and the caller reads its current row.
    done(mrOk);
}

// On an empty list a double click is ignored, whereas the button would show the prompt.
void TSelectEditForm::DBGridDblClick() {
    if (!Query->IsEmpty())
        button_OkClick();
}

void TSelectEditForm::button_closeClick() {
    reject();
}

// ------------------------------------------------------------------------------------------
// Keys and closing

void TSelectEditForm::pressIfEnabled(QPushButton* button) {
    // A key has to obey the same limits as the mouse, so a button that is disabled or hidden is
    // not pressed.
    if (button->isEnabled() && button->isVisible())
        button->click();
}

// Returns true for its function keys even when the button is off, so that the key goes no further
// and the focused control cannot give it another meaning.
bool TSelectEditForm::FormKeyDown(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_F5:
        pressIfEnabled(button_add);
        return true;
    case Qt::Key_F6:
        pressIfEnabled(button_edit);
        return true;
    case Qt::Key_F7:
        pressIfEnabled(button_delete);
        return true;
    case Qt::Key_F8:
        pressIfEnabled(button_save);
        return true;
    case Qt::Key_F9:
        pressIfEnabled(button_cancel);
        return true;
    case Qt::Key_F3:
        // Asked of the query itself as well as of the button, so F3 cannot accept the window in
        // the middle of an edit.
        if (!Query->Editing())
            pressIfEnabled(button_Ok);
        return true;
    case Qt::Key_F12:
        // Also while a value is edited (the button is off then): the close check says why
        // the window stays.
        button_closeClick();
        return true;
    default:
        return false;
    }
}

// Function keys are tried first, whichever control has the focus. Enter is taken only from QVEdit1
// and is consumed there. Other keys, Esc included, go on to the normal handling, where QDialog
// turns Esc into reject.
bool TSelectEditForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (FormKeyDown(key))
            return true;
        if (watched == QVEdit1 && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            QVEdit1KeyDown(key);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TSelectEditForm::FormCloseQuery() {
    if (!Query->Editing())
        return true;
    ShowPrompt(QStringLiteral("必须保存或取消新增、修改的数据"));
    return false;
}

// QDialog sends both Esc and the close box through this function, and button_closeClick calls it
// too, so one check covers all three. If the base call is skipped, the window stays visible and
// the close is dropped.
void TSelectEditForm::reject() {
    if (FormCloseQuery())
        QDialog::reject();
}
