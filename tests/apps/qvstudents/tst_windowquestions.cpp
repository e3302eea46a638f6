#include "app/maintenance/DeleteFormUnit.h"
#include "framework/QVApplication.h"
#include "framework/QVGlobal.h"
#include "framework/QVNDBGrid.h"
#include "framework/QVQueryUnit.h"
#include "framework/QVTreeView.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"
#include "records/attachments/SelectAttachmentFormUnit.h"
#include "scores/SelectStudentsSubjectFormUnit.h"
#include "scores/StudentsSubjectSumFormUnit.h"
#include "students/SelectStudentsFormUnit.h"
#include "students/SelectStudentsYearClassFormUnit.h"
#include "students/profiles/StudentsAttachmentProfiles.h"
#include "tests/apps/qvstudents/ListWindowsFixture.h"
#include "tests/scores/ScoresFixture.h"
#include "tests/staff/EmployeeFixture.h"
#include "tests/students/StudentsFixture.h"
#include "tests/support/ChoiceAnswer.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestInput.h"
#include "tests/support/TestMain.h"
#include "windowkit/forms/QVRadioGroup.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <memory>

// The questions the windows ask before they drop what a user keeps: one right click on a list's
// grid asks once whether to go back to the default columns, and every question whose Yes
// deletes is answered No by Enter, so that a key pressed too soon deletes nothing.

using ChoiceAnswer::whenChoice;

namespace {

using namespace StudentsFixture;

const QString ResetQuestion = QStringLiteral("是否恢复默认显示设置 ?");

// The list windows whose grids keep a user's column layout.
enum class ListWindow { Students, Staff, Scores, ScoreStatistics, StudentAttachments, StudentPicker };

// The deleting questions, each asked by the command of a window.
enum class Deletion { Photograph, Student, ClassNode, ShownStudents, ColumnLayout, AllStudentData };

// The option of the next choice among several (the photograph's and the batch commands').

} // namespace

Q_DECLARE_METATYPE(ListWindow)
Q_DECLARE_METATYPE(Deletion)

class TestWindowQuestions : public QObject, ListWindowsFixture::ListWindowsTest {
    Q_OBJECT

    std::unique_ptr<TSelectStudentsYearClassForm> m_classPicker;

    // Three students in 一班 of 2026, the first with a photograph and a score record.
    void addSchool() {
        grantStudents();
        addClasses();
        m_db->exec(
            "INSERT INTO QV_STUDENTS_TABLE (STATUS, STUDENTS_ID, STUDENTS_NAME, YEAR_CLASS_ID, "
            "STUDENTS_RECORD_ID, STUDENTS_PICTURE) VALUES ('未审核', '00001', '张三', '001001001', 'E1', "
            "'.JPG'), ('未审核', '00002', '李四', '001001001', 'E2', ''), "
            "('未审核', '00003', '王五', '001001001', 'E3', '')");
        m_db->exec("INSERT INTO QV_STUDENTS_SUBJECT_TABLE (SUBJECT_RECORD_ID, STUDENTS_RECORD_ID, "
                   "SUBJECT_YEAR_FIELD) VALUES ('S1', 'E1', '2026上学期')");
        QImage photo(40, 50, QImage::Format_RGB32);
        photo.fill(Qt::red);
        QVERIFY(photo.save(GDataPath + QStringLiteral("/DataFile/E1"), "JPG"));
    }

    // The window opened as its user opens it, and the grid of its list.
    TQVNDBGrid* openList(ListWindow kind) {
        switch (kind) {
        case ListWindow::Students:
            return open().Grid();
        case ListWindow::Staff:
            addStaff();
            return openStaff()->Grid();
        case ListWindow::Scores:
            return openScores()->DBGrid;
        case ListWindow::ScoreStatistics: {
            ScoresFixture::grantStatistics(*m_db);
            answerStartUp({});
            auto* form = keep(std::make_unique<TStudentsSubjectSumForm>(m_main.get()));
            form->show();
            return form->Grid();
        }
        case ListWindow::StudentAttachments: {
            auto* list = keep(std::make_unique<TSelectAttachmentForm>(StudentsFileProfile()));
            list->MasterDataSet = studentsList();
            list->Rights.Add = true;
            list->show();
            return list->DBGrid;
        }
        case ListWindow::StudentPicker: {
            m_classPicker = std::make_unique<TSelectStudentsYearClassForm>();
            m_classPicker->RootId = QStringLiteral("G001");
            m_classPicker->RootCaption = QStringLiteral("学年班级");
            WhenModal<TSelectStudentsYearClassForm>([](TSelectStudentsYearClassForm* picker) {
                DeptFixture::select(picker->QVTreeView, "001001001");
                WhenModal<TQVFindForm>([](TQVFindForm* find) { click(find->AllDataButton); });
                click(picker->Button_ok);
            });
            auto* picker = keep(std::make_unique<TSelectStudentsForm>());
            picker->ClassPicker = m_classPicker.get();
            picker->show();
            return picker->DBGrid;
        }
        }
        return nullptr;
    }

    // The command of the window that asks, given as the user gives it.
    void askToDelete(Deletion deletion) {
        switch (deletion) {
        case Deletion::Photograph: {
            TStudentsForm& form = open();
            select("001001001");
            whenEditor([](TEditStudentsForm* editor) {
                whenChoice(2);
                click(editor->button_photo);
                // The photograph stays shown, and nothing waits to be saved without it.
                QVERIFY(!editor->ShowDataSet->Editing());
                QCOMPARE(editor->ShowDataSet->FieldByName("STUDENTS_PICTURE")->AsString(), QString(".JPG"));
            });
            click(form.button_edit);
            QVERIFY(QFile::exists(GDataPath + QStringLiteral("/DataFile/E1")));
            return;
        }
        case Deletion::Student: {
            TStudentsForm& form = open();
            select("001001001");
            click(form.button_delete);
            QCOMPARE(form.Query->RecordCount(), 3);
            return;
        }
        case Deletion::ClassNode:
            open();
            select("001001002");
            TestInput::part<QAction>(m_form.get(), "MenuItem3")->trigger();
            return;
        case Deletion::ShownStudents: {
            TStudentsForm& form = open();
            select("001001001");
            whenChoice(5);
            click(form.button_save);
            return;
        }
        case Deletion::ColumnLayout: {
            TStudentsForm& form = open();
            TestInput::rightClick(form.Grid()->viewport(), QPoint(20, 10));
            return;
        }
        case Deletion::AllStudentData: {
            m_db->grant("U01", "过时数据删除", {.Add = "是", .Browse = "是"});
            TDeleteDataForm form;
            form.show();
            QRadioButton* item = form.RadioGroup1->Button(0);
            QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(8, item->height() / 2));
            click(form.Button_ok);
            return;
        }
        }
    }

private Q_SLOTS:
    void init() {
        openSchool();
        addSchool();
    }
    void cleanup() {
        closeWindows();
        m_classPicker.reset();
        closeSchool();
    }

    // One right click asks once; Yes drops the user's layout once and says so once. Until the
    // window is opened anew the grid keeps its columns and writes none: a column then widened is
    // not kept.
    void rightClickAsksOnce_data() {
        QTest::addColumn<ListWindow>("window");
        QTest::newRow("students list") << ListWindow::Students;
        QTest::newRow("staff register") << ListWindow::Staff;
        QTest::newRow("score list") << ListWindow::Scores;
        QTest::newRow("score statistics") << ListWindow::ScoreStatistics;
        QTest::newRow("student documents") << ListWindow::StudentAttachments;
        QTest::newRow("student picker") << ListWindow::StudentPicker;
    }
    void rightClickAsksOnce() {
        QFETCH(ListWindow, window);
        TQVNDBGrid* grid = openList(window);
        QVERIFY(grid && grid->isVisible());
        QVERIFY(!grid->FormName.isEmpty());
        MessageRecorder messages;
        messages.answer({true, true});
        TestInput::rightClick(grid->viewport(), QPoint(20, 10));
        QCOMPARE(messages.texts(), QStringList({ResetQuestion, "请关闭窗口后再重新打开"}));
        const QString stored =
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE FORM_NAME = '%2' AND DBGRID_NAME = '%3'")
                .arg(grid->LayoutTable, grid->FormName, grid->objectName());
        const int column = grid->horizontalHeader()->logicalIndexAt(20);
        const int widened = grid->columnWidth(column) + 60;
        TestInput::dragColumnEdge(grid->horizontalHeader(), column, 60);
        QCOMPARE(grid->columnWidth(column), widened);
        grid->window()->close();
        closeWindows();
        QCOMPARE(m_db->count(stored), 0);
    }

    // Each question whose Yes deletes has No for its default: Enter deletes nothing.
    void enterDeletesNothing_data() {
        QTest::addColumn<Deletion>("deletion");
        QTest::addColumn<QString>("question");
        // The rows the Yes would delete.
        QTest::addColumn<QString>("rows");
        const QString students = QStringLiteral("SELECT COUNT(*) FROM QV_STUDENTS_TABLE");
        QTest::newRow("photograph")
            << Deletion::Photograph << "是否删除照片 ?"
            << "SELECT COUNT(*) FROM QV_STUDENTS_TABLE WHERE STUDENTS_PICTURE = '.JPG'";
        QTest::newRow("student") << Deletion::Student << "请确认是否删除 ?" << students;
        QTest::newRow("class") << Deletion::ClassNode << "是否删除学年班级：二班 ?"
                               << "SELECT COUNT(*) FROM QV_YEAR_CLASS_TABLE";
        QTest::newRow("shown students")
            << Deletion::ShownStudents
            << "学生资料删除时，学生的电子文件和学生考试成绩记录也同时被删除，是否开始删除 ?" << students;
        QTest::newRow("column layout")
            << Deletion::ColumnLayout << ResetQuestion << "SELECT COUNT(*) FROM SYS_STUDENTS_DBGRID_TABLE";
        QTest::newRow("all student data") << Deletion::AllStudentData << "删除全部学生资料 ?" << students;
    }
    void enterDeletesNothing() {
        QFETCH(Deletion, deletion);
        QFETCH(QString, question);
        QFETCH(QString, rows);
        // The user's own width of the students' names.
        m_db->exec("INSERT INTO SYS_STUDENTS_DBGRID_TABLE (USE_ID, FORM_NAME, DBGRID_NAME, FIELD_NAME, "
                   "FIELD_WIDTH) VALUES ('U01', 'StudentsForm', 'DBGrid1', 'STUDENTS_NAME', 150)");
        MessageRecorder messages;
        messages.answerWithEnter();
        const int before = m_db->count(rows);
        askToDelete(deletion);
        QCOMPARE(messages.texts(), QStringList{question});
        QVERIFY(!messages.messages().first().defaultAnswer);
        QCOMPARE(m_db->count(rows), before);
    }
};

QV_TEST_QVAPP_MAIN(TestWindowQuestions)

#include "tst_windowquestions.moc"
