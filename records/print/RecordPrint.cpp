#include "records/print/RecordPrint.h"

#include "framework/QVFun.h"
#include "framework/QVGlobal.h"
#include "reports/register/SelectPrintTableFormUnit.h"
#include "reports/run/TReportDataSetAdapter.h"

#include <QPushButton>
#include <QWidget>

QString OfferToReports(QWidget* window, TDataSet* dataSet, const QString& component, const QString& alias) {
    auto* offered = window->findChild<TReportDataSetAdapter*>(component, Qt::FindDirectChildrenOnly);
    if (offered && offered->DataSet() != dataSet) {
        delete offered;
        offered = nullptr;
    }
    if (!offered)
        new TReportDataSetAdapter(dataSet, component, window);
    return alias + QLatin1Char(',') + window->objectName() + QLatin1Char('.') + component;
}

void PrintThroughChooser(const TPrintJob& job, QWidget* owner) {
    TSelectPrintTableForm chooser(owner);
    chooser.MTitle = job.Title;
    (job.Kind == TTemplateKind::MasterDetail ? chooser.MDPrintFields : chooser.MPrintFields) = job.Fields;
    chooser.MasterDataSetName = job.MasterDataSetName;
    chooser.DetailDataSetName = job.DetailDataSetName;
    chooser.PrintDataTable.clear();
    chooser.PrintFilePath = GDataBasePath;
    chooser.GPRINT_INDEX = job.PrintIndex;
    chooser.PrintKind = job.Kind;
    chooser.ExcelID = job.ExportNumbered;
    chooser.Button_Excel->setEnabled(job.Export);
    chooser.ExcelDataSet = job.ExportDataSet;
    chooser.ExcelReportName = job.ExportName;
    chooser.ExcelFields = job.ExportFields;
    chooser.ExcelHead = job.ExportHead;
    chooser.PrintDataSet = job.PrintDataSet;
    ForceForegroundFocus(&chooser);
    chooser.exec();
}

TExcelFieldArray ExportColumns(const TPrintFieldsArray& fields) {
    TExcelFieldArray columns;
    for (int i = 0; i < fields.length(); ++i) {
        const TPrintFields& field = fields[i];
        if (field.FieldName.isEmpty())
            continue;
        columns.setLength(columns.length() + 1);
        columns[columns.length() - 1] = TExcelFieldName{field.FieldName, QString(), field.Caption};
    }
    return columns;
}
