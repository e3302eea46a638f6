#include "reports/export/QVExcelUnit.h"

#include "framework/QVFun.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"
#include "platform/sheet/TSheetWriter.h"
#include "platform/text/Gbk.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

#include <vector>

// Follows the dataset so that an export after the dataset's window has gone refuses instead of
// reading freed memory.
class TQVExcel::Link : public TDataLink {};

namespace {

const QString TextFormat = QStringLiteral("@");

// Long digit strings (identity numbers, telephone numbers, student numbers) stay text: a value
// over 10 bytes, or of 9 or 10 bytes without a decimal point, is formatted as text first.
bool keepsAsText(const QString& value) {
    const int bytes = Gbk::byteLength(value);
    return bytes > 10 || ((bytes == 9 || bytes == 10) && !value.contains(QLatin1Char('.')));
}

// A text is written as the text it is: a student number "007" or a telephone number
// "0571-88886666" keeps its zeros, "1E3" stays three characters.
void writeText(TSheetWriter& sheet, int row, int column, const QString& value) {
    if (keepsAsText(value))
        sheet.SetNumberFormatLocal(row, column, TextFormat);
    sheet.SetText(row, column, value);
}

// A head or foot value: the number it reads as where the caller says it is one, else its text.
void writeEntry(TSheetWriter& sheet, int row, int column, const TExcelFieldName& entry) {
    if (entry.Number)
        sheet.SetValue(row, column, entry.FieldName);
    else
        writeText(sheet, row, column, entry.FieldName);
}

// One column of the table: its place, its field, and whether its values are numbers (a
// number field, or a field the caller says holds numbers).
struct Column {
    int Place;
    TField* Field;
    bool Number;
};

void writeField(TSheetWriter& sheet, int row, const Column& column) {
    if (!column.Number) {
        writeText(sheet, row, column.Place, column.Field->AsString().trimmed());
    } else if (column.Field->IsNull()) {
        return;
    } else if (column.Field->IsNumeric()) {
        sheet.SetNumber(row, column.Place, column.Field->AsFloat());
    } else {
        sheet.SetValue(row, column.Place, column.Field->AsString().trimmed());
    }
}

QString cannotWrite(const QString& path) {
    return QStringLiteral("Excel文件不能写入：") + QDir::toNativeSeparators(path);
}

// The walk over the records redraws no grid on the way.
class ControlsDisabled {
public:
    explicit ControlsDisabled(TDataSet& dataSet)
        : m_dataSet(dataSet) {
        m_dataSet.DisableControls();
    }
    ~ControlsDisabled() { m_dataSet.EnableControls(); }
    ControlsDisabled(const ControlsDisabled&) = delete;
    ControlsDisabled& operator=(const ControlsDisabled&) = delete;

private:
    TDataSet& m_dataSet;
};

} // namespace

TQVExcel::TQVExcel(QObject* owner)
    : QObject(owner)
    , m_link(std::make_unique<Link>()) {}

TQVExcel::~TQVExcel() = default;

void TQVExcel::SetDataSet(TDataSet* dataSet) {
    m_link->LinkTo(dataSet);
}

TDataSet* TQVExcel::DataSet() const {
    return m_link->LinkedDataSet();
}

QString TQVExcel::ProposedFile() const {
    QString name = ReportName.trimmed();
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return QDir::home().filePath(name + QStringLiteral(".xlsx"));
}

bool TQVExcel::CanExport() {
    TDataSet* dataSet = DataSet();
    if (!dataSet || !dataSet->Active()) {
        ShowPrompt(QStringLiteral("没有数据源"));
        return false;
    }
    if (ReportName.trimmed().isEmpty()) {
        ShowPrompt(QStringLiteral("没有报表名称"));
        return false;
    }
    if (dataSet->IsEmpty()) {
        ShowPrompt(QStringLiteral("没有数据"));
        return false;
    }
    return true;
}

void TQVExcel::Export(const TExcelFieldArray& fields, const TExcelFieldArray& head,
                      const TExcelFieldArray& foot) {
    if (!CanExport())
        return;
    QString path = QFileDialog::getSaveFileName(QApplication::activeWindow(), QString(), ProposedFile(),
                                                QStringLiteral("Excel文件 (*.xlsx)"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".xlsx");
    if (WriteFile(path, fields, head, foot))
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool TQVExcel::WriteFile(const QString& path, const TExcelFieldArray& fields, const TExcelFieldArray& head,
                         const TExcelFieldArray& foot) {
    if (!CanExport())
        return false;
    QString error;
    const std::unique_ptr<TSheetWriter> sheet = TSheetWriter::Create(path, ReportName, error);
    if (!sheet) {
        ShowPrompt(cannotWrite(path));
        return false;
    }
    try {
        WriteSheet(*sheet, fields, head, foot);
    } catch (const std::exception&) {
        ShowPrompt(QStringLiteral("Excel打开过程发生错误"));
        return false;
    }
    if (!sheet->Save(error)) {
        ShowPrompt(cannotWrite(path));
        return false;
    }
    return true;
}

void TQVExcel::WriteSheet(TSheetWriter& sheet, const TExcelFieldArray& fields, const TExcelFieldArray& head,
                          const TExcelFieldArray& foot) {
    TDataSet& dataSet = *DataSet();

    // Head: a value under its caption, or a value alone; the last one decides where the
    // table's captions stand.
    int captionRow = 1;
    for (int k = 1; k <= head.length(); ++k) {
        const TExcelFieldName& entry = head[k - 1];
        if (entry.FieldName.isEmpty())
            continue;
        if (!entry.Caption.isEmpty()) {
            sheet.SetText(1, k, entry.Caption);
            writeEntry(sheet, 2, k, entry);
            captionRow = 3;
        } else {
            writeEntry(sheet, 1, k, entry);
            captionRow = 2;
        }
    }

    const int shift = ID ? 1 : 0;
    if (ID)
        sheet.SetText(captionRow, 1, QStringLiteral("序号"));
    for (int k = 1; k <= fields.length(); ++k)
        sheet.SetText(captionRow, shift + k, fields[k - 1].Caption);
    sheet.FinishRowsBefore(captionRow + 1);

    const ControlsDisabled quiet(dataSet);
    dataSet.First();
    // The columns' fields; a name the dataset lacks throws here.
    std::vector<Column> columns;
    for (int k = 1; k <= fields.length(); ++k) {
        const TExcelFieldName& entry = fields[k - 1];
        if (entry.FieldName.isEmpty())
            continue;
        TField* field = dataSet.FieldByName(entry.FieldName);
        columns.push_back({shift + k, field, entry.Number || field->IsNumeric()});
    }
    int row = captionRow + 1;
    int number = 1;
    while (!dataSet.Eof()) {
        if (ID && !columns.empty())
            sheet.SetNumber(row, 1, number);
        for (const Column& column : columns)
            writeField(sheet, row, column);
        ++number;
        ++row;
        sheet.FinishRowsBefore(row);
        dataSet.Next();
    }

    // Foot: from the second column on, so that it lines up with a numbered table.
    for (int k = 1; k <= foot.length(); ++k) {
        const TExcelFieldName& entry = foot[k - 1];
        if (entry.FieldName.isEmpty())
            continue;
        if (!entry.Caption.isEmpty()) {
            sheet.SetText(row, k + 1, entry.Caption);
            writeEntry(sheet, row + 1, k + 1, entry);
        } else {
            writeEntry(sheet, row, k + 1, entry);
        }
    }
}
