// The student record viewer as the score statistics open it: the student of each score row
// with the photograph, walked to both ends; a missing photograph file and a student who is no
// longer there; an empty list; the slots as the school year's catalogue places them.
#include "framework/QVApplication.h"
#include "framework/QVEditUnit.h"
#include "framework/QVGlobal.h"
#include "framework/QVQueryUnit.h"
#include "platform/db/TField.h"
#include "records/catalogue/FieldCatalogue.h"
#include "records/slots/SlotLayoutApplier.h"
#include "students/profiles/StudentsCatalogueProfile.h"
#include "students/viewer/ShowStudentsFormUnit.h"
#include "tests/students/StudentsFixture.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestMain.h"
#include "tests/support/WhenModal.h"
#include "windowkit/forms/QV3DLABELUnit.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace StudentsFixture;

class TestShowStudentsForm : public QObject, StudentsWindowTest {
    Q_OBJECT

    std::unique_ptr<TQVQuery> m_rows;
    std::unique_ptr<TQVQuery> m_catalogue;
    std::unique_ptr<TQVQuery> m_classes;

    // The score rows as the statistics hold them: 张三 with a photograph, 李四 whose photograph
    // file is gone, and a row of a student no longer in the students table.
    void openRows(const QString& where = QString()) {
        m_db->exec(
            "CREATE TABLE T_SCORE_ROWS (N INTEGER, STUDENTS_RECORD_ID VARCHAR(16), STUDENTS_NAME "
            "VARCHAR(20), "
            "YEAR_CLASS_ID VARCHAR(16));"
            "INSERT INTO T_SCORE_ROWS VALUES (1, 'E1', '张三', '001001001'), (2, 'E2', '李四', '001001001'), "
            "(3, 'E9', '赵九', '001001002')");
        m_rows = std::make_unique<TQVQuery>();
        m_rows->SetSQLText(
            "SELECT R.*, C.YEAR_CLASS_NAME AS CLASS_NAME FROM T_SCORE_ROWS R, QV_YEAR_CLASS_TABLE C "
            "WHERE R.YEAR_CLASS_ID = C.YEAR_CLASS_ID " +
            where + " ORDER BY R.N");
        m_rows->Open();
    }

    // The viewer over the rows, driven by the test while it is shown.
    void view(const std::function<void(TShowStudentsForm*)>& drive) {
        bool shown = false;
        WhenModal<TShowStudentsForm>([&](TShowStudentsForm* viewer) {
            shown = true;
            drive(viewer);
            click(viewer->button_close);
        });
        TShowStudentsForm viewer;
        viewer.ShowDataSet = m_rows.get();
        viewer.FieldDataSet = m_catalogue.get();
        viewer.YearClassDataSet = m_classes.get();
        viewer.exec();
        QVERIFY(shown);
    }

    static QString number(TShowStudentsForm* viewer) {
        return viewer->Slots().Control<TQVDBEdit>("QVDBEdit41")->text();
    }

private Q_SLOTS:
    void init() {
        openSchool();
        grantStudents();
        addClasses();
        SeedCatalogue(m_db->database(), StudentsCatalogueProfile(), QStringLiteral("001"));
        m_db->exec(
            "INSERT INTO QV_STUDENTS_TABLE (STATUS, STUDENTS_ID, STUDENTS_NAME, STUDENTS_SEX, YEAR_CLASS_ID, "
            "STUDENTS_RECORD_ID, STUDENTS_PICTURE, STUDENTS_ORDER_ID) VALUES "
            "('未审核', '00001', '张三', '男', '001001001', 'E1', '.BMP', '1'), "
            "('未审核', '00002', '李四', '女', '001001001', 'E2', '.JPG', '2')");
        QImage photo(30, 40, QImage::Format_RGB32);
        photo.fill(Qt::darkCyan);
        QVERIFY(photo.save(GDataPath + QStringLiteral("/DataFile/E1"), "BMP"));
        m_catalogue = std::make_unique<TQVQuery>();
        m_catalogue->SetSQLText(
            "SELECT * FROM SYS_STUDENTS_FIELD_TABLE WHERE YEAR_CLASS_ID = '001' ORDER BY FIELD_ORDER");
        m_catalogue->OpenQuery();
        m_classes = std::make_unique<TQVQuery>();
        m_classes->SetSQLText("SELECT * FROM QV_YEAR_CLASS_TABLE");
        m_classes->OpenQuery();
    }
    void cleanup() {
        m_rows.reset();
        m_catalogue.reset();
        m_classes.reset();
        closeSchool();
    }

    // Each row's student in the slots with the photograph; the moves prompt at both ends and
    // load the same student again; a missing file says so once and hides the frame; a student
    // no longer there leaves the record empty under the row's class.
    void walksTheRows() {
        openRows();
        MessageRecorder messages;
        QStringList seen;
        view([&](TShowStudentsForm* viewer) {
            auto record = [&] {
                seen << viewer->Label2400->Caption() + QLatin1Char('|') + number(viewer) + QLatin1Char('|') +
                            viewer->Slots().Control<TQVDBEdit>("QVDBEdit_STUDENTS_SEX")->text() +
                            QLatin1Char('|') + (viewer->Image->isVisibleTo(viewer) ? "photo" : "none") +
                            QLatin1Char('|') + messages.texts().join(QLatin1Char('/'));
                messages.clear();
            };
            record();
            QVERIFY(viewer->Slots().Control("QVDBEdit_STUDENTS_SEX")->isVisibleTo(viewer));
            QCOMPARE(viewer->QVDBEdit1->text(), QString("1"));
            // Nothing is edited here: the editing commands are not there.
            QVERIFY(!viewer->button_edit->isVisibleTo(viewer));
            QVERIFY(!viewer->Button_add->isEnabled());
            click(viewer->button1_prior);
            record();
            click(viewer->button1_next);
            record();
            click(viewer->button1_next);
            record();
            click(viewer->button1_next);
            record();
            click(viewer->button1_first);
            record();
        });
        QCOMPARE(seen, QStringList({"一班|00001|男|photo|", "一班|00001|男|photo|已到第一个纪录",
                                    "一班|00002|女|none|学生名称:李四\r\n该学生的照片文件不存在",
                                    "二班|||none|", "二班|||none|已到最后一个纪录", "一班|00001|男|photo|"}));
        // The creator's row is where the last move left it.
        QCOMPARE(m_rows->FieldByName("STUDENTS_RECORD_ID")->AsString(), QString("E1"));
    }

    // On an empty list the viewer opens on an empty record without a word; each side button
    // says why it opens nothing.
    void emptyList() {
        openRows(QStringLiteral("AND 1 = 0"));
        MessageRecorder messages;
        QStringList prompts;
        view([&](TShowStudentsForm* viewer) {
            QCOMPARE(messages.texts(), QStringList());
            QCOMPARE(number(viewer), QString());
            QCOMPARE(viewer->Label2400->Caption(), QString());
            for (QPushButton* side : {viewer->button_Note, viewer->Button_Picture, viewer->Button_File}) {
                click(side);
                prompts << messages.last();
            }
        });
        QCOMPARE(prompts, QStringList({"没有学生记录,不能有学生附注资料", "没有学生记录,不能有学生图片资料",
                                       "没有学生记录,不能有学生电子文档"}));
    }

    // The pictures and documents are the students list's: without its " 资料" right they stay
    // greyed on every student the viewer walks to and open nothing, so nothing of them is shown or
    // exported; with it they open as the students list opens them. The note opens either way.
    void sideWindowsGoWithTheStudentsList_data() {
        QTest::addColumn<QString>("documents");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<bool>("greyed");
        QTest::newRow("granted") << "是"
                                 << QStringList{"学生附注录入编辑窗口", "学生图片保存浏览窗口",
                                                "学生电子文档保存浏览窗口"}
                                 << false;
        QTest::newRow("withheld") << "否" << QStringList{"学生附注录入编辑窗口"} << true;
    }
    void sideWindowsGoWithTheStudentsList() {
        QFETCH(QString, documents);
        QFETCH(QStringList, opened);
        QFETCH(bool, greyed);
        m_db->exec("DELETE FROM SYS_RIGHT_TABLE WHERE USE_ID = 'U01'");
        m_db->grant("U01", "学生资料录入编辑",
                    {.Add = "是", .Edit = documents, .Browse = "是", .Print = "是", .Verify = "是"});
        openRows();
        MessageRecorder messages;
        QStringList seen;
        view([&](TShowStudentsForm* viewer) {
            const DialogRefuser sideWindows({viewer});
            // Each move loads another student and sets the record's state again.
            click(viewer->button1_next);
            click(viewer->button1_prior);
            QCOMPARE(!viewer->Button_Picture->isEnabled(), greyed);
            QCOMPARE(!viewer->Button_File->isEnabled(), greyed);
            for (QPushButton* side : {viewer->button_Note, viewer->Button_Picture, viewer->Button_File})
                click(side);
            seen = sideWindows.captions();
        });
        QCOMPARE(seen, opened);
    }

    // The order number is shown as the class numbers it, fourteen digits, from the first row
    // to the next: the edit's eight-character typing limit cuts nothing it is given.
    void theOrderNumberIsShownWhole() {
        m_db->exec("UPDATE QV_STUDENTS_TABLE SET STUDENTS_ORDER_ID = '0010010010000' || "
                   "SUBSTR(STUDENTS_RECORD_ID, 2)");
        openRows();
        MessageRecorder messages;
        QStringList shown;
        view([&](TShowStudentsForm* viewer) {
            shown << viewer->QVDBEdit1->text();
            click(viewer->button1_next);
            shown << viewer->QVDBEdit1->text();
        });
        QCOMPARE(shown, QStringList({"00100100100001", "00100100100002"}));
    }

    // The viewer lays sex out as a typed or fixed-list field only; as a value-list field it
    // places nothing and its caption stays hidden.
    void sexByItsInputMode_data() {
        QTest::addColumn<QString>("findType");
        QTest::addColumn<bool>("placed");
        QTest::newRow("fixed list") << "B" << true;
        QTest::newRow("typed") << "T" << true;
        QTest::newRow("value list") << "DT" << false;
        QTest::newRow("date") << "D" << false;
    }
    void sexByItsInputMode() {
        QFETCH(QString, findType);
        QFETCH(bool, placed);
        m_db->exec("UPDATE SYS_STUDENTS_FIELD_TABLE SET FIELD_FIND_TYPE = '" + findType +
                   "' WHERE FIELD_NAME = 'STUDENTS_SEX'");
        m_catalogue->CloseQuery();
        m_catalogue->OpenQuery();
        openRows();
        view([&](TShowStudentsForm* viewer) {
            QWidget* sex = viewer->Slots().Control("QVDBComboBox_STUDENTS_SEX");
            QCOMPARE(viewer->Slots().Caption(3)->isVisibleTo(viewer), placed);
            QCOMPARE(sex->y() < 234, placed);
            QCOMPARE(viewer->Slots().Control("QVDBEdit_STUDENTS_SEX")->isVisibleTo(viewer) &&
                         viewer->Slots().Control("QVDBEdit_STUDENTS_SEX")->y() < 234,
                     placed);
        });
    }
};

QV_TEST_QVAPP_MAIN(TestShowStudentsForm)
#include "tst_showstudentsform.moc"
