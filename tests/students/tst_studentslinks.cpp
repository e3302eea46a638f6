#include "framework/QVApplication.h"
#include "framework/QVQueryUnit.h"
#include "platform/db/TField.h"
#include "tests/students/StudentsFixture.h"
#include "tests/students/example/StudentTermsFormUnit.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestInput.h"
#include "tests/support/TestMain.h"
#include "windowkit/forms/QV3DLABELUnit.h"
#include "windowkit/forms/QVWindowNames.h"
#include "windowkit/forms/QVWindowRegistry.h"

#include <QToolButton>

// The students list's buttons to the windows of later subsystems: the scores and the class
// teachers, opened through the program's table of windows with the list's current student,
// the rights the link gives, the sheet's print fields and the classes.

using namespace StudentsFixture;

class TestStudentsLinks : public QObject, StudentsWindowTest {
    Q_OBJECT

    // The clerk's rights in the scores program: browse as given, print, no add.
    void grantScores(const QString& browse) {
        m_db->grant("U01", "学生成绩录入编辑",
                    {.Add = "否", .Edit = "否", .Browse = browse, .Print = "是", .Verify = "否"});
    }

private Q_SLOTS:
    void init() {
        openSchool();
        grantStudents();
        addClasses();
        m_db->exec("INSERT INTO QV_STUDENTS_TABLE (STATUS, STUDENTS_ID, STUDENTS_NAME, YEAR_CLASS_ID, "
                   "STUDENTS_RECORD_ID) VALUES ('未审核', '00001', '张三', '001001001', 'E1'), "
                   "('未审核', '00002', '李四', '001001002', 'E2')");
        m_db->exec(
            "INSERT INTO QV_STUDENTS_SUBJECT_TABLE (SUBJECT_RECORD_ID, STUDENTS_RECORD_ID, "
            "SUBJECT_YEAR_FIELD) "
            "VALUES ('S1', 'E1', '2026上学期'), ('S2', 'E1', '2026下学期'), ('S3', 'E2', '2026上学期')");
    }
    void cleanup() {
        closeSchool();
        QVWindowRegistry::RegisterLinkedWindow(QVWindowNames::StudentsSubjectForm, {});
        QVWindowRegistry::RegisterLinkedWindow(QVWindowNames::StudentsEmployeeForm, {});
    }

    // Registered, the scores button opens the window about the current student with the rights
    // of the scores program, the registration sheet's print fields and the classes; the button
    // waits while the window is open.
    void scoresOpenAboutTheCurrentStudent() {
        RegisterStudentTermsWindow();
        grantScores("是");
        MessageRecorder messages;
        TStudentsForm& form = open();
        QVERIFY(TestInput::part<QToolButton>(&form, "SpeedButton9")->isEnabled());
        QVERIFY(!TestInput::part<QToolButton>(&form, "SpeedButton1")->isEnabled());
        form.Query->Locate("STUDENTS_RECORD_ID", "E1");
        bool opened = false;
        WhenModal<TStudentTermsForm>([&](TStudentTermsForm* window) {
            opened = true;
            QVERIFY(!TestInput::part<QToolButton>(&form, "SpeedButton9")->isEnabled());
            QCOMPARE(window->Request.MasterDataSet, static_cast<TDataSet*>(form.Query));
            QCOMPARE(window->Label24->Caption(), QString("一班  张三"));
            QCOMPARE(window->Query->RecordCount(), 2);
            QVERIFY(window->Request.Rights.Browse && window->Request.Rights.Print &&
                    !window->Request.Rights.Add);
            QVERIFY(!window->button_add->isEnabled());
            QCOMPARE(window->Request.PrintFields.length(), form.Columns().SheetPrintFields.length());
            QCOMPARE(window->Request.PrintFields[1].FieldName, QString("CLASS_NAME"));
            QCOMPARE(window->Request.LookupDataSets.value("CLASS_NAME"),
                     form.Query->FieldByName("CLASS_NAME")->LookupDataSet);
            click(window->button_close);
        });
        TestInput::clickButton(&form, "SpeedButton9");
        QVERIFY(opened);
        QVERIFY(TestInput::part<QToolButton>(&form, "SpeedButton9")->isEnabled());
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('\n')));
    }

    // Without the browse right in the scores program, or without a student, nothing opens and
    // the user is told why.
    void scoresRefused_data() {
        QTest::addColumn<QString>("browse");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QString>("message");
        QTest::newRow("no browse right") << "否" << false << "您没有在程序\"学生成绩录入编辑\"中的权限";
        QTest::newRow("no student") << "是" << true << "没有学生资料,不能有学生考试成绩资料";
    }
    void scoresRefused() {
        QFETCH(QString, browse);
        QFETCH(bool, empty);
        QFETCH(QString, message);
        RegisterStudentTermsWindow();
        grantScores(browse);
        MessageRecorder messages;
        TStudentsForm& form = open();
        if (empty) {
            findNobody(form);
        }
        DialogRefuser refuser;
        TestInput::clickButton(&form, "SpeedButton9");
        QCOMPARE(refuser.opened(), 0);
        QCOMPARE(messages.texts(), QStringList{message});
        QVERIFY(TestInput::part<QToolButton>(&form, "SpeedButton9")->isEnabled());
    }

    // The class teachers get the list's student and only its add right to work with, still the
    // list's rights, whose 浏览 the window asks again as it opens.
    void classTeachersGetTheAddRightOnly() {
        TLinkRequest handed;
        QVWindowRegistry::RegisterLinkedWindow(
            QVWindowNames::StudentsEmployeeForm,
            [&handed](const TLinkRequest& request, QWidget*) { handed = request; });
        TStudentsForm& form = open();
        QVERIFY(TestInput::part<QToolButton>(&form, "SpeedButton1")->isEnabled());
        QVERIFY(!TestInput::part<QToolButton>(&form, "SpeedButton9")->isEnabled());
        QVERIFY(form.Rights.Print);
        TestInput::clickButton(&form, "SpeedButton1");
        QCOMPARE(handed.MasterDataSet, static_cast<TDataSet*>(form.Query));
        QVERIFY(handed.Rights.Add && !handed.Rights.Print && !handed.Rights.Verify);
        QVERIFY(handed.Rights.Browse);
        QCOMPARE(handed.Rights.Program, form.ProgramName);
    }
};

QV_TEST_QVAPP_MAIN(TestStudentsLinks)
#include "tst_studentslinks.moc"
