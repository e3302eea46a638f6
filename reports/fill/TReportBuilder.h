#pragma once

#include "framework/QVTypes.h"
#include "reports/TReportTemplate.h"
#include "reports/fill/TReportDataSet.h"

#include <QBuffer>
#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

class QBuffer;
class QIODevice;
class QPainter;
class QRectF;
class TReportCell;
class TReportLine;

// The report engine without its windows: loads a template and translates its placeholders,
// runs the SetData lines, keeps the registered datasets and the report variables, fills cells,
// walks the detail dataset into pages with page and report totals and page numbers, keeps every
// page as a template stream, reads a page back and draws it on any painter. What needs the
// program around it (message boxes, capital amounts, datasets found by window and component
// name) is asked of the subclass, so that the filling and pagination run without Widgets.
class TReportBuilder {
public:
    // The variable mark that starts variable, page-number, total and running-number forms.
    static constexpr QChar VarMark = QChar(0x60);
    // In front of a name in a placeholder, it names a print field by its field name instead of
    // its caption: {=FIELD} its value, [=FIELD] its column, <=FIELD> its caption. A template
    // so written follows a catalogue whose captions the users change.
    static constexpr QChar FieldNameMark = QChar(u'=');
    static constexpr int SumColumns = 41;
    // The variable <未打印科目>: the sentence naming the print fields counted in the printed
    // total and average (TPrintFields::Totalled) whose values the template prints nowhere, so
    // that a total never stands unexplained beside scores that do not add up to it; empty when
    // the template prints every one. A template that prints the total or the average
    // (TPrintFields::Total) gets the sentence on every page whether it places the variable or
    // not: where it does not, on a line of its own under everything else the page holds, as wide
    // as the widest line, so that it neither splits a table from the lines that close it nor
    // falls off the sheet (the pages are cut with it counted). A line that holds nothing but the
    // variable is left off a page where the sentence is empty.
    static const QString UnprintedTotalledVariable;

    struct TDatasetItem {
        TReportDataSet* DataSet = nullptr; // not owned
        QString Alias;                     // upper-cased
    };
    struct TVarTableItem {
        QString Name; // upper-cased
        QString Value;
    };
    struct TCellTable {
        const TReportCell* TemplateCell = nullptr;
        TReportCell* PageCell = nullptr;
    };

    TReportBuilder();
    virtual ~TReportBuilder();
    TReportBuilder(const TReportBuilder&) = delete;
    TReportBuilder& operator=(const TReportBuilder&) = delete;

    // --- published values
    const QString& ReportFile() const { return m_reportFile; }
    // A non-empty name loads that template file at once (its open error reaches the caller);
    // false when the file holds no template the engine takes (LoadReportFile).
    bool SetReportFile(const QString& fileName);
    bool EnableEdit = false;
    bool EditEpt = false;
    bool AddSpace = false;
    const QStringList& SetData() const { return m_setData; }
    // Adds lines that run only at the next preview or print.
    void AddSetDataLine(const QString& line) { m_setData.append(line); }
    void ClearSetData() { m_setData.clear(); }

    // --- set by callers
    TPrintFieldsArray PrintFields; // before a template is loaded
    TReportDataSet* DefaultDataSet = nullptr;
    QString ReportTitle;

    // --- state
    std::vector<std::unique_ptr<QBuffer>> Pages;
    std::array<double, SumColumns> PageSums{};
    std::array<double, SumColumns> ReportSums{};
    QList<TVarTableItem> Variables;
    QList<TDatasetItem> DataSets;
    QList<TCellTable> MergeMap;
    // The loaded template (geometry, paper settings and translated lines).
    TReportTemplate Template;
    // The page being built or read back.
    TReportTemplate PageLines;
    std::int32_t PageNumber = 0;
    std::int32_t SerialNo = 0;
    // Index of the first template line holding a report-total cell, found by each build.
    int FirstReportTotalLine = 0;

    // --- loading
    // EFOpenError when the file cannot be read. A wrong magic or a damaged stream shows
    // "打开报表错误", keeps the template loaded before and gives false: nothing may then be
    // previewed or printed from the file.
    bool LoadReportFile();
    // The same for a template held in a stream, with "格式不正确...".
    bool LoadTemplateStream(QIODevice& stream, qint64 position);
    QString TranslateCellText(const QString& text) const;

    // --- datasets and variables
    void ExecuteSetDataLine(bool disableControls, bool apply, const QString& line);
    // Every SetData line once; a failing line does nothing.
    void RunSetData(bool disableControls, bool apply);
    void AddDataSet(TReportDataSet* dataSet, const QString& alias);
    void DropDataSets() { DataSets.clear(); }
    TReportDataSet* FindDataSetByAlias(const QString& alias) const;
    void SetVarValue(const QString& name, const QString& value);
    QString GetVariableText(const QString& text) const;
    static QString GetRefAlias(const QString& reference);
    static QString GetRefFieldName(const QString& reference);

    // --- filling and pages
    void FillCell(bool blank, TReportCell* pageCell, TReportDataSet* detail, const TReportCell* templateCell);
    // Counting pass (write false): the number of pages. Writing pass: the index of the detail
    // line among the template lines (0 also without one).
    int BuildPages(bool write, int totalPages);
    void FreePages() { Pages.clear(); }
    QString EvalSumAll(const QString& format, const QString& text);
    QString EvalSumPage(const QString& format, const QString& text);
    // Reads page p (from 1) back into PageLines; a wrong magic shows "格式不正确...".
    void LoadPage(int page);
    // Draws PageLines into the part of the sheet the printer reaches (millimetres from the
    // sheet's top-left corner, which the painter takes; TReportTemplate::PaperTransform), then
    // frees them.
    void PrintPage(QPainter& painter, const QRectF& printableMillimetres);

protected:
    // A box with a warning icon and an OK button.
    virtual void ShowWarning(const QString& caption, const QString& text) = 0;
    // A plain box with the application title.
    virtual void ShowPlain(const QString& text) = 0;
    virtual QString CapitalAmount(const QString& amount) const = 0;
    // The dataset a SetDataSet line names ("Form.Component", or a component of the engine's
    // owner); none when there is no such dataset.
    virtual TReportDataSet* FindDataSetComponent(const QString& path) = 0;
    // Told after every page the writing pass adds.
    virtual void PageWritten(int page) {}

private:
    struct Row;
    using LineList = std::vector<std::unique_ptr<TReportLine>>;

    // The template a stream holds; none, after the plain box with the message, when it holds none.
    std::unique_ptr<TReportTemplate> readStream(const QByteArray& data, const QString& message);
    bool loadTemplate(const QByteArray& data, const QString& message);
    std::unique_ptr<TReportLine> newPageLine(const TReportLine& templateLine) const;
    TReportDataSet* detailDataSet(const TReportLine& detailLine) const;
    TReportDataSet* findRefDataSet(const QString& reference) const;
    // The first print field of that caption (or field name), among those with the flag given
    // (any without); none for an empty name.
    const TPrintFields* printField(const QString& name, bool byFieldName, bool TPrintFields::*offered) const;
    int fieldOf(TReportDataSet* dataSet, const QString& name) const;
    QString unprintedTotalled() const;
    // The fields the template prints as a value or a column, upper-cased.
    QSet<QString> printedFields() const;
    // The line the engine puts under a template that prints a total beside fields it leaves
    // out and does not place the variable itself; none otherwise.
    std::unique_ptr<TReportLine> unprintedTotalledLine() const;
    // A line of nothing but the variable, empty on this build.
    bool emptyUnprintedLine(const TReportLine& line) const;
    void setFieldText(TReportCell* pageCell, TReportDataSet* dataSet, const QString& fieldName);
    void rebuildMerge(TReportCell* pageCell, const TReportCell* templateCell);
    void forgetMerges(const TReportLine& line);
    std::unique_ptr<Row> makeRow(const TReportLine& detailLine, TReportDataSet* detail, bool blank);
    void removeRow(std::vector<std::unique_ptr<Row>>& rows, qint64& rowsHeight);
    void writePage(const LineList& header, const std::vector<std::unique_ptr<Row>>& rows,
                   const LineList& footer, bool write, int totalPages);
    QByteArray pageStream(int page, int totalPages);
    QString evalSum(const std::array<double, SumColumns>& sums, const QString& format, const QString& text,
                    bool reportTotal);

    QString m_reportFile;
    QStringList m_setData;
};
