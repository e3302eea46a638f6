#pragma once

#include "framework/QVTypes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;
class TDataSet;
class TListReport;

// What a window hands the list preview of the reports when it previews a banded list: the
// report, and what the preview's spreadsheet button exports.
struct TListPreviewRequest {
    std::shared_ptr<const TListReport> Report;
    // The spreadsheet button is shown, and the export numbers its rows when ExcelID is set.
    bool ShowExcel = false;
    bool ExcelID = false;
    TDataSet* DataSet = nullptr;
    QString ReportName;
    TExcelFieldArray ExcelFields;
    TExcelFieldArray ExcelHead;
    TExcelFieldArray ExcelFoot;
};

// The texts of a banded list's rows: for each record of the dataset the texts of the named
// fields, after a running number from 1 when numbered. Throws when a field is missing.
QList<QStringList> ListPreviewRows(const TDataSet& dataSet, const QStringList& fieldNames,
                                   bool numbered = false);

// The list preview lives with the reports, above the windows that print lists: it registers
// its opener here before the main window is created, and the windows open it through Open.
namespace QVListPreview {

// Creates and shows the preview (modeless; it frees itself when closed) and returns it.
using Opener = std::function<QWidget*(const TListPreviewRequest& request, QWidget* owner)>;

// An empty opener removes the registered one.
void Register(Opener opener);
// The preview shown, or null when no preview is registered.
QWidget* Open(const TListPreviewRequest& request, QWidget* owner);

} // namespace QVListPreview
