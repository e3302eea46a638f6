#include "staff/EmployeeFormUnit.h"
#include "tests/support/TestMain.h"

#include "framework/QVApplication.h"
#include "framework/QVEditUnit.h"
#include "framework/QVNDBGrid.h"
#include "install/TShippedTemplates.h"
#include "platform/db/TQuery.h"
#include "reports/export/ChooserExport.h"
#include "reports/export/QVExcelUnit.h"
#include "reports/register/SelectPrintTableFormUnit.h"
#include "staff/EditEmployeeFormUnit.h"
#include "staff/StaffWindows.h"
#include "tests/staff/EmployeeFixture.h"
#include "tests/support/DesktopStub.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PdfText.h"
#include "tests/support/PhonePhoto.h"
#include "tests/support/TestInput.h"
#include "tests/support/XlsxCells.h"
#include "windowkit/choose/SelectItemQueryFormUnit.h"
#include "windowkit/forms/QVRadioGroup.h"

#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

// The register's print command through the template chooser with the templates that ship: the
// list of the members shown, its export, and the current member's record sheet with the
// department, the resume, the note and the photograph, on paper.

using namespace EmployeeFixture;

namespace {

// Answers the print command: which printout, then in the chooser the template of that title
// printed into the PDF file (and whatever else the test does there); the chooser is closed.
void whenPrinted(int printout, const QString& title, const QString& pdf,
                 const std::function<void(TSelectPrintTableForm*)>& inChooser = {}) {
    WhenModal<TSelectItemQueryForm>([=](TSelectItemQueryForm* question) {
        question->RadioGroup->SetItemIndex(printout - 1);
        WhenModal<TSelectPrintTableForm>([=](TSelectPrintTableForm* chooser) {
            if (inChooser)
                inChooser(chooser);
            for (int i = 0; i < chooser->RadioGroup->Count(); ++i)
                if (chooser->RadioGroup->Button(i)->text() == title)
                    chooser->RadioGroup->SetItemIndex(i);
            ChooseFileWhenAsked(pdf);
            chooser->Button_Print->click();
            chooser->Button_Close->click();
        });
        click(question->Button_ok);
    });
}

} // namespace

class TestEmployeePrint : public QObject, RegisterTest {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        openSchool();
        grantStaff(*m_db);
        QCOMPARE(TShippedTemplates::WriteMissing(m_db->databaseFolder(), false), QString());
        m_db->exec("INSERT INTO SYS_PRINT_NAME_TABLE (PRINT_INDEX, PRINT_ID, PRINT_TYPE, PRINT_NAME) VALUES "
                   "('EmployeeFormMaster2', '200700000009', 'M', '教师登记表'), "
                   "('EmployeeFormMaster1', '200700000010', 'M', '教师资料'), "
                   "('EmployeeFormMaster1', '200700000011', 'M', '教师保险及薪金资料')");
    }
    void cleanup() {
        TSelectPrintTableForm::Exporter = nullptr;
        closeSchool();
    }

    // The list prints the members shown, in the list's order, and leaves the list where it
    // was; the export writes one column per listed field, the numbers as numbers.
    void listOfTheMembersShown() {
        TEmployeeForm& form = open();
        select("001");
        goTo(form, "E05");
        QString exported;
        TSelectPrintTableForm::Exporter = [&exported, this](TSelectPrintTableForm& chooser) {
            TQVExcel excel;
            excel.SetDataSet(chooser.ExcelDataSet);
            excel.ReportName = chooser.ExcelReportName;
            excel.ID = chooser.ExcelID;
            exported = m_db->root() + "/教师资料.xlsx";
            [&] {
                QVERIFY(excel.WriteFile(exported, chooser.ExcelFields, chooser.ExcelHead, chooser.ExcelFoot));
            }();
        };
        const QString pdf = m_db->root() + "/list.pdf";
        MessageRecorder messages;
        whenPrinted(1, "教师保险及薪金资料", pdf, [](TSelectPrintTableForm* chooser) {
            QCOMPARE(chooser->RadioGroup->Count(), 2);
            QVERIFY(chooser->Button_Excel->isVisible());
            chooser->Button_Excel->click();
        });
        click(form.button_print);
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('\n')));
        QCOMPARE(form.Query->FieldByName("EMPLOYEE_RECORD_ID")->AsString(), QStringLiteral("E05"));

        const QStringList pages = PdfPages(pdf);
        QCOMPARE(pages.size(), 1);
        const QString page = pages.first();
        for (const char* text :
             {"第一中学", "教师保险及薪金资料", "李四", "张三", "孙七", "3,100.00", "9,100.00"})
            QVERIFY2(page.contains(QString::fromUtf8(text)), qPrintable(text + QStringLiteral(": ") + page));
        QVERIFY(page.indexOf("李四") < page.indexOf("张三") && page.indexOf("张三") < page.indexOf("孙七"));
        QVERIFY(!page.contains("赵六") && !page.contains("王五"));

        const QMap<QString, XlsxCell> cells = ReadXlsxCells(exported);
        QStringList captions;
        for (QChar column = 'A'; cells.contains(QString(column) + "1"); column = QChar(column.unicode() + 1))
            captions << cells.value(QString(column) + "1").value;
        QCOMPARE(captions.mid(0, 4), (QStringList{"序号", "部门名称", "教师编号", "教师姓名"}));
        QVERIFY(captions.contains("基本工资") && captions.contains("建档人员"));
        const QString pay = QString(QChar(char16_t(u'A' + captions.indexOf("基本工资"))));
        QCOMPARE(cells.value("B2").value, QStringLiteral("数学组"));
        QCOMPARE(cells.value("C2").value, QStringLiteral("T01"));
        QCOMPARE(cells.value(pay + "2").type, QStringLiteral("n"));
        QCOMPARE(cells.value(pay + "2").value.toDouble(), 3100.0);
        QVERIFY(!cells.contains("A5"));
    }

    // The export through the chooser leaves the list on the member the user picked, in the
    // query and in the grid, so that the edit that follows opens that member.
    void exportKeepsThePickedMember() {
        RegisterStaffWindows();
        TEmployeeForm& form = open();
        select("001");
        QCOMPARE(listedNames(form), (QStringList{"李四", "张三", "孙七"}));
        TestInput::clickRow(form.Grid(), 1);
        QCOMPARE(form.Query->FieldByName("EMPLOYEE_NAME")->AsString(), QStringLiteral("张三"));
        TSelectPrintTableForm::Exporter = ExportChooserList;
        const QString exported = m_db->root() + "/教师资料.xlsx";
        DesktopStub desktop;
        MessageRecorder messages;
        WhenModal<TSelectItemQueryForm>([exported](TSelectItemQueryForm* question) {
            question->RadioGroup->SetItemIndex(0);
            WhenModal<TSelectPrintTableForm>([exported](TSelectPrintTableForm* chooser) {
                ChooseFileWhenAsked(exported);
                chooser->Button_Excel->click();
                chooser->Button_Close->click();
            });
            click(question->Button_ok);
        });
        TestInput::press(&form, Qt::Key_F11);
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('\n')));
        QCOMPARE(desktop.opened, QList<QUrl>{QUrl::fromLocalFile(exported)});
        const QMap<QString, XlsxCell> cells = ReadXlsxCells(exported);
        QCOMPARE((QStringList{cells.value("D2").value, cells.value("D3").value, cells.value("D4").value}),
                 (QStringList{"李四", "张三", "孙七"}));

        QCOMPARE(form.Query->FieldByName("EMPLOYEE_NAME")->AsString(), QStringLiteral("张三"));
        QCOMPARE(form.Grid()->currentIndex().row(), 1);
        QString edited;
        WhenModal<TEditEmployeeForm>([&edited](TEditEmployeeForm* editor) {
            edited = editor->QVDBEdit5->text();
            editor->ShowDataSet->CancelRecord();
            editor->done(0);
        });
        TestInput::press(&form, Qt::Key_F6);
        QCOMPARE(edited, QStringLiteral("张三"));
    }

    // The record sheet of the current member: the department, the resume and the note, and the
    // photograph whatever kind it is stored as; a photograph that cannot be read is reported and
    // the sheet prints without it. The prepared row is never written.
    void recordSheet_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<int>("images");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QStringList>("messages");
        const QSize size(48, 64);
        QTest::newRow("bitmap") << ".BMP" << QByteArray("BMP") << 1 << size << QStringList();
        QTest::newRow("jpeg") << ".JPG" << QByteArray("JPG") << 1 << size << QStringList();
        QTest::newRow("jpeg, long extension") << ".JPEG" << QByteArray("JPG") << 1 << size << QStringList();
        // Its pixels lie 800 by 600; the file says to turn them upright.
        QTest::newRow("a phone's photograph")
            << ".JPG" << QByteArray("phone") << 1 << QSize(600, 800) << QStringList();
        QTest::newRow("none") << "" << QByteArray("BMP") << 0 << size << QStringList();
        QTest::newRow("corrupt")
            << ".JPG" << QByteArray() << 0 << size
            << QStringList{"图形文件装载过程发生错误\r\n照片文件：%1\r\n文件的内容不是 JPEG 图片"};
    }
    void recordSheet() {
        QFETCH(QString, kind);
        QFETCH(QByteArray, format);
        QFETCH(int, images);
        QFETCH(QSize, size);
        QFETCH(QStringList, messages);
        m_db->exec(
            "UPDATE QV_EMPLOYEE_TABLE SET EMPLOYEE_PICTURE = '" + kind +
            "', EMPLOYEE_CARD_ID = '320102198003150012' WHERE EMPLOYEE_RECORD_ID = 'E01';"
            "INSERT INTO QV_EMPLOYEE_NOTE_TABLE (EMPLOYEE_RECORD_ID, EMPLOYEE_RESUME, EMPLOYEE_NOTE) VALUES "
            "('E01', '1998年南京师范大学毕业', '年级组长')");
        const QString photo = GDataBasePath + "/E01";
        for (QString& message : messages)
            message = message.arg(photo);
        if (format.isEmpty()) {
            QFile broken(photo);
            QVERIFY(broken.open(QIODevice::WriteOnly));
            broken.write("not a picture");
        } else if (format == "phone") {
            QFile phone(photo);
            QVERIFY(phone.open(QIODevice::WriteOnly));
            phone.write(PhonePhoto::Jpeg(6));
        } else {
            QImage image(48, 64, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            QVERIFY(image.save(photo, format.constData()));
        }
        TEmployeeForm& form = open();
        select("001001");
        goTo(form, "E01");
        const QString pdf = m_db->root() + "/sheet.pdf";
        MessageRecorder recorder;
        whenPrinted(2, "教师登记表", pdf,
                    [](TSelectPrintTableForm* chooser) { QVERIFY(!chooser->Button_Excel->isVisible()); });
        click(form.button_print);
        QCOMPARE(recorder.texts(), messages);

        const QStringList pages = PdfPages(pdf);
        QCOMPARE(pages.size(), 1);
        const QString page = pages.first();
        for (const char* text : {"教师登记表", "第一中学", "语文组", "T03", "张三", "男", "1980-03-15",
                                 "320102198003150012", "江苏", "1998年南京师范大学毕业"})
            QVERIFY2(page.contains(QString::fromUtf8(text)), qPrintable(text + QStringLiteral(": ") + page));
        QVERIFY(!page.contains("孙七"));
        const QList<QSize> sizes = PdfImageSizes(pdf);
        QCOMPARE(sizes.size(), images);
        if (images > 0)
            QCOMPARE(sizes.first(), size);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_EMPLOYEE_PRINT_TABLE"), 0);
        QVERIFY(!form.SheetQuery()->Active());
    }

    void cancelledQuestionPrintsNothing() {
        TEmployeeForm& form = open();
        // The question is closed: nothing more opens.
        DialogRefuser refuser;
        click(form.button_print);
        QCOMPARE(refuser.opened(), 1);
        QVERIFY(!form.SheetQuery());
    }
};

QV_TEST_QVAPP_MAIN(TestEmployeePrint)

#include "tst_employeeprint.moc"
