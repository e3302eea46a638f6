#include "scores/SelectStudentsSubjectFormUnit.h"
#include "tests/support/TestMain.h"

#include "scores/EditStudentsSubjectFormUnit.h"
#include "scores/layout/SelectStudentsSubjectFieldFormUnit.h"
#include "scores/layout/SetStudentsSubjectFieldFormUnit.h"
#include "tests/records/support/SlotDialogInput.h"
#include "tests/support/GridCaptions.h"

#include "framework/QVApplication.h"
#include "framework/QVQueryUnit.h"
#include "install/TShippedTemplates.h"
#include "platform/db/TField.h"
#include "reports/TReportCell.h"
#include "reports/TReportLine.h"
#include "reports/control/TReportControl.h"
#include "reports/export/ChooserExport.h"
#include "reports/register/SelectPrintTableFormUnit.h"
#include "reports/run/Preview.h"
#include "tests/scores/ScoresFixture.h"
#include "tests/support/DesktopStub.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PdfText.h"
#include "tests/support/PreviewTexts.h"
#include "tests/support/TemplatePrint.h"
#include "tests/support/TestInput.h"
#include "tests/support/WhenModal.h"
#include "tests/support/XlsxCells.h"
#include "windowkit/forms/QVRadioGroup.h"

#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

// Printing a student's scores: the score notice the installation ships, filled with the student
// and the current record as its master and every term as its detail rows, previewed and printed;
// the export of the terms under the class and the student; and what they show of a subject put
// on the column of one taken off the sheet.

using namespace ScoresFixture;

class TestScoresPrint : public QObject, ScoresWindowTest {
    Q_OBJECT

    // The notice printed to paper and the list exported from the chooser the print key opens:
    // the text of the paper's first page and the numbers of the workbook's cells.
    void printAndExport(TSelectStudentsSubjectForm& list, QString& page, QStringList& numbers) {
        const QString pdf = m_db->root() + "/通知单.pdf";
        const QString workbook = m_db->root() + "/学生成绩.xlsx";
        DesktopStub desktop;
        TSelectPrintTableForm::Exporter = ExportChooserList;
        WhenModal<TSelectPrintTableForm>([&](TSelectPrintTableForm* chooser) {
            ChooseFileWhenAsked(pdf);
            chooser->Button_Print->click();
            ChooseFileWhenAsked(workbook);
            chooser->Button_Excel->click();
            chooser->Button_Close->click();
        });
        TestInput::press(&list, Qt::Key_F11);
        page = PdfPages(pdf).value(0);
        for (const XlsxCell& cell : ReadXlsxCells(workbook))
            if (cell.type == "n")
                numbers << cell.value;
    }

private Q_SLOTS:
    void init() {
        openSchool(true);
        GDataBasePath = m_db->databaseFolder();
        GCompanyName = "育才实验学校";
        QCOMPARE(TShippedTemplates::WriteMissing(m_db->databaseFolder(), false), QString());
        // As the first-run setup registers the notice.
        m_db->exec("INSERT INTO SYS_PRINT_NAME_TABLE (PRINT_INDEX, PRINT_ID, PRINT_TYPE, PRINT_NAME) VALUES "
                   "('SelectStudentsSubjectForm', '200700000014', 'MD', '学生考试成绩通知单')");
        m_db->exec(
            "INSERT INTO QV_STUDENTS_SUBJECT_TABLE (SUBJECT_RECORD_ID, STUDENTS_RECORD_ID, "
            "SUBJECT_YEAR_FIELD, "
            "SUBJECT_NUMBER_FIELD1, SUBJECT_NUMBER_FIELD2, SUBJECT_NUMBER_FIELD3, SUBJECT_NUMBER_SUM_FIELD, "
            "SUBJECT_NUMBER_AVG_FIELD, SUBJECT_TEXT_NOTE) VALUES "
            "('S1', 'E1', '2026上学期', 95.5, 88, 79, 262.5, 29.2, NULL), "
            "('S2', 'E1', '2026下学期', 91, 93, 86, 270, 30, '进步明显'), "
            "('S3', 'E2', '2026上学期', 60, 61, 62, 183, 20.3, NULL)");
        m_db->exec("INSERT INTO QV_STUDENTS_SUBJECT_NOTE_TABLE (SUBJECT_RECORD_ID, SUBJECT_NOTE) VALUES "
                   "('S1', '继续努力')");
    }
    void cleanup() {
        closeSchool();
        TSelectPrintTableForm::Exporter = nullptr;
    }

    // The shipped notice, previewed and printed to paper: the school, the student's class, number
    // and name once at the head, then one row per term with its scores, average, total and
    // remark; the other student's term is not on it, and nothing is written to the print table.
    void theShippedNoticePrintsMasterAndDetail() {
        QVERIFY(QFile::exists(GDataBasePath + "/200700000014"));
        TSelectStudentsSubjectForm& list = openScores();
        QCOMPARE(list.Query->FieldByName("SUBJECT_RECORD_ID")->AsString(), QString("S1"));
        MessageRecorder messages;
        QStringList previewed;
        const QString pdf = m_db->root() + "/通知单.pdf";
        WhenModal<TSelectPrintTableForm>([&](TSelectPrintTableForm* chooser) {
            QCOMPARE(chooser->RadioGroup->Count(), 1);
            PreviewAndPrint(chooser, "学生考试成绩通知单", previewed, pdf);
            chooser->Button_Close->click();
        });
        TestInput::press(&list, Qt::Key_F11);
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('\n')));

        for (const char* text : {"育才实验学校", "学生考试成绩通知单", "一班", "00001", "张三", "2026上学期",
                                 "2026下学期", "95.5", "88", "93", "262.5", "270", "进步明显"})
            QVERIFY2(previewed.contains(QString::fromUtf8(text)),
                     qPrintable(text + (": " + previewed.join(' '))));
        for (const QString& text : previewed)
            QVERIFY2(!text.contains(QLatin1Char('[')) && !text.contains(QLatin1Char('{')), qPrintable(text));
        const QStringList pages = PdfPages(pdf);
        QCOMPARE(pages.size(), 1);
        const QString& page = pages.first();
        for (const char* text : {"学生考试成绩通知单", "一班", "00001", "张三", "2026上学期", "95.5", "262.5",
                                 "2026下学期", "91", "270", "进步明显"})
            QVERIFY2(page.contains(QString::fromUtf8(text)), qPrintable(text + (": " + page)));
        QCOMPARE(page.count("张三"), 1);
        QVERIFY(page.indexOf("张三") < page.indexOf("2026上学期"));
        QVERIFY(page.indexOf("2026上学期") < page.indexOf("2026下学期"));
        QVERIFY(!page.contains("60"));
        // The list is where it was, and its print row is gone unwritten.
        QCOMPARE(list.Query->FieldByName("SUBJECT_RECORD_ID")->AsString(), QString("S1"));
        QVERIFY(!list.QyPrint->Active());
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_SUBJECT_PRINT_TABLE"), 0);
    }

    // The office's own template, 学期, 语文, 数学 and 总分, printed from a student's scores: two of
    // the primary school's nine subjects beside a total that counts all nine. The page names the
    // seven it counts and does not print, in the preview and on paper.
    void ownTemplateNamesTheSubjectsItLeavesOut() {
        ownScoreTemplate(QStringLiteral("SelectStudentsSubjectForm"), QStringLiteral("MD"),
                         QStringLiteral("BX260101000001"));
        TSelectStudentsSubjectForm& list = openScores();
        MessageRecorder messages;
        QStringList previewed;
        const QString pdf = m_db->root() + "/成绩单.pdf";
        WhenModal<TSelectPrintTableForm>([&](TSelectPrintTableForm* chooser) {
            PreviewAndPrint(chooser, "成绩单", previewed, pdf);
            chooser->Button_Close->click();
        });
        TestInput::press(&list, Qt::Key_F11);
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('\n')));
        const QString named = "总分和平均分还计入未打印的科目：英语、思品、科学、音乐、体育、美术、微机";
        QVERIFY2(previewed.contains(named), qPrintable(previewed.join(' ')));
        QVERIFY(previewed.contains("262.5"));
        QString paper = PdfPages(pdf).value(0);
        paper.remove(QRegularExpression("\\s+"));
        QVERIFY2(paper.contains(named), qPrintable(paper));
    }

    // A record saved with tenths prints and exports the total and the average the scores give,
    // 260.3 and not the 260.29999999999995 their binary fractions add up to, and each score as
    // it was typed: on the notice's paper and in the workbook's cells.
    void tenthsPrintAndExportAsTyped() {
        m_db->exec("DELETE FROM QV_STUDENTS_SUBJECT_TABLE");
        TSelectStudentsSubjectForm& list = openScores();
        addRecord(list, "2026上学期",
                  {"SUBJECT_NUMBER_FIELD1=88.6", "SUBJECT_NUMBER_FIELD2=92.3", "SUBJECT_NUMBER_FIELD3=79.4"});
        MessageRecorder messages;
        QString page;
        QStringList numbers;
        printAndExport(list, page, numbers);
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('\n')));

        const QStringList typed{"88.6", "92.3", "79.4", "28.9", "260.3"};
        for (const QString& text : typed)
            QVERIFY2(page.contains(text), qPrintable(text + ": " + page));
        for (const QString& text : typed)
            QVERIFY2(numbers.contains(text), qPrintable(text + ": " + numbers.join(' ')));
        // No text of the paper and no number of the workbook runs into a tail of digits.
        const QRegularExpression tail("\\d\\.\\d{5,}");
        QVERIFY2(!page.contains(tail), qPrintable(page));
        QVERIFY2(!numbers.join(' ').contains(tail), qPrintable(numbers.join(' ')));
    }

    // 音乐 taken off the year's sheet with the scores typed under it, once the administrator
    // agrees to lose them, and 地理 then put on the column it freed (6数据字段): no 地理 score
    // that nobody typed is shown, printed or exported, and no total counts one, nor does the next
    // save; the scores of a student of another school year stay as typed.
    void aSubjectOnAFreedColumnShowsNothingTypedBefore() {
        m_db->exec(
            "UPDATE QV_STUDENTS_SUBJECT_TABLE SET SUBJECT_NUMBER_FIELD6 = 47.5, "
            "SUBJECT_NUMBER_SUM_FIELD = 310, SUBJECT_NUMBER_AVG_FIELD = 34.4 WHERE SUBJECT_RECORD_ID = 'S1'");
        m_db->exec("UPDATE QV_STUDENTS_SUBJECT_TABLE SET SUBJECT_NUMBER_FIELD6 = 45.5, "
                   "SUBJECT_NUMBER_SUM_FIELD = 228.5, SUBJECT_NUMBER_AVG_FIELD = 25.4 WHERE "
                   "SUBJECT_RECORD_ID = 'S3'");
        m_db->exec("INSERT INTO QV_STUDENTS_SUBJECT_TABLE (SUBJECT_RECORD_ID, STUDENTS_RECORD_ID, "
                   "SUBJECT_YEAR_FIELD, "
                   "SUBJECT_NUMBER_FIELD6, SUBJECT_NUMBER_SUM_FIELD, SUBJECT_NUMBER_AVG_FIELD) VALUES "
                   "('S4', 'E3', '2027上学期', 55.5, 55.5, 6.2)");
        TSelectStudentsSubjectForm& list = openScores();
        MessageRecorder messages;
        messages.answer({true});
        WhenModal<TSetStudentsSubjectFieldForm>([](TSetStudentsSubjectFieldForm* designer) {
            QCOMPARE(designer->SpeedButton(7)->text(), QString("音乐"));
            for (const SlotAnswer& answer :
                 {SlotAnswer{"", QString(), QString()}, SlotAnswer{"地理", "6数据字段", QString()}}) {
                WhenModal<TSelectStudentsSubjectFieldForm>([answer](TSelectStudentsSubjectFieldForm* dialog) {
                    FillSlotDialog(dialog, answer);
                    click(dialog->Button_ok);
                });
                click(designer->SpeedButton(7));
            }
            click(designer->Button_Close);
        });
        click(list.button_Ok);
        QCOMPARE(messages.texts(),
                 QStringList{"“音乐”有2条记录填有数据，删除该字段将清除这些数据，是否删除 ?"});
        messages.clear();

        const QStringList columns{"学期", "语文", "数学", "英语", "地理", "平均分", "总分"};
        const QStringList shown{"2026上学期|95.5|88|79||29.2|262.5", "2026下学期|91|93|86||30|270"};
        QCOMPARE(ShownRows(list.DBGrid, columns), shown);

        QString page;
        QStringList numbers;
        printAndExport(list, page, numbers);
        QVERIFY2(page.contains("地理") && page.contains("262.5") && page.contains("270"), qPrintable(page));
        QVERIFY2(numbers.contains("262.5"), qPrintable(numbers.join(' ')));
        for (const QString before : {"47.5", "310", "34.4"}) {
            QVERIFY2(!page.contains(before), qPrintable(before + ": " + page));
            QVERIFY2(!numbers.contains(before), qPrintable(before + ": " + numbers.join(' ')));
        }

        // The record saved again counts nothing in 地理 either.
        WhenModal<TEditStudentsSubjectForm>([](TEditStudentsSubjectForm* editor) {
            TestInput::press(editor, Qt::Key_F8);
            QVERIFY(!editor->ShowDataSet->Editing());
            click(editor->button_close);
        });
        click(list.button_edit);
        QCOMPARE(messages.texts(), QStringList());
        const QString stored =
            "SELECT IFNULL(SUBJECT_NUMBER_FIELD6, '-') || '/' || SUBJECT_NUMBER_SUM_FIELD || '/' || "
            "SUBJECT_NUMBER_AVG_FIELD FROM QV_STUDENTS_SUBJECT_TABLE WHERE SUBJECT_RECORD_ID = '%1'";
        QCOMPARE(m_db->value(stored.arg("S1")).toString(), QString("-/262.5/29.2"));
        QCOMPARE(m_db->value(stored.arg("S3")).toString(), QString("-/183.0/20.3"));
        QCOMPARE(m_db->value(stored.arg("S4")).toString(), QString("55.5/55.5/6.2"));
    }

    // The print row of the current record: the student's fields, the record's own (its audit
    // columns over the student's), the comment and the class through the list's classes.
    void thePrintRowIsTheCurrentRecord() {
        m_db->exec(
            "UPDATE QV_STUDENTS_SUBJECT_TABLE SET EDIT_NAME = '班主任' WHERE SUBJECT_RECORD_ID = 'S1'");
        m_db->exec("UPDATE QV_STUDENTS_TABLE SET EDIT_NAME = '教务员'");
        TSelectStudentsSubjectForm& list = openScores();
        QVERIFY(list.PreparePrintRecord());
        TQuery* row = list.QyPrint;
        QCOMPARE(row->RecordCount(), 1);
        const QStringList fields{
            "CLASS_NAME",         "STUDENTS_ID",  "STUDENTS_NAME",         "SUBJECT_RECORD_ID",
            "SUBJECT_YEAR_FIELD", "SUBJECT_NOTE", "SUBJECT_NUMBER_FIELD1", "EDIT_NAME"};
        QStringList values;
        for (const QString& field : fields)
            values << row->FieldByName(field)->AsString();
        QCOMPARE(values,
                 (QStringList{"一班", "00001", "张三", "S1", "2026上学期", "继续努力", "95.5", "班主任"}));
    }

    // The export: the class and the student as head rows, then a column per field of the sheet,
    // the average and the total, over the list's records.
    void exportHasTheSheetsColumnsUnderTheStudent() {
        TSelectStudentsSubjectForm& list = openScores();
        TExcelFieldArray head;
        TExcelFieldArray columns;
        TDataSet* exported = nullptr;
        TSelectPrintTableForm::Exporter = [&](TSelectPrintTableForm& chooser) {
            head = chooser.ExcelHead;
            columns = chooser.ExcelFields;
            exported = chooser.ExcelDataSet;
            QVERIFY(chooser.ExcelID);
            QCOMPARE(chooser.ExcelReportName, QString("学生成绩"));
        };
        WhenModal<TSelectPrintTableForm>([](TSelectPrintTableForm* chooser) {
            QVERIFY(chooser->Button_Excel->isEnabled());
            chooser->Button_Excel->click();
            chooser->Button_Close->click();
        });
        click(list.Button_Print);
        QStringList heads;
        for (const TExcelFieldName& entry : head)
            heads << entry.Caption + "=" + entry.FieldName;
        QCOMPARE(heads, (QStringList{"班级=一班", "姓名=张三"}));
        QStringList captions;
        for (const TExcelFieldName& entry : columns) {
            QVERIFY2(list.Query->FindField(entry.FieldName), qPrintable(entry.FieldName));
            captions << entry.Caption;
        }
        QCOMPARE(captions, (QStringList{"学期", "语文", "数学", "英语", "思品", "科学", "音乐", "体育",
                                        "美术", "微机", "备注", "平均分", "总分"}));
        QCOMPARE(exported, static_cast<TDataSet*>(list.Query));
    }

    // Without a print right the print button stays disabled; a student without records still
    // reaches the chooser, with an empty master row.
    void printingWithoutRecordsOrRight() {
        m_db->exec("DELETE FROM QV_STUDENTS_SUBJECT_TABLE WHERE STUDENTS_RECORD_ID = 'E1'");
        TSelectStudentsSubjectForm& list = openScores(true, true, false);
        QVERIFY(!list.Button_Print->isEnabled());
        m_form.reset();
        TSelectStudentsSubjectForm& allowed = openScores();
        bool chosen = false;
        WhenModal<TSelectPrintTableForm>([&](TSelectPrintTableForm* chooser) {
            chosen = true;
            QVERIFY(allowed.QyPrint && allowed.QyPrint->Active());
            QCOMPARE(allowed.QyPrint->RecordCount(), 0);
            chooser->Button_Close->click();
        });
        TestInput::press(&allowed, Qt::Key_F11);
        QVERIFY(chosen);
    }

    // The print command runs once a press: one chooser, not one for each way the button is wired.
    void onePressOneChooser() {
        TSelectStudentsSubjectForm& list = openScores();
        DialogRefuser refuser;
        QTest::mouseClick(list.Button_Print, Qt::LeftButton);
        QCOMPARE(refuser.opened(), 1);
    }
};

QV_TEST_QVAPP_MAIN(TestScoresPrint)
#include "tst_scoresprint.moc"
