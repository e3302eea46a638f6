// Exports a list of 100,000 rows and 10 columns to a spreadsheet file the way the list windows
// do, and writes the same cells with libxlsxwriter directly, in the same run. Prints
//   ratio: N     the export's time over the direct writing's (the export's cost beyond the
//                library's own: walking the dataset, the text rule, the row buffer)
//   peak_mb: N   the process's peak resident memory after the export, the open list of 70
//                columns included
// Each side is timed twice and its better time kept.
#include "bench/common/BenchStudents.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/db/TSession.h"
#include "platform/text/Gbk.h"
#include "reports/export/QVExcelUnit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include <xlsxwriter.h>

namespace {

constexpr int Rounds = 2;

const QStringList Columns{"STUDENTS_ID",          "STUDENTS_NAME",          "STUDENTS_SEX",
                          "STUDENTS_BIRTHDAY",    "STUDENTS_CARD_ID",       "STUDENTS_ORDER_ID",
                          "STUDENTS_TEXT_FIELD1", "STUDENTS_NUMBER_FIELD1", "STUDENTS_NUMBER_FIELD2",
                          "STUDENTS_TEXT_NOTE"};

// One cell as the export stores it, worked out before the direct writing is timed.
struct Cell {
    std::string text;
    double number = 0;
    bool isNumber = false;
    bool asText = false;
};

std::vector<std::vector<Cell>> cellsOf(TQuery& query) {
    std::vector<std::vector<Cell>> rows;
    for (int r = 0; r < query.RecordCount(); ++r) {
        std::vector<Cell> row;
        for (const QString& name : Columns) {
            const QString value = query.RowText(r, query.FieldByName(name)).trimmed();
            Cell cell;
            const int bytes = Gbk::byteLength(value);
            cell.asText = bytes > 10 || ((bytes == 9 || bytes == 10) && !value.contains(QLatin1Char('.')));
            bool number = false;
            const double parsed = value.toDouble(&number);
            cell.isNumber = !cell.asText && number && std::isfinite(parsed);
            cell.number = parsed;
            cell.text = value.toStdString();
            row.push_back(cell);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

bool writeDirectly(const QString& path, const std::vector<std::vector<Cell>>& rows) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* workbook = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "学生名单");
    lxw_format* text = workbook_add_format(workbook);
    format_set_num_format(text, "@");
    for (int c = 0; c < int(Columns.size()); ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), Columns.at(c).toUtf8().constData(), nullptr);
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const Cell& cell = rows[r][c];
            if (cell.isNumber)
                worksheet_write_number(sheet, lxw_row_t(r + 1), lxw_col_t(c), cell.number, nullptr);
            else
                worksheet_write_string(sheet, lxw_row_t(r + 1), lxw_col_t(c), cell.text.c_str(),
                                       cell.asText ? text : nullptr);
        }
    }
    return workbook_close(workbook) == LXW_NO_ERROR;
}

template <typename F> double bestOf(F run) {
    double best = 1e300;
    for (int i = 0; i < Rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!run())
            return -1;
        best = std::min(best, timer.nsecsElapsed() / 1e9);
    }
    return best;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    if (!BenchStudents::Install(dir))
        return 1;
    TDatabase& db = TDatabase::byName(TSession::MainDatabaseName);
    BenchStudents::Fill(db);

    TQuery query;
    query.SetSQLText(QStringLiteral("SELECT * FROM BENCH_STUDENTS"));
    query.Open();

    TQVExcel excel;
    excel.SetDataSet(&query);
    excel.ReportName = QStringLiteral("学生名单");
    TExcelFieldArray fields;
    fields.setLength(int(Columns.size()));
    for (int c = 0; c < int(Columns.size()); ++c)
        fields[c] = {.FieldName = Columns.at(c), .Spare = QString(), .Caption = Columns.at(c)};

    // A first export, untimed, warms the caches and sets the peak memory: the open list and the
    // export, before the direct side's prepared cells exist.
    const QString exported = dir.filePath(QStringLiteral("exported.xlsx"));
    if (!excel.WriteFile(exported, fields, {}, {}))
        return 1;
    const long peakKb = BenchStudents::PeakResidentKb();

    const std::vector<std::vector<Cell>> cells = cellsOf(query);
    const QString direct = dir.filePath(QStringLiteral("direct.xlsx"));
    const double library = bestOf([&] { return writeDirectly(direct, cells); });

    const double ours = bestOf([&] { return excel.WriteFile(exported, fields, {}, {}); });
    if (ours < 0 || library < 0) {
        out << "failed to write the workbooks" << Qt::endl;
        return 1;
    }
    out << "rows: " << query.RecordCount() << " columns: " << Columns.size() << Qt::endl;
    out << "export_s: " << ours << " direct_s: " << library << Qt::endl;
    out << "ratio: " << QString::number(ours / library, 'f', 2) << Qt::endl;
    out << "peak_mb: " << peakKb / 1024 << Qt::endl;
    return 0;
}
