#include "framework/QVApplication.h"
#include "install/QVInstaller.h"
#include "install/TShippedTemplates.h"
#include "platform/db/TSession.h"
#include "platform/print/TPrintDialog.h"
#include "reports/EReportFormat.h"
#include "reports/TReportCell.h"
#include "reports/TReportDescription.h"
#include "reports/TReportLine.h"
#include "reports/TReportTemplate.h"
#include "reports/TReportText.h"
#include "reports/run/TReportRunTime.h"
#include "scores/ScoreTotals.h"
#include "scores/SelectStudentsSubjectFormUnit.h"
#include "scores/StudentsSubjectSumFormUnit.h"
#include "scores/layout/SelectStudentsSubjectFieldFormUnit.h"
#include "scores/layout/SetStudentsSubjectFieldFormUnit.h"
#include "scores/layout/profiles/ScoresLayoutProfiles.h"
#include "staff/EmployeeFormUnit.h"
#include "students/StudentsFormUnit.h"
#include "tests/records/support/SlotDialogInput.h"
#include "tests/reports/ReportMemoryDataSet.h"
#include "tests/scores/ScoresFixture.h"
#include "tests/staff/EmployeeFixture.h"
#include "tests/students/StudentsFixture.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PdfText.h"
#include "tests/support/PrintSchool.h"
#include "tests/support/SchoolFixture.h"
#include "tests/support/TemplatePrint.h"
#include "tests/support/TemplateTexts.h"
#include "tests/support/TestData.h"
#include "tests/support/TestInput.h"
#include "tests/support/TestMain.h"
#include "tests/support/WhenModal.h"
#include "windowkit/choose/SelectItemQueryFormUnit.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidgetItem>

namespace {

const QStringList ShippedIds = {"200700000007", "200700000008", "200700000009", "200700000010",
                                "200700000011", "200700000012", "200700000013", "200700000014"};

// The record every template is filled from, by caption or by the field name a template may name
// it by, as a school's data reads: an 18-digit identity number, 11-digit phone numbers, a class
// name of six characters, a 30-character address; how each prints, and on how many lines at
// most (0: any). Other captions print "-".
struct FixtureValue {
    QString Caption;
    QVariant Value;
    QString Printed;
    int MaxLines = 0;
    QString FieldName;
};
const QString Address = QStringLiteral("浙江省杭州市西湖区文三路一百二十八号阳光花园小区三幢二单元五");
const QList<FixtureValue> FixtureValues = {
    {QStringLiteral("班级"), QStringLiteral("一年级(1)班"), QStringLiteral("一年级(1)班"), 1},
    {QStringLiteral("学号"), QStringLiteral("200700000001"), QStringLiteral("200700000001"), 1,
     QStringLiteral("STUDENTS_ID")},
    {QStringLiteral("姓名"), QStringLiteral("欧阳晓明"), QStringLiteral("欧阳晓明"), 1,
     QStringLiteral("STUDENTS_NAME")},
    {QStringLiteral("出生日期"), QStringLiteral("2013-09-01"), QStringLiteral("2013-09-01"), 1},
    {QStringLiteral("联系电话"), QStringLiteral("13912345678"), QStringLiteral("13912345678"), 1},
    {QStringLiteral("联系地址"), Address, Address, 2},
    {QStringLiteral("身份证号"), QStringLiteral("33010619800101123X"), QStringLiteral("33010619800101123X"),
     1},
    {QStringLiteral("教师编号"), QStringLiteral("T0042"), QStringLiteral("T0042"), 1},
    {QStringLiteral("教师姓名"), QStringLiteral("李文华"), QStringLiteral("李文华"), 1},
    {QStringLiteral("技术职称"), QStringLiteral("中学高级教师"), QStringLiteral("中学高级教师"), 1},
    {QStringLiteral("进单位日期"), QStringLiteral("2001-08-28"), QStringLiteral("2001-08-28"), 1},
    {QStringLiteral("学期"), QStringLiteral("2026上"), QStringLiteral("2026上"), 0,
     QStringLiteral("SUBJECT_YEAR_FIELD")},
    {QStringLiteral("语文"), 91.0, QStringLiteral("91"), 0, QStringLiteral("SUBJECT_NUMBER_FIELD1")},
    {QStringLiteral("养老保险"), 1234.5, QStringLiteral("1,234.50")},
    {QStringLiteral("基本工资"), 3000.0, QStringLiteral("3,000.00")},
};

// A placeholder's name: a caption, or "=" and a field name.
bool byFieldName(const QString& name) {
    return name.startsWith(QLatin1Char('='));
}

const FixtureValue* fixture(const QString& name) {
    for (const FixtureValue& value : FixtureValues)
        if (byFieldName(name) ? value.FieldName == name.mid(1) : value.Caption == name)
            return &value;
    return nullptr;
}

// The names a description's cells give in braces or square brackets.
QStringList captionsOf(const QString& description) {
    QStringList captions;
    static const QRegularExpression placeholder(QStringLiteral("[{\\[]([^}\\]]+)[}\\]]"));
    for (auto it = placeholder.globalMatch(description); it.hasNext();) {
        const QString caption = it.next().captured(1).trimmed();
        if (!captions.contains(caption))
            captions << caption;
    }
    return captions;
}

QString pdfText(const QString& pdf) {
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!reader.waitForFinished(30000) || reader.exitCode() != 0)
        return {};
    return QString::fromUtf8(reader.readAllStandardOutput());
}

// The fixture record for a shipped template, as a window hands it to the engine: every caption
// or field the template names, for both kinds of placeholder, over one record, and the
// photograph where a record sheet prints one by its field.
class Record {
public:
    Record(const QString& id, const QImage& photo) {
        const QString description = TShippedTemplates::Description(id);
        const QStringList names = captionsOf(description);
        m_fields.setLength(int(names.size()));
        QStringList columns;
        QVariantList row;
        for (int i = 0; i < names.size(); ++i) {
            const FixtureValue* value = fixture(names[i]);
            const QString field = byFieldName(names[i]) ? names[i].mid(1) : QStringLiteral("F%1").arg(i);
            const QString caption = !byFieldName(names[i]) ? names[i] : value ? value->Caption : field;
            m_fields[i] = TPrintFields{field, caption, QStringLiteral("M"), true, true};
            columns << field;
            row << (value ? value->Value : QVariant(QStringLiteral("-")));
        }
        for (const QString& field : {QStringLiteral("STUDENTS_PHOTO"), QStringLiteral("EMPLOYEE_PHOTO")}) {
            if (description.contains(QStringLiteral("@M.") + field)) {
                columns << field;
                row << photo;
            }
        }
        m_data = std::make_unique<ReportMemoryDataSet>(columns, std::vector<QVariantList>{row});
    }

    // The engine loads the template file and fills it from this record.
    void Hand(TReportRunTime& engine, const QString& file) const {
        engine.PrintFields = m_fields;
        engine.SetReportFile(file);
        engine.DefaultDataSet = m_data.get();
        engine.SetVarValue(QStringLiteral("单位名称"), QStringLiteral("育才实验学校"));
    }

private:
    TPrintFieldsArray m_fields;
    std::unique_ptr<ReportMemoryDataSet> m_data;
};

// Makes the school of the database folder a primary school or another, as the first-run setup
// does.
void choosePrimarySchool(const QString& folder, bool primary) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("kind"));
        db.setDatabaseName(TSession::databaseFile(folder));
        QVERIFY(db.open());
        QSqlQuery update(db);
        QVERIFY(update.exec(QStringLiteral("UPDATE SYS_ID_TABLE SET AUTO_ID = '%1' WHERE NAME_ID = '小学'")
                                .arg(primary ? QStringLiteral("是") : QStringLiteral("否"))));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("kind"));
}

// Prints the engine's report to a PDF file through the print dialog.
void printToPdf(TReportRunTime& engine, const QString& pdf) {
    WhenModal<TPrintDialog>([&pdf](TPrintDialog* dialog) {
        dialog->PrinterBox->setCurrentIndex(dialog->PrinterBox->count() - 1);
        dialog->FileEdit->setText(pdf);
        dialog->OkButton->click();
    });
    engine.PrintReport(false);
}

// The rows the first-run setup registers, by title: the screen's key and the template's kind.
struct Registered {
    QString Id;
    QString Index;
    QString Title;
    QString Kind;
};
const QList<Registered> SetUpRows = {
    {"200700000007", "StudentsForm1", "学生资料报表", "M"},
    {"200700000008", "StudentsForm2", "学生登记表", "M"},
    {"200700000009", "EmployeeFormMaster2", "教师登记表", "M"},
    {"200700000010", "EmployeeFormMaster1", "教师资料", "M"},
    {"200700000011", "EmployeeFormMaster1", "教师保险及薪金资料", "M"},
    {"200700000012", "StudentsSubjectSumForm1", "学生考试成绩", "M"},
    {"200700000013", "StudentsSubjectSumForm2", "学生考试成绩统计", "M"},
    {"200700000014", "SelectStudentsSubjectForm", "学生考试成绩通知单", "MD"},
};

// The window's print question answered with the printout, then the chooser driven.
void whenAsked(int printout, const std::function<void(TSelectPrintTableForm*)>& inChooser) {
    WhenModal<TSelectItemQueryForm>([printout, inChooser](TSelectItemQueryForm* question) {
        question->RadioGroup->SetItemIndex(printout);
        WhenModal<TSelectPrintTableForm>(inChooser);
        SchoolFixture::click(question->Button_ok);
    });
}

} // namespace

// The templates the installation ships: written from their descriptions into every new database
// folder, read back by the template stream, and each filled and printed from a small record.
class TestShippedTemplates : public QObject, SchoolFixture::ClerkTest {
    Q_OBJECT

private:
    QTemporaryDir m_home;

    // The window that prints the template, opened on the school as the clerk opens it, and its
    // print command given; the chooser is driven as given.
    void printFrom(const QString& title, const std::function<void(TSelectPrintTableForm*)>& inChooser) {
        const QString id = [&title] {
            for (const Registered& row : SetUpRows)
                if (row.Title == title)
                    return row.Id;
            return QString();
        }();
        if (id == "200700000009" || id == "200700000010" || id == "200700000011") {
            EmployeeFixture::whenSortChosen(1);
            TEmployeeForm staff(m_main.get());
            staff.show();
            whenAsked(id == "200700000009" ? 1 : 0, inChooser);
            SchoolFixture::click(staff.button_print);
            return;
        }
        if (id == "200700000012" || id == "200700000013") {
            ScoresFixture::SortQuestions sorts;
            ScoresFixture::answerStatisticsStartUp("001", true);
            TStudentsSubjectSumForm statistics(m_main.get());
            statistics.show();
            if (id == "200700000013")
                TestInput::part<QRadioButton>(&statistics, "RadioButton4")->click();
            WhenModal<TSelectPrintTableForm>(inChooser);
            SchoolFixture::click(statistics.button_print);
            return;
        }
        StudentsFixture::answerStartUp({.year = "001"});
        TStudentsForm students(m_main.get());
        students.show();
        SchoolFixture::select(students.Tree(), "001001001");
        students.Query->First();
        if (id == "200700000014") {
            WhenModal<TSelectStudentsSubjectForm>([inChooser](TSelectStudentsSubjectForm* scores) {
                WhenModal<TSelectPrintTableForm>(inChooser);
                TestInput::press(scores, Qt::Key_F11);
                SchoolFixture::click(scores->button_close);
            });
            TestInput::clickButton(&students, "SpeedButton9");
            return;
        }
        whenAsked(id == "200700000008" ? 1 : 0, inChooser);
        SchoolFixture::click(students.button_print);
    }

    // The small school of PrintSchool, of the kind given, with the shipped templates written as
    // a new installation has them, registered, and the clerk's rights to print them.
    void openPrintSchool(bool primary) {
        GCompanyName = QStringLiteral("育才实验学校");
        QCOMPARE(TShippedTemplates::WriteMissing(m_db->databaseFolder(), false), QString());
        for (const Registered& row : SetUpRows)
            m_db->exec(QStringLiteral("INSERT INTO SYS_PRINT_NAME_TABLE (PRINT_ID, PRINT_INDEX, PRINT_NAME, "
                                      "PRINT_TYPE) VALUES ('%1', '%2', '%3', '%4')")
                           .arg(row.Id, row.Index, row.Title, row.Kind));
        m_db->grantEveryProgram("U01", {.Add = "是", .Edit = "是", .Browse = "是", .Print = "是"});
        // The school's kind chosen as the first-run setup chooses it.
        PrintSchool::Fill(*m_db, primary);
        QCOMPARE(TShippedTemplates::FitSchoolKind(m_db->databaseFolder()), QString());
    }

    // The printout of that title printed from its window to a PDF file, its pages as read back:
    // the paper names its title and holds no placeholder the engine left unfilled, and no
    // message was shown. The caller checks QTest::currentTestFailed() before going on.
    void print(const QString& title, QString& paper) {
        const QString pdf = m_db->root() + QStringLiteral("/printout.pdf");
        QFile::remove(pdf);
        QStringList previewed;
        MessageRecorder messages;
        printFrom(title, [&](TSelectPrintTableForm* chooser) {
            PreviewAndPrint(chooser, title, previewed, pdf);
            chooser->Button_Close->click();
        });
        paper = PdfPages(pdf).join(QLatin1Char('\n'));
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('\n')));
        QVERIFY2(paper.contains(title), qPrintable(paper));
        // A bracket of a placeholder, also one its cell broke over two lines.
        static const QRegularExpression placeholder(QStringLiteral("[\\[\\]{}]|<[^>\\n]*>"));
        QVERIFY2(!paper.contains(placeholder), qPrintable(paper));
    }

    // A number stands alone on the paper, as the window shows it (76.5, not 76.50); a text as a
    // part of its line.
    static bool onPaper(const QString& paper, const QString& value) {
        static const QRegularExpression number(QStringLiteral("^[0-9.,]+$"));
        if (!number.match(value).hasMatch())
            return paper.contains(value);
        return paper.split(QRegularExpression(QStringLiteral("\\s+"))).contains(value);
    }

    // The year's score sheet changed slot by slot in the score designer, which the score records
    // window of the class's first student opens.
    void changeScoreSheet(const QStringList& changes) {
        StudentsFixture::answerStartUp({.year = "001"});
        TStudentsForm students(m_main.get());
        students.show();
        SchoolFixture::select(students.Tree(), "001001001");
        students.Query->First();
        WhenModal<TSelectStudentsSubjectForm>([&changes](TSelectStudentsSubjectForm* scores) {
            WhenModal<TSetStudentsSubjectFieldForm>([&changes](TSetStudentsSubjectFieldForm* designer) {
                for (const QString& change : changes) {
                    const QStringList parts = change.split(QLatin1Char('='));
                    WhenModal<TSelectStudentsSubjectFieldForm>(
                        [&parts](TSelectStudentsSubjectFieldForm* dialog) {
                            FillSlotDialog(dialog, {parts.at(1), parts.value(2, QString()), QString()});
                            SchoolFixture::click(dialog->Button_ok);
                        });
                    QTest::mouseClick(designer->SpeedButton(parts.at(0).toInt()), Qt::LeftButton);
                }
                SchoolFixture::click(designer->Button_Close);
            });
            SchoolFixture::click(scores->button_Ok);
            SchoolFixture::click(scores->button_close);
        });
        TestInput::clickButton(&students, "SpeedButton9");
    }

private Q_SLOTS:
    void initTestCase() {
        qputenv("QV_ALIAS_FILE", m_home.filePath(QStringLiteral("aliases.ini")).toUtf8());
        RegisterScoresWindows();
    }

    void freshInstallationHoldsEveryTemplate() {
        QCOMPARE(TShippedTemplates::Ids(), ShippedIds);
        const QString folder = m_home.filePath(QStringLiteral("fresh/db"));
        const auto result = QVInstaller::Install(folder, false, QString());
        QVERIFY2(result.ok, qPrintable(result.message));
        QCOMPARE(TShippedTemplates::WriteMissing(folder, false), QString());
        for (const QString& id : ShippedIds) {
            TReportTemplate page;
            page.LoadFromFile(QDir(folder).filePath(id));
            QVERIFY2(page.LineCount() >= 4, qPrintable(id));
        }
    }

    void eachPrintsAFilledPage_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("title");
        const QStringList titles = {"学生资料报表",     "学生登记表",         "教师登记表",
                                    "教师资料",         "教师保险及薪金资料", "学生考试成绩",
                                    "学生考试成绩统计", "学生考试成绩通知单"};
        for (int i = 0; i < ShippedIds.size(); ++i)
            QTest::newRow(qPrintable(titles[i])) << ShippedIds[i] << titles[i];
    }
    void eachPrintsAFilledPage() {
        QFETCH(QString, id);
        QFETCH(QString, title);
        const QString folder = m_home.filePath(QStringLiteral("fresh/db"));
        QVERIFY(QFile::exists(QDir(folder).filePath(id)));

        QImage photo(60, 80, QImage::Format_RGB32);
        photo.fill(Qt::darkCyan);
        const Record record(id, photo);
        TReportRunTime engine;
        record.Hand(engine, QDir(folder).filePath(id));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(id + QStringLiteral(".pdf"));
        MessageRecorder messages;
        printToPdf(engine, pdf);
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('\n')));
        const QString text = pdfText(pdf);
        QCOMPARE(text.count(QLatin1Char('\f')), 1);
        // The paper the template names, upright or across.
        const QStringList size = PdfInfo(pdf).value(QStringLiteral("Page size")).split(QLatin1Char(' '));
        QVERIFY(size.size() >= 3);
        const QSizeF paper = TShippedTemplates::Description(id).contains(QStringLiteral("landscape"))
                                 ? QSizeF(297, 210)
                                 : QSizeF(210, 297);
        QVERIFY2(std::abs(size[0].toDouble() * 25.4 / 72 - paper.width()) <= 1 &&
                     std::abs(size[2].toDouble() * 25.4 / 72 - paper.height()) <= 1,
                 qPrintable(size.join(' ')));
        QVERIFY2(text.contains(QStringLiteral("育才实验学校")), qPrintable(text));
        QVERIFY2(text.contains(title), qPrintable(text));
        // A placeholder the engine did not translate would print as written.
        QVERIFY2(!text.contains(QLatin1Char('{')) && !text.contains(QLatin1Char('[')), qPrintable(text));

        // Every value keeps to its lines in the cell the template gives it, and each of its
        // lines is on the paper (the layout's blanks and breaks aside).
        engine.BuildPages(true, engine.BuildPages(false, 0));
        engine.LoadPage(1);
        QHash<QString, QStringList> drawn;
        QStringList broken;
        for (const auto& line : engine.PageLines.Lines)
            for (const auto& cell : line->Cells)
                for (const FixtureValue& value : FixtureValues) {
                    if (cell->CellText != value.Printed)
                        continue;
                    const QStringList lines = TReportText::Lines(cell->LogFont, cell->CellText,
                                                                 cell->TextRect.Width(), cell->HorzAlign);
                    drawn.insert(value.Printed, lines);
                    if (value.MaxLines > 0 && lines.size() > value.MaxLines)
                        broken << QStringLiteral("%1 on %2 lines").arg(value.Caption).arg(lines.size());
                }
        const QRegularExpression blanks(QStringLiteral("\\s"));
        const QString joined = QString(text).remove(blanks);
        int filled = 0;
        for (const QString& caption : captionsOf(TShippedTemplates::Description(id))) {
            if (const FixtureValue* value = fixture(caption)) {
                for (QString piece : drawn.value(value->Printed, {value->Printed}))
                    QVERIFY2(joined.contains(piece.remove(blanks)),
                             qPrintable(caption + QStringLiteral(": ") + text));
                ++filled;
            }
        }
        QVERIFY2(filled >= 2, qPrintable(id));
        QCOMPARE(broken, QStringList());
    }

    // Each shipped template filled from the dataset of the window that prints it, on a school
    // whose records hold ordinary values at their longest, the score printouts for a primary
    // and for another school: the paper holds no placeholder the engine left unfilled, shows
    // the values (every score of the notice, which add up to its total; the averages with the
    // decimals the statistics show), and each ordinary value of a list on one line, the longest
    // class name of the school's grades among them.
    void eachFillsFromItsWindow_data() {
        using namespace PrintSchool;
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("primary");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("oneLine");
        const QString className = ClassName(false);
        QTest::newRow("学生资料报表")
            << "学生资料报表" << false << QStringList{"李四"}
            << QStringList{className, StudentNumber, StudentName, Phone, "2013-09-01", "欧阳振华"};
        QTest::newRow("学生登记表") << "学生登记表" << false
                                    << QStringList{className, StudentNumber,        StudentName,
                                                   Phone,     PrintSchool::Address, "班长",
                                                   "爱好绘画"}
                                    << QStringList{};
        QTest::newRow("教师登记表") << "教师登记表" << false
                                    << QStringList{TeacherName, IdentityNumber, Phone,
                                                   Title,       "2001年起任教", "优秀教师"}
                                    << QStringList{};
        QTest::newRow("教师资料") << "教师资料" << false << QStringList{"李文", "小学一级教师"}
                                  << QStringList{"T0042",      TeacherName,  Title,
                                                 "1980-01-01", "2001-08-28", Phone};
        QTest::newRow("教师保险及薪金资料")
            << "教师保险及薪金资料" << false << QStringList{"1,234.50", "3,000.00", "2,234.50", "5,800.00"}
            << QStringList{"T0042", TeacherName};
        for (const bool primary : {true, false}) {
            const QString kind = primary ? "，小学" : "，中学";
            QStringList scores;
            QStringList averages;
            for (int n = 1; n <= Subjects(primary).size(); ++n) {
                scores << Score(n);
                averages << Score(n, 5);
            }
            QTest::newRow(qPrintable("学生考试成绩" + kind))
                << "学生考试成绩" << primary << QStringList{Total(primary), Average(primary), "李四"} + scores
                << QStringList{ClassName(primary), StudentNumber, StudentName, Term};
            QTest::newRow(qPrintable("学生考试成绩统计" + kind))
                << "学生考试成绩统计" << primary << QStringList{ClassTotal(primary)} + averages
                << QStringList{ClassName(primary), Term};
            QTest::newRow(qPrintable("学生考试成绩通知单" + kind))
                << "学生考试成绩通知单" << primary
                << QStringList{ClassName(primary), StudentNumber, StudentName, Total(primary),
                               Average(primary),   Comment,       "进步明显"} +
                       scores
                << QStringList{Term};
        }
    }
    void eachFillsFromItsWindow() {
        QFETCH(QString, title);
        QFETCH(bool, primary);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, oneLine);
        logOn();
        const auto loggedOff = qScopeGuard([this] { logOff(); });
        openPrintSchool(primary);
        QString paper;
        print(title, paper);
        if (QTest::currentTestFailed())
            return;
        for (const QString& value : shown + oneLine)
            QVERIFY2(onPaper(paper, value), qPrintable(value + QStringLiteral(": ") + paper));
        const QStringList lines = paper.split(QLatin1Char('\n'));
        for (const QString& value : oneLine) {
            bool whole = false;
            for (const QString& line : lines)
                whole = whole || line.contains(value);
            QVERIFY2(whole, qPrintable(value + QStringLiteral(" is cut: ") + paper));
        }
    }

    // The school year's score sheet changed in the score designer, opened from the score records
    // window as an administrator opens it: each score printout prints every subject of the sheet
    // under its caption with its value, a subject taken off the sheet nowhere (its scores go with
    // it once the administrator agrees), and no placeholder. A slot's change is "slot=caption" (an
    // empty caption takes the subject off) or "slot=caption=kind" for a subject given a field of
    // its own.
    void followTheYearsScoreSheet_data() {
        using namespace PrintSchool;
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("primary");
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QStringList>("agreed"); // the questions the changes ask, answered Yes
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("gone");
        for (const QString title : {"学生考试成绩", "学生考试成绩统计", "学生考试成绩通知单"}) {
            // The statistics print the class's averages; P2 has ten less than P1.
            const int less = title == "学生考试成绩统计" ? 5 : 0;
            for (const bool primary : {true, false}) {
                // 微机, the last subject of the sheet.
                const int last = int(Subjects(primary).size());
                QTest::newRow(qPrintable(title + (primary ? "，小学，微机改为期中" : "，中学，微机改为期中")))
                    << title << primary << QStringList{QStringLiteral("%1=期中").arg(last + 1)}
                    << QStringList{} << QStringList{"期中", Score(last, less)} << QStringList{"微机"};
            }
            // 音乐 (slot 11) and 体育 (slot 12) taken off with their scores, then 书法 put in slot 15
            // on the field 体育 freed: it prints none of 体育's scores.
            QTest::newRow(qPrintable(title + "，中学，音乐取消，体育改为书法"))
                << title << false << QStringList{"11=", "12=", "15=书法=11数据字段"}
                << QStringList{"“音乐”有2条记录填有数据，删除该字段将清除这些数据，是否删除 ?",
                               "“体育”有2条记录填有数据，删除该字段将清除这些数据，是否删除 ?"}
                << QStringList{"书法"} << QStringList{"音乐", "体育", Score(10, less), Score(11, less)};
        }
    }
    void followTheYearsScoreSheet() {
        QFETCH(QString, title);
        QFETCH(bool, primary);
        QFETCH(QStringList, changes);
        QFETCH(QStringList, agreed);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, gone);
        logOn();
        const auto loggedOff = qScopeGuard([this] { logOff(); });
        openPrintSchool(primary);
        MessageRecorder messages;
        for (qsizetype question = 0; question < agreed.size(); ++question)
            messages.answer({true});
        changeScoreSheet(changes);
        QCOMPARE(messages.texts(), agreed);
        QString paper;
        print(title, paper);
        if (QTest::currentTestFailed())
            return;
        for (const QString& value : shown)
            QVERIFY2(onPaper(paper, value), qPrintable(value + QStringLiteral(": ") + paper));
        for (const QString& value : gone)
            QVERIFY2(!onPaper(paper, value), qPrintable(value + QStringLiteral(" printed: ") + paper));
    }

    // A school year's sheet of twenty subjects, more than the score printouts have columns for:
    // the total and the average count every score, so the page that prints them beside the
    // scores it has columns for names the subjects it counts without printing them, and none it
    // prints.
    void totalNamesTheSubjectsItDoesNotPrint_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("primary");
        for (const QString title : {"学生考试成绩", "学生考试成绩统计", "学生考试成绩通知单"})
            for (const bool primary : {true, false})
                QTest::newRow(qPrintable(title + (primary ? "，小学" : "，中学"))) << title << primary;
    }
    void totalNamesTheSubjectsItDoesNotPrint() {
        using namespace PrintSchool;
        QFETCH(QString, title);
        QFETCH(bool, primary);
        logOn();
        const auto loggedOff = qScopeGuard([this] { logOff(); });
        openPrintSchool(primary);
        const int columns = int(Subjects(primary).size());
        constexpr int subjects = 20;
        QStringList changes;
        QStringList added;
        QStringList first;
        QStringList second;
        for (int n = columns + 1; n <= subjects; ++n) {
            added << QStringLiteral("选修%1").arg(n);
            changes << QStringLiteral("%1=选修%2=%2数据字段").arg(n + 1).arg(n);
            first << QStringLiteral("SUBJECT_NUMBER_FIELD%1 = %2").arg(n).arg(Score(n));
            second << QStringLiteral("SUBJECT_NUMBER_FIELD%1 = %2").arg(n).arg(Score(n, 10));
        }
        {
            // The designer's word to the administrator on each subject the printouts leave out.
            MessageRecorder designerWords;
            changeScoreSheet(changes);
        }
        // The scores typed for the new subjects, with the totals and averages their saves write.
        m_db->exec("UPDATE QV_STUDENTS_SUBJECT_TABLE SET " + first.join(", ") +
                   " WHERE SUBJECT_RECORD_ID = 'S1'");
        m_db->exec("UPDATE QV_STUDENTS_SUBJECT_TABLE SET " + second.join(", ") +
                   " WHERE SUBJECT_RECORD_ID = 'S2'");
        RecountScoreTotals(m_db->database(), QStringLiteral("001"));
        const double total = m_db->value("SELECT SUBJECT_NUMBER_SUM_FIELD FROM QV_STUDENTS_SUBJECT_TABLE "
                                         "WHERE SUBJECT_RECORD_ID = 'S1'")
                                 .toDouble();
        double sum = 0;
        for (int n = 1; n <= subjects; ++n)
            sum += Score(n).toDouble();
        QCOMPARE(total, sum);

        QString paper;
        print(title, paper);
        if (QTest::currentTestFailed())
            return;
        if (title != QStringLiteral("学生考试成绩统计"))
            QVERIFY2(onPaper(paper, QString::number(total)), qPrintable(paper));
        QString flat = paper;
        flat.remove(QRegularExpression(QStringLiteral("\\s+")));
        const QString named =
            QStringLiteral("总分和平均分还计入未打印的科目：") + added.join(QStringLiteral("、"));
        const qsizetype at = flat.indexOf(named);
        QVERIFY2(at >= 0, qPrintable(named + QStringLiteral(" not on: ") + paper));
        QVERIFY2(!flat.mid(at + named.size()).startsWith(QStringLiteral("、")), qPrintable(paper));
    }

    // The score designer tells of a subject the score printouts leave out beside its total by
    // the scores they print for each kind of school: exactly those their descriptions name, or a
    // changed description would leave the designer telling of the wrong fields.
    void scoreDesignerKnowsThePrintedScores_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("primary");
        for (const char* id : {"200700000012", "200700000013", "200700000014"})
            for (const bool primary : {true, false})
                QTest::addRow("%s, %s", id, primary ? "primary" : "secondary") << QString(id) << primary;
    }
    void scoreDesignerKnowsThePrintedScores() {
        QFETCH(QString, id);
        QFETCH(bool, primary);
        const QString description = TShippedTemplates::Description(id, primary);
        QVERIFY(description.contains(QStringLiteral("总分")));
        QStringList printed;
        static const QRegularExpression score(QStringLiteral("\\[=(SUBJECT_NUMBER_FIELD\\d+)\\]"));
        for (auto match = score.globalMatch(description); match.hasNext();)
            printed << match.next().captured(1);
        const TSlotPrintouts& printouts = ScoresSlotDialogProfile().Printouts;
        QCOMPARE(printed, primary ? printouts.PrintedWhenOn : printouts.PrintedWhenOff);
        QCOMPARE(printouts.SchoolOption, QString("小学"));
    }

    // A photograph of any size prints inside its cell on the record sheets, fitted to it as on
    // screen: the page read back from the PDF file (pdftoppm) shows its colour nowhere else,
    // and over much of the cell.
    void photographStaysInItsCell_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QSize>("size");
        QTest::newRow("学生登记表, 300 by 400") << QStringLiteral("200700000008") << QSize(300, 400);
        QTest::newRow("学生登记表, a camera's 4000 by 3000")
            << QStringLiteral("200700000008") << QSize(4000, 3000);
        QTest::newRow("教师登记表, 3000 by 4000") << QStringLiteral("200700000009") << QSize(3000, 4000);
    }
    void photographStaysInItsCell() {
        QFETCH(QString, id);
        QFETCH(QSize, size);
        const QColor cyan(0, 128, 128);
        QImage photo(size, QImage::Format_RGB32);
        photo.fill(cyan);
        const Record record(id, photo);
        TReportRunTime engine;
        record.Hand(engine, QDir(m_home.filePath(QStringLiteral("fresh/db"))).filePath(id));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("登记表.pdf"));
        printToPdf(engine, pdf);
        const QString png = dir.filePath(QStringLiteral("登记表"));
        QCOMPARE(QProcess::execute(QStringLiteral("pdftoppm"),
                                   {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"),
                                    QStringLiteral("-singlefile"), pdf, png}),
                 0);
        const QImage sheet(png + QStringLiteral(".png"));
        QVERIFY(!sheet.isNull());

        // The photograph's cell on the sheet, in the PNG's pixels.
        engine.BuildPages(true, engine.BuildPages(false, 0));
        engine.LoadPage(1);
        QRectF cell;
        for (const auto& line : engine.PageLines.Lines)
            for (const auto& pageCell : line->Cells)
                if (pageCell->HasPicture) {
                    const TRect& r = pageCell->CellRect;
                    cell = engine.PageLines.PaperTransform(QSizeF(210, 297))
                               .mapRect(QRectF(r.left, r.top, r.Width(), r.Height()));
                }
        const double perMM = sheet.width() / 210.0;
        cell = QRectF(cell.topLeft() * perMM, cell.bottomRight() * perMM).adjusted(-1, -1, 1, 1);
        int inside = 0, outside = 0;
        for (int y = 0; y < sheet.height(); ++y)
            for (int x = 0; x < sheet.width(); ++x) {
                const QColor pixel = sheet.pixelColor(x, y);
                if (std::abs(pixel.red() - cyan.red()) + std::abs(pixel.green() - cyan.green()) +
                        std::abs(pixel.blue() - cyan.blue()) >
                    60)
                    continue;
                (cell.contains(QPointF(x + 0.5, y + 0.5)) ? inside : outside) += 1;
            }
        QCOMPARE(outside, 0);
        QVERIFY2(inside > cell.width() * cell.height() / 3,
                 qPrintable(QStringLiteral("%1 pixels").arg(inside)));
    }

    void registrationSheetHoldsThePhotographBesideTheFirstRows() {
        const auto page =
            TReportDescription::Parse(TShippedTemplates::Description(QStringLiteral("200700000008")));
        const TReportCell* photo = page->LineAt(3)->CellAt(4);
        QCOMPARE(photo->CellText, QStringLiteral("@M.STUDENTS_PHOTO"));
        QCOMPARE(photo->SlaveCount(), 3);
        QCOMPARE(photo->SlaveCells.last()->OwnerLine, page->LineAt(6));
    }

    // A present file may be the user's own design; a database in use gets only what its
    // register names.
    void existingFilesStayAndOnlyRegisteredOnesAreWritten() {
        const QString folder = m_home.filePath(QStringLiteral("older/db"));
        const auto result = QVInstaller::Install(folder, false, QString());
        QVERIFY2(result.ok, qPrintable(result.message));
        const QDir dir(folder);
        {
            QFile own(dir.filePath(ShippedIds[0]));
            QVERIFY(own.open(QIODevice::WriteOnly));
            own.write("mine");
        }
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("older"));
            db.setDatabaseName(TSession::databaseFile(folder));
            QVERIFY(db.open());
            QSqlQuery insert(db);
            for (const QString& id : {ShippedIds[0], ShippedIds[1]})
                QVERIFY(insert.exec(QStringLiteral("INSERT INTO SYS_PRINT_NAME_TABLE (PRINT_INDEX, PRINT_ID, "
                                                   "PRINT_TYPE, PRINT_NAME) VALUES ('K', '%1', 'M', 'T')")
                                        .arg(id)));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("older"));
        QCOMPARE(TShippedTemplates::WriteMissing(folder, true), QString());
        QFile own(dir.filePath(ShippedIds[0]));
        QVERIFY(own.open(QIODevice::ReadOnly));
        QCOMPARE(own.readAll(), QByteArray("mine"));
        QVERIFY(QFile::exists(dir.filePath(ShippedIds[1])));
        for (int i = 2; i < ShippedIds.size(); ++i)
            QVERIFY(!QFile::exists(dir.filePath(ShippedIds[i])));
    }

    // The kind of school chosen after the installation: the score printouts the installation
    // wrote are written again for it, and back; a file changed since, perhaps the user's own
    // design, stays.
    void theSchoolsKindKeepsTheUsersOwnDesigns() {
        const QString folder = m_home.filePath(QStringLiteral("kinds/db"));
        const auto result = QVInstaller::Install(folder, false, QString());
        QVERIFY2(result.ok, qPrintable(result.message));
        QCOMPARE(TShippedTemplates::WriteMissing(folder, false), QString());
        const QDir dir(folder);
        {
            QFile own(dir.filePath(QStringLiteral("200700000012")));
            QVERIFY(own.open(QIODevice::WriteOnly));
            own.write("mine");
        }
        auto texts = [&dir](const QString& id) { return TemplateTexts(dir.filePath(id)); };
        // Another school's sheet has thirteen subjects, a primary school's nine.
        const QString thirteenth = QStringLiteral("[=SUBJECT_NUMBER_FIELD13]");
        QVERIFY(texts("200700000014").contains(thirteenth));
        choosePrimarySchool(folder, true);
        QCOMPARE(TShippedTemplates::FitSchoolKind(folder), QString());
        for (const QString& id : {QStringLiteral("200700000013"), QStringLiteral("200700000014")}) {
            QVERIFY2(texts(id).contains("[=SUBJECT_NUMBER_FIELD9]"), qPrintable(id));
            QVERIFY2(!texts(id).contains(thirteenth), qPrintable(id));
        }
        QFile own(dir.filePath(QStringLiteral("200700000012")));
        QVERIFY(own.open(QIODevice::ReadOnly));
        QCOMPARE(own.readAll(), QByteArray("mine"));
        QVERIFY(texts("200700000007").contains("[联系电话]"));
        choosePrimarySchool(folder, false);
        QCOMPARE(TShippedTemplates::FitSchoolKind(folder), QString());
        QVERIFY(texts("200700000014").contains(thirteenth));
    }

    // Every file each description has written, for either kind of school, by its SHA-256, the
    // current one last. A school's file that is still one an earlier version wrote is written
    // again at the start only where install/TShippedTemplates.cpp lists its digest among the
    // former files: a description changed without that would leave every school its old printout
    // without a word. So each earlier file (a copy under tests/data/templates/former/) is put in
    // a school's folder and must come out as the current one.
    void everyWrittenFileIsPinned_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("primary");
        QTest::addColumn<QByteArrayList>("written");
        QStringList pinnedIds;
        const auto pin = [&](const char* id, bool primary, const QByteArrayList& written) {
            if (!primary)
                pinnedIds << QString::fromLatin1(id);
            QTest::newRow(qPrintable(QString::fromLatin1(id) + (primary ? "，小学" : "，中学")))
                << QString::fromLatin1(id) << primary << written;
        };
        pin("200700000007", false,
            {"7bd8886b42c7371bb87d6956749b7d4d54ab3ece3a19404fab81d9c967ccfc32",
             "17d9ff0245de25d03ba51ddb5c606bb4d3b5f6d1ce1a4d93ac89bce4d33bec86"});
        pin("200700000007", true,
            {"7bd8886b42c7371bb87d6956749b7d4d54ab3ece3a19404fab81d9c967ccfc32",
             "17d9ff0245de25d03ba51ddb5c606bb4d3b5f6d1ce1a4d93ac89bce4d33bec86"});
        pin("200700000008", false, {"8e27a776e9dcff0e8d6e61fb6a6418998f82819c6eedb65803250a2ffabb0177"});
        pin("200700000008", true, {"8e27a776e9dcff0e8d6e61fb6a6418998f82819c6eedb65803250a2ffabb0177"});
        pin("200700000009", false, {"9756e83a5a98e8789ce75a8e9b231d6eec6721a9de700eaea6a5d7172ea28b3f"});
        pin("200700000009", true, {"9756e83a5a98e8789ce75a8e9b231d6eec6721a9de700eaea6a5d7172ea28b3f"});
        pin("200700000010", false, {"033bb7c94e6d883bbd080de719ad7623d96b61d36a2416eafc788c124c6fd76a"});
        pin("200700000010", true, {"033bb7c94e6d883bbd080de719ad7623d96b61d36a2416eafc788c124c6fd76a"});
        pin("200700000011", false, {"49b1787f3c90619a67c89192ec4d2535513005869b83fcf88da36c03d8391752"});
        pin("200700000011", true, {"49b1787f3c90619a67c89192ec4d2535513005869b83fcf88da36c03d8391752"});
        pin("200700000012", false,
            {"4b5c99757f10c9c0826dd752eaa39780bcc2c4bd375dd3f85fe2f42ae06ce8bb",
             "352c2a4f841087b71312fc8d9c83c12668b15624a2bc1132ea646272d447af91",
             "aac87edec75523067043dcdaba2cef204b13578de146a53216909691a05e444f"});
        pin("200700000012", true,
            {"fd5a9f7434e593e073a289c5086b429d43e2e4ee0fd52ad489b3566db6fee8da",
             "ecb2d5af85d4de69e6815712ca7ce0dd17930365a4123b51118bfd0bb309c444",
             "b6b244355ff15b075f50759bc6b74f7bca15e65ddb63310a8bdf82495ab7980f"});
        pin("200700000013", false,
            {"551e4dd3d51e03d2214847d0d002b93a499a77702ffee6bc4a480d62e44a2c67",
             "41754817d5384e3f9f9d19e2f80335afe811443cbcb5c4a111f4f966e49cc8ae",
             "96b1d45699194a295fdf54d6fec052f3bcb81a089f52ea2e1cb5970a2b99c97c"});
        pin("200700000013", true,
            {"dd168583cbb9de0a07c64741dc752e280bff88c97747ac6b06391beb5a065231",
             "a5136425a8de9779f0b570d651b74391a3f2ad6237f0bd95bd8d5ce2b5a7622d",
             "4d9a4507d68fefd3dfb76b3d1dd2d7484241bd76b3a6901acaa07ca62f6affd8"});
        pin("200700000014", false,
            {"c2228699ea92bb3b6dadb5c78b478a22ee961b336f398f5c2c5a9f2f1d57dd09",
             "a578d6c3268c25380f16e893e2650c86b4fea3f4c648145ff9dfe3e7eb8e6815",
             "1aaa017baee5b30de6dc2a0160e9da805ec4ddccbab8f3366191017188228111"});
        pin("200700000014", true,
            {"a5937c1af1187cab29b2cff7b68eb207a5d2faed9259b51a7ed18b483b9a4cb3",
             "2b893297edcdb002f675063dd3813743250033df60200d61e231cedafbf7806f",
             "464e578975ce3b80ff10ca04d23be464817a080820651708b939e0515d325eb3"});
        QCOMPARE(pinnedIds, TShippedTemplates::Ids());
    }
    void everyWrittenFileIsPinned() {
        QFETCH(QString, id);
        QFETCH(bool, primary);
        QFETCH(QByteArrayList, written);
        const auto digestOf = [](const QByteArray& bytes) {
            return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
        };
        const auto schoolFolder = [&](QTemporaryDir& home) {
            const QString folder = home.filePath(QStringLiteral("db"));
            const auto result = QVInstaller::Install(folder, false, QString());
            if (!result.ok)
                qFatal("%s", qPrintable(result.message));
            choosePrimarySchool(folder, primary);
            return folder;
        };
        const auto fileIn = [&](const QString& folder) {
            QFile file(QDir(folder).filePath(id));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QString kind = primary ? QStringLiteral("a primary") : QStringLiteral("another");

        QTemporaryDir home;
        const QString folder = schoolFolder(home);
        QCOMPARE(TShippedTemplates::WriteMissing(folder, false), QString());
        const QByteArray current = fileIn(folder);
        const QByteArray digest = digestOf(current);
        // The maintainer who changed the description is told what keeps the schools' files current.
        QVERIFY2(
            digest == written.last(),
            qPrintable(QStringLiteral("The description of %1 for %2 school writes the file of SHA-256 %3, "
                                      "not the pinned %4. Append %3 to its pins here, keeping %4 before "
                                      "it, and keep a copy of the file of %4 under "
                                      "tests/data/templates/former/ (primary/ for a primary school's own "
                                      "file); install/TShippedTemplates.cpp must list %4 among the former "
                                      "files of %1.")
                           .arg(id, kind, QString::fromLatin1(digest), QString::fromLatin1(written.last()))));

        // The earlier files by their copies kept in the test data.
        QHash<QByteArray, QString> copies;
        QDirIterator found(TestDataPath(QStringLiteral("templates/former")), QDir::Files,
                           QDirIterator::Subdirectories);
        while (found.hasNext()) {
            QFile copy(found.next());
            if (copy.open(QIODevice::ReadOnly))
                copies.insert(digestOf(copy.readAll()), copy.fileName());
        }
        for (qsizetype i = 0; i + 1 < written.size(); ++i) {
            const QByteArray& earlier = written.at(i);
            QVERIFY2(
                copies.contains(earlier),
                qPrintable(QStringLiteral("No copy of the file of SHA-256 %1 that %2 wrote for %3 school is "
                                          "kept under tests/data/templates/former/.")
                               .arg(QString::fromLatin1(earlier), id, kind)));
            QTemporaryDir earlierHome;
            const QString school = schoolFolder(earlierHome);
            QVERIFY(QFile::copy(copies.value(earlier), QDir(school).filePath(id)));
            QCOMPARE(TShippedTemplates::WriteMissing(school, true), QString());
            QVERIFY2(fileIn(school) == current,
                     qPrintable(
                         QStringLiteral("A school's file of %1 that is still the one of SHA-256 %2 stays as "
                                        "it is: install/TShippedTemplates.cpp must list %2 among the "
                                        "former files of %1.")
                             .arg(id, QString::fromLatin1(earlier))));
        }
    }

    // A database installed by an earlier version of the program holds the files it wrote from
    // descriptions changed since: at the start each that is still as that version wrote it is
    // written again from the description of the school's kind; one its user changed stays.
    void formerShippedFilesAreWrittenAgain_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("primary");
        QTest::addColumn<bool>("changedByItsUser");
        QTest::newRow("学生资料报表") << "200700000007" << false << false;
        for (const bool primary : {false, true}) {
            const QString kind = primary ? "，小学" : "，中学";
            QTest::newRow(qPrintable("学生考试成绩" + kind)) << "200700000012" << primary << false;
            QTest::newRow(qPrintable("学生考试成绩统计" + kind)) << "200700000013" << primary << false;
            QTest::newRow(qPrintable("学生考试成绩通知单" + kind)) << "200700000014" << primary << false;
        }
        QTest::newRow("学生考试成绩通知单，中学，用户改过") << "200700000014" << false << true;
    }
    void formerShippedFilesAreWrittenAgain() {
        QFETCH(QString, id);
        QFETCH(bool, primary);
        QFETCH(bool, changedByItsUser);
        QTemporaryDir home;
        const QString folder = home.filePath(QStringLiteral("db"));
        const auto result = QVInstaller::Install(folder, false, QString());
        QVERIFY2(result.ok, qPrintable(result.message));
        choosePrimarySchool(folder, primary);
        QFile former(TestDataPath(QStringLiteral("templates/former/") + (primary ? "primary/" : "") + id));
        QVERIFY(former.open(QIODevice::ReadOnly));
        QByteArray present = former.readAll();
        if (changedByItsUser)
            present[present.size() / 2] = char(present[present.size() / 2] ^ 0x01);
        {
            QFile file(QDir(folder).filePath(id));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(file.write(present), present.size());
        }

        QCOMPARE(TShippedTemplates::WriteMissing(folder, true), QString());
        const QString current = home.filePath(QStringLiteral("current"));
        TReportDescription::Parse(TShippedTemplates::Description(id, primary))->SaveToFile(current);
        QFile written(QDir(folder).filePath(id));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QFile expected(current);
        QVERIFY(expected.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), changedByItsUser ? present : expected.readAll());
    }

    void descriptionErrorsNameTheirLine_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("cell before line") << "cell 10 | x"
                                          << "第 1 行: 单元格前没有行";
        QTest::newRow("unknown option") << "line\n  cell 10 wide | x"
                                        << "第 2 行: 不认识的选项: wide";
        QTest::newRow("join without cell above") << "line\n cell 10\nline\n cell 20 join"
                                                 << "第 4 行";
        QTest::newRow("margins after a line") << "line\nmargins 1 2 3 4"
                                              << "第 2 行: 页边距要写在第一行之前";
        QTest::newRow("width not a number") << "line\n cell ten"
                                            << "第 2 行: 不是数字: ten";
        QTest::newRow("paper of no known size") << "paper A3"
                                                << "第 1 行: 纸张只能是 A4 或 A4 landscape";
        QTest::newRow("paper after a line") << "line\npaper A4 landscape"
                                            << "第 2 行: 纸张要写在第一行之前";
    }
    void descriptionErrorsNameTheirLine() {
        QFETCH(QString, text);
        QFETCH(QString, message);
        try {
            TReportDescription::Parse(text);
            QFAIL("no error");
        } catch (const EReportFormat& e) {
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
    }
};

QV_TEST_QVAPP_MAIN(TestShippedTemplates)
#include "tst_shippedtemplates.moc"
