// Fills and paginates a 6-column list template (title, column heads, detail line, page footer
// with page number and page totals, report totals) from 20,000 rows, then from 2,000, both
// passes as a preview runs them, and prints
//   pages_per_s: N   pages written per second for 20,000 rows
//   ratio: N         the 20,000-row time over the 2,000-row time (10 when it grows linearly)
//   peak_mb: N       the process's peak resident memory, with every page of 20,000 rows held
#include "bench/common/BenchStudents.h"
#include "reports/TReportCell.h"
#include "reports/TReportLine.h"
#include "reports/TReportStream.h"
#include "reports/fill/TReportBuilder.h"
#include "tests/reports/ReportMemoryDataSet.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTextStream>

namespace {

const QString Mark = QStringLiteral("`");

class Builder : public TReportBuilder {
protected:
    void ShowWarning(const QString&, const QString&) override {}
    void ShowPlain(const QString&) override {}
    QString CapitalAmount(const QString& amount) const override { return amount; }
    TReportDataSet* FindDataSetComponent(const QString&) override { return nullptr; }
};

void addLine(TReportTemplate& page, const QStringList& texts) {
    TReportLine* line = page.AppendLine();
    line->CreateLine(page.LeftMarginPx, int(texts.size()),
                     page.PageWidth - page.LeftMarginPx - page.RightMarginPx);
    for (int i = 0; i < texts.size(); ++i)
        line->CellAt(i)->SetCellText(texts.at(i));
}

QByteArray listTemplate() {
    TReportTemplate page;
    addLine(page, {QStringLiteral("学生名单")});
    addLine(page, {QStringLiteral("序号"), QStringLiteral("学号"), QStringLiteral("姓名"),
                   QStringLiteral("班级"), QStringLiteral("成绩"), QStringLiteral("备注")});
    addLine(page, {Mark + QStringLiteral("序号"), QStringLiteral("#D.ID"), QStringLiteral("#D.NAME"),
                   QStringLiteral("#D.CLASS"), QStringLiteral("#D.SCORE"), QStringLiteral("#D.NOTE")});
    addLine(page, {Mark + QStringLiteral("PAGENUM/"), Mark + QStringLiteral("SUMPAGE(5)")});
    addLine(page, {QStringLiteral("合计"), Mark + QStringLiteral("SUM(5)")});
    page.LineAt(2)->CellAt(4)->SetCellDispFormat(QStringLiteral("0,.00"));
    page.UpdateLines();
    return TReportStream::Write(page);
}

std::unique_ptr<ReportMemoryDataSet> rows(int count) {
    std::vector<QVariantList> data;
    data.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        data.push_back({QStringLiteral("2026%1").arg(i, 5, 10, QLatin1Char('0')),
                        QStringLiteral("学生%1").arg(i), QStringLiteral("初三(%1)班").arg(i % 12 + 1),
                        double(60 + i % 41) + 0.5, i % 7 == 0 ? QStringLiteral("三好学生") : QString()});
    return std::make_unique<ReportMemoryDataSet>(QStringList{QStringLiteral("ID"), QStringLiteral("NAME"),
                                                             QStringLiteral("CLASS"), QStringLiteral("SCORE"),
                                                             QStringLiteral("NOTE")},
                                                 std::move(data));
}

// Seconds for both passes over count rows, and the pages written.
double run(int count, int& pages) {
    auto data = rows(count);
    Builder engine;
    QBuffer buffer;
    buffer.setData(listTemplate());
    engine.LoadTemplateStream(buffer, 0);
    engine.AddDataSet(data.get(), QStringLiteral("D"));
    QElapsedTimer timer;
    timer.start();
    pages = engine.BuildPages(false, 0);
    engine.BuildPages(true, pages);
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    int pages = 0;
    run(200, pages); // fonts and caches warm
    const double small = run(2000, pages);
    const double large = run(20000, pages);
    QTextStream out(stdout);
    out << "pages: " << pages << "\n";
    out << "rows_2000_s: " << small << "\n";
    out << "rows_20000_s: " << large << "\n";
    out << "pages_per_s: " << int(pages / large) << "\n";
    out << "ratio: " << large / small << "\n";
    out << "peak_mb: " << BenchStudents::PeakResidentKb() / 1024 << "\n";
    return 0;
}
