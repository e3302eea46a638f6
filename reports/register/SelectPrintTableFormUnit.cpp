/*
 * Shows the register's templates for one screen key as radio titles and carries out the chosen
 * command on the selected one. The first showEvent hands the engine its datasets and calls
 * ListTemplates, which fills m_entries and RadioGroup in step, so a radio index is also an entry
 * index. Edit, delete, preview and print go through commandTarget, which checks that row again in
 * the database. Preview and print then load the template with its kind's field list and run
 * ReportRunTime1; add and edit go out through the Designer hook. The lists, store and datasets
 * have to be set before the form is shown.
 */
#include "reports/register/SelectPrintTableFormUnit.h"

#include "framework/QVFun.h"
#include "framework/QVGlobal.h"
#include "platform/base/Exceptions.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSession.h"
#include "reports/designer/TReportRegister.h"
#include "reports/run/TReportDataSetAdapter.h"
#include "reports/run/TReportRunTime.h"
#include "windowkit/forms/QVAppFun.h"
#include "windowkit/forms/QVGuards.h"
#include "windowkit/forms/QVRadioGroup.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QSqlRecord>

// Both hooks start as empty functions, which test false, so openDesigner and Button_ExcelClick
// check them before calling. Being static, one installation serves all instances of the form.
TSelectPrintTableForm::TDesigner TSelectPrintTableForm::Designer;
TSelectPrintTableForm::TExporter TSelectPrintTableForm::Exporter;

namespace {

// The key of the system option behind CheckBox1. Writing on a click and reading in showEvent have
// to use the same text, or the stored choice is lost at the next opening.
const QString WholePageOption = QStringLiteral("整页打印");

TDatabase& registerDatabase() {
    return TDatabase::byName(TSession::MainDatabaseName);
}

// The width of 73 goes with the left positions in the constructor, which step by 75 (8, 83, 158,
// 233, 308) and so leave 2 pixels between neighbours. A wider button would overlap the next one.
QPushButton* button(QWidget* owner, const char* name, const QString& caption, int left, int top) {
    auto* made = new QPushButton(caption, owner);
    made->setObjectName(QLatin1String(name));
    made->setGeometry(left, top, 73, 25);
    // Without this a push button in a dialog becomes an auto-default button, and Enter could set
    // off a command such as delete.
    made->setAutoDefault(false);
    return made;
}

} // namespace

TSelectPrintTableForm::TSelectPrintTableForm(QWidget* owner)
    : TQVDialog(owner) {
    setObjectName(QStringLiteral("SelectPrintTableForm"));
    setWindowTitle(QStringLiteral("打印报表选择窗口"));
    setFixedSize(393, 270);

    RadioGroup = new TRadioGroup(this);
    RadioGroup->setObjectName(QStringLiteral("RadioGroup"));
    RadioGroup->setGeometry(8, 6, 377, 170);
    CheckBox1 = new QCheckBox(QStringLiteral("不满整页按整页打印"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(12, 182, 250, 20);
    button_Add = button(this, "button_Add", QStringLiteral("新增报表"), 8, 208);
    button_Edit = button(this, "button_Edit", QStringLiteral("修改报表"), 83, 208);
    Button_Delete = button(this, "Button_Delete", QStringLiteral("删除报表"), 158, 208);
    Button_Pre = button(this, "Button_Pre", QStringLiteral("打印预览"), 233, 208);
    Button_Print = button(this, "Button_Print", QStringLiteral("打印[F11]"), 308, 208);
    Button_Excel = button(this, "Button_Excel", QStringLiteral("导到Excel"), 80, 238);
    // Export is off unless the caller enables the button before showing the form; showEvent hides
    // it when it is still disabled.
    Button_Excel->setEnabled(false);
    Button_Close = button(this, "Button_Close", QStringLiteral("关闭[F12]"), 230, 238);
    // The designer, the preview and the print dialog are every user's of the chooser, which opens
    // behind the print right of the window it serves.
    for (QPushButton* road : {button_Add, button_Edit, Button_Pre, Button_Print})
        NameRoad(road, {});

    // The form is the engine's QObject parent and deletes it, so nothing here frees it. The
    // preview window also finds its own parent window through this link.
    ReportRunTime1 = new TReportRunTime(this);
    ReportRunTime1->setObjectName(QStringLiteral("ReportRunTime1"));
    ReportRunTime1->EnableEdit = false;
    ReportRunTime1->EditEpt = false;
    ReportRunTime1->AddSpace = false;

    connect(button_Add, &QPushButton::clicked, this, &TSelectPrintTableForm::button_AddClick);
    connect(button_Edit, &QPushButton::clicked, this, &TSelectPrintTableForm::button_EditClick);
    connect(Button_Delete, &QPushButton::clicked, this, &TSelectPrintTableForm::Button_DeleteClick);
    connect(Button_Pre, &QPushButton::clicked, this, &TSelectPrintTableForm::Button_PreClick);
    connect(Button_Print, &QPushButton::clicked, this, &TSelectPrintTableForm::Button_PrintClick);
    connect(Button_Excel, &QPushButton::clicked, this, &TSelectPrintTableForm::Button_ExcelClick);
    connect(Button_Close, &QPushButton::clicked, this, &QDialog::reject);
    // The clicked signal comes from a user's click and not from setChecked, so loading the stored
    // option in showEvent does not write it back.
    connect(CheckBox1, &QCheckBox::clicked, this, [this](bool checked) {
        if (!MayUseServedRight(this, rcPrint)) {
            // The box has already changed when clicked arrives, so a refusal has to turn it back:
            // a tick gives checked as true and the box returns to false. The blocker keeps that
            // correction from being signalled as a further change.
            const QSignalBlocker unchanged(CheckBox1);
            CheckBox1->setChecked(!checked);
            return;
        }
        SetSysOption(WholePageOption, checked ? QStringLiteral("是") : QStringLiteral("否"));
    });
}

// Defined here because m_adapter is a unique_ptr to a class the header only declares; deleting it
// needs the full type, which this file includes.
TSelectPrintTableForm::~TSelectPrintTableForm() = default;

// Wraps PrintDataSet for the engine and keeps the wrapper until the form is given a different
// dataset. The form owns the adapter and the engine gets a plain pointer, so after a change of
// PrintDataSet the engine must be handed the new one, as runReport does before each run. Without a
// dataset the result is null.
TReportDataSetAdapter* TSelectPrintTableForm::printAdapter() {
    if (!PrintDataSet)
        return nullptr;
    if (!m_adapter || m_adapter->DataSet() != PrintDataSet)
        m_adapter =
            std::make_unique<TReportDataSetAdapter>(PrintDataSet, QStringLiteral("PrintDataSet"), nullptr);
    return m_adapter.get();
}

void TSelectPrintTableForm::showEvent(QShowEvent* event) {
    TQVDialog::showEvent(event);
    // The set-up runs once per form. A screen key or dataset name assigned after the first show is
    // not picked up by showing the same form again.
    if (m_shown)
        return;
    m_shown = true;
    ReportRunTime1->ClearSetData();
    ReportRunTime1->DefaultDataSet = printAdapter();
    // Each name given becomes one engine statement, so "Alias,Form.Component" turns into
    // "SetDataSet(Alias,Form.Component);". ClearSetData comes first so that these lines do not add
    // to earlier ones.
    for (const QString& name : {MasterDataSetName, DetailDataSetName})
        if (!name.isEmpty())
            ReportRunTime1->AddSetDataLine(QStringLiteral("SetDataSet(") + name + QStringLiteral(");"));
    if (!Button_Excel->isEnabled()) {
        Button_Excel->hide();
        // With the export button gone, the close button moves to 155, halfway between the two
        // places at 80 and 230.
        Button_Close->move(155, Button_Close->y());
    }
    // Without a screen key there is nothing to look up, so the list stays empty and commandTarget
    // answers later commands with its "no row" prompt.
    if (GPRINT_INDEX.isEmpty()) {
        ShowPromptFor(this, QStringLiteral("没有GPRINT_INDEX"));
        return;
    }
    ListTemplates();
    CheckBox1->setChecked(IsSysOptionOn(WholePageOption));
}

// Rebuilds the entries and titles together. Clearing m_entries ends the life of the entries that
// SelectedTemplate and commandTarget point to, so no such pointer may be used after this call.
void TSelectPrintTableForm::ListTemplates() {
    m_entries.clear();
    RadioGroup->Clear();
    // Text order puts "M" before "MD", and rowid orders the rows within one kind.
    QSqlQuery rows = registerDatabase().exec(
        QStringLiteral("SELECT PRINT_ID, PRINT_TYPE, PRINT_NAME FROM SYS_PRINT_NAME_TABLE "
                       "WHERE PRINT_INDEX = ? ORDER BY PRINT_TYPE, rowid"),
        {GPRINT_INDEX});
    // Reading stops after MaxTemplates rows; if the register holds 12 for this screen, the last
    // two in this order are not offered.
    while (rows.next() && m_entries.size() < MaxTemplates) {
        m_entries.append({rows.value(0).toString(), rows.value(1).toString(), rows.value(2).toString()});
        RadioGroup->AddItem(m_entries.last().PrintName);
    }
    if (!m_entries.isEmpty())
        RadioGroup->SetItemIndex(0);
}

// The range check covers an index of -1 for no selection and an index beyond the list, so the
// caller sees null in both cases.
const TSelectPrintTableForm::TEntry* TSelectPrintTableForm::SelectedTemplate() const {
    const int index = RadioGroup->ItemIndex();
    return index >= 0 && index < m_entries.size() ? &m_entries[index] : nullptr;
}

// Returns the entry a command may act on, or null after telling the user why not, so callers just
// stop on null. The pointer leads into m_entries and holds until the next ListTemplates.
const TSelectPrintTableForm::TEntry* TSelectPrintTableForm::commandTarget(TCommand command) {
    static const QStringList noRow = {QStringLiteral("没有报表模版记录,不能修改报表模版"),
                                      QStringLiteral("没有报表模版记录,不能删除报表模版"),
                                      QStringLiteral("没有报表模版记录,不能预览报表"),
                                      QStringLiteral("没有报表模版记录,不能打印报表")};
    static const QStringList noSelection = {
        QStringLiteral("请选择要修改的报表模版"), QStringLiteral("请选择要删除的报表模版"),
        QStringLiteral("请选择要预览的报表模版"), QStringLiteral("请选择要打印的报表模版")};
    static const QStringList notFound = {QStringLiteral("没有找到报表模版,不能修改报表模版"),
                                         QStringLiteral("没有找到报表模版,不能删除报表模版"),
                                         QStringLiteral("没有找到报表模版,不能预览报表"),
                                         QStringLiteral("没有找到报表模版,不能打印报表")};
    // The three message lists are indexed by the command and must keep the order of TCommand: Edit
    // is 0, Delete 1, Preview 2, Print 3. A new command needs a text at the same place in each
    // list.
    const int at = int(command);
    if (m_entries.isEmpty()) {
        ShowPromptFor(this, noRow[at]);
        return nullptr;
    }
    const TEntry* entry = SelectedTemplate();
    if (!entry) {
        ShowPromptFor(this, noSelection[at]);
        return nullptr;
    }
    // The row may have gone since the list was read (another window's delete).
    QSqlQuery found = registerDatabase().exec(
        QStringLiteral("SELECT COUNT(*) FROM SYS_PRINT_NAME_TABLE WHERE PRINT_INDEX = ? AND PRINT_ID = ?"),
        {GPRINT_INDEX, entry->PrintId});
    if (!found.next() || found.value(0).toInt() == 0) {
        ShowPromptFor(this, notFound[at]);
        return nullptr;
    }
    return entry;
}

// Gives the engine the field list of the entry's kind, then its template from the folder store or,
// when PrintFilePath is empty, from the blob table. False means the engine must not be run,
// because it may still hold an earlier template.
bool TSelectPrintTableForm::LoadSelectedTemplate(const TEntry& entry) {
    if (entry.PrintType == QLatin1String("M")) {
        ReportRunTime1->PrintFields = MPrintFields;
    } else if (entry.PrintType == QLatin1String("MD")) {
        ReportRunTime1->PrintFields = MDPrintFields;
    } else {
        ShowPromptFor(this, QStringLiteral("没有打印字段列表"));
        return false;
    }
    if (!PrintFilePath.isEmpty()) {
        QString file;
        // Turning the folder and identifier into a file name can throw; the message is shown and
        // the load ends as an ordinary refusal.
        try {
            file = TReportRegister::TemplateFile(PrintFilePath, entry.PrintId);
        } catch (const Exception& error) {
            ShowPromptFor(this, error.message());
            return false;
        }
        if (!QFileInfo(file).isFile()) {
            ShowPromptFor(this, QStringLiteral("报表模版文件:") + QDir::toNativeSeparators(file) +
                                    QStringLiteral("\r\n没有找到报表模版文件"));
            return false;
        }
        // A file the engine refuses has been reported by the engine; its template, or the one
        // loaded before it, is not to be printed under this title. The preview names the file
        // through the register again each time it reads or writes it.
        try {
            return ReportRunTime1->SetRegisteredFile(PrintFilePath, entry.PrintId);
        } catch (const EDatabaseError& error) {
            ShowPromptFor(this, error.message());
            return false;
        }
    }
    // A table name cannot be a bound parameter in SQL, so PrintDataTable is joined into the text
    // and has to name a table with PRINT_ID and PRINT_TABLE columns. The identifier is bound.
    QSqlQuery blob = registerDatabase().exec(QStringLiteral("SELECT PRINT_TABLE FROM ") + PrintDataTable +
                                                 QStringLiteral(" WHERE PRINT_ID = ?"),
                                             {entry.PrintId});
    if (!blob.next()) {
        ShowPromptFor(this, QStringLiteral("数据库里没有找到报表模版文件"));
        return false;
    }
    QBuffer stream;
    // The data goes in before the buffer is opened, as QBuffer does not accept setData while open.
    stream.setData(blob.value(0).toByteArray());
    stream.open(QIODevice::ReadOnly);
    return ReportRunTime1->LoadTemplateStream(stream, 0);
}

// The common road of preview and print, which differ in the prompts and in the final engine call.
// Nothing on the engine is run unless the row still exists and its template has loaded.
void TSelectPrintTableForm::runReport(bool preview) {
    const TEntry* entry = commandTarget(preview ? TCommand::Preview : TCommand::Print);
    if (!entry || !LoadSelectedTemplate(*entry))
        return;
    ReportRunTime1->SetVarValue(QStringLiteral("单位名称"), GCompanyName);
    // The print job, and the PDF file where jobs go to one, carry the report's title.
    ReportRunTime1->ReportTitle = entry->PrintName;
    // Set again for each run, since printAdapter may have replaced the adapter handed over in
    // showEvent.
    ReportRunTime1->DefaultDataSet = printAdapter();
    ReportRunTime1->AddSpace = CheckBox1->isChecked();
    // The calling list stays on its record whatever the engine does.
    struct Restore {
        TDataSet* dataSet;
        TBookmark bookmark;
        ~Restore() {
            if (dataSet && dataSet->Active() && dataSet->BookmarkValid(bookmark))
                dataSet->GotoBookmark(bookmark);
        }
    } restore{PrintDataSet && PrintDataSet->Active() ? PrintDataSet : nullptr,
              PrintDataSet && PrintDataSet->Active() ? PrintDataSet->GetBookmark() : TBookmark()};
    if (preview)
        ReportRunTime1->ShowPreview(true);
    else
        ReportRunTime1->PrintReport(true);
}

void TSelectPrintTableForm::Button_PreClick() {
    runReport(true);
}

void TSelectPrintTableForm::Button_PrintClick() {
    runReport(false);
}

// Packs the form's settings and the arguments into one request; an empty printId asks for a new
// template. The list is read again afterwards, as titles and rows may have changed in the
// designer.
void TSelectPrintTableForm::openDesigner(const TPrintFieldsArray& fields, const QString& kind,
                                         const QString& title, const QString& printId, bool withDetail,
                                         TDataSet* dataSet) {
    if (Designer) {
        TDesignRequest request;
        request.PrintFields = fields;
        request.Title = title;
        request.Kind = kind;
        request.PrintFilePath = PrintFilePath;
        request.PrintDataTable = PrintDataTable;
        request.PrintIndex = GPRINT_INDEX;
        request.MasterDataSetName = MasterDataSetName;
        request.DetailDataSetName = withDetail ? DetailDataSetName : QString();
        request.CompanyName = GCompanyName;
        request.PrintDataSet = dataSet;
        request.PrintId = printId;
        Designer(request, this);
    }
    ListTemplates();
}

void TSelectPrintTableForm::button_AddClick() {
    if (!MayUseServedRight(this, rcPrint))
        return;
    // Counts in the database and not in m_entries, because another window may have added templates
    // since the list was read. With 9 rows a new one is allowed, with 10 it is refused.
    QSqlQuery count = registerDatabase().exec(
        QStringLiteral("SELECT COUNT(*) FROM SYS_PRINT_NAME_TABLE WHERE PRINT_INDEX = ?"), {GPRINT_INDEX});
    if (count.next() && count.value(0).toInt() >= MaxTemplates) {
        ShowPromptFor(this, QStringLiteral("不能超过10个报表"));
        return;
    }
    if (PrintKind == TTemplateKind::List)
        openDesigner(MPrintFields, QStringLiteral("M"), MTitle, QString(), true, PrintDataSet);
    else if (PrintKind == TTemplateKind::MasterDetail)
        openDesigner(MDPrintFields, QStringLiteral("MD"), MDTitle, QString(), true, nullptr);
}

void TSelectPrintTableForm::button_EditClick() {
    if (!MayUseServedRight(this, rcPrint))
        return;
    const TEntry* entry = commandTarget(TCommand::Edit);
    if (!entry)
        return;
    // Copied because openDesigner takes its strings by reference and ends in ListTemplates, which
    // clears the list that entry points into.
    const TEntry chosen = *entry;
    if (chosen.PrintType == QLatin1String("M"))
        openDesigner(MPrintFields, chosen.PrintType, MTitle, chosen.PrintId, false, nullptr);
    else if (chosen.PrintType == QLatin1String("MD"))
        openDesigner(MDPrintFields, chosen.PrintType, MDTitle, chosen.PrintId, false, nullptr);
}

void TSelectPrintTableForm::Button_DeleteClick() {
    const TEntry* entry = commandTarget(TCommand::Delete);
    // The tests run left to right: a valid row, then the user's confirmation, then the right.
    // Declining the question ends the command before the right is asked for.
    if (!entry || !AskDeleteYesNo(QStringLiteral("请确认是否删除")) || !MayUseServedRight(this, rcPrint))
        return;
    // This entry's row only, by its identifier; its stored template stays, as the title list
    // is where templates are removed for good.
    registerDatabase().exec(
        QStringLiteral("DELETE FROM SYS_PRINT_NAME_TABLE WHERE PRINT_INDEX = ? AND PRINT_ID = ?"),
        {GPRINT_INDEX, entry->PrintId});
    ListTemplates();
}

void TSelectPrintTableForm::Button_ExcelClick() {
    if (Exporter)
        Exporter(*this);
}

void TSelectPrintTableForm::keyPressEvent(QKeyEvent* event) {
    // The keys go through click, so they take the same road as the mouse. With the button disabled
    // the key passes on to the base dialog.
    if (event->key() == Qt::Key_F11 && Button_Print->isEnabled()) {
        Button_Print->click();
        return;
    }
    if (event->key() == Qt::Key_F12 && Button_Close->isEnabled()) {
        Button_Close->click();
        return;
    }
    TQVDialog::keyPressEvent(event);
}
