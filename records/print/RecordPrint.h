#pragma once

#include "framework/QVTypes.h"
#include "reports/register/TemplateKind.h"

#include <QString>

class QWidget;
class TDataSet;

// Printing for every window of the program through the report template chooser.

// Offers a window's dataset to the report engine under the name "Form.Component": the window's
// component name and the component name given here. A template's SetDataSet lines reach it
// while the window lives ("M,SelectStudentsSubjectForm.QyPrint" for its single values,
// "D,SelectStudentsSubjectForm.Query" for its rows). Returns the name with the alias in front,
// as the chooser takes it. Offering another dataset under the same name replaces the first.
QString OfferToReports(QWidget* window, TDataSet* dataSet, const QString& component, const QString& alias);

// One print command of a window: what the chooser is handed. Kind is that of the templates the
// chooser makes anew, whose print fields are Fields; the dataset names come from OfferToReports;
// PrintDataSet is the dataset a template walks where no name binds its fields. With Export the
// chooser offers the spreadsheet export of ExportDataSet: its columns under ExportHead's rows.
struct TPrintJob {
    QString Title;
    QString PrintIndex;
    TTemplateKind Kind = TTemplateKind::List;
    TPrintFieldsArray Fields;
    QString MasterDataSetName;
    QString DetailDataSetName;
    TDataSet* PrintDataSet = nullptr;
    bool Export = false;
    TDataSet* ExportDataSet = nullptr;
    QString ExportName;
    bool ExportNumbered = false;
    TExcelFieldArray ExportFields;
    TExcelFieldArray ExportHead;
};

// Shows the chooser of the job modally over the window that prints, with the database folder's
// templates.
void PrintThroughChooser(const TPrintJob& job, QWidget* owner);

// The spreadsheet columns of a print-field list: one per entry with a field, in order; the
// entries without one (a free slot, the empty tail) make none.
TExcelFieldArray ExportColumns(const TPrintFieldsArray& fields);
