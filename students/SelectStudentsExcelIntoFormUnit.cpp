#include "students/SelectStudentsExcelIntoFormUnit.h"

#include "framework/ErrorMsgUnit.h"
#include "framework/QVFun.h"
#include "framework/QVGlobal.h"
#include "framework/QVModalResult.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSession.h"
#include "platform/filedialog/FileDialogs.h"
#include "platform/sheet/TSheetReader.h"
#include "students/SelectStudentsExcelFieldFormUnit.h"
#include "students/SheetTableModel.h"
#include "students/StudentsImport.h"
#include "windowkit/forms/QVAppFun.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>

namespace {

template <typename T> T* place(QWidget* parent, const char* name, const QRect& geometry) {
    auto* widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

const QString ChooseCaption = QStringLiteral("选择记录学生资料的Excel文件");

} // namespace

TSelectStudentsExcelIntoForm::TSelectStudentsExcelIntoForm(QWidget* parent)
    : TQVDialog(parent)
    , m_placeholder(new QStandardItemModel(0, 13, this)) {
    setObjectName(QStringLiteral("SelectStudentsExcelIntoForm"));
    setWindowTitle(QStringLiteral("学生资料从Excel文件导入窗口"));
    setFixedSize(880, 480);
    Label1 = place<QLabel>(this, "Label1", QRect(8, 10, 200, 20));
    Label1->setText(ChooseCaption);
    QVComboEdit1 = place<QLineEdit>(this, "QVComboEdit1", QRect(210, 8, 630, 22));
    QVComboEdit1->setReadOnly(true);
    QVComboEdit1Button = place<QToolButton>(this, "QVComboEdit1Button", QRect(842, 8, 26, 22));
    QVComboEdit1Button->setText(QStringLiteral("..."));
    for (int c = 0; c < 12; ++c)
        m_placeholder->setHorizontalHeaderItem(c,
                                               new QStandardItem(QStringLiteral("TEXT_FIELD%1").arg(c + 1)));
    m_placeholder->setHorizontalHeaderItem(12, new QStandardItem(QStringLiteral("TEXT_NOTE")));
    for (QTableView** grid : {&DBGrid1, &DBGridShow}) {
        *grid = place<QTableView>(this, grid == &DBGrid1 ? "DBGrid1" : "DBGridShow", QRect(8, 38, 864, 380));
        (*grid)->setEditTriggers(QAbstractItemView::NoEditTriggers);
        QPalette palette = (*grid)->palette();
        palette.setColor(QPalette::Base, TColorToQColor(GEditColor));
        (*grid)->setPalette(palette);
    }
    DBGridShow->setModel(m_placeholder);
    ProgressBar1 = place<QProgressBar>(this, "ProgressBar1", QRect(8, 426, 500, 18));
    ProgressBar1->setValue(0);
    Button_ok = place<QPushButton>(this, "Button_ok", QRect(620, 446, 120, 26));
    Button_ok->setText(QStringLiteral("开始导入"));
    Button_Close = place<QPushButton>(this, "Button_Close", QRect(750, 446, 120, 26));
    Button_Close->setText(QStringLiteral("关闭"));
    // The import writes students: it starts from its button only, never from Enter pressed in
    // the file box or on the sheet's rows, which would press a dialog's default button.
    for (QPushButton* button : {Button_ok, Button_Close})
        button->setAutoDefault(false);
    showPlaceholder();

    connect(QVComboEdit1Button, &QToolButton::clicked, this, [this] { QVComboEdit1ButtonClick(); });
    connect(Button_ok, &QPushButton::clicked, this, [this] { Button_okClick(); });
    connect(Button_Close, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

TSelectStudentsExcelIntoForm::~TSelectStudentsExcelIntoForm() = default;

void TSelectStudentsExcelIntoForm::showPlaceholder() {
    DBGridShow->raise();
    DBGrid1->setVisible(false);
    DBGridShow->setVisible(true);
}

void TSelectStudentsExcelIntoForm::showMappedColumns(const TStudentsImport& import) {
    m_sheet->SetColumns(import.Columns(m_sheet->Reader().Headings()));
}

void TSelectStudentsExcelIntoForm::QVComboEdit1ButtonClick() {
    QFileDialog dialog(this, ChooseCaption);
    PrepareFileDialog(dialog);
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Both kinds of workbook at once; the reader tells them apart by their content.
    dialog.setNameFilter(QStringLiteral("Excel (*.xls *.xlsx)"));
    if (!ExecFileDialog(dialog))
        return;
    OpenWorkbook(dialog.selectedFiles().first());
}

bool TSelectStudentsExcelIntoForm::OpenWorkbook(const QString& path) {
    DBGrid1->setModel(nullptr);
    delete m_sheet;
    m_sheet = nullptr;
    QVComboEdit1->setText(path);
    QString error;
    auto failure = TSheetReader::TOpenFailure::Workbook;
    std::unique_ptr<TSheetReader> reader =
        TSheetReader::Open(path, error, TSheetReader::TOpenCheck::WholeSheet, &failure);
    if (!reader) {
        showPlaceholder();
        refuseWorkbook(path, error, failure);
        QVComboEdit1->setFocus();
        return false;
    }
    const int rows = reader->RowCount();
    m_sheet = new TSheetTableModel(std::move(reader), this);
    // The map the year's last import left, which the import offers again; a year that has none
    // yet shows its cells as a text column takes them until one is given.
    TStudentsImport lastImport;
    lastImport.Map = LoadImportMap(TDatabase::byName(TSession::MainDatabaseName), ClassKey.left(3));
    showMappedColumns(lastImport);
    DBGrid1->setModel(m_sheet);
    // The first rows at once; the rest as the grid scrolls to them.
    if (m_sheet->canFetchMore(QModelIndex()))
        m_sheet->fetchMore(QModelIndex());
    const int width = DBGrid1->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 15;
    for (int c = 0; c < m_sheet->columnCount(); ++c)
        DBGrid1->setColumnWidth(c, width);
    DBGrid1->setVisible(true);
    DBGrid1->raise();
    DBGridShow->setVisible(false);
    ProgressBar1->setMaximum(std::max(rows, 1));
    ProgressBar1->setValue(0);
    return true;
}

void TSelectStudentsExcelIntoForm::Button_okClick() {
    if (QVComboEdit1->text().trimmed().isEmpty()) {
        ShowPrompt(QStringLiteral("必须选择要导入学生资料的Excel文件"));
        QVComboEdit1->setFocus();
        return;
    }
    if (!m_sheet) {
        ShowPrompt(QStringLiteral("没有打开Excel文件"));
        QVComboEdit1->setFocus();
        return;
    }
    if (m_sheet->Reader().RowCount() == 0) {
        ShowPrompt(QStringLiteral("Excel文件里没有学生资料"));
        QVComboEdit1->setFocus();
        return;
    }
    const QString year = ClassKey.left(3);
    {
        TSelectStudentsExcelFieldForm map(this);
        map.YearId = year;
        map.ExcelHeadings = m_sheet->Reader().Headings();
        if (map.exec() != mrOk) {
            done(mrOk);
            return;
        }
    }
    TDatabase& database = TDatabase::byName(TSession::MainDatabaseName);
    TStudentsImport import;
    import.ClassId = ClassKey;
    import.OrderPrefix = OrderPrefix;
    import.NumberStudents = NumberStudents;
    import.Map = LoadImportMap(database, year);
    // The map just given, also to the grid of an import not begun now.
    showMappedColumns(import);
    // A map made for another sheet would import rows with nothing in them.
    if (!import.NamesAHeading(m_sheet->Reader().Headings())) {
        ShowPrompt(ImportMapNamesNoHeading);
        return;
    }
    if (!AskYesNo(QStringLiteral("班级: ") + ClassCaption + QStringLiteral("\n\r") +
                  QStringLiteral("是否开始导入")))
        return;
    // The right to import may have been withdrawn while this window was open.
    if (MayWrite && !MayWrite())
        return;

    // The grid keeps its own reader; the import streams the sheet once more from the start.
    // The grid's reader has read it whole already: this one learns of damage as it goes, and
    // the import then writes nothing.
    QString error;
    auto failure = TSheetReader::TOpenFailure::Workbook;
    std::unique_ptr<TSheetReader> reader =
        TSheetReader::Open(QVComboEdit1->text(), error, TSheetReader::TOpenCheck::Start, &failure);
    // The stamps carry the day the rows are written.
    RefreshTodayAndNow();
    import.UserName = GUserName;
    import.Today = GToday;
    TStudentsImportResult result;
    bool ok = reader != nullptr;
    if (ok) {
        ProgressBar1->setMaximum(std::max(m_sheet->Reader().RowCount(), 1));
        try {
            result = import.Run(database, *reader, [this](int row) { ProgressBar1->setValue(row); });
        } catch (const std::exception& error) {
            ok = false;
            // The workbook is blamed only for what is wrong with it: a database that cannot be
            // written is said as such, and nothing of the sheet was stored.
            if (reader->Error().isEmpty()) {
                ProgressBar1->setValue(0);
                ShowFailure(QStringLiteral("数据导入过程发生错误,数据不能导入"), error);
                return;
            }
        }
    }
    if (!ok) {
        ProgressBar1->setValue(0);
        refuseWorkbook(QVComboEdit1->text(), reader ? reader->Error() : error, failure);
        return;
    }
    // The whole sheet has been gone through, however many rows the end of the sheet left unread.
    ProgressBar1->setValue(ProgressBar1->maximum());
    Imported += result.Imported;
    if (!result.Messages.isEmpty())
        ShowRefusedStudents(this, result.Messages);
    ShowSuccess(QStringLiteral("资料资料导入完成") + QStringLiteral("\r\n") +
                QStringLiteral("导入: %1 行, 跳过: %2 行").arg(result.Imported).arg(result.Skipped));
    done(mrOk);
}

void TSelectStudentsExcelIntoForm::refuseWorkbook(const QString& path, const QString& why,
                                                  TSheetReader::TOpenFailure failure) {
    const QString failed = failure == TSheetReader::TOpenFailure::Reader
                               ? QStringLiteral("该文件没有能够读取,数据不能导入")
                               : QStringLiteral("该文件打开过程发生错误,数据不能导入");
    ShowPrompt(QStringLiteral("Excel文件:") + path + QStringLiteral("\r\n") + failed +
               (why.isEmpty() ? QString() : QStringLiteral("\r\n") + why));
}

void ShowRefusedStudents(QWidget* owner, const QStringList& lines) {
    TErrorMsgForm list(owner);
    list.setWindowTitle(QStringLiteral("信息显示窗口"));
    list.Memo1->setPlainText(lines.join(QStringLiteral("\n")));
    list.exec();
}
