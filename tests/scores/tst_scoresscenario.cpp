#include "scores/SelectStudentsSubjectFormUnit.h"
#include "tests/support/TestMain.h"

#include "framework/QVApplication.h"
#include "framework/QVNDBGrid.h"
#include "framework/QVQueryUnit.h"
#include "platform/db/TField.h"
#include "scores/EditStudentsSubjectFormUnit.h"
#include "tests/scores/ScoresFixture.h"
#include "tests/students/StudentsFixture.h"
#include "tests/support/GridCaptions.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestInput.h"
#include "tests/support/WhenModal.h"
#include "windowkit/forms/QV3DLABELUnit.h"
#include "windowkit/forms/QVWindowNames.h"
#include "windowkit/forms/QVWindowRegistry.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

// A clerk's afternoon with one student's scores: the window opened from the students list's
// "学生考试成绩", two terms added, one changed, one deleted with the document and the comment
// attached to it, and the walk on to a student of another school year.

using namespace StudentsFixture;

namespace {

// The editor, opened by `button`: the term and the scores typed into their controls, saved.
void whenEditorSaves(const QString& term, const QStringList& scores) {
    WhenModal<TEditStudentsSubjectForm>([term, scores](TEditStudentsSubjectForm* editor) {
        // Each control as the clerk fills it: clicked, its text rubbed out and typed anew.
        auto typeOver = [](QWidget* control, const QString& text) {
            QLineEdit* box = TestInput::textBox(control);
            QTest::mouseClick(box, Qt::LeftButton);
            QTest::keyClick(box, Qt::Key_End);
            for (qsizetype i = box->text().size(); i > 0; --i)
                QTest::keyClick(box, Qt::Key_Backspace);
            TestInput::typeText(box, text);
        };
        if (!term.isEmpty())
            typeOver(TestInput::part<QWidget>(editor, "QVDBComboEdit_SUBJECT_YEAR_FIELD"), term);
        for (const QString& score : scores)
            typeOver(TestInput::part<QWidget>(editor, "QVDBEdit_" + score.section('=', 0, 0)),
                     score.section('=', 1));
        TestInput::press(editor, Qt::Key_F8);
        QVERIFY(!editor->ShowDataSet->Editing());
        click(editor->button_close);
    });
}

} // namespace

class TestScoresScenario : public QObject, StudentsWindowTest {
    Q_OBJECT

    std::unique_ptr<TQuery> m_students;
    std::unique_ptr<TQuery> m_classes;

    QString row(const QString& term) {
        return m_db
            ->value(
                "SELECT SUBJECT_NUMBER_FIELD1 || '/' || SUBJECT_NUMBER_FIELD2 || '/' || "
                "SUBJECT_NUMBER_SUM_FIELD || "
                "'/' || SUBJECT_NUMBER_AVG_FIELD || '/' || CREATE_NAME || '/' || IFNULL(EDIT_NAME, '-') FROM "
                "QV_STUDENTS_SUBJECT_TABLE WHERE SUBJECT_YEAR_FIELD = '" +
                term + "'")
            .toString();
    }

private Q_SLOTS:
    void init() {
        openSchool();
        grantStudents();
        addClasses();
        m_db->grant("U01", "学生成绩录入编辑",
                    {.Add = "是", .Edit = "是", .Browse = "是", .Print = "是", .Verify = "否"});
        m_db->exec("INSERT OR REPLACE INTO SYS_ID_TABLE (NAME_ID, AUTO_ID) VALUES ('小学', '是')");
        m_db->exec(
            "INSERT INTO QV_YEAR_CLASS_TABLE (YEAR_CLASS_ID, PRIOR_ID, YEAR_CLASS_NAME, ORDER_ID) VALUES "
            "('002', 'G001', '2027学年', 2), ('002001', '002', '一年级', 1), ('002001001', '002001', '三班', "
            "1)");
        m_db->exec("INSERT INTO QV_STUDENTS_TABLE (STATUS, STUDENTS_ID, STUDENTS_NAME, YEAR_CLASS_ID, "
                   "STUDENTS_RECORD_ID) VALUES ('未审核', '00001', '张三', '001001001', 'E1'), "
                   "('未审核', '00003', '王五', '002001001', 'E3')");
        m_db->exec(
            "INSERT INTO SYS_STUDENTS_SUBJECT_FIELD_TABLE (YEAR_CLASS_ID, FIELD_NAME, FIELD_FIND_TYPE, "
            "FIELD_DISPLAY_NAME, FIELD_ORDER, FIELD_TYPE) VALUES ('002', 'SUBJECT_YEAR_FIELD', 'DT', '考期', "
            "1, 'String'), ('002', 'SUBJECT_NUMBER_FIELD1', 'T', '语文', 2, 'Float'), ('002', "
            "'SUBJECT_NUMBER_FIELD2', 'T', '作文', 3, 'Float')");
        RegisterScoresWindows();
    }
    void cleanup() {
        closeSchool();
        m_students.reset();
        m_classes.reset();
        QVWindowRegistry::RegisterLinkedWindow(QVWindowNames::StudentsSubjectForm, {});
    }

    // The students list's button opens the window on its current student, with the scores
    // program's rights and the year's default sheet.
    void openedFromTheStudentsList() {
        MessageRecorder messages;
        TStudentsForm& students = open();
        QVERIFY(TestInput::part<QToolButton>(&students, "SpeedButton9")->isEnabled());
        students.Query->Locate("STUDENTS_RECORD_ID", "E1");
        bool opened = false;
        WhenModal<TSelectStudentsSubjectForm>([&](TSelectStudentsSubjectForm* window) {
            opened = true;
            QCOMPARE(window->Label24->Caption(), QString("一班  张三"));
            QCOMPARE(
                VisibleCaptions(window->DBGrid),
                (QStringList{"学期", "语文", "数学", "英语", "思品", "科学", "音乐", "体育", "美术", "微机",
                             "平均分", "总分", "备注", "修改人员", "修改日期", "建档人员", "建档日期"}));
            QVERIFY(window->button_add->isEnabled());
            QVERIFY(window->Button_Print->isEnabled());
            whenEditorSaves("2026上学期", {"SUBJECT_NUMBER_FIELD1=90"});
            click(window->button_add);
            QCOMPARE(window->Query->RecordCount(), 1);
            click(window->button_close);
        });
        TestInput::clickButton(&students, "SpeedButton9");
        QVERIFY(opened);
        QCOMPARE(
            m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_SUBJECT_TABLE WHERE STUDENTS_RECORD_ID = 'E1'"), 1);
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('\n')));
    }

    // A school year deleted through the tree's menu takes every user's stored columns of its
    // score list and of its statistics with it, and leaves another year's; the statistics open on
    // the year meanwhile, a column widened, write nothing back when they close: a new year given
    // the freed code opens both with the whole sheet.
    void aDeletedYearTakesItsScoreLayouts() {
        grantStatistics(*m_db);
        m_db->exec(
            "INSERT INTO QV_YEAR_CLASS_TABLE (YEAR_CLASS_ID, PRIOR_ID, YEAR_CLASS_NAME, ORDER_ID) VALUES "
            "('003', 'G001', '2028学年', 3)");
        // The columns narrowed to the term and the first subject, in the year to go and in 2027.
        const QString columns =
            "(USE_ID, FORM_NAME, DBGRID_NAME, FIELD_NAME, FIELD_WIDTH, FIELD_ORDER) VALUES "
            "('U01', '%1', '%2', 'SUBJECT_YEAR_FIELD', 120, 0), "
            "('U01', '%1', '%2', 'SUBJECT_NUMBER_FIELD1', 90, 1)";
        for (const QString year : {"002", "003"}) {
            m_db->exec("INSERT INTO SYS_SELECT_STUDENTS_SUBJECT_TABLE " +
                       columns.arg("SelectStudentsSubjectForm" + year, "DBGrid"));
            for (const QString grid : {"1", "2"})
                m_db->exec("INSERT INTO SYS_STUDENTS_SUBJECT_SUM_TABLE " +
                           columns.arg(year + grid, "DBGrid" + grid));
        }
        const auto stored = [this](const QString& year) {
            return m_db->count("SELECT COUNT(*) FROM SYS_SELECT_STUDENTS_SUBJECT_TABLE WHERE FORM_NAME = "
                               "'SelectStudentsSubjectForm" +
                               year + "'") +
                   m_db->count("SELECT COUNT(*) FROM SYS_STUDENTS_SUBJECT_SUM_TABLE WHERE FORM_NAME IN ('" +
                               year + "1', '" + year + "2')");
        };
        WhenModal<TSelectItemForm>([](TSelectItemForm* sort) { click(sort->Button_ok); });
        std::unique_ptr<TStudentsSubjectSumForm> openMeanwhile =
            ScoresFixture::ShowStatistics(m_main.get(), "003", true);
        TQVNDBGrid* widened = openMeanwhile->Grid();
        TestInput::dragColumnEdge(widened->horizontalHeader(), widened->FieldColumn("SUBJECT_NUMBER_FIELD1"),
                                  40);

        MessageRecorder messages;
        TStudentsForm& students = open({"003"});
        select("001");
        select("003");
        messages.answer({true});
        {
            // The list moves on to another year, whose sort chooser is closed.
            DialogRefuser refuser;
            TestInput::part<QAction>(&students, "MenuItem3")->trigger();
        }
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_YEAR_CLASS_TABLE WHERE YEAR_CLASS_ID = '003'"), 0);
        openMeanwhile->close();
        openMeanwhile.reset();
        QCOMPARE(stored("003"), 0);
        QCOMPARE(stored("002"), 6);
        m_form.reset();

        // The next year takes the freed code; its first student's scores show the whole sheet.
        m_db->exec(
            "INSERT INTO QV_YEAR_CLASS_TABLE (YEAR_CLASS_ID, PRIOR_ID, YEAR_CLASS_NAME, ORDER_ID) VALUES "
            "('003', 'G001', '2029学年', 3), ('003001', '003', '一年级', 1), "
            "('003001001', '003001', '四班', 1)");
        m_db->exec("INSERT INTO QV_STUDENTS_TABLE (STATUS, STUDENTS_ID, STUDENTS_NAME, YEAR_CLASS_ID, "
                   "STUDENTS_RECORD_ID) VALUES ('未审核', '00005', '赵六', '003001001', 'E5')");
        TStudentsForm& next = open({"003"});
        QVERIFY(next.Query->Locate("STUDENTS_RECORD_ID", "E5"));
        QStringList scoreColumns;
        WhenModal<TSelectStudentsSubjectForm>([&](TSelectStudentsSubjectForm* window) {
            scoreColumns = VisibleCaptions(window->DBGrid);
            click(window->button_close);
        });
        TestInput::clickButton(&next, "SpeedButton9");
        const QStringList sheet{"学期", "语文", "数学", "英语", "思品",
                                "科学", "音乐", "体育", "美术", "微机"};
        QCOMPARE(scoreColumns, (sheet + QStringList{"平均分", "总分", "备注", "修改人员", "修改日期",
                                                    "建档人员", "建档日期"}));
        m_form.reset();

        WhenModal<TSelectItemForm>([](TSelectItemForm* sort) { click(sort->Button_ok); });
        const std::unique_ptr<TStudentsSubjectSumForm> statistics =
            ScoresFixture::ShowStatistics(m_main.get(), "003", true);
        const QStringList statisticsColumns = VisibleCaptions(statistics->Grid());
        for (const QString& caption : sheet)
            QVERIFY2(statisticsColumns.contains(caption), qPrintable(statisticsColumns.join(", ")));
    }

    // Two terms added, one changed, the other deleted with its document and comment, then on to
    // a student of the next school year, whose sheet the columns and totals follow.
    void aStudentsTerms() {
        m_students = std::make_unique<TQuery>();
        m_students->SetSQLText(
            "SELECT S.*, C.YEAR_CLASS_NAME AS CLASS_NAME FROM QV_STUDENTS_TABLE S, "
            "QV_YEAR_CLASS_TABLE C WHERE S.YEAR_CLASS_ID = C.YEAR_CLASS_ID ORDER BY S.STUDENTS_ID");
        m_students->Open();
        m_classes = std::make_unique<TQuery>();
        m_classes->SetSQLText("SELECT * FROM QV_YEAR_CLASS_TABLE");
        m_classes->Open();
        TSelectStudentsSubjectForm window;
        window.MasterDataSet = m_students.get();
        window.YearClassDataSet = m_classes.get();
        window.Rights = TRights{.Add = true, .Edit = true, .Browse = true, .Print = true, .Found = true};
        window.show();
        MessageRecorder messages;

        whenEditorSaves("2026上学期", {"SUBJECT_NUMBER_FIELD1=90", "SUBJECT_NUMBER_FIELD2=80"});
        click(window.button_add);
        whenEditorSaves("2026下学期", {"SUBJECT_NUMBER_FIELD1=70"});
        click(window.button_add);
        QCOMPARE(window.Query->RecordCount(), 2);
        QCOMPARE(row("2026上学期"), QString("90.0/80.0/170.0/18.9/教务员/-"));

        // The first term changed: its scores and totals, and who changed it.
        window.Query->Locate("SUBJECT_YEAR_FIELD", "2026上学期");
        whenEditorSaves(QString(), {"SUBJECT_NUMBER_FIELD2=95"});
        click(window.button_edit);
        QCOMPARE(row("2026上学期"), QString("90.0/95.0/185.0/20.6/教务员/教务员"));

        // The second term has a document and a comment; deleting it takes both, the file too.
        const QString id = m_db->value("SELECT SUBJECT_RECORD_ID FROM QV_STUDENTS_SUBJECT_TABLE WHERE "
                                       "SUBJECT_YEAR_FIELD = '2026下学期'")
                               .toString();
        QVERIFY(id.startsWith("S") && id.size() == 13);
        m_db->exec("INSERT INTO QV_STUDENTS_SUBJECT_MASTER_FILE_TABLE (FILE_RECORD_ID, SUBJECT_RECORD_ID, "
                   "FILE_TITLE_NAME) VALUES ('SA1', '" +
                   id + "', '成绩单.doc')");
        m_db->exec("INSERT INTO QV_STUDENTS_SUBJECT_NOTE_TABLE (SUBJECT_RECORD_ID, SUBJECT_NOTE) VALUES ('" +
                   id + "', '期末有进步')");
        const QString file = GDataPath + "/DataFile/SA1";
        QFile document(file);
        QVERIFY(document.open(QIODevice::WriteOnly));
        document.close();
        window.Query->Locate("SUBJECT_RECORD_ID", id);
        messages.answer({true});
        click(window.button_delete);
        QCOMPARE(window.Query->RecordCount(), 1);
        for (const char* table : {"QV_STUDENTS_SUBJECT_TABLE", "QV_STUDENTS_SUBJECT_MASTER_FILE_TABLE",
                                  "QV_STUDENTS_SUBJECT_NOTE_TABLE"})
            QCOMPARE(
                m_db->count(QString("SELECT COUNT(*) FROM %1 WHERE SUBJECT_RECORD_ID = '%2'").arg(table, id)),
                0);
        QVERIFY(!QFile::exists(file));

        // On to the student of 2027: that year's sheet and totals.
        click(window.button1_next);
        QCOMPARE(window.Label24->Caption(), QString("三班  王五"));
        QCOMPARE(VisibleCaptions(window.DBGrid),
                 (QStringList{"考期", "语文", "作文", "平均分", "总分", "修改人员", "修改日期", "建档人员",
                              "建档日期"}));
        whenEditorSaves("2027上学期", {"SUBJECT_NUMBER_FIELD1=90", "SUBJECT_NUMBER_FIELD2=85"});
        click(window.button_add);
        QCOMPARE(row("2027上学期"), QString("90.0/85.0/175.0/87.5/教务员/-"));
        QCOMPARE(messages.texts(), QStringList{"请确认是否删除 ?"});
    }
};

QV_TEST_QVAPP_MAIN(TestScoresScenario)
#include "tst_scoresscenario.moc"
