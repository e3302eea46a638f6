#include "platform/print/TListReport.h"
#include "tests/support/PdfText.h"
#include "tests/support/TestMain.h"

#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

// The banded list on paper: how many pages a list takes, and what each page shows, read back
// from a PDF file.

namespace {

// A users list as the users window prints it.
TListReport usersList(int users) {
    TListReport report;
    report.Title = QStringLiteral("用户列表");
    report.Columns = {{QStringLiteral("用户编号"), 25},
                      {QStringLiteral("用户姓名"), 35},
                      {QStringLiteral("用户状态"), 25},
                      {QStringLiteral("备注"), 65},
                      {QStringLiteral("注册日期"), 30}};
    report.Footer = {QStringLiteral("共:"), QStringLiteral("页"),        QStringLiteral("第:"),
                     QStringLiteral("页"),  QStringLiteral("打印日期:"), QDate(2007, 1, 5)};
    QList<QStringList> rows;
    for (int i = 1; i <= users; ++i)
        rows << QStringList{QStringLiteral("U%1").arg(i, 3, 10, QLatin1Char('0')),
                            QStringLiteral("用户%1").arg(i), QStringLiteral("有效"), QString(),
                            QStringLiteral("2007-01-05")};
    report.SetRows(rows);
    return report;
}

} // namespace

class TestListReport : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void pageCount_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        QTest::newRow("empty list") << 0 << 1;
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("one full page") << 38 << 1;
        QTest::newRow("one row over") << 39 << 2;
        QTest::newRow("three full pages") << 114 << 3;
        QTest::newRow("three pages and one") << 115 << 4;
    }
    void pageCount() {
        QFETCH(int, rows);
        QFETCH(int, pages);
        QCOMPARE(usersList(rows).PageCount(), pages);
    }

    // Paper too short for the target takes as many rows as fit.
    void shortPaperTakesFewerRows() {
        TListReport report = usersList(38);
        report.PageLayout.setPageSize(QPageSize(QPageSize::A5));
        QVERIFY(report.RowsOnPage() < 38);
        QCOMPARE(report.PageCount(), (38 + report.RowsOnPage() - 1) / report.RowsOnPage());
    }

    // Every page has the title, the heads and its footer; the rows run on from page to page.
    void pagesOnPdf() {
        const TListReport report = usersList(77);
        const QString file = m_dir.filePath(QStringLiteral("users.pdf"));
        {
            QPdfWriter pdf(file);
            QVERIFY(report.Print(pdf));
        }
        const QStringList pages = PdfPages(file);
        QCOMPARE(pages.size(), 3);
        for (int p = 0; p < 3; ++p) {
            const QString& text = pages.at(p);
            for (const char* expected : {"用户列表", "用户编号", "用户姓名", "用户状态", "备注", "注册日期",
                                         "共:3页", "打印日期:2007-01-05"})
                QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
            QVERIFY(text.contains(QStringLiteral("第:%1页").arg(p + 1)));
        }
        QVERIFY(pages.at(0).contains(QStringLiteral("U001")));
        QVERIFY(pages.at(0).contains(QStringLiteral("U038")));
        QVERIFY(!pages.at(0).contains(QStringLiteral("U039")));
        QVERIFY(pages.at(1).contains(QStringLiteral("U039")));
        QVERIFY(pages.at(2).contains(QStringLiteral("U077")));
        QVERIFY(!pages.at(2).contains(QStringLiteral("U078")));
    }

    // The line under the title stands on every page above the heads, and its band leaves the
    // rows less room where the paper is short.
    void subtitleOnEveryPage() {
        TListReport report = usersList(77);
        report.Subtitle = QStringLiteral("第一中学");
        const QString file = m_dir.filePath(QStringLiteral("subtitled.pdf"));
        {
            QPdfWriter pdf(file);
            QVERIFY(report.Print(pdf));
        }
        const QStringList pages = PdfPages(file);
        QCOMPARE(pages.size(), 3);
        for (const QString& text : pages) {
            QVERIFY(text.contains(QStringLiteral("第一中学")));
            QVERIFY(text.indexOf(QStringLiteral("第一中学")) < text.indexOf(QStringLiteral("用户编号")));
        }
        report.PageLayout.setPageSize(QPageSize(QPageSize::A5));
        const int withSubtitle = report.RowsOnPage();
        report.Subtitle.clear();
        QCOMPARE(withSubtitle, report.RowsOnPage() - 1);
    }
};

QV_TEST_MAIN(TestListReport)
#include "tst_listreport.moc"
