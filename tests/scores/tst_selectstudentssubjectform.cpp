#include "scores/SelectStudentsSubjectFormUnit.h"
#include "tests/support/TestMain.h"

#include "framework/QVApplication.h"
#include "framework/QVClock.h"
#include "framework/QVGlobal.h"
#include "framework/QVNDBGrid.h"
#include "framework/QVQueryUnit.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "scores/EditStudentsSubjectFormUnit.h"
#include "scores/layout/SelectStudentsSubjectFieldFormUnit.h"
#include "scores/layout/SetStudentsSubjectFieldFormUnit.h"
#include "tests/records/support/SlotDialogInput.h"
#include "tests/scores/ScoresFixture.h"
#include "tests/support/GridCaptions.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestInput.h"
#include "tests/support/WhenModal.h"
#include "windowkit/choose/SelectItemFormUnit.h"
#include "windowkit/forms/QV3DLABELUnit.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>

// The score records window: its columns from the school year's score sheet (the default sheet
// seeded on the first show), the total and the average of every save, the delete that takes
// what hangs on a record, the walk over the students that follows each student's school year,
// and the designer that only administrators reach.

using namespace ScoresFixture;

namespace {

const QStringList Audit{"修改人员", "修改日期", "建档人员", "建档日期"};

} // namespace

class TestSelectStudentsSubjectForm : public QObject, ScoresWindowTest {
    Q_OBJECT

    QString m_files;

    void touch(const QString& name) {
        QFile file(m_files + "/" + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    QString totals(const QString& term) {
        return m_db
            ->value("SELECT IFNULL(SUBJECT_NUMBER_SUM_FIELD, '-') || '/' || IFNULL(SUBJECT_NUMBER_AVG_FIELD, "
                    "'-') FROM "
                    "QV_STUDENTS_SUBJECT_TABLE WHERE SUBJECT_YEAR_FIELD = '" +
                    term + "'")
            .toString();
    }

    // What a primary school's administrator is told of a subject on the fourteenth score.
    static QString unprintedNotice() {
        return QStringLiteral(
            "随程序提供的成绩报表只打印“1数据字段”至“9数据字段”：“信息技术”计入总分和平均分，"
            "报表上却没有它。要打印它，请在打印报表选择窗口用“修改报表”为它加一列");
    }

    // "设置" pressed with F3, and in the designer a subject 信息技术 defined in slot 11, of which
    // the administrator is told that the printouts leave it out.
    static void addSubjectInTheDesigner(TSelectStudentsSubjectForm& list) {
        MessageRecorder messages;
        WhenModal<TSetStudentsSubjectFieldForm>([](TSetStudentsSubjectFieldForm* designer) {
            WhenModal<TSelectStudentsSubjectFieldForm>([](TSelectStudentsSubjectFieldForm* dialog) {
                FillSlotDialog(dialog, {QStringLiteral("信息技术"), QStringLiteral("14数据字段"), QString()});
                click(dialog->Button_ok);
            });
            click(designer->SpeedButton(11));
            click(designer->Button_Close);
        });
        TestInput::press(&list, Qt::Key_F3);
        QCOMPARE(messages.texts(), QStringList{unprintedNotice()});
    }

private Q_SLOTS:
    void init() { m_files.clear(); }
    void cleanup() { closeSchool(); }

    // A year without a sheet gets the default one on the first show; the grid shows the term,
    // the subjects, the average and the total before the remark, then the audit columns. A sheet
    // without a remark puts the average and the total after its sixth field.
    void columnsFollowTheSheet_data() {
        QTest::addColumn<bool>("primary");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("primary default")
            << true << QStringList{}
            << QStringList{"学期", "语文", "数学", "英语",   "思品", "科学", "音乐",
                           "体育", "美术", "微机", "平均分", "总分", "备注"} +
                   Audit;
        QTest::newRow("other default")
            << false << QStringList{}
            << QStringList{"学期", "语文", "数学", "英语", "物理", "化学",   "政治", "地理", "历史",
                           "生物", "音乐", "体育", "美术", "微机", "平均分", "总分", "备注"} +
                   Audit;
        QTest::newRow("no remark, eight fields")
            << true << QStringList{"SUBJECT_YEAR_FIELD:T:学期:1",  "SUBJECT_NUMBER_FIELD1:T:一:2",
                                   "SUBJECT_NUMBER_FIELD2:T:二:3", "SUBJECT_NUMBER_FIELD3:T:三:4",
                                   "SUBJECT_NUMBER_FIELD4:T:四:5", "SUBJECT_TEXT_FIELD1:T:评定:6",
                                   "SUBJECT_DATE_FIELD1:D:日期:7", "SUBJECT_NUMBER_FIELD5:T:五:8"}
            << QStringList{"学期", "一", "二", "三", "四", "评定", "平均分", "总分", "日期", "五"} + Audit;
        QTest::newRow("no remark, two fields")
            << true << QStringList{"SUBJECT_YEAR_FIELD:T:学期:1", "SUBJECT_NUMBER_FIELD1:T:一:2"}
            << QStringList{"学期", "一", "平均分", "总分"} + Audit;
    }
    void columnsFollowTheSheet() {
        QFETCH(bool, primary);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, captions);
        openSchool(primary);
        sheet("001", rows);
        TSelectStudentsSubjectForm& list = openScores();
        QCOMPARE(list.windowTitle(), QString("学生考试成绩窗口"));
        QCOMPARE(list.size(), QSize(957, 550));
        QCOMPARE(list.Label24->Caption(), QString("一班  张三"));
        QCOMPARE(VisibleCaptions(list.DBGrid), captions);
    }

    // Every save writes the total and the average over the sheet's scores, empty ones counting
    // 0; a score the sheet no longer names leaves the total at the next save; a sheet without
    // scores gives an empty average.
    void everySaveKeepsTheTotals() {
        openSchool(true);
        TSelectStudentsSubjectForm& list = openScores();
        addRecord(list, "2026上学期", {"SUBJECT_NUMBER_FIELD1=90", "SUBJECT_NUMBER_FIELD2=85.5"});
        QCOMPARE(totals("2026上学期"), QString("175.5/19.5"));

        // The fifth subject leaves the sheet: the next save of the record drops it.
        m_db->exec("UPDATE QV_STUDENTS_SUBJECT_TABLE SET SUBJECT_NUMBER_FIELD5 = 100");
        m_db->exec("DELETE FROM SYS_STUDENTS_SUBJECT_FIELD_TABLE WHERE FIELD_NAME = 'SUBJECT_NUMBER_FIELD5'");
        list.QyFieldName->CloseQuery();
        list.QyFieldName->OpenQuery();
        list.OpenStudentScores();
        WhenModal<TEditStudentsSubjectForm>([&](TEditStudentsSubjectForm* editor) {
            TestInput::press(editor, Qt::Key_F8);
            click(editor->button_close);
        });
        click(list.button_edit);
        QCOMPARE(totals("2026上学期"), QString("175.5/21.9"));

        m_db->exec(
            "DELETE FROM SYS_STUDENTS_SUBJECT_FIELD_TABLE WHERE FIELD_NAME LIKE 'SUBJECT_NUMBER_FIELD%'");
        list.QyFieldName->CloseQuery();
        list.QyFieldName->OpenQuery();
        WhenModal<TEditStudentsSubjectForm>([&](TEditStudentsSubjectForm* editor) {
            TestInput::press(editor, Qt::Key_F8);
            click(editor->button_close);
        });
        click(list.button_edit);
        QCOMPARE(totals("2026上学期"), QString("0.0/-"));
    }

    // A total adds up to the decimals of its scores: no tail of the binary fractions the scores
    // are kept in reaches the database, the list or the statistics' detail rows.
    void totalsKeepTheScoresDecimals_data() {
        QTest::addColumn<QStringList>("scores");
        QTest::addColumn<QString>("sum");
        QTest::addColumn<QString>("average");
        QTest::newRow("tenths") << QStringList{"88.6", "92.3", "79.4"} << "260.3"
                                << "28.9";
        QTest::newRow("two tenths") << QStringList{"10.1", "20.2"} << "30.3"
                                    << "3.4";
        QTest::newRow("hundredths beside tenths") << QStringList{"88.25", "7.3", "1.1"} << "96.65"
                                                  << "10.7";
        QTest::newRow("whole and a half") << QStringList{"90", "85.5"} << "175.5"
                                          << "19.5";
    }
    void totalsKeepTheScoresDecimals() {
        QFETCH(QStringList, scores);
        QFETCH(QString, sum);
        QFETCH(QString, average);
        openSchool(true);
        TSelectStudentsSubjectForm& list = openScores();
        QStringList typed;
        for (int n = 1; n <= scores.size(); ++n)
            typed << QStringLiteral("SUBJECT_NUMBER_FIELD%1=%2").arg(n).arg(scores.at(n - 1));
        addRecord(list, "2026上学期", typed);
        // The values as the database gives them back, to the last bit.
        QCOMPARE(m_db->value("SELECT SUBJECT_NUMBER_SUM_FIELD FROM QV_STUDENTS_SUBJECT_TABLE").toString(),
                 sum);
        QCOMPARE(m_db->value("SELECT SUBJECT_NUMBER_AVG_FIELD FROM QV_STUDENTS_SUBJECT_TABLE").toString(),
                 average);
        QCOMPARE(ShownRows(list.DBGrid, {"平均分", "总分"}), QStringList{average + "|" + sum});

        SortQuestions sorts;
        TStudentsSubjectSumForm& statistics = openSum("001", true);
        QCOMPARE(ShownRows(statistics.Grid(), {"姓名", "平均分", "总分"}),
                 QStringList{"张三|" + average + "|" + sum});
    }

    // The total and the average are worked out inside the save from the record as it is stored
    // with the editor's change over it, by the sheet as stored: with the editor still showing
    // 语文 90 and 英语, a change another copy made meanwhile counts, and the list shows what was
    // written.
    void totalsCountWhatAnotherCopyStored_data() {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("written"); // 语文|数学|总分|平均分, stored and shown
        QTest::newRow("语文 stored as 60 by another copy")
            << "UPDATE QV_STUDENTS_SUBJECT_TABLE SET SUBJECT_NUMBER_FIELD1 = 60, SUBJECT_NUMBER_SUM_FIELD = "
               "210, SUBJECT_NUMBER_AVG_FIELD = 70"
            << "60|85|225|75";
        QTest::newRow("英语 taken off the sheet by another designer")
            << "DELETE FROM SYS_STUDENTS_SUBJECT_FIELD_TABLE WHERE FIELD_NAME = 'SUBJECT_NUMBER_FIELD3'"
            << "90|85|175|87.5";
    }
    void totalsCountWhatAnotherCopyStored() {
        QFETCH(QString, meanwhile);
        QFETCH(QString, written);
        openSchool(true);
        sheet("001", {"SUBJECT_YEAR_FIELD:T:学期:1", "SUBJECT_NUMBER_FIELD1:T:语文:2",
                      "SUBJECT_NUMBER_FIELD2:T:数学:3", "SUBJECT_NUMBER_FIELD3:T:英语:4"});
        m_db->exec("INSERT INTO QV_STUDENTS_SUBJECT_TABLE (SUBJECT_RECORD_ID, STUDENTS_RECORD_ID, "
                   "SUBJECT_YEAR_FIELD, SUBJECT_NUMBER_FIELD1, SUBJECT_NUMBER_FIELD2, SUBJECT_NUMBER_FIELD3, "
                   "SUBJECT_NUMBER_SUM_FIELD, SUBJECT_NUMBER_AVG_FIELD) VALUES ('S1', 'E1', '2026上学期', "
                   "90, 70, 80, 240, 80)");
        TSelectStudentsSubjectForm& list = openScores();
        m_db->exec(meanwhile);
        WhenModal<TEditStudentsSubjectForm>([](TEditStudentsSubjectForm* editor) {
            auto* mathematics = TestInput::part<QWidget>(editor, "QVDBEdit_SUBJECT_NUMBER_FIELD2");
            QTest::mouseClick(mathematics, Qt::LeftButton);
            QTest::keyClick(mathematics, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(mathematics, "85");
            TestInput::press(editor, Qt::Key_F8);
            QVERIFY(!editor->ShowDataSet->Editing());
            click(editor->button_close);
        });
        click(list.button_edit);
        QCOMPARE(
            m_db->value("SELECT CAST(SUBJECT_NUMBER_FIELD1 AS INTEGER) || '|' || "
                        "CAST(SUBJECT_NUMBER_FIELD2 AS INTEGER) || '|' || SUBJECT_NUMBER_SUM_FIELD || '|' "
                        "|| SUBJECT_NUMBER_AVG_FIELD FROM QV_STUDENTS_SUBJECT_TABLE")
                .toString()
                .remove(".0"),
            written);
        QCOMPARE(ShownRows(list.DBGrid, {"语文", "数学", "总分", "平均分"}), QStringList{written});
    }

    // Deleting a record takes its documents, pictures and comment with it in one transaction,
    // the files only after the commit; a step that fails keeps every row and every file.
    void deleteTakesWhatHangsOnTheRecord_data() {
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("message");
        QTest::newRow("all goes") << QString() << QString();
        QTest::newRow("the comment refused") << "QV_STUDENTS_SUBJECT_NOTE_TABLE"
                                             << "该学生成绩的考试评语删除过程发生错误";
        QTest::newRow("the pictures refused") << "QV_STUDENTS_SUBJECT_MASTER_PICTURE_TABLE"
                                              << "该学生成绩的图片资料删除过程发生错误";
    }
    void deleteTakesWhatHangsOnTheRecord() {
        QFETCH(QString, refused);
        QFETCH(QString, message);
        openSchool(true);
        m_files = GDataPath + "/DataFile";
        m_db->exec("INSERT INTO QV_STUDENTS_SUBJECT_TABLE (SUBJECT_RECORD_ID, STUDENTS_RECORD_ID, "
                   "SUBJECT_YEAR_FIELD) "
                   "VALUES ('S1', 'E1', '2026上学期'), ('S2', 'E1', '2026下学期')");
        m_db->exec(
            "INSERT INTO QV_STUDENTS_SUBJECT_MASTER_FILE_TABLE (FILE_RECORD_ID, SUBJECT_RECORD_ID, "
            "FILE_TITLE_NAME) VALUES ('SA1', 'S1', 'a.doc'), ('SA2', 'S1', ''), ('SA3', 'S2', 'b.doc')");
        m_db->exec(
            "INSERT INTO QV_STUDENTS_SUBJECT_MASTER_PICTURE_TABLE (PICTURE_RECORD_ID, SUBJECT_RECORD_ID, "
            "PICTURE_TITLE_NAME) VALUES ('SX1', 'S1', 'a.jpg')");
        m_db->exec("INSERT INTO QV_STUDENTS_SUBJECT_NOTE_TABLE (SUBJECT_RECORD_ID, SUBJECT_NOTE) VALUES "
                   "('S1', '好')");
        for (const char* file : {"SA1", "SA2", "SA3", "SX1"})
            touch(file);
        if (!refused.isEmpty())
            m_db->database().exec("CREATE TRIGGER refuse BEFORE DELETE ON " + refused +
                                  " BEGIN SELECT RAISE(ABORT, 'no'); END");
        TSelectStudentsSubjectForm& list = openScores();
        QCOMPARE(list.Query->FieldByName("SUBJECT_RECORD_ID")->AsString(), QString("S1"));
        MessageRecorder messages;
        messages.answer({true});
        TestInput::press(&list, Qt::Key_F7);

        const bool gone = refused.isEmpty();
        const QStringList expected =
            gone ? QStringList{"请确认是否删除 ?"} : QStringList{"请确认是否删除 ?", message};
        QCOMPARE(messages.texts(), expected);
        const int left = gone ? 0 : 1;
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_SUBJECT_TABLE WHERE SUBJECT_RECORD_ID = 'S1'"),
                 left);
        QCOMPARE(
            m_db->count(
                "SELECT COUNT(*) FROM QV_STUDENTS_SUBJECT_MASTER_FILE_TABLE WHERE SUBJECT_RECORD_ID = 'S1'"),
            2 * left);
        QCOMPARE(
            m_db->count(
                "SELECT COUNT(*) FROM QV_STUDENTS_SUBJECT_MASTER_PICTURE_TABLE WHERE SUBJECT_RECORD_ID = "
                "'S1'"),
            left);
        QCOMPARE(
            m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_SUBJECT_NOTE_TABLE WHERE SUBJECT_RECORD_ID = 'S1'"),
            left);
        QCOMPARE(QFile::exists(m_files + "/SA1"), !gone);
        QCOMPARE(QFile::exists(m_files + "/SX1"), !gone);
        // A document without a file name names no file: the file of that name stays.
        QVERIFY(QFile::exists(m_files + "/SA2"));
        // The other record keeps its own.
        QVERIFY(QFile::exists(m_files + "/SA3"));
        QCOMPARE(
            m_db->count(
                "SELECT COUNT(*) FROM QV_STUDENTS_SUBJECT_MASTER_FILE_TABLE WHERE SUBJECT_RECORD_ID = 'S2'"),
            1);
        QCOMPARE(list.Query->RecordCount(), 1 + left);
    }

    // Walking the students list to a student of another school year brings that year's sheet
    // (seeded when it has none) and its columns, and the totals of that student's saves count
    // that sheet's scores.
    void aStudentOfAnotherYearBringsItsSheet_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QString>("totals");
        QTest::newRow("a sheet of its own")
            << QStringList{"SUBJECT_YEAR_FIELD:DT:学期:1", "SUBJECT_NUMBER_FIELD1:T:语文:2",
                           "SUBJECT_NUMBER_FIELD2:T:作文:3", "SUBJECT_TEXT_NOTE:T:评语:37"}
            << QStringList{"学期", "语文", "作文", "平均分", "总分", "评语"} + Audit << "170.0/85.0";
        QTest::newRow("no sheet yet: the default")
            << QStringList{}
            << QStringList{"学期", "语文", "数学", "英语",   "思品", "科学", "音乐",
                           "体育", "美术", "微机", "平均分", "总分", "备注"} +
                   Audit
            << "170.0/18.9";
    }
    void aStudentOfAnotherYearBringsItsSheet() {
        QFETCH(QStringList, rows);
        QFETCH(QStringList, captions);
        QFETCH(QString, totals);
        openSchool(true);
        sheet("001", {"SUBJECT_YEAR_FIELD:T:学期:1", "SUBJECT_NUMBER_FIELD1:T:语文:2"});
        sheet("002", rows);
        TSelectStudentsSubjectForm& list = openScores();
        QCOMPARE(VisibleCaptions(list.DBGrid), QStringList({"学期", "语文", "平均分", "总分"}) + Audit);
        MessageRecorder messages;
        click(list.button1_last);
        QCOMPARE(list.Label24->Caption(), QString("三班  王五"));
        QCOMPARE(list.YearId, QString("002"));
        QCOMPARE(VisibleCaptions(list.DBGrid), captions);
        addRecord(list, "2027上学期", {"SUBJECT_NUMBER_FIELD1=90", "SUBJECT_NUMBER_FIELD2=80"});
        QCOMPARE(this->totals("2027上学期"), totals);
        // And back: the first year's sheet again.
        click(list.button1_first);
        QCOMPARE(VisibleCaptions(list.DBGrid), QStringList({"学期", "语文", "平均分", "总分"}) + Audit);
        QCOMPARE(messages.texts(), QStringList());
    }

    // The student is named in the score printouts by his school year's captions, whatever year
    // another window showed last (the statistics on 2027), and by the next one's once the walk
    // reaches a student of that year.
    void theStudentIsNamedByHisYearsCaptions() {
        openSchool(true);
        m_db->exec("INSERT INTO SYS_STUDENTS_FIELD_TABLE (YEAR_CLASS_ID, FIELD_NAME, FIELD_DISPLAY_NAME, "
                   "FIELD_TYPE, FIELD_WIDTH, FIELD_FIND_TYPE, FIELD_ORDER) VALUES "
                   "('001', 'STUDENTS_ID', '学籍号', 'String', 20, 'T', 1), "
                   "('001', 'STUDENTS_NAME', '学生姓名', 'String', 20, 'T', 2)");
        {
            SortQuestions sorts;
            openSum(QStringLiteral("002"), true);
        }
        TSelectStudentsSubjectForm& list = openScores();
        const auto captions = [&list] {
            QStringList named;
            for (const TPrintFields& field : list.ScorePrintFields)
                if (field.FieldName == "STUDENTS_ID" || field.FieldName == "STUDENTS_NAME")
                    named << field.Caption;
            return named;
        };
        QCOMPARE(captions(), QStringList({"学籍号", "学生姓名"}));
        click(list.button1_last);
        QCOMPARE(list.YearId, QString("002"));
        QCOMPARE(captions(), QStringList({"学号", "姓名"}));
    }

    // Each school year keeps the users' own columns of its sheet: the clerk's order of 2026 stands
    // for 2026, and a student of 2027 shows every column of the 2027 sheet; the columns of 2026
    // stay stored under 2026 alone.
    void eachYearKeepsItsUsersColumns() {
        openSchool(true);
        sheet("001", {"SUBJECT_YEAR_FIELD:T:学期:1", "SUBJECT_NUMBER_FIELD1:T:语文:2"});
        sheet("002", {"SUBJECT_YEAR_FIELD:DT:学期:1", "SUBJECT_NUMBER_FIELD1:T:语文:2",
                      "SUBJECT_NUMBER_FIELD2:T:作文:3", "SUBJECT_TEXT_NOTE:T:评语:37"});
        QStringList stored;
        const QStringList fields{"SUBJECT_NUMBER_FIELD1",
                                 "SUBJECT_YEAR_FIELD",
                                 "SUBJECT_NUMBER_AVG_FIELD",
                                 "SUBJECT_NUMBER_SUM_FIELD",
                                 "EDIT_NAME",
                                 "EDIT_DATE",
                                 "CREATE_NAME",
                                 "CREATE_DATE"};
        for (int i = 0; i < fields.size(); ++i)
            stored << QStringLiteral("('U01', 'SelectStudentsSubjectForm001', 'DBGrid', '%1', 60, %2)")
                          .arg(fields.at(i))
                          .arg(i + 1);
        m_db->exec(
            "INSERT INTO SYS_SELECT_STUDENTS_SUBJECT_TABLE (USE_ID, FORM_NAME, DBGRID_NAME, FIELD_NAME, "
            "FIELD_WIDTH, FIELD_ORDER) VALUES " +
            stored.join(", "));
        TSelectStudentsSubjectForm& list = openScores();
        QCOMPARE(VisibleCaptions(list.DBGrid), QStringList({"语文", "学期", "平均分", "总分"}) + Audit);
        click(list.button1_last);
        QCOMPARE(VisibleCaptions(list.DBGrid),
                 QStringList({"学期", "语文", "作文", "平均分", "总分", "评语"}) + Audit);
        list.close();
        m_form.reset();
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_SELECT_STUDENTS_SUBJECT_TABLE WHERE FORM_NAME = "
                             "'SelectStudentsSubjectForm001'"),
                 fields.size());
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_SELECT_STUDENTS_SUBJECT_TABLE WHERE FORM_NAME <> "
                             "'SelectStudentsSubjectForm001'"),
                 0);
    }

    // An administrator's "设置" opens the year's designer; a slot defined there shows as a column
    // at once and as a control of the editor in that slot, and every user's stored columns of the
    // grid are gone. Closing without a change keeps them.
    void theDesignerRebuildsTheColumns_data() {
        QTest::addColumn<bool>("define");
        QTest::newRow("a new subject") << true;
        QTest::newRow("closed without a change") << false;
    }
    void theDesignerRebuildsTheColumns() {
        QFETCH(bool, define);
        openSchool(true);
        // Another user's stored columns of the grid.
        m_db->exec(
            "INSERT INTO SYS_SELECT_STUDENTS_SUBJECT_TABLE (USE_ID, FORM_NAME, DBGRID_NAME, FIELD_NAME, "
            "FIELD_WIDTH, FIELD_ORDER) VALUES ('U02', 'SelectStudentsSubjectForm001', 'DBGrid', "
            "'SUBJECT_NUMBER_FIELD2', 50, 1)");
        TSelectStudentsSubjectForm& list = openScores();
        QVERIFY(list.button_Ok->isVisible());
        QCOMPARE(list.button_Ok->text(), QString("设置"));
        bool designed = false;
        MessageRecorder messages;
        WhenModal<TSetStudentsSubjectFieldForm>([&](TSetStudentsSubjectFieldForm* designer) {
            designed = true;
            QCOMPARE(designer->YearClassId, QString("001"));
            QCOMPARE(designer->SpeedButton(2)->text(), QString("语文"));
            if (define) {
                WhenModal<TSelectStudentsSubjectFieldForm>([](TSelectStudentsSubjectFieldForm* dialog) {
                    FillSlotDialog(dialog,
                                   {QStringLiteral("信息技术"), QStringLiteral("14数据字段"), QString()});
                    click(dialog->Button_ok);
                });
                click(designer->SpeedButton(11));
            }
            click(designer->Button_Close);
        });
        TestInput::press(&list, Qt::Key_F3);
        QVERIFY(designed);
        QCOMPARE(messages.texts(), define ? QStringList{unprintedNotice()} : QStringList());
        const QStringList subjects{"学期", "语文", "数学", "英语", "思品",
                                   "科学", "音乐", "体育", "美术", "微机"};
        const QStringList added = define ? QStringList{"信息技术"} : QStringList{};
        const QStringList tail{"平均分", "总分", "备注"};
        QCOMPARE(VisibleCaptions(list.DBGrid), subjects + added + tail + Audit);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_SELECT_STUDENTS_SUBJECT_TABLE WHERE FORM_NAME = "
                             "'SelectStudentsSubjectForm001' AND USE_ID = 'U02'"),
                 define ? 0 : 1);
        // The editor opened next lays its panel out from the changed sheet.
        bool edited = false;
        WhenModal<TEditStudentsSubjectForm>([&](TEditStudentsSubjectForm* editor) {
            edited = true;
            QCOMPARE(TestInput::part<QLabel>(editor, "Label11")->text(),
                     define ? QString("信息技术") : QString("未定义"));
            QCOMPARE(TestInput::part<QLabel>(editor, "Label11")->isVisibleTo(editor), define);
            QWidget* added = TestInput::part<QWidget>(editor, "QVDBEdit_SUBJECT_NUMBER_FIELD14");
            QCOMPARE(added->isVisibleTo(editor) && added->y() < 1000, define);
            if (define)
                QCOMPARE(added->geometry(), QRect(465, 50, 135, added->height()));
            click(editor->button_cancel);
            click(editor->button_close);
        });
        click(list.button_add);
        QVERIFY(edited);
    }

    // The statistics lay their grids out from the same sheet: a subject added in the designer
    // drops every user's stored columns of the year's statistics too (not another year's), and
    // the statistics show the new subject beside the others.
    void theDesignerResetsTheYearsStatistics() {
        openSchool(true);
        grantStatistics(*m_db);
        // The clerk's and another user's widened columns of both grids, in both years.
        for (const char* user : {"U01", "U02"})
            for (const char* year : {"001", "002"})
                for (const char* grid : {"1", "2"})
                    m_db->exec(
                        QString("INSERT INTO SYS_STUDENTS_SUBJECT_SUM_TABLE (USE_ID, FORM_NAME, DBGRID_NAME, "
                                "FIELD_NAME, FIELD_WIDTH, FIELD_ORDER) VALUES ('%1', '%2%3', 'DBGrid%3', "
                                "'SUBJECT_YEAR_FIELD', 120, 0), ('%1', '%2%3', 'DBGrid%3', "
                                "'SUBJECT_NUMBER_FIELD1', 90, 1)")
                            .arg(user, year, grid));
        TSelectStudentsSubjectForm& list = openScores();
        addSubjectInTheDesigner(list);
        QCOMPARE(
            m_db->count("SELECT COUNT(*) FROM SYS_STUDENTS_SUBJECT_SUM_TABLE WHERE FORM_NAME LIKE '001%'"),
            0);
        QCOMPARE(
            m_db->count("SELECT COUNT(*) FROM SYS_STUDENTS_SUBJECT_SUM_TABLE WHERE FORM_NAME LIKE '002%'"),
            8);
        list.close();
        m_form.reset();

        WhenModal<TSelectItemForm>([](TSelectItemForm* sort) { click(sort->Button_ok); });
        const std::unique_ptr<TStudentsSubjectSumForm> statistics = ShowStatistics(m_main.get(), "001", true);
        const QStringList shown = VisibleCaptions(statistics->Grid());
        for (const char* caption : {"学期", "语文", "数学", "微机", "信息技术", "平均分", "总分"})
            QVERIFY2(shown.contains(QString(caption)), qPrintable(shown.join(", ")));
    }

    // The statistics open on the year while a subject is added, a column of theirs widened
    // before: their layout was taken for the old sheet, so it is never written back. Brought to
    // the front they show the new subject; reopened, they show it too.
    void statisticsOpenMeanwhileTakeTheNewSheet_data() {
        QTest::addColumn<bool>("broughtToFront");
        QTest::newRow("closed at once") << false;
        QTest::newRow("brought to the front first") << true;
    }
    void statisticsOpenMeanwhileTakeTheNewSheet() {
        QFETCH(bool, broughtToFront);
        openSchool(true);
        SortQuestions sorts;
        TStudentsSubjectSumForm& statistics = openSum("001", true);
        TQVNDBGrid* grid = statistics.Grid();
        QVERIFY(VisibleCaptions(grid).contains("语文"));
        TestInput::dragColumnEdge(grid->horizontalHeader(), grid->FieldColumn("SUBJECT_NUMBER_FIELD1"), 40);

        TSelectStudentsSubjectForm& list = openScores();
        addSubjectInTheDesigner(list);
        list.close();
        m_form.reset();
        if (broughtToFront) {
            QApplication::setActiveWindow(&statistics);
            QVERIFY(QTest::qWaitForWindowActive(&statistics));
            QVERIFY2(VisibleCaptions(statistics.Grid()).contains("信息技术"),
                     qPrintable(VisibleCaptions(statistics.Grid()).join(", ")));
        }
        statistics.close();
        m_sum.reset();
        QCOMPARE(
            m_db->count("SELECT COUNT(*) FROM SYS_STUDENTS_SUBJECT_SUM_TABLE WHERE FORM_NAME LIKE '001%'"),
            0);

        const std::unique_ptr<TStudentsSubjectSumForm> reopened = ShowStatistics(m_main.get(), "001", true);
        const QStringList captions = VisibleCaptions(reopened->Grid());
        for (const char* caption : {"语文", "微机", "信息技术"})
            QVERIFY2(captions.contains(QString(caption)), qPrintable(captions.join(", ")));
    }

    // "设置" is the administrators': anyone else is told so, by the key as well.
    void onlyAdministratorsOpenTheDesigner() {
        openSchool(true, false);
        TSelectStudentsSubjectForm& list = openScores();
        QVERIFY(list.button_Ok->isHidden());
        MessageRecorder messages;
        TestInput::press(&list, Qt::Key_F3);
        QCOMPARE(messages.texts(), QStringList{"只有系统管理员才能设置"});
    }

    // Editing needs a record; the editor opened from the list starts as the button says.
    void editWantsARecord() {
        openSchool(true);
        TSelectStudentsSubjectForm& list = openScores();
        MessageRecorder messages;
        DialogRefuser refuser;
        TestInput::press(&list, Qt::Key_F6);
        QCOMPARE(messages.texts(), QStringList{"没有学生成绩记录"});
        QCOMPARE(refuser.opened(), 0);
    }

    // A record's stamps are those of the moment it is written, not of the window's opening:
    // another day and another user since then.
    void stampsTakenWhenTheRecordIsWritten() {
        openSchool(true);
        const auto day = [](int d) { return [d] { return QDateTime(QDate(2026, 3, d), QTime(9, 0)); }; };
        const auto cleared = qScopeGuard([] { QVClock::setSource({}); });
        QVClock::setSource(day(1));
        TSelectStudentsSubjectForm& list = openScores();
        QVClock::setSource(day(2));
        GUserName = QStringLiteral("班主任");
        addRecord(list, "2026上学期", {"SUBJECT_NUMBER_FIELD1=90"});
        const auto stamps = [this](const QString& columns) {
            return m_db->value("SELECT " + columns + " FROM QV_STUDENTS_SUBJECT_TABLE").toString();
        };
        QCOMPARE(stamps("CREATE_NAME || ' ' || CREATE_DATE"), QString("班主任 2026-03-02"));
        QVClock::setSource(day(3));
        GUserName = QStringLiteral("校长");
        WhenModal<TEditStudentsSubjectForm>([&](TEditStudentsSubjectForm* editor) {
            TestInput::press(editor, Qt::Key_F8);
            click(editor->button_close);
        });
        click(list.button_edit);
        QCOMPARE(stamps("EDIT_NAME || ' ' || EDIT_DATE"), QString("校长 2026-03-03"));
        QCOMPARE(stamps("CREATE_NAME || ' ' || CREATE_DATE"), QString("班主任 2026-03-02"));
    }
};

QV_TEST_QVAPP_MAIN(TestSelectStudentsSubjectForm)
#include "tst_selectstudentssubjectform.moc"
