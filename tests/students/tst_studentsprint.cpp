#include "framework/QVGlobal.h"
#include "framework/QVQueryUnit.h"
#include "reports/TReportCell.h"
#include "reports/TReportLine.h"
#include "reports/control/TReportControl.h"
#include "reports/register/SelectPrintTableFormUnit.h"
#include "reports/run/Preview.h"
#include "students/StudentsFormUnit.h"
#include "tests/students/StudentsFixture.h"
#include "tests/support/ChildWindowFixture.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PreviewTexts.h"
#include "tests/support/TestInput.h"
#include "tests/support/TestMain.h"
#include "tests/support/WhenModal.h"
#include "windowkit/choose/SelectItemQueryFormUnit.h"
#include "windowkit/forms/QVRadioGroup.h"

#include "install/TShippedTemplates.h"
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

// The students window's print command: the list or the current student's registration sheet,
// each through the template chooser with the template the installation ships.
namespace {

using TestInput::click;

// Answers the print command's questions: which printout, then in the chooser a preview whose
// page texts are handed back, then closes the chooser.
void whenPrinting(int printout, QStringList& previewed,
                  const std::function<void(TSelectPrintTableForm*)>& inChooser = {}) {
    WhenModal<TSelectItemQueryForm>([printout, &previewed, inChooser](TSelectItemQueryForm* question) {
        question->RadioGroup->SetItemIndex(printout - 1);
        WhenModal<TSelectPrintTableForm>([&previewed, inChooser](TSelectPrintTableForm* chooser) {
            if (inChooser)
                inChooser(chooser);
            WhenModal<TPreviewForm>([&previewed](TPreviewForm* preview) {
                previewed = PreviewTexts(preview);
                preview->CloseBtn->click();
            });
            chooser->Button_Pre->click();
            chooser->Button_Close->click();
        });
        click(question->Button_ok);
    });
}

} // namespace

class TestStudentsPrint : public QObject, StudentsFixture::StudentsWindowTest {
    Q_OBJECT

    TStudentsForm& open() {
        ChildWindowFixture::grantClerk(
            *m_db, ChildWindowFixture::clerkRights(QStringLiteral("是"), QStringLiteral("是")));
        m_db->exec(
            "INSERT INTO QV_YEAR_CLASS_TABLE (YEAR_CLASS_ID, PRIOR_ID, YEAR_CLASS_NAME, ORDER_ID) VALUES "
            "('001', 'G001', '2026学年', 1), ('001001', '001', '一年级', 1), "
            "('001001001', '001001', '一班', 1)");
        m_db->exec("INSERT INTO QV_STUDENTS_TABLE (STATUS, STUDENTS_ID, STUDENTS_NAME, YEAR_CLASS_ID, "
                   "STUDENTS_RECORD_ID, STUDENTS_PICTURE) VALUES "
                   "('未审核', '00001', '张三', '001001001', 'E1', ''), ('已审核', '00002', '李四', "
                   "'001001001', 'E2', '.JPG'), "
                   "('未审核', '00003', '王五', '001001001', 'E3', '')");
        m_db->exec("INSERT INTO SYS_PRINT_NAME_TABLE (PRINT_INDEX, PRINT_ID, PRINT_TYPE, PRINT_NAME) VALUES "
                   "('StudentsForm1', '200700000007', 'M', '学生资料报表'), "
                   "('StudentsForm2', '200700000008', 'M', '学生登记表')");
        return StudentsWindowTest::open();
    }

private Q_SLOTS:
    void init() {
        logOn(false);
        QCOMPARE(TShippedTemplates::WriteMissing(m_db->databaseFolder(), false), QString());
        GCompanyName = "育才实验学校";
    }
    void cleanup() {
        closeSchool();
        TSelectPrintTableForm::Exporter = nullptr;
    }

    // The list prints every student shown; the list is on the same student afterwards, and the
    // export gets one column per field, none for the entries without one.
    void listOfStudents() {
        MessageRecorder messages;
        TStudentsForm& form = open();
        QVERIFY(form.button_print->isEnabled());
        QCOMPARE(form.Query->RecordCount(), 3);
        form.Query->MoveBy(1);
        const QString current = form.Query->FieldByName("STUDENTS_NAME")->AsString();
        TExcelFieldArray exported;
        TSelectPrintTableForm::Exporter = [&exported](TSelectPrintTableForm& chooser) {
            exported = chooser.ExcelFields;
        };
        QStringList previewed;
        whenPrinting(1, previewed, [](TSelectPrintTableForm* chooser) {
            QVERIFY(chooser->Button_Excel->isVisible());
            chooser->Button_Excel->click();
        });
        click(form.button_print);
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('\n')));
        for (const char* name : {"张三", "李四", "王五"})
            QVERIFY2(previewed.contains(QString::fromUtf8(name)), qPrintable(previewed.join(' ')));
        QVERIFY(previewed.contains(QStringLiteral("育才实验学校")));
        QCOMPARE(form.Query->FieldByName("STUDENTS_NAME")->AsString(), current);
        QVERIFY(exported.length() > 0);
        for (int i = 0; i < exported.length(); ++i)
            QVERIFY2(!exported[i].FieldName.isEmpty(), qPrintable(QString::number(i)));
        QCOMPARE(exported[0].Caption, QStringLiteral("状态"));
    }

    // The registration sheet holds the current student only, with the note; a photograph that
    // cannot be read is reported and left out, and still only this student is printed.
    void registrationSheetOfTheCurrentStudent() {
        TStudentsForm& form = open();
        m_db->exec("INSERT INTO QV_STUDENTS_NOTE_TABLE (STUDENTS_RECORD_ID, STUDENTS_NOTE) VALUES ('E2', "
                   "'三好学生')");
        QFile broken(m_db->dataFolder() + QStringLiteral("/DataFile/E2"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
        broken.close();
        form.Query->MoveBy(1);
        QCOMPARE(form.Query->FieldByName("STUDENTS_NAME")->AsString(), QStringLiteral("李四"));
        MessageRecorder messages;
        QStringList previewed;
        whenPrinting(2, previewed,
                     [](TSelectPrintTableForm* chooser) { QVERIFY(!chooser->Button_Excel->isVisible()); });
        click(form.button_print);
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("图形文件装载过程发生错误")});
        QVERIFY2(previewed.contains(QStringLiteral("李四")), qPrintable(previewed.join(' ')));
        QVERIFY(previewed.contains(QStringLiteral("三好学生")));
        QVERIFY(previewed.contains(QStringLiteral("一班")));
        QVERIFY(!previewed.contains(QStringLiteral("张三")) && !previewed.contains(QStringLiteral("王五")));
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_PRINT_TABLE"), 0);
        QVERIFY(!form.SheetQuery()->Active());
    }

    void cancelledQuestionDoesNothing() {
        TStudentsForm& form = open();
        WhenModal<TSelectItemQueryForm>([](TSelectItemQueryForm* question) { question->reject(); });
        click(form.button_print);
        QVERIFY(!form.SheetQuery());
    }
};

QV_TEST_MAIN(TestStudentsPrint)
#include "tst_studentsprint.moc"
