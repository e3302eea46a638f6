#pragma once

#include "framework/QVTypes.h"

#include <QObject>
#include <QString>
#include <memory>

class TDataSet;
class TSheetWriter;

// The spreadsheet export of a list: the records of one dataset written to a new workbook,
// whose one sheet is named after the report, with head rows above the table, an optional
// running number, the column captions, one row per record and foot rows below. The workbook is
// saved into a file the user chooses and opened with the desktop's spreadsheet program.
class TQVExcel : public QObject {
    Q_OBJECT

public:
    explicit TQVExcel(QObject* owner = nullptr);
    ~TQVExcel() override;

    // The records to export; it must be open. Forgotten when the dataset goes.
    void SetDataSet(TDataSet* dataSet);
    TDataSet* DataSet() const;
    // The sheet's name.
    QString ReportName;
    // Adds the running-number column "序号" in front.
    bool ID = false;

    // The columns (field and caption; an entry without a field gets its caption and no
    // values), the head rows and the foot rows (value and optional caption above it). A value
    // is a number in the sheet only where its field is a number field or its entry says
    // Number; every other value is the text it is, so that "007" reads back "007".
    // Every refusal and failure is shown to the user; nothing half-written is left.
    void Export(const TExcelFieldArray& fields, const TExcelFieldArray& head, const TExcelFieldArray& foot);

    // The file proposed to the user: the report's name with ".xlsx", in the home folder.
    QString ProposedFile() const;
    // The export into path, without the file choice and the desktop: false, after its
    // message, when it refuses or fails.
    bool WriteFile(const QString& path, const TExcelFieldArray& fields, const TExcelFieldArray& head,
                   const TExcelFieldArray& foot);

private:
    // The preconditions, each refusing with its message.
    bool CanExport();
    void WriteSheet(TSheetWriter& sheet, const TExcelFieldArray& fields, const TExcelFieldArray& head,
                    const TExcelFieldArray& foot);

    class Link;
    std::unique_ptr<Link> m_link;
};
