#include "framework/QVApplication.h"
#include "framework/QVGlobal.h"
#include "platform/db/TQuery.h"
#include "records/print/RecordPrint.h"
#include "records/print/RecordSheet.h"
#include "reports/TReportStream.h"
#include "reports/TReportTemplate.h"
#include "reports/register/SelectPrintTableFormUnit.h"
#include "tests/records/RecordOwnersFixture.h"
#include "tests/reports/ReportSamples.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PdfText.h"
#include "tests/support/TestMain.h"
#include "tests/support/WhenModal.h"
#include "windowkit/forms/QVRadioGroup.h"

#include <QImage>
#include <QPushButton>
#include <QTest>

// Printing through the kit: a window's datasets offered to the report engine by name fill a
// master-detail template (the master's single values and the detail's rows) on paper; the
// one-record sheet copies the row, its memo and its photograph into the print dataset.

namespace {

const QString Key = QStringLiteral("ProbeScoresForm");

TPrintFields printField(const char* field, const char* caption, const char* kind) {
    const bool master = QLatin1String(kind) == QLatin1String("M");
    return TPrintFields{.FieldName = QLatin1String(field),
                        .Caption = QString::fromUtf8(caption),
                        .DataSetKind = QLatin1String(kind),
                        .Master = master,
                        .Detail = !master};
}

// A score notice: the student's class and name over the rows of the student's terms.
QByteArray noticeTemplate() {
    TReportTemplate page;
    ReportSamples::AddLine(page, {QStringLiteral("成绩通知单")}, 300, 60);
    ReportSamples::AddLine(page, {QStringLiteral("{班级}"), QStringLiteral("{姓名}")}, 200, 60);
    ReportSamples::AddLine(page, {QStringLiteral("[学期]"), QStringLiteral("[总分]")}, 200, 60);
    page.UpdateLines();
    return TReportStream::Write(page);
}

// A window of the program's kind: its component name, the one prepared row of the student
// (QyPrint) and the student's score rows (Query).
class ScoresWindow : public QWidget {
public:
    std::unique_ptr<TQuery> QyPrint = std::make_unique<TQuery>();
    std::unique_ptr<TQuery> Query = std::make_unique<TQuery>();

    ScoresWindow() {
        setObjectName(Key);
        QyPrint->SetSQLText(
            "SELECT S.STUDENTS_NAME, C.YEAR_CLASS_NAME AS CLASS_NAME FROM QV_STUDENTS_TABLE S, "
            "QV_YEAR_CLASS_TABLE C WHERE S.YEAR_CLASS_ID = C.YEAR_CLASS_ID AND "
            "S.STUDENTS_RECORD_ID = 'E1'");
        QyPrint->Open();
        Query->SetSQLText(
            "SELECT SUBJECT_YEAR_FIELD, SUBJECT_NUMBER_SUM_FIELD FROM QV_STUDENTS_SUBJECT_TABLE "
            "WHERE STUDENTS_RECORD_ID = 'E1' ORDER BY SUBJECT_RECORD_ID");
        Query->Open();
    }
};

} // namespace

class TestRecordPrint : public QObject, RecordOwnersTest {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        openSchool();
        GCompanyName = "育才实验学校";
    }
    void cleanup() { closeSchool(); }

    // Two datasets of one window, offered under their names, fill a master-detail template:
    // the printed page carries the master's values once and a line per detail row.
    void masterAndDetailFillOneTemplate() {
        m_db->exec("UPDATE QV_STUDENTS_SUBJECT_TABLE SET SUBJECT_NUMBER_SUM_FIELD = 512 WHERE "
                   "SUBJECT_RECORD_ID = 'S1'");
        m_db->exec("UPDATE QV_STUDENTS_SUBJECT_TABLE SET SUBJECT_NUMBER_SUM_FIELD = 587 WHERE "
                   "SUBJECT_RECORD_ID = 'S2'");
        m_db->exec("INSERT INTO SYS_PRINT_NAME_TABLE (PRINT_INDEX, PRINT_ID, PRINT_TYPE, PRINT_NAME) VALUES "
                   "('ProbeScoresForm', 'BX1', 'MD', '成绩通知单')");
        QVERIFY(ReportSamples::WriteFile(GDataBasePath + "/BX1", noticeTemplate()));
        ScoresWindow window;
        window.show();
        const QString master = OfferToReports(&window, window.QyPrint.get(), "QyPrint", "M");
        const QString detail = OfferToReports(&window, window.Query.get(), "Query", "D");
        QCOMPARE(master, QString("M,ProbeScoresForm.QyPrint"));
        QCOMPARE(detail, QString("D,ProbeScoresForm.Query"));
        // Offered again, the names stay the same and no second dataset stands under them.
        QCOMPARE(OfferToReports(&window, window.Query.get(), "Query", "D"), detail);
        QCOMPARE(window.findChildren<QObject*>("Query", Qt::FindDirectChildrenOnly).size(), 1);

        TPrintFieldsArray fields{printField("CLASS_NAME", "班级", "M"),
                                 printField("STUDENTS_NAME", "姓名", "M"),
                                 printField("SUBJECT_YEAR_FIELD", "学期", "D"),
                                 printField("SUBJECT_NUMBER_SUM_FIELD", "总分", "D")};
        const QString pdf = m_db->root() + "/通知单.pdf";
        MessageRecorder messages;
        WhenModal<TSelectPrintTableForm>([&pdf](TSelectPrintTableForm* chooser) {
            QCOMPARE(chooser->RadioGroup->Count(), 1);
            QVERIFY(!chooser->Button_Excel->isVisible());
            ChooseFileWhenAsked(pdf);
            chooser->Button_Print->click();
            chooser->Button_Close->click();
        });
        PrintThroughChooser({.Title = "设置学生成绩报表(主从报表模版)",
                             .PrintIndex = Key,
                             .Kind = TTemplateKind::MasterDetail,
                             .Fields = fields,
                             .MasterDataSetName = master,
                             .DetailDataSetName = detail},
                            nullptr);
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('\n')));
        const QStringList pages = PdfPages(pdf);
        QCOMPARE(pages.size(), 1);
        for (const char* text : {"成绩通知单", "一班", "张三", "2026上学期", "512", "2026下学期", "587"})
            QVERIFY2(pages[0].contains(QString::fromUtf8(text)),
                     qPrintable(text + QStringLiteral(": ") + pages[0]));
        // The master's values stand once, above the detail's rows, which keep their order.
        QCOMPARE(pages[0].count("张三"), 1);
        QVERIFY(pages[0].indexOf("张三") < pages[0].indexOf("2026上学期"));
        QVERIFY(pages[0].indexOf("2026上学期") < pages[0].indexOf("2026下学期"));
    }

    // The sheet: one row made of the window's rows (a later one's field wins), the memo and
    // the photograph as a bitmap; the print table stays as shipped.
    void oneRecordSheet_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<bool>("photograph");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("jpeg") << ".jpg" << QByteArray("JPG") << true << QStringList();
        QTest::newRow("bitmap") << ".BMP" << QByteArray("BMP") << true << QStringList();
        QTest::newRow("other kind") << ".GIF" << QByteArray("PNG") << false << QStringList();
        QTest::newRow("unreadable")
            << ".JPG" << QByteArray() << false
            << QStringList{"图形文件装载过程发生错误\r\n照片文件：%1\r\n文件的内容不是 JPEG 图片"};
        QTest::newRow("none") << "" << QByteArray("JPG") << false << QStringList();
    }
    void oneRecordSheet() {
        QFETCH(QString, kind);
        QFETCH(QByteArray, format);
        QFETCH(bool, photograph);
        QFETCH(QStringList, messages);
        m_db->exec("UPDATE QV_STUDENTS_TABLE SET STUDENTS_PICTURE = '" + kind + "'");
        m_db->exec("INSERT INTO QV_STUDENTS_NOTE_TABLE (STUDENTS_RECORD_ID, STUDENTS_NOTE) VALUES ('E2', "
                   "'三好学生')");
        const QString photo = m_db->root() + "/E2";
        if (format.isEmpty()) {
            QFile broken(photo);
            QVERIFY(broken.open(QIODevice::WriteOnly));
            broken.write("not a picture");
        } else {
            SchoolFixture::writeFile(photo, SchoolFixture::pictureBytes(format.constData(), Qt::blue));
        }
        static const TRecordSheetProfile profile{
            .Name = QStringLiteral("QyPrint"),
            .PrintTable = QStringLiteral("QV_STUDENTS_PRINT_TABLE"),
            .KeyColumn = QStringLiteral("STUDENTS_RECORD_ID"),
            .Memos = {{.Table = QStringLiteral("QV_STUDENTS_NOTE_TABLE"),
                       .KeyColumn = QStringLiteral("STUDENTS_RECORD_ID"),
                       .Columns = {QStringLiteral("STUDENTS_NOTE")}}},
            .Lookups = {{.Field = QStringLiteral("CLASS_NAME"),
                         .KeyField = QStringLiteral("YEAR_CLASS_ID"),
                         .LookupKeyField = QStringLiteral("YEAR_CLASS_ID"),
                         .ResultField = QStringLiteral("YEAR_CLASS_NAME")}},
            .PhotoKindColumn = QStringLiteral("STUDENTS_PICTURE"),
            .PhotoField = QStringLiteral("STUDENTS_PHOTO"),
            .PhotoFile = [this](const QString& key) -> QString { return m_db->root() + "/" + key; }};
        TQuery students;
        students.SetSQLText("SELECT * FROM QV_STUDENTS_TABLE ORDER BY STUDENTS_RECORD_ID");
        students.Open();
        students.Next();
        // An earlier source whose name the record's own replaces.
        TQuery renamed;
        renamed.SetSQLText("SELECT '李四同学' AS STUDENTS_NAME");
        renamed.Open();
        TQuery classes;
        classes.SetSQLText("SELECT * FROM QV_YEAR_CLASS_TABLE");
        classes.Open();

        TQuery none;
        none.SetSQLText("SELECT * FROM QV_STUDENTS_TABLE WHERE 1 = 0");
        none.Open();

        // The message names the photograph's file.
        for (QString& message : messages)
            message = message.arg(photo);
        MessageRecorder recorder;
        TRecordSheet sheet(profile);
        // Without a record the sheet is there, empty: a template prints it without one.
        QVERIFY(!sheet.Prepare({&none}, {&classes}));
        QVERIFY(sheet.Query() && sheet.Query()->Active());
        QCOMPARE(sheet.Query()->RecordCount(), 0);
        QVERIFY(sheet.Prepare({&renamed, &students}, {&classes}));
        TQuery* row = sheet.Query();
        QCOMPARE(row->RecordCount(), 1);
        QCOMPARE(row->FieldByName("STUDENTS_RECORD_ID")->AsString(), QString("E2"));
        QCOMPARE(row->FieldByName("STUDENTS_NAME")->AsString(), QString("李四"));
        QCOMPARE(row->FieldByName("CLASS_NAME")->AsString(), QString("一班"));
        QCOMPARE(row->FieldByName("STUDENTS_NOTE")->AsString(), QString("三好学生"));
        const QImage printed =
            QImage::fromData(row->FieldByName("STUDENTS_PHOTO")->Value().toByteArray(), "BMP");
        QCOMPARE(!printed.isNull(), photograph);
        if (photograph)
            QCOMPARE(printed.size(), QSize(40, 50));
        QCOMPARE(recorder.texts(), messages);
        sheet.Close();
        QVERIFY(!row->Active());
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_PRINT_TABLE"), 0);
    }
};

QV_TEST_QVAPP_MAIN(TestRecordPrint)

#include "tst_recordprint.moc"
