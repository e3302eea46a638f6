#include "reports/export/QVExcelUnit.h"
#include "tests/support/TestMain.h"

#include "platform/db/TQuery.h"
#include "platform/files/FileRoutines.h"
#include "platform/sheet/TSheetReader.h"
#include "tests/support/DesktopStub.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WhenModal.h"
#include "tests/support/XdgOpenStandIn.h"
#include "tests/support/XlsxCells.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>
#include <optional>

// A list exported to a spreadsheet: what lands in which cell, how values are stored, and the
// refusals that write nothing.

namespace {

TExcelFieldName entry(const QString& field, const QString& caption = QString()) {
    return {.FieldName = field, .Spare = QString(), .Caption = caption};
}

} // namespace

class TestQVExcel : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TQuery> m_query;
    QTemporaryDir m_dir;
    std::unique_ptr<DesktopStub> m_desktop;

    QString file() const { return m_dir.filePath(QStringLiteral("学生名单.xlsx")); }

    // Three students, as a list window holds them.
    void openStudents(const QString& condition = QString()) {
        m_query = std::make_unique<TQuery>();
        m_query->SetSQLText(QStringLiteral("SELECT * FROM T_STUDENTS ") + condition +
                            QStringLiteral(" ORDER BY NO"));
        m_query->Open();
    }

    // The export with the user choosing file(); the rows of the written sheet, row 1 first.
    QList<QStringList> exportRows(TQVExcel& excel, const TExcelFieldArray& fields,
                                  const TExcelFieldArray& head = {}, const TExcelFieldArray& foot = {}) {
        ChooseFileWhenAsked(file());
        excel.Export(fields, head, foot);
        QList<QStringList> rows;
        QString error;
        const auto reader = TSheetReader::Open(file(), error);
        if (!reader)
            return rows;
        rows << reader->Headings();
        QStringList row;
        while (reader->NextRow(row))
            rows << row;
        return rows;
    }

    TQVExcel& excel(bool id = false) {
        auto* e = new TQVExcel(this);
        e->SetDataSet(m_query.get());
        e->ReportName = QStringLiteral("学生名单");
        e->ID = id;
        return *e;
    }

private Q_SLOTS:
    void initTestCase() {
        m_db = std::make_unique<TestDatabase>();
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        m_db->exec("CREATE TABLE T_STUDENTS (NO VARCHAR(20), NAME VARCHAR(20), SCORE VARCHAR(20));"
                   "INSERT INTO T_STUDENTS VALUES ('200700000001', ' 张三 ', '1234567.89');"
                   "INSERT INTO T_STUDENTS VALUES ('200700000002', '李四', '88');"
                   "INSERT INTO T_STUDENTS VALUES ('200700000003', '王五  ', '')");
    }
    void init() {
        openStudents();
        // One stub at a time: the one going away takes the desktop's handler with it.
        m_desktop.reset();
        m_desktop = std::make_unique<DesktopStub>();
        QFile::remove(file());
    }

    // The running number in front, the captions in row 1, the trimmed values below, and the
    // finished file opened on the desktop; the list stays on the record the user picked.
    void numberedTable() {
        m_query->SetRecNo(2);
        int scrolls = 0;
        m_query->AfterScroll = [&scrolls](TDataSet&) { ++scrolls; };
        MessageRecorder messages;
        const auto rows = exportRows(excel(true), {entry("NO", "学号"), entry("NAME", "姓名")});
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(rows, (QList<QStringList>{{"序号", "学号", "姓名"},
                                           {"1", "200700000001", "张三"},
                                           {"2", "200700000002", "李四"},
                                           {"3", "200700000003", "王五"}}));
        const auto cells = ReadXlsxCells(file());
        for (const char* number : {"A2", "A3", "A4"})
            QCOMPARE(cells.value(number).type, QStringLiteral("n"));
        QCOMPARE(m_desktop->opened, QList<QUrl>{QUrl::fromLocalFile(file())});
        QCOMPARE(m_query->RecNo(), 2);
        QVERIFY(!m_query->Eof());
        QCOMPARE(scrolls, 0);
    }

    // Where no program opens the workbook, the user learns where it was written.
    void withoutASpreadsheetProgramTheFileIsNamed() {
        m_desktop.reset();
        m_desktop = std::make_unique<DesktopStub>(DesktopStub::Programs::Missing);
        MessageRecorder messages;
        const auto rows = exportRows(excel(), {entry("NO", "学号")});
        QCOMPARE(rows.size(), 4);
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral("没有能打开Excel文件的程序，数据已导出到文件：\r\n") +
                             QDir::toNativeSeparators(file())});
        QCOMPARE(messages.messages().first().kind, TMessageKind::Success);
    }

    // On a desktop with xdg-utils, xdg-open decides, whenever it ends: where it finds no program
    // for the workbook, or the program fails, the user learns where the workbook was written, as
    // where there is no xdg-open at all. The export does not wait for it: it has returned while
    // xdg-open still runs, nothing of the event loop having run in its middle, and nothing is
    // told before xdg-open has ended.
    void xdgOpenDecides_data() { XdgOpenStandIn::addCases(); }
    void xdgOpenDecides() {
        QFETCH(XdgOpenStandIn::Kind, kind);
        QFETCH(int, exitCode);
        QFETCH(bool, opened);
        MessageRecorder recorder;
        XdgOpenStandIn xdgOpen(kind, exitCode);
        QList<QStringList> rows;
        xdgOpen.run([&] { rows = exportRows(excel(), {entry("NO", "学号")}); });
        QCOMPARE(rows.size(), 4);
        QVERIFY2(!xdgOpen.noticedDuringCommand(), "the export waited for xdg-open");
        if (kind != XdgOpenStandIn::Kind::Missing)
            QTRY_COMPARE(xdgOpen.given(), file());
        if (kind == XdgOpenStandIn::Kind::KeepsRunning) {
            QVERIFY(xdgOpen.running());
            QCOMPARE(recorder.texts(), QStringList());
            xdgOpen.release();
        }
        QVERIFY(XdgOpenStandIn::programLetGo());
        const QString named = QStringLiteral("没有能打开Excel文件的程序，数据已导出到文件：\r\n") +
                              QDir::toNativeSeparators(file());
        QCOMPARE(recorder.texts(), opened ? QStringList() : QStringList{named});
    }

    // Captioned head entries stand in rows 1 and 2 and push the table's captions to row 3; an
    // uncaptioned one only to row 2. An entry without a value keeps its column empty.
    void headRows_data() {
        QTest::addColumn<TExcelFieldArray>("head");
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("two captioned") << TExcelFieldArray{entry("初一(1)班", "班级"), entry("2007", "学年")}
                                       << QStringList{"A1=班级", "B1=学年", "A2=初一(1)班",   "B2=2007",
                                                      "A3=学号", "B3=姓名", "A4=200700000001"};
        QTest::newRow("one plain") << TExcelFieldArray{entry("学生名单")}
                                   << QStringList{"A1=学生名单", "A2=学号", "B2=姓名", "A3=200700000001"};
        QTest::newRow("empty entries skipped")
            << TExcelFieldArray{entry(""), entry("学生名单")}
            << QStringList{"A1=", "B1=学生名单", "A2=学号", "A3=200700000001"};
    }
    void headRows() {
        QFETCH(TExcelFieldArray, head);
        QFETCH(QStringList, cells);
        exportRows(excel(), {entry("NO", "学号"), entry("NAME", "姓名")}, head);
        const auto written = ReadXlsxCells(file());
        for (const QString& cell : cells) {
            const QString reference = cell.section(QLatin1Char('='), 0, 0);
            QCOMPARE(reference + QLatin1Char('=') + written.value(reference).value, cell);
        }
    }

    // A column without a field gets its caption and no values; the foot lines up with the
    // numbered table from the second column on.
    void captionOnlyColumnAndFoot() {
        const auto rows = exportRows(excel(true), {entry("NO", "学号"), entry("", "签名")}, {},
                                     {entry("3", "人数"), entry("2007-07-01")});
        QCOMPARE(rows.at(0), QStringList({"序号", "学号", "签名"}));
        QCOMPARE(rows.at(1), QStringList({"1", "200700000001", ""}));
        QCOMPARE(rows.at(4), QStringList({"", "人数", "2007-07-01"}));
        QCOMPARE(rows.at(5), QStringList({"", "3", ""}));
    }

    // A text field's values are written as text, whatever they read as; long ones (identity,
    // telephone and student numbers) are also formatted as text, so that what the user types
    // over them stays text.
    void textFormatRule_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("format");
        QTest::newRow("12-digit student number") << "200700000001"
                                                 << "inlineStr"
                                                 << "@";
        QTest::newRow("9 digits") << "123456789"
                                  << "inlineStr"
                                  << "@";
        QTest::newRow("10 bytes with a point") << "1234567.89"
                                               << "inlineStr"
                                               << "";
        QTest::newRow("8 digits") << "12345678"
                                  << "inlineStr"
                                  << "";
        QTest::newRow("date") << "2007-01-05"
                              << "inlineStr"
                              << "@";
        QTest::newRow("six Chinese characters") << "江苏省南京市"
                                                << "inlineStr"
                                                << "@";
        QTest::newRow("short name") << "张三"
                                    << "inlineStr"
                                    << "";
    }
    void textFormatRule() {
        QFETCH(QString, value);
        QFETCH(QString, type);
        QFETCH(QString, format);
        m_db->exec(QStringLiteral("UPDATE T_STUDENTS SET SCORE = '%1'").arg(value));
        openStudents();
        exportRows(excel(), {entry("SCORE", "成绩")}, {entry(value, "标题")});
        const auto cells = ReadXlsxCells(file());
        for (const char* reference : {"A2", "A4"}) {
            QCOMPARE(cells.value(reference).value, value);
            QCOMPARE(cells.value(reference).type, type);
            QCOMPARE(cells.value(reference).format, format);
        }
        m_db->exec("UPDATE T_STUDENTS SET SCORE = ''");
    }

    // Only numbers are numbers: a number field's value, a running number, and a head or foot
    // value its caller marks as one. Texts that read as numbers read back as the texts they are,
    // in the file and through the import's reader.
    void numbersOnlyWhereTheFieldSaysSo() {
        m_db->exec("CREATE TABLE T_KINDS (NO VARCHAR(20), PHONE VARCHAR(20), CODE VARCHAR(8), SCORE FLOAT);"
                   "INSERT INTO T_KINDS VALUES ('007', '0571-88886666', '1E3', 95.5)");
        m_query = std::make_unique<TQuery>();
        m_query->SetSQLText(QStringLiteral("SELECT * FROM T_KINDS"));
        m_query->Open();
        TExcelFieldName counted = entry("1", "人数");
        counted.Number = true;
        const auto rows = exportRows(
            excel(true),
            {entry("NO", "学号"), entry("PHONE", "电话"), entry("CODE", "代码"), entry("SCORE", "成绩")}, {},
            {counted, entry("0")});
        QCOMPARE(rows, (QList<QStringList>{{"序号", "学号", "电话", "代码", "成绩"},
                                           {"1", "007", "0571-88886666", "1E3", "95.5"},
                                           {"", "人数", "0", "", ""},
                                           {"", "1", "", "", ""}}));
        const auto cells = ReadXlsxCells(file());
        QStringList kinds;
        for (const char* reference : {"A2", "B2", "C2", "D2", "E2", "B3", "C3", "B4"})
            kinds << QLatin1String(reference) + QLatin1Char('=') + cells.value(reference).value +
                         QLatin1Char(':') + cells.value(reference).type;
        QCOMPARE(kinds,
                 QStringList({"A2=1:n", "B2=007:inlineStr", "C2=0571-88886666:inlineStr", "D2=1E3:inlineStr",
                              "E2=95.5:n", "B3=人数:inlineStr", "C3=0:inlineStr", "B4=1:n"}));
    }

    // Each refusal shows its prompt and neither asks for a file nor writes one.
    void refusals_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("prompt");
        QTest::newRow("no dataset") << "none"
                                    << "没有数据源";
        QTest::newRow("closed dataset") << "closed"
                                        << "没有数据源";
        QTest::newRow("dataset gone") << "gone"
                                      << "没有数据源";
        QTest::newRow("blank report name") << "blank"
                                           << "没有报表名称";
        QTest::newRow("empty list") << "empty"
                                    << "没有数据";
    }
    void refusals() {
        QFETCH(QString, situation);
        QFETCH(QString, prompt);
        TQVExcel& e = excel();
        if (situation == QLatin1String("none"))
            e.SetDataSet(nullptr);
        else if (situation == QLatin1String("closed"))
            m_query->Close();
        else if (situation == QLatin1String("gone"))
            m_query.reset();
        else if (situation == QLatin1String("blank"))
            e.ReportName = QStringLiteral("  ");
        else
            openStudents(QStringLiteral("WHERE NO = 'nobody'"));
        if (situation == QLatin1String("empty"))
            e.SetDataSet(m_query.get());
        MessageRecorder messages;
        DialogRefuser dialogs;
        e.Export({entry("NO", "学号")}, {}, {});
        QCOMPARE(messages.texts(), QStringList{prompt});
        QCOMPARE(dialogs.opened(), 0);
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // A failure while writing leaves no file and moves on to no spreadsheet program.
    // The box names the workbook and, where a place refused it, that place and the reason.
    void failuresWriteNothing_data() {
        QTest::addColumn<QString>("reportName");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("diskFull");
        QTest::addColumn<QString>("prompt");
        const QString notWritten = QStringLiteral("Excel文件不能写入：") + QDir::toNativeSeparators(file());
        QTest::newRow("unknown field")
            << "学生名单"
            << "NOPE" << false
            << QStringLiteral("Excel文件写入过程发生错误，没有写入文件：") + QDir::toNativeSeparators(file());
        QTest::newRow("refused sheet name")
            << "2006/2007"
            << "NO" << false
            << notWritten + QStringLiteral("\n不能写入 ") + QDir::toNativeSeparators(file()) +
                   QStringLiteral("：工作表名称不能含有 [ ] : * ? / \\ 这些字符");
        // No file may grow: the rows the library keeps in the temporary folder are refused first.
        QTest::newRow("a disk that takes nothing")
            << "学生名单"
            << "NO" << true
            << notWritten + QStringLiteral("\n不能写入 ") + QDir::toNativeSeparators(TemporaryFolder()) +
                   QStringLiteral("：文件超过了系统允许的大小");
    }
    void failuresWriteNothing() {
        QFETCH(QString, reportName);
        QFETCH(QString, field);
        QFETCH(bool, diskFull);
        QFETCH(QString, prompt);
        TQVExcel& e = excel();
        e.ReportName = reportName;
        MessageRecorder messages;
        ChooseFileWhenAsked(file());
        {
            std::optional<FileSizeLimit> noRoom;
            if (diskFull)
                noRoom.emplace(0);
            e.Export({entry(field, "学号")}, {}, {});
        }
        QCOMPARE(messages.texts(), QStringList{prompt});
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        QVERIFY(m_desktop->opened.isEmpty());
    }

    // The user is offered the report's name; cancelling the choice ends the export quietly.
    void fileChoice() {
        TQVExcel& e = excel();
        QString proposed;
        WhenModal<QFileDialog>([&proposed](QFileDialog* dialog) {
            proposed = dialog->selectedFiles().value(0);
            dialog->reject();
        });
        MessageRecorder messages;
        e.Export({entry("NO", "学号")}, {}, {});
        QCOMPARE(QFileInfo(proposed).fileName(), QStringLiteral("学生名单.xlsx"));
        QCOMPARE(messages.texts(), QStringList());
        QVERIFY(m_desktop->opened.isEmpty());
    }
};

QV_TEST_MAIN(TestQVExcel)
#include "tst_qvexcel.moc"
