#include "reports/TReportCell.h"
#include "reports/TReportLine.h"
#include "reports/TReportStream.h"
#include "reports/fill/TReportBuilder.h"
#include "reports/fill/TReportFormat.h"
#include "tests/reports/RecordingBuilder.h"
#include "tests/reports/ReportMemoryDataSet.h"
#include "tests/reports/ReportSamples.h"
#include "tests/support/TestMain.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>

namespace {

const QString Mark = QStringLiteral("`");

using Builder = RecordingBuilder;

void addLine(TReportTemplate& page, const QStringList& texts, int height) {
    ReportSamples::AddLine(page, texts, 100, height);
}

// The students list: a title (100 high), the detail line (150), a page-number footer with the
// page total (50) and a report-total line. Five rows fit on a page of 1037 below the margins.
QByteArray listTemplate(int totalLineHeight = 50, const QStringList& header = {QStringLiteral("学生名单")}) {
    TReportTemplate page;
    addLine(page, header, 100);
    addLine(page, {Mark + QStringLiteral("序号"), QStringLiteral("#D.NAME"), QStringLiteral("#D.SCORE")},
            150);
    addLine(page, {Mark + QStringLiteral("PAGENUM/"), Mark + QStringLiteral("SUMPAGE(3)")}, 50);
    addLine(page, {QStringLiteral("合计"), Mark + QStringLiteral("SUM(3)")}, totalLineHeight);
    page.UpdateLines();
    return TReportStream::Write(page);
}

std::unique_ptr<ReportMemoryDataSet> students(int count, bool zeroScores = false) {
    std::vector<QVariantList> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back({QStringLiteral("学生%1").arg(i), zeroScores ? 0.0 : double(i)});
    return std::make_unique<ReportMemoryDataSet>(QStringList{QStringLiteral("NAME"), QStringLiteral("SCORE")},
                                                 rows);
}

void load(TReportBuilder& engine, const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    engine.LoadTemplateStream(buffer, 0);
}

// Counting and writing pass, as the entry points run them.
int build(TReportBuilder& engine) {
    const int pages = engine.BuildPages(false, 0);
    engine.BuildPages(true, pages);
    return pages;
}

// The cell texts of every line of a stored page.
QList<QStringList> pageTexts(QBuffer& stream) {
    TReportTemplate page;
    TReportStream::Read(stream.data(), page, QStringLiteral("bad"));
    QList<QStringList> lines;
    for (const auto& line : page.Lines) {
        QStringList texts;
        for (const auto& cell : line->Cells)
            texts << cell->CellText;
        lines << texts;
    }
    return lines;
}

} // namespace

// The engine's filling and pagination on an in-memory dataset: pages and their rows, totals,
// page numbers, the cell language, SetData lines, variables and number formats.
class TestReportBuilder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pages_data() {
        QTest::addColumn<int>("records");
        QTest::addColumn<bool>("addSpace");
        QTest::addColumn<int>("totalLineHeight");
        QTest::addColumn<QList<int>>("rowsPerPage");
        QTest::newRow("12 at 5 a page") << 12 << false << 50 << QList<int>{5, 5, 2};
        QTest::newRow("padded last page") << 12 << true << 50 << QList<int>{5, 5, 4};
        // Ten rows fill two pages, but the report footer is taller than the page footer.
        QTest::newRow("last row moves to the footer") << 10 << false << 50 << QList<int>{5, 4, 1};
        // The report footer does not fit below rows 6 and 7: row 7 goes to a page of its own.
        QTest::newRow("footer does not fit") << 7 << false << 600 << QList<int>{5, 1, 1};
        QTest::newRow("one row") << 1 << false << 50 << QList<int>{1};
    }
    void pages() {
        QFETCH(int, records);
        QFETCH(bool, addSpace);
        QFETCH(int, totalLineHeight);
        QFETCH(QList<int>, rowsPerPage);
        Builder engine;
        auto data = students(records);
        engine.AddDataSet(data.get(), QStringLiteral("d"));
        engine.AddSpace = addSpace;
        load(engine, listTemplate(totalLineHeight));
        const int pages = build(engine);
        QCOMPARE(pages, rowsPerPage.size());
        QCOMPARE(int(engine.Pages.size()), pages);
        QCOMPARE(engine.PageNumber, pages);
        QVERIFY2(engine.Messages.isEmpty(), qPrintable(engine.Messages.join('\n')));

        int serial = 0;
        double reportSum = 0;
        for (int p = 0; p < pages; ++p) {
            const QList<QStringList> lines = pageTexts(*engine.Pages[size_t(p)]);
            const bool last = p == pages - 1;
            // Title, the rows, then the page footer, and on the last page the report total too.
            QCOMPARE(lines.size(), 1 + rowsPerPage[p] + (last ? 2 : 1));
            QCOMPARE(lines[0], QStringList{QStringLiteral("学生名单")});
            double pageSum = 0;
            for (int r = 0; r < rowsPerPage[p]; ++r) {
                const QStringList& row = lines[1 + r];
                if (row[1].isEmpty()) { // a blank row of the padding
                    QVERIFY(addSpace && last);
                    QCOMPARE(row, (QStringList{QString(), QString(), QString()}));
                    continue;
                }
                ++serial;
                QCOMPARE(row, (QStringList{QString::number(serial), QStringLiteral("学生%1").arg(serial),
                                           QString::number(serial)}));
                pageSum += serial;
            }
            reportSum += pageSum;
            const QStringList& footer = lines[1 + rowsPerPage[p]];
            QCOMPARE(footer[0], QStringLiteral("第 %1/%2 页").arg(p + 1).arg(pages));
            QCOMPARE(footer[1], QString::number(pageSum));
            if (last)
                QCOMPARE(lines.last(), (QStringList{QStringLiteral("合计"), QString::number(reportSum)}));
        }
        QCOMPARE(serial, records);
    }

    void runningNumbersAfterRebuild() {
        Builder engine;
        auto data = students(12);
        engine.AddDataSet(data.get(), QStringLiteral("D"));
        load(engine, listTemplate());
        build(engine);
        build(engine);
        QCOMPARE(pageTexts(*engine.Pages[0])[1][0], QStringLiteral("1"));
        QCOMPARE(pageTexts(*engine.Pages[2])[2][0], QStringLiteral("12"));
    }

    void emptyDataSet_data() {
        QTest::addColumn<bool>("addSpace");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("says so once") << false << 0 << QStringList{QStringLiteral("提示信息|没有数据记录")};
        QTest::newRow("padded page") << true << 1 << QStringList{};
    }
    void emptyDataSet() {
        QFETCH(bool, addSpace);
        QFETCH(int, pages);
        QFETCH(QStringList, messages);
        Builder engine;
        auto data = students(0);
        engine.AddDataSet(data.get(), QStringLiteral("D"));
        engine.AddSpace = addSpace;
        load(engine, listTemplate());
        QCOMPARE(build(engine), pages);
        QCOMPARE(int(engine.Pages.size()), pages);
        QCOMPARE(engine.Messages, messages);
    }

    void withoutDetailLine() {
        Builder engine;
        TReportTemplate page;
        addLine(page, {QStringLiteral("封面")}, 0);
        load(engine, TReportStream::Write(page));
        QCOMPARE(build(engine), 1);
        QCOMPARE(pageTexts(*engine.Pages[0]), (QList<QStringList>{{QStringLiteral("封面")}}));
    }

    void pageNumberForms() {
        Builder engine;
        auto data = students(33);
        engine.AddDataSet(data.get(), QStringLiteral("D"));
        load(engine, listTemplate(50, {Mark + QStringLiteral("PAGENUM"), Mark + QStringLiteral("pagenum/"),
                                       Mark + QStringLiteral("PAGENUM-")}));
        QCOMPARE(build(engine), 7);
        QCOMPARE(pageTexts(*engine.Pages[2])[0],
                 (QStringList{QStringLiteral("第 3 页"), QStringLiteral("第 3/7 页"),
                              QStringLiteral("第 7-3 页")}));
    }

    void zeroTotals() {
        Builder engine;
        auto data = students(3, true);
        engine.AddDataSet(data.get(), QStringLiteral("D"));
        load(engine, listTemplate());
        QCOMPARE(build(engine), 1);
        const QList<QStringList> lines = pageTexts(*engine.Pages[0]);
        QCOMPARE(lines[4][1], QString());           // page total
        QCOMPARE(lines[5][1], QStringLiteral("0")); // report total
    }

    void sumForms_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("messages");
        const QString badAll = QStringLiteral("提示信息|统计时发生错误，请检查`SumAll()设置是否正确");
        const QString badPage = QStringLiteral("提示信息|统计时发生错误，请检查`Sumpage()设置是否正确");
        QTest::newRow("report column 0")
            << QStringLiteral("`SUM(0+3)") << QStringLiteral("6")
            << QStringList{QStringLiteral("提示信息|模板中`SumAll()括号内参数不应为零")};
        QTest::newRow("page column 0")
            << QStringLiteral("`SUMPAGE(0)") << QString()
            << QStringList{QStringLiteral("提示信息|模板中`Sumpage()括号内参数不应为零")};
        QTest::newRow("report without )")
            << QStringLiteral("`SUM(3") << QStringLiteral("0") << QStringList{badAll};
        QTest::newRow("page without )") << QStringLiteral("`SUMPAGE(3") << QString() << QStringList{badPage};
        QTest::newRow("beyond the totals")
            << QStringLiteral("`SUM(3+42)") << QStringLiteral("6") << QStringList{badAll};
        QTest::newRow("letters") << QStringLiteral("`SUM(x)") << QStringLiteral("0") << QStringList{badAll};
        QTest::newRow("plus and minus")
            << QStringLiteral("`sum(3+3-3)") << QStringLiteral("6") << QStringList{};
    }
    void sumForms() {
        QFETCH(QString, form);
        QFETCH(QString, shown);
        QFETCH(QStringList, messages);
        Builder engine;
        auto data = students(3);
        engine.AddDataSet(data.get(), QStringLiteral("D"));
        TReportTemplate page;
        addLine(page, {QStringLiteral("#D.NAME"), QStringLiteral("x"), QStringLiteral("#D.SCORE")}, 0);
        addLine(page, {form}, 0);
        load(engine, TReportStream::Write(page));
        QCOMPARE(engine.BuildPages(false, 0), 1);
        QVERIFY(engine.Messages.isEmpty()); // the counting pass writes no page
        engine.BuildPages(true, 1);
        QCOMPARE(pageTexts(*engine.Pages[0])[3][0], shown);
        QCOMPARE(engine.Messages, messages);
    }

    void translation_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("translated");
        QTest::newRow("single value") << QStringLiteral("姓名：{ 学校 }") << QStringLiteral("@M.SCHOOL");
        QTest::newRow("detail column") << QStringLiteral("[姓名]") << QStringLiteral("#D.STUDENTS_NAME");
        QTest::newRow("single value flag off") << QStringLiteral("{姓名}") << QStringLiteral("{姓名}");
        QTest::newRow("detail flag off") << QStringLiteral("[学校]") << QStringLiteral("[学校]");
        QTest::newRow("unknown caption") << QStringLiteral("{班级}") << QStringLiteral("{班级}");
        QTest::newRow("variable") << QStringLiteral("单位：<单位名称>") << QStringLiteral("`单位名称");
        QTest::newRow("empty variable") << QStringLiteral("<>") << QStringLiteral("<>");
        QTest::newRow("closing first") << QStringLiteral("}学校{") << QStringLiteral("}学校{");
        QTest::newRow("fixed text") << QStringLiteral("学生名单") << QStringLiteral("学生名单");
        // "踇" is GBK DB 5B and "踋" DB 5D: their trail bytes are "[" and "]".
        QTest::newRow("trail bytes") << QStringLiteral("踇姓名踋") << QStringLiteral("踇姓名踋");
        QTest::newRow("column by field name")
            << QStringLiteral("[=STUDENTS_NAME]") << QStringLiteral("#D.STUDENTS_NAME");
        QTest::newRow("field name in any case")
            << QStringLiteral("{ = school }") << QStringLiteral("@M.SCHOOL");
        QTest::newRow("field name, flag off") << QStringLiteral("{=STUDENTS_NAME}") << QString();
        QTest::newRow("field name not offered") << QStringLiteral("[=SUBJECT_NUMBER_FIELD9]") << QString();
        QTest::newRow("caption before field name")
            << QStringLiteral("{=SCHOOL}") << QStringLiteral("@M.MOTTO");
        QTest::newRow("caption by field name") << QStringLiteral("<=SCHOOL>") << QStringLiteral("`=SCHOOL");
    }
    void translation() {
        QFETCH(QString, text);
        QFETCH(QString, translated);
        Builder engine;
        engine.PrintFields = {
            {QStringLiteral("MOTTO"), QStringLiteral("=SCHOOL"), QStringLiteral("M"), true, false},
            {QStringLiteral("SCHOOL"), QStringLiteral("学校"), QStringLiteral("M"), true, false},
            {QStringLiteral("STUDENTS_NAME"), QStringLiteral("姓名"), QStringLiteral("D"), false, true}};
        QCOMPARE(engine.TranslateCellText(text), translated);
    }

    // A template that names its columns by field name prints each under the caption the list now
    // gives it; a field the list no longer offers prints an empty column under an empty head,
    // beside a column named by its caption as before.
    void columnsNamedByFieldName() {
        Builder engine;
        auto data = students(2);
        engine.AddDataSet(data.get(), QStringLiteral("D"));
        engine.PrintFields = {
            {QStringLiteral("NAME"), QStringLiteral("姓名"), QStringLiteral("D"), true, true},
            {QStringLiteral("SCORE"), QStringLiteral("#期中"), QStringLiteral("D"), true, true}};
        TReportTemplate page;
        addLine(page, {QStringLiteral("<=score>"), QStringLiteral("<=GONE>"), QStringLiteral("姓名")}, 100);
        addLine(page, {QStringLiteral("[=SCORE]"), QStringLiteral("[=GONE]"), QStringLiteral("[姓名]")}, 100);
        page.UpdateLines();
        load(engine, TReportStream::Write(page));
        QCOMPARE(build(engine), 1);
        QCOMPARE(pageTexts(*engine.Pages[0]),
                 (QList<QStringList>{{QStringLiteral("#期中"), QString(), QStringLiteral("姓名")},
                                     {QStringLiteral("1"), QString(), QStringLiteral("学生1")},
                                     {QStringLiteral("2"), QString(), QStringLiteral("学生2")}}));
        QVERIFY2(engine.Messages.isEmpty(), qPrintable(engine.Messages.join('\n')));
    }

    // <未打印科目> names the fields counted in the printed totals whose values the template
    // prints nowhere, in the list's order and each once, whether the template names its columns
    // by field name or by caption; a field counted in no total, or one the template prints as a
    // column or a single value, is not named.
    void unprintedTotalledFields_data() {
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<QStringList>("detail");
        QTest::addColumn<QString>("named");
        const QString text = QStringLiteral("总分和平均分还计入未打印的科目：");
        QTest::newRow("every score printed")
            << QStringList{QStringLiteral("{姓名}")}
            << QStringList{QStringLiteral("[=F1]"), QStringLiteral("[数学]"), QStringLiteral("[=F3]")}
            << QString();
        QTest::newRow("by field name") << QStringList{QStringLiteral("{姓名}")}
                                       << QStringList{QStringLiteral("[=F1]"), QStringLiteral("[总分]")}
                                       << text + QStringLiteral("数学、英语");
        QTest::newRow("by caption") << QStringList{QStringLiteral("<=F3>")}
                                    << QStringList{QStringLiteral("[数学]"), QStringLiteral("[总分]")}
                                    << text + QStringLiteral("语文、英语");
        QTest::newRow("a single value prints it")
            << QStringList{QStringLiteral("{=F3}")} << QStringList{QStringLiteral("[=F1]")}
            << text + QStringLiteral("数学");
    }
    void unprintedTotalledFields() {
        QFETCH(QStringList, header);
        QFETCH(QStringList, detail);
        QFETCH(QString, named);
        Builder engine;
        ReportMemoryDataSet scores({QStringLiteral("NAME"), QStringLiteral("F1"), QStringLiteral("F2"),
                                    QStringLiteral("F3"), QStringLiteral("SUM")},
                                   {{QStringLiteral("学生1"), 90.0, 80.0, 70.0, 240.0}});
        engine.AddDataSet(&scores, QStringLiteral("D"));
        const auto field = [](const char* name, const QString& caption, bool detailed, bool totalled) {
            return TPrintFields{.FieldName = QString::fromLatin1(name),
                                .Caption = caption,
                                .DataSetKind = detailed ? QStringLiteral("D") : QStringLiteral("M"),
                                .Master = !detailed,
                                .Detail = detailed,
                                .Totalled = totalled};
        };
        engine.PrintFields = {field("NAME", QStringLiteral("姓名"), false, false),
                              field("F1", QStringLiteral("语文"), false, true),
                              field("F1", QStringLiteral("语文"), true, true),
                              field("F2", QStringLiteral("数学"), false, true),
                              field("F2", QStringLiteral("数学"), true, true),
                              field("F3", QStringLiteral("英语"), false, true),
                              field("F3", QStringLiteral("英语"), true, true),
                              field("SUM", QStringLiteral("总分"), true, false)};
        TReportTemplate page;
        addLine(page, header, 100);
        addLine(page, detail, 100);
        addLine(page, {QStringLiteral("<未打印科目>")}, 100);
        page.UpdateLines();
        load(engine, TReportStream::Write(page));
        QCOMPARE(engine.GetVariableText(Mark + QStringLiteral("未打印科目")), named);
        QCOMPARE(build(engine), 1);
        // Its line stands under the row where it names a field, and is left out where it would
        // stand empty.
        const QList<QStringList> lines = pageTexts(*engine.Pages[0]);
        QCOMPARE(lines.size(), named.isEmpty() ? 2 : 3);
        if (!named.isEmpty())
            QCOMPARE(lines.last(), QStringList{named});
    }

    // A page that prints a total or an average of the counted fields (TPrintFields::Total) says
    // which of them it does not print, whatever template it comes from: under everything the
    // template prints, on every page, where the template does not place <未打印科目> itself.
    // A page that prints them all, or no total, carries no line for it.
    void totalBesideUnprintedFields_data() {
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<QStringList>("detail");
        QTest::addColumn<QStringList>("footer");
        QTest::addColumn<int>("records");
        QTest::addColumn<QList<QStringList>>("rowsAndTail");
        const QString named = QStringLiteral("总分和平均分还计入未打印的科目：");
        const QStringList title{QStringLiteral("成绩单")};
        const QStringList row{QStringLiteral("2024上学期"), QStringLiteral("90"), QStringLiteral("80"),
                              QStringLiteral("450")};
        QTest::newRow("the total beside two of four")
            << title
            << QStringList{QStringLiteral("[学期]"), QStringLiteral("[语文]"), QStringLiteral("[数学]"),
                           QStringLiteral("[总分]")}
            << QStringList() << 1 << QList<QStringList>{row, {named + QStringLiteral("英语、科学")}};
        QTest::newRow("the average, by field name")
            << title << QStringList{QStringLiteral("[=F1]"), QStringLiteral("[=AVG]")} << QStringList() << 1
            << QList<QStringList>{{QStringLiteral("90"), QStringLiteral("112.5")},
                                  {named + QStringLiteral("数学、英语、科学")}};
        QTest::newRow("under the template's own last line")
            << title << QStringList{QStringLiteral("[语文]"), QStringLiteral("[总分]")}
            << QStringList{QStringLiteral("制表人")} << 1
            << QList<QStringList>{{QStringLiteral("90"), QStringLiteral("450")},
                                  {QStringLiteral("制表人")},
                                  {named + QStringLiteral("数学、英语、科学")}};
        QTest::newRow("a sheet of one record")
            << QStringList{QStringLiteral("{语文}"), QStringLiteral("{总分}")} << QStringList()
            << QStringList() << 1 << QList<QStringList>{{named + QStringLiteral("数学、英语、科学")}};
        QTest::newRow("placed by the template, in its place only")
            << title << QStringList{QStringLiteral("[语文]"), QStringLiteral("[总分]")}
            << QStringList{QStringLiteral("<未打印科目>")} << 1
            << QList<QStringList>{{QStringLiteral("90"), QStringLiteral("450")},
                                  {named + QStringLiteral("数学、英语、科学")}};
        QTest::newRow("every subject printed")
            << title
            << QStringList{QStringLiteral("[语文]"), QStringLiteral("[数学]"), QStringLiteral("[英语]"),
                           QStringLiteral("[科学]"), QStringLiteral("[总分]")}
            << QStringList() << 1
            << QList<QStringList>{{QStringLiteral("90"), QStringLiteral("80"), QStringLiteral("150"),
                                   QStringLiteral("130"), QStringLiteral("450")}};
        QTest::newRow("every subject printed, the template's line left out")
            << title
            << QStringList{QStringLiteral("[语文]"), QStringLiteral("[数学]"), QStringLiteral("[英语]"),
                           QStringLiteral("[科学]"), QStringLiteral("[总分]")}
            << QStringList{QStringLiteral("<未打印科目>")} << 1
            << QList<QStringList>{{QStringLiteral("90"), QStringLiteral("80"), QStringLiteral("150"),
                                   QStringLiteral("130"), QStringLiteral("450")}};
        QTest::newRow("no total printed")
            << title << QStringList{QStringLiteral("[语文]"), QStringLiteral("[数学]")} << QStringList() << 1
            << QList<QStringList>{{QStringLiteral("90"), QStringLiteral("80")}};
        QTest::newRow("on every page")
            << title << QStringList{QStringLiteral("[语文]"), QStringLiteral("[总分]")} << QStringList() << 12
            << QList<QStringList>{{QStringLiteral("90"), QStringLiteral("450")},
                                  {named + QStringLiteral("数学、英语、科学")}};
    }
    void totalBesideUnprintedFields() {
        QFETCH(QStringList, header);
        QFETCH(QStringList, detail);
        QFETCH(QStringList, footer);
        QFETCH(int, records);
        QFETCH(QList<QStringList>, rowsAndTail);
        Builder engine;
        ReportMemoryDataSet scores(
            {QStringLiteral("TERM"), QStringLiteral("F1"), QStringLiteral("F2"), QStringLiteral("F3"),
             QStringLiteral("F4"), QStringLiteral("SUM"), QStringLiteral("AVG")},
            std::vector<QVariantList>(
                size_t(records), {QStringLiteral("2024上学期"), 90.0, 80.0, 150.0, 130.0, 450.0, 112.5}));
        engine.AddDataSet(&scores, QStringLiteral("D"));
        const auto field = [](const char* name, const QString& caption, bool totalled, bool total) {
            return TPrintFields{.FieldName = QString::fromLatin1(name),
                                .Caption = caption,
                                .DataSetKind = QStringLiteral("D"),
                                .Master = true,
                                .Detail = true,
                                .Totalled = totalled,
                                .Total = total};
        };
        engine.PrintFields = {field("TERM", QStringLiteral("学期"), false, false),
                              field("F1", QStringLiteral("语文"), true, false),
                              field("F2", QStringLiteral("数学"), true, false),
                              field("F3", QStringLiteral("英语"), true, false),
                              field("F4", QStringLiteral("科学"), true, false),
                              field("AVG", QStringLiteral("平均分"), false, true),
                              field("SUM", QStringLiteral("总分"), false, true)};
        TReportTemplate page;
        addLine(page, header, 100);
        if (!detail.isEmpty())
            addLine(page, detail, 100);
        if (!footer.isEmpty())
            addLine(page, footer, 100);
        page.UpdateLines();
        load(engine, TReportStream::Write(page));
        const int pages = build(engine);
        QCOMPARE(pages, records > 1 ? 2 : 1);
        QVERIFY2(engine.Messages.isEmpty(), qPrintable(engine.Messages.join('\n')));
        for (int p = 0; p < pages; ++p) {
            const QList<QStringList> lines = pageTexts(*engine.Pages[size_t(p)]);
            if (detail.isEmpty()) {
                QCOMPARE(lines.mid(1), rowsAndTail);
                continue;
            }
            // The title, the rows, then what the template and the engine put under them.
            const QList<QStringList> tail = rowsAndTail.mid(1);
            const qsizetype rows = lines.size() - 1 - tail.size();
            QVERIFY(rows > 0);
            QCOMPARE(lines.first(), header);
            for (qsizetype r = 1; r <= rows; ++r)
                QCOMPARE(lines[r], rowsAndTail.first());
            QCOMPARE(lines.mid(1 + rows), tail);
        }
    }

    void setDataLines_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("alias");
        QTest::addColumn<QString>("found");
        QTest::addColumn<QString>("variable");
        QTest::newRow("registers") << QStringList{QStringLiteral("SetDataSet(M,Form.First);")} << "M"
                                   << "first"
                                   << "";
        QTest::newRow("any case") << QStringList{QStringLiteral("setdataset(m,Form.First);")} << "M"
                                  << "first"
                                  << "";
        QTest::newRow("blanks stay") << QStringList{QStringLiteral("SetDataSet( M ,Form.First);")} << "M"
                                     << ""
                                     << "";
        QTest::newRow("later wins") << QStringList{QStringLiteral("SetDataSet(M,Form.First);"),
                                                   QStringLiteral("SetDataSet(M,Form.Second);")}
                                    << "M"
                                    << "second"
                                    << "";
        QTest::newRow("missing component") << QStringList{QStringLiteral("SetDataSet(M,Form.None);")} << "M"
                                           << ""
                                           << "";
        QTest::newRow("other command") << QStringList{QStringLiteral("Open(M,Form.First);")} << "M"
                                       << ""
                                       << "";
        QTest::newRow("variable with comma")
            << QStringList{QStringLiteral("SETVARVALUE(单位,一中,二中);")} << ""
            << ""
            << "一中,二中";
        QTest::newRow("variable ends at )")
            << QStringList{QStringLiteral("SetVarValue(单位,一中)二中);")} << ""
            << ""
            << "一中";
    }
    void setDataLines() {
        QFETCH(QStringList, lines);
        QFETCH(QString, alias);
        QFETCH(QString, found);
        QFETCH(QString, variable);
        Builder engine;
        auto first = students(1), second = students(2);
        second->Close();
        engine.Components = {{QStringLiteral("Form.First"), first.get()},
                             {QStringLiteral("Form.Second"), second.get()}};
        for (const QString& line : lines)
            engine.AddSetDataLine(line);
        engine.RunSetData(false, true);
        const TReportDataSet* expected = found == "first"    ? first.get()
                                         : found == "second" ? second.get()
                                                             : nullptr;
        if (!alias.isEmpty())
            QCOMPARE(engine.FindDataSetByAlias(alias), expected);
        if (found == "second")
            QVERIFY(second->Active()); // a closed dataset is opened
        QCOMPARE(engine.GetVariableText(QStringLiteral("`单位")), variable);
    }

    void variables() {
        Builder engine;
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"))
                    .match(engine.GetVariableText(QStringLiteral("`date")))
                    .hasMatch());
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{2}:\\d{2}:\\d{2}$"))
                    .match(engine.GetVariableText(QStringLiteral("`TIME")))
                    .hasMatch());
        engine.ExecuteSetDataLine(false, true, QStringLiteral("SETVARVALUE(Date,2000-01-01);"));
        QCOMPARE(engine.GetVariableText(QStringLiteral("`DATE")), QStringLiteral("2000-01-01"));
        QCOMPARE(engine.GetVariableText(QStringLiteral("`序号")), QString());
        QCOMPARE(engine.GetVariableText(QStringLiteral("`无此变量")), QString());
        QCOMPARE(engine.GetVariableText(QStringLiteral("DATE")), QString());
    }

    void formats_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << "0" << QVariant(2.5) << "3";
        QTest::newRow("0.0 negative half") << "0.0" << QVariant(-0.05) << "-0.1";
        QTest::newRow("0.00 decimal tie") << "0.00" << QVariant(1.005) << "1.01";
        QTest::newRow("0,.00") << "0,.00" << QVariant(1234.5) << "1,234.50";
        QTest::newRow("0,.000 small") << "0,.000" << QVariant(0.5) << "0.500";
        QTest::newRow("0,.0000 millions") << "0,.0000" << QVariant(1234567.12345) << "1,234,567.1235";
        QTest::newRow("capital") << "大写金额" << QVariant(12.5) << "CAP(12.5)";
        QTest::newRow("no format") << "" << QVariant(12.5) << "12.5";
        QTest::newRow("null with format") << "0.00" << QVariant() << "";
        QTest::newRow("null without format") << "" << QVariant() << "";
    }
    void formats() {
        QFETCH(QString, format);
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        Builder engine;
        ReportMemoryDataSet data({QStringLiteral("AMOUNT")}, {{value}, {1.0}});
        TReportCell source, cell;
        source.SetCellText(QStringLiteral("#D.amount"));
        source.SetCellDispFormat(format);
        engine.FillCell(false, &cell, &data, &source);
        QCOMPARE(cell.CellText, text);
    }

    void missingField() {
        Builder engine;
        auto data = students(1);
        engine.AddDataSet(data.get(), QStringLiteral("D"));
        TReportCell source, cell;
        source.SetCellText(QStringLiteral("@D.CLASS_NAME"));
        try {
            engine.FillCell(false, &cell, nullptr, &source);
            QFAIL("no error");
        } catch (const EReportDataError& error) {
            QCOMPARE(error.message(), QStringLiteral("Field 'CLASS_NAME' not found"));
        }
    }

    // A page prints at one scale across and down, its corner at the corner of the part of the
    // sheet given and as large as that part holds it (an A4 page of 758 x 1037 pixels as wide
    // as the sheet), so that nothing on it is stretched; a picture fills its cell 3 pixels
    // inside the borders, centred, keeping its aspect ratio.
    void printPage() {
        TReportTemplate page;
        page.SetMargin(15, 20, 10, 15);
        const int room = page.PageWidth - page.LeftMarginPx - page.RightMarginPx;
        TReportLine* first = page.AppendLine();
        first->CreateLine(page.LeftMarginPx, 2, room);
        first->SetDragHeight(120);
        TReportLine* last = page.AppendLine();
        last->CreateLine(page.LeftMarginPx, 1, room);
        last->SetDragHeight(page.PageHeight - page.TopMarginPx - page.BottomMarginPx - 120);
        QImage photo(30, 40, QImage::Format_RGB32);
        photo.fill(Qt::red);
        first->CellAt(0)->Picture.SetImage(photo);
        first->CellAt(0)->HasPicture = true;
        page.UpdateLines();
        Builder engine;
        load(engine, TReportStream::Write(page));
        QCOMPARE(build(engine), 1);
        engine.LoadPage(1);

        constexpr int perMM = 4;
        QImage sheet(210 * perMM, 297 * perMM, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        painter.scale(perMM, perMM);
        engine.PrintPage(painter, QRectF(0, 0, 210, 297));
        painter.end();
        QCOMPARE(engine.PageLines.LineCount(), 0);

        // The outer borders, found on a row and a column through the empty second cell.
        const auto dark = [&sheet](int x, int y) { return qGray(sheet.pixel(x, y)) < 128; };
        const int row = 40 * perMM, column = 150 * perMM;
        int left = 0, right = sheet.width() - 1, top = 0, bottom = sheet.height() - 1;
        while (left < sheet.width() && !dark(left, row))
            ++left;
        while (right > 0 && !dark(right, row))
            --right;
        while (top < sheet.height() && !dark(column, top))
            ++top;
        while (bottom > 0 && !dark(column, bottom))
            --bottom;
        const auto millimetres = [](int pixels) { return double(pixels) / perMM; };
        const double scale = 210.0 / page.PageWidth;
        QVERIFY(page.PageHeight * scale <= 297);
        for (const auto& [found, expected] :
             {std::pair{millimetres(left), page.LeftMarginPx * scale},
              {millimetres(top), page.TopMarginPx * scale},
              {millimetres(right), (page.PageWidth - page.RightMarginPx) * scale},
              {millimetres(bottom), (page.PageHeight - page.BottomMarginPx) * scale}})
            QVERIFY2(std::abs(found - expected) <= 0.5,
                     qPrintable(QStringLiteral("%1 mm, not %2").arg(found).arg(expected)));

        // The picture: as high as the cell holds it (114 pixels), three quarters as wide (85.5)
        // around the cell's centre; the cell stays white beside it. Pixels of the page, at the
        // page's one scale.
        const TRect cell = first->CellAt(0)->CellRect;
        const double centre = (cell.left + cell.right) / 2.0;
        const auto colour = [&](double x, double y) {
            return QColor(sheet.pixel(int(x * scale * perMM), int(y * scale * perMM)));
        };
        for (const auto& [x, y] : {std::pair{centre - 40, cell.top + 60.0},
                                   {centre + 40, cell.top + 60.0},
                                   {centre, cell.top + 5.0},
                                   {centre, cell.bottom - 5.0}})
            QVERIFY2(colour(x, y) == QColor(Qt::red), qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
        for (const auto& [x, y] : {std::pair{centre - 47, cell.top + 60.0},
                                   {centre + 47, cell.top + 60.0},
                                   {cell.left + 20.0, cell.top + 60.0},
                                   {cell.right - 20.0, cell.top + 60.0}})
            QVERIFY2(colour(x, y) == QColor(Qt::white), qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
    }

    void damagedPageIsNotRead() {
        Builder engine;
        load(engine, listTemplate());
        auto data = students(3);
        engine.AddDataSet(data.get(), QStringLiteral("D"));
        QCOMPARE(build(engine), 1);
        engine.Pages[0]->buffer()[0] = 0x11;
        engine.LoadPage(1);
        QCOMPARE(engine.Messages, QStringList{QStringLiteral("plain|格式不正确...")});
        QCOMPARE(engine.PageLines.LineCount(), 0);
    }

    void wrongMagicKeepsTemplate() {
        Builder engine;
        load(engine, listTemplate());
        QByteArray bad = listTemplate();
        bad[0] = 0x11;
        load(engine, bad);
        QCOMPARE(engine.Messages, QStringList{QStringLiteral("plain|格式不正确...")});
        QCOMPARE(engine.Template.LineCount(), 4);
    }
};

QV_TEST_MAIN(TestReportBuilder)
#include "tst_reportbuilder.moc"
