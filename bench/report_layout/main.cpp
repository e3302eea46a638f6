// Lays out a template of 2,000 lines of 8 cells holding Chinese text (every cell's text
// measured, then the layout pass) and one of 200 such lines, and prints
//   ratio: N     the time for 2,000 lines over the time for 200 (10 when it grows linearly)
#include "reports/TReportCell.h"
#include "reports/TReportTemplate.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTextStream>
#include <algorithm>

namespace {

const QString Texts[] = {QStringLiteral("学生成绩"),
                         QStringLiteral("张三丰"),
                         QStringLiteral("初三(2)班"),
                         QStringLiteral("数学 98.5"),
                         QStringLiteral("语文成绩优秀，作文文笔流畅，书写工整"),
                         QStringLiteral("备注\r\n第二行"),
                         QStringLiteral("2026-09-01"),
                         QStringLiteral("家庭住址：北京市海淀区中关村大街一号")};

double layOut(int lineCount) {
    TReportTemplate page;
    const int width = page.PageWidth - page.LeftMarginPx - page.RightMarginPx;
    for (int i = 0; i < lineCount; ++i)
        page.AppendLine()->CreateLine(page.LeftMarginPx, 8, width);
    QElapsedTimer timer;
    timer.start();
    int n = 0;
    for (const auto& line : page.Lines)
        for (const auto& cell : line->Cells)
            cell->SetCellText(Texts[n++ % 8]);
    page.UpdateLines();
    return double(timer.nsecsElapsed()) / 1e6;
}

double best(int lineCount) {
    double fastest = 1e18;
    for (int round = 0; round < 3; ++round)
        fastest = std::min(fastest, layOut(lineCount));
    return fastest;
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    layOut(50); // fonts and caches warm
    const double small = best(200);
    const double large = best(2000);
    QTextStream out(stdout);
    out << "lines_200_ms: " << small << "\n";
    out << "lines_2000_ms: " << large << "\n";
    out << "ratio: " << large / small << "\n";
    return 0;
}
