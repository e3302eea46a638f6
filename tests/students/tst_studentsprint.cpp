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
#include "tests/support/PdfText.h"
#include "tests/support/PhonePhoto.h"
#include "tests/support/PreviewTexts.h"
#include "tests/support/TemplatePrint.h"
#include "tests/support/TestInput.h"
#include "tests/support/TestMain.h"
#include "tests/support/WhenModal.h"
#include "windowkit/choose/SelectItemQueryFormUnit.h"
#include "windowkit/forms/QVRadioGroup.h"

#include "install/TShippedTemplates.h"
#include "records/catalogue/FieldCatalogue.h"
#include "students/profiles/StudentsCatalogueProfile.h"
#include <QFile>
#include <QImage>
#include <QProcess>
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

// The print command's printout (1 the list, 2 the sheet) printed to the PDF file.
void printToPdf(TStudentsForm& form, int printout, const QString& pdf) {
    const QString title = printout == 1 ? QStringLiteral("学生资料报表") : QStringLiteral("学生登记表");
    WhenModal<TSelectItemQueryForm>([&](TSelectItemQueryForm* question) {
        question->RadioGroup->SetItemIndex(printout - 1);
        WhenModal<TSelectPrintTableForm>([&](TSelectPrintTableForm* chooser) {
            QStringList previewed;
            PreviewAndPrint(chooser, title, previewed, pdf);
            chooser->Button_Close->click();
        });
        click(question->Button_ok);
    });
    click(form.button_print);
}

// Dots of the page drawn at 150 dots an inch, in a length of the page in millimetres.
double millimetres(double length) {
    return length * 150 / 25.4;
}

// The first page of the PDF file as pdftoppm draws it, in shades of grey.
QImage pageDrawn(const QString& pdf) {
    const QString png = pdf.chopped(4);
    if (QProcess::execute(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-gray"),
                           QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, png}) != 0)
        return {};
    return QImage(png + QStringLiteral(".png"));
}

// The dots inked in one page and not in the other, in the square of the character at the
// position given (from 0) of two names that start at the words read back, each square as wide
// as a character of the word: the fewest over shifts of two dots either way, since the names
// may stand at different fractions of a dot.
int inkDiffering(const QImage& page, const PdfWord& word, const QImage& otherPage, const PdfWord& other,
                 int at) {
    const auto square = [at](const PdfWord& name) {
        const double width = name.Box.width() / name.Text.size();
        return QRect(int(millimetres(name.Box.left() + at * width)), int(millimetres(name.Box.top())),
                     int(millimetres(width)), int(millimetres(name.Box.height())));
    };
    const auto inked = [](const QImage& image, QPoint dot) { return qGray(image.pixel(dot)) < 128; };
    const QRect here = square(word);
    const QRect there = square(other);
    int fewest = here.width() * here.height();
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            int differing = 0;
            for (int y = 0; y < here.height(); ++y)
                for (int x = 0; x < here.width(); ++x)
                    differing += inked(page, here.topLeft() + QPoint(x, y)) !=
                                 inked(otherPage, there.topLeft() + QPoint(x + dx, y + dy));
            fewest = std::min(fewest, differing);
        }
    return fewest;
}

} // namespace

class TestStudentsPrint : public QObject, StudentsFixture::StudentsWindowTest {
    Q_OBJECT

    // The class of three students, the first and the last named as given.
    TStudentsForm& open(const QString& first = QStringLiteral("张三"),
                        const QString& last = QStringLiteral("王五")) {
        ChildWindowFixture::grantClerk(
            *m_db, ChildWindowFixture::clerkRights(QStringLiteral("是"), QStringLiteral("是")));
        m_db->exec(
            "INSERT INTO QV_YEAR_CLASS_TABLE (YEAR_CLASS_ID, PRIOR_ID, YEAR_CLASS_NAME, ORDER_ID) VALUES "
            "('001', 'G001', '2026学年', 1), ('001001', '001', '一年级', 1), "
            "('001001001', '001001', '一班', 1)");
        m_db->exec("INSERT INTO QV_STUDENTS_TABLE (STATUS, STUDENTS_ID, STUDENTS_NAME, YEAR_CLASS_ID, "
                   "STUDENTS_RECORD_ID, STUDENTS_PICTURE) VALUES "
                   "('未审核', '00001', '" +
                   first +
                   "', '001001001', 'E1', ''), ('已审核', '00002', '李四', "
                   "'001001001', 'E2', '.JPG'), "
                   "('未审核', '00003', '" +
                   last + "', '001001001', 'E3', '')");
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
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral("图形文件装载过程发生错误\r\n照片文件：") + broken.fileName() +
                             QStringLiteral("\r\n文件的内容不是 JPEG 图片")});
        QVERIFY2(previewed.contains(QStringLiteral("李四")), qPrintable(previewed.join(' ')));
        QVERIFY(previewed.contains(QStringLiteral("三好学生")));
        QVERIFY(previewed.contains(QStringLiteral("一班")));
        QVERIFY(!previewed.contains(QStringLiteral("张三")) && !previewed.contains(QStringLiteral("王五")));
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_PRINT_TABLE"), 0);
        QVERIFY(!form.SheetQuery()->Active());
    }

    // A phone's upright photograph (its pixels lying, 800 by 600 or 8000 by 6000 as a phone of 48
    // megapixels takes it, the file saying to turn them a quarter to the right) stands upright on
    // the registration sheet: the PDF drawn back by pdftoppm shows the photograph's marks where
    // the upright picture has them.
    void phonePhotographStandsUprightOnTheSheet_data() {
        QTest::addColumn<QByteArray>("photograph");
        QTest::newRow("800 x 600") << PhonePhoto::Jpeg(6);
        QTest::newRow("48 megapixels") << PhonePhoto::FortyEightMegapixels(6);
    }
    void phonePhotographStandsUprightOnTheSheet() {
        QFETCH(QByteArray, photograph);
        TStudentsForm& form = open();
        SchoolFixture::writeFile(m_db->dataFolder() + QStringLiteral("/DataFile/E2"), photograph);
        form.Query->MoveBy(1);
        MessageRecorder messages;
        const QString pdf = m_db->root() + QStringLiteral("/sheet.pdf");
        printToPdf(form, 2, pdf);
        QCOMPARE(messages.texts(), QStringList());
        const QString png = m_db->root() + QStringLiteral("/sheet");
        QCOMPARE(QProcess::execute(QStringLiteral("pdftoppm"),
                                   {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
                                    QStringLiteral("-singlefile"), pdf, png}),
                 0);
        QCOMPARE(PhonePhoto::Stands(QImage(png + QStringLiteral(".png"))),
                 QStringLiteral("portrait red:TR green:BR"));
    }

    // A name holding characters GBK lacks prints as stored, in the list and on the sheet: the
    // PDF's text holds it with no "?" in its place, and the page drawn shows 䶮 and 𠮷 where the
    // same name printed with two characters no font draws shows the empty boxes of glyphs that
    // are missing.
    void rareCharactersReachThePaper_data() {
        QTest::addColumn<int>("printout");
        QTest::newRow("学生资料报表") << 1;
        QTest::newRow("学生登记表") << 2;
    }
    void rareCharactersReachThePaper() {
        QFETCH(int, printout);
        // Private use of plane 15: no installed font draws them.
        const QString undrawn =
            QStringLiteral("王") + QString::fromUcs4(U"\U000F0000\U000F0001") + QStringLiteral("😀");
        TStudentsForm& form = open(QStringLiteral("王䶮𠮷😀"), undrawn);
        MessageRecorder messages;
        const QString pdf = m_db->root() + QStringLiteral("/rare.pdf");
        printToPdf(form, printout, pdf);
        QString undrawnPdf = pdf;
        if (printout == 2) {
            // The sheet holds the current student: the other one is printed on a sheet of its own.
            form.Query->MoveBy(2);
            QCOMPARE(form.Query->FieldByName("STUDENTS_NAME")->AsString(), undrawn);
            undrawnPdf = m_db->root() + QStringLiteral("/undrawn.pdf");
            printToPdf(form, printout, undrawnPdf);
        }
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('\n')));

        // pdftotext reads back no character past the basic plane: 䶮 of the name, not 𠮷.
        const QString text = PdfPages(pdf).join('\n');
        QVERIFY2(text.contains(QStringLiteral("王䶮")) && !text.contains(u'?'), qPrintable(text));

        const auto nameOnPaper = [](const QString& file, const QString& read) {
            for (const PdfWord& word : PdfWords(file))
                if (word.Text == read)
                    return word;
            return PdfWord{};
        };
        const PdfWord drawn = nameOnPaper(pdf, QStringLiteral("王䶮"));
        const PdfWord boxes = nameOnPaper(undrawnPdf, QStringLiteral("王"));
        QVERIFY(drawn.Page == 1 && boxes.Page == 1);
        const QImage drawnPage = pageDrawn(pdf);
        const QImage boxesPage = printout == 1 ? drawnPage : pageDrawn(undrawnPdf);
        QVERIFY(!drawnPage.isNull() && !boxesPage.isNull());
        const int square = int(millimetres(drawn.Box.height()) * millimetres(drawn.Box.width() / 2));
        // 王 and 😀, the same in both, come out the same: the squares compared are where the
        // characters stand.
        for (const int at : {0, 3})
            QVERIFY(inkDiffering(drawnPage, drawn, boxesPage, boxes, at) <= square / 100);
        for (const int at : {1, 2})
            QVERIFY2(inkDiffering(drawnPage, drawn, boxesPage, boxes, at) > square / 20,
                     qPrintable(QStringLiteral("character %1 drawn as a box").arg(at)));
    }

    // A caption an earlier version stored with blanks round it is the field the templates name
    // without them: the list prints the values of its column ("[父母姓名]") and the sheet the
    // current student's ("{父母姓名}"), as the screen and the export show them, and neither
    // prints the placeholder.
    void captionStoredWithBlanksPrintsItsValues_data() {
        QTest::addColumn<int>("printout");
        QTest::addColumn<QString>("placeholder");
        QTest::newRow("学生资料报表") << 1 << "[父母姓名]";
        QTest::newRow("学生登记表") << 2 << "{父母姓名}";
    }
    void captionStoredWithBlanksPrintsItsValues() {
        QFETCH(int, printout);
        QFETCH(QString, placeholder);
        SeedCatalogue(m_db->database(), StudentsCatalogueProfile(), QStringLiteral("001"));
        m_db->exec("UPDATE SYS_STUDENTS_FIELD_TABLE SET FIELD_DISPLAY_NAME = ' 父母姓名 ' WHERE FIELD_NAME = "
                   "'STUDENTS_TEXT_FIELD3'");
        TStudentsForm& form = open();
        m_db->exec("UPDATE QV_STUDENTS_TABLE SET STUDENTS_TEXT_FIELD3 = STUDENTS_NAME || '的家长'");
        form.ReadListAgain();
        MessageRecorder messages;
        QStringList previewed;
        whenPrinting(printout, previewed);
        click(form.button_print);
        QVERIFY2(previewed.contains(QStringLiteral("张三的家长")), qPrintable(previewed.join(' ')));
        QVERIFY2(!previewed.contains(placeholder), qPrintable(previewed.join(' ')));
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
