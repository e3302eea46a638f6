#pragma once

#include "framework/QVDialog.h"
#include "framework/QVTypes.h"
#include "reports/register/TemplateKind.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QKeyEvent;
class QPushButton;
class TDataSet;
class TRadioGroup;
class TReportDataSetAdapter;
class TReportRunTime;

// The chooser of a list window's report templates ("打印报表选择窗口"): lists the templates the
// register holds under the window's screen key and adds, edits, deletes, previews and prints
// them, pads the last page, and exports the list to a spreadsheet.
//
// Each entry keeps its template's identifier, so two templates with one title are reached
// apart; every value reaches SQL bound.
//
// Calling it: create, set the screen key, fields, store, datasets and export values below, show
// it modally, free it.
class TSelectPrintTableForm : public TQVDialog {
    Q_OBJECT

public:
    // What the template designer is opened with, for a new template (no PrintId) or to edit one.
    struct TDesignRequest {
        TPrintFieldsArray PrintFields;
        QString Title; // the designer's title for a new template
        QString Kind;  // "M" or "MD"
        QString PrintFilePath;
        QString PrintDataTable;
        QString PrintIndex;
        QString MasterDataSetName;
        QString DetailDataSetName;
        QString CompanyName;
        TDataSet* PrintDataSet = nullptr;
        QString PrintId;
    };
    // The designer and the spreadsheet export live in libraries above this one and install
    // themselves here; without a designer "新增报表" and "修改报表" only refresh the list,
    // without an export "导到Excel" does nothing.
    using TDesigner = std::function<void(const TDesignRequest& request, QWidget* owner)>;
    using TExporter = std::function<void(TSelectPrintTableForm& chooser)>;
    static TDesigner Designer;
    static TExporter Exporter;

    static constexpr int MaxTemplates = 10;

    explicit TSelectPrintTableForm(QWidget* owner = nullptr);
    ~TSelectPrintTableForm() override;

    QString MTitle;
    QString MDTitle;
    TPrintFieldsArray MPrintFields;
    TPrintFieldsArray MDPrintFields;
    // "Alias,Form.Component" lines of the engine, each optional.
    QString MasterDataSetName;
    QString DetailDataSetName;
    // The folder store (callers: the database folder) or, when that is empty, the blob table.
    QString PrintFilePath;
    QString PrintDataTable;
    QString GPRINT_INDEX;
    // The kind of a new template; without one "新增报表" does nothing.
    std::optional<TTemplateKind> PrintKind;
    // The dataset the report walks; its current record is the same after a preview or print.
    TDataSet* PrintDataSet = nullptr;
    // The spreadsheet export: the dataset, report name, columns, head and foot rows, number column.
    TDataSet* ExcelDataSet = nullptr;
    QString ExcelReportName;
    TExcelFieldArray ExcelFields;
    TExcelFieldArray ExcelHead;
    TExcelFieldArray ExcelFoot;
    bool ExcelID = false;

    TRadioGroup* RadioGroup = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* button_Add = nullptr;
    QPushButton* button_Edit = nullptr;
    QPushButton* Button_Delete = nullptr;
    QPushButton* Button_Pre = nullptr;
    QPushButton* Button_Print = nullptr;
    QPushButton* Button_Excel = nullptr;
    QPushButton* Button_Close = nullptr;
    TReportRunTime* ReportRunTime1 = nullptr;

    // One register row of the screen, in list order.
    struct TEntry {
        QString PrintId;
        QString PrintType;
        QString PrintName;
    };

    // Reads the screen's register rows ("M" before "MD") and lists their titles.
    void ListTemplates();
    // The entry of the selected title; none without a selection.
    const TEntry* SelectedTemplate() const;
    // Loads the entry's template into the engine with the field list of its kind.
    bool LoadSelectedTemplate(const TEntry& entry);

    void button_AddClick();
    void button_EditClick();
    void Button_DeleteClick();
    void Button_PreClick();
    void Button_PrintClick();
    void Button_ExcelClick();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class TCommand { Edit, Delete, Preview, Print };
    // Steps shared by edit, delete, preview and print: a row, a selection, the entry.
    const TEntry* commandTarget(TCommand command);
    void runReport(bool preview);
    void openDesigner(const TPrintFieldsArray& fields, const QString& kind, const QString& title,
                      const QString& printId, bool withDetail, TDataSet* dataSet);
    TReportDataSetAdapter* printAdapter();

    QList<TEntry> m_entries;
    bool m_shown = false;
    std::unique_ptr<TReportDataSetAdapter> m_adapter;
};
