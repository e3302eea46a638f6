#include "app/EnrolFormUnit.h"
#include "app/LogonFormUnit.h"
#include "app/MainFormUnit.h"
#include "app/QVMainUnit.h"
#include "app/QVStartup.h"
#include "app/maintenance/DeleteFormUnit.h"
#include "apps/qvstudents/ProgramWindows.h"
#include "classteachers/SelectStudentsEmployeeFormUnit.h"
#include "framework/QVApplication.h"
#include "framework/QVEditUnit.h"
#include "framework/QVGlobal.h"
#include "framework/QVNDBGrid.h"
#include "framework/QVQueryUnit.h"
#include "framework/QVTreeView.h"
#include "platform/db/TField.h"
#include "platform/sheet/TSheetReader.h"
#include "platform/sheet/TSheetWriter.h"
#include "records/attachments/EditAttachmentFormUnit.h"
#include "records/attachments/SelectAttachmentFormUnit.h"
#include "records/slots/SlotDefinition.h"
#include "reports/register/SelectPrintTableFormUnit.h"
#include "scores/EditStudentsSubjectFormUnit.h"
#include "scores/SelectStudentsSubjectFormUnit.h"
#include "scores/StudentsSubjectSumFormUnit.h"
#include "staff/DeptFormUnit.h"
#include "staff/EditEmployeeFormUnit.h"
#include "staff/EmployeeFormUnit.h"
#include "staff/SelectEmployeeFormUnit.h"
#include "students/EditStudentsFormUnit.h"
#include "students/SelectStudentsExcelFieldFormUnit.h"
#include "students/SelectStudentsExcelIntoFormUnit.h"
#include "students/SelectStudentsFieldFormUnit.h"
#include "students/SelectStudentsYearRootFormUnit.h"
#include "students/SetStudentsFieldFormUnit.h"
#include "students/StudentsFormUnit.h"
#include "students/YearClassFormUnit.h"
#include "tests/records/support/SlotDialogInput.h"
#include "tests/students/StudentsFixture.h"
#include "tests/support/DesktopStub.h"
#include "tests/support/GridCaptions.h"
#include "tests/support/LogonInput.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PdfText.h"
#include "tests/support/PreviewTexts.h"
#include "tests/support/ProgramDatabase.h"
#include "tests/support/TemplatePrint.h"
#include "tests/support/TestInput.h"
#include "tests/support/TestMain.h"
#include "tests/support/WhenModal.h"
#include "windowkit/choose/SelectItemFormUnit.h"
#include "windowkit/choose/SelectItemQueryFormUnit.h"
#include "windowkit/choose/SetAutoIDFormUnit.h"
#include "windowkit/find/QVFindFormUnit.h"
#include "windowkit/forms/QV3DLABELUnit.h"
#include "windowkit/forms/QVProductTitle.h"
#include "windowkit/forms/QVRadioGroup.h"
#include "windowkit/forms/QVWindowRegistry.h"

#include "install/TShippedTemplates.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>
#include <optional>

// A school year from the installation to the restore of a backup, driven as the school office
// drives it: every window is reached from the main window's menus or from the windows they open,
// through the program's own table of windows. Each step builds on the ones before it.

using SchoolFixture::node;
using SchoolFixture::pictureBytes;
using SchoolFixture::writeFile;
using StudentsFixture::click;
using StudentsFixture::whenEditor;
using StudentsFixture::whenNodeEditor;
using TestInput::shown;
using TestInput::typeText;

namespace {

const QString Password = QStringLiteral("secret");

void typeOver(QWidget* control, const QString& text) {
    QLineEdit* box = TestInput::textBox(control);
    QTest::mouseClick(box, Qt::LeftButton);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    typeText(box, text);
}

} // namespace

class TestSchoolYear : public QObject {
    Q_OBJECT

    QTemporaryDir m_settings;
    QTemporaryDir m_files;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TMainForm> m_main;
    std::unique_ptr<MessageRecorder> m_messages;
    TStartupOptions m_options;
    // What the school holds before the purge, table by table.
    QMap<QString, int> m_before;
    QString m_archive;
    // The page texts each template's preview showed, by template.
    QMap<QString, QStringList> m_previewed;

    // The rows of every table, the files in DataFile (students' photographs and documents) and
    // in the database folder (the templates and the staff's photographs).
    QMap<QString, int> counts() const {
        QMap<QString, int> rows;
        const QStringList tables = m_db->value("SELECT GROUP_CONCAT(name) FROM sqlite_master WHERE type = "
                                               "'table' AND name NOT LIKE 'sqlite%'")
                                       .toString()
                                       .split(',');
        for (const QString& table : tables)
            rows[table] = m_db->count("SELECT COUNT(*) FROM " + table);
        rows["DataFile"] = int(QDir(m_db->dataFolder() + "/DataFile").entryList(QDir::Files).size());
        rows["db"] = int(QDir(m_db->databaseFolder()).entryList(QDir::Files).size());
        return rows;
    }
    QString pdf(const QString& name) const { return m_files.filePath(name + ".pdf"); }

    // The students window from the main menu, on the school year chosen at its start.
    TStudentsForm* openStudents(const QString& year) {
        StudentsFixture::answerStartUp({.year = year});
        m_main->N100->trigger();
        auto* students = m_main->findChild<TStudentsForm*>();
        if (!students)
            qFatal("the students window did not open");
        return students;
    }
    // Selects a node of the students window's tree.
    void select(TStudentsForm* students, const QString& key) {
        QTreeWidgetItem* item = node(students->Tree(), key);
        QVERIFY2(item, qPrintable(key));
        if (StudentsFixture::selectedYear(students) != key.left(3))
            WhenModal<TSelectItemForm>([](TSelectItemForm* sort) { click(sort->Button_ok); });
        students->Tree()->setCurrentItem(item);
    }
    void closeStudents() {
        if (auto* students = m_main->findChild<TStudentsForm*>())
            students->close();
        settle();
        QVERIFY(!m_main->findChild<TStudentsForm*>());
    }
    // The next sort question answered with its first order.
    static void answerSort() {
        WhenModal<TSelectItemForm>([](TSelectItemForm* sort) { click(sort->Button_ok); });
    }
    // The staff register from the main menu, on the whole school in the first order.
    TEmployeeForm* openStaff() {
        answerSort();
        m_main->N23->trigger();
        return GEmployeeForm.data();
    }
    // The score statistics from the main menu on 2026学年: every record found, the detail rows
    // in the first order.
    TStudentsSubjectSumForm* openStatistics() {
        WhenModal<TSelectStudentsYearRootForm>([](TSelectStudentsYearRootForm* chooser) {
            WhenModal<TQVFindForm>([](TQVFindForm* find) {
                answerSort();
                click(find->AllDataButton);
            });
            chooser->QVTreeView->setCurrentItem(chooser->QVTreeView->FindNodeByKey("001"));
            click(chooser->Button_ok);
        });
        m_main->N1->trigger();
        return shown<TStudentsSubjectSumForm>();
    }
    // A window's print command: where the window first asks which printout, the option given;
    // then in the template chooser each named template previewed and printed to its PDF file.
    void print(const std::function<void()>& command, std::optional<int> option, const QStringList& titles) {
        auto choose = [this, titles](TSelectPrintTableForm* chooser) {
            for (const QString& title : titles)
                PreviewAndPrint(chooser, title, m_previewed[title], pdf(title));
            chooser->Button_Close->click();
        };
        if (option) {
            WhenModal<TSelectItemQueryForm>([option, choose](TSelectItemQueryForm* question) {
                question->RadioGroup->SetItemIndex(*option);
                WhenModal<TSelectPrintTableForm>(choose);
                click(question->Button_ok);
            });
        } else {
            WhenModal<TSelectPrintTableForm>(choose);
        }
        command();
    }
    // A closed window goes, and the main window hears of it, as the event loop turns.
    static void settle() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    void checkNoMessages() {
        QVERIFY2(m_messages->texts().isEmpty(), qPrintable(m_messages->texts().join('\n')));
    }

private Q_SLOTS:
    void initTestCase() {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
        m_options.SplashMilliseconds = 0;
        RegisterProgramWindows();
        m_messages = std::make_unique<MessageRecorder>();
    }
    void cleanupTestCase() {
        closeStudents();
        m_main.reset();
        m_messages.reset();
        m_db.reset();
    }

    // A fresh database folder registered as the program's alias, with the report templates
    // beside it, as the installer makes it.
    void install() {
        m_db = std::make_unique<ProgramDatabase>();
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        QCOMPARE(TShippedTemplates::WriteMissing(m_db->databaseFolder(), false), QString());
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_USER_TABLE"), 0);
    }

    // The first start: the setup window names the school and its administrator.
    void firstRunSetup() {
        GFirstRun = false;
        WhenModal<TEnrolForm>([](TEnrolForm* form) {
            typeText(form->QVEdit1, "育才实验学校");
            form->QVEdit4->setFocus();
            QTest::keyClicks(form->QVEdit4, "a01");
            typeText(form->QVEdit5, "王老师");
            form->QVEdit2->setFocus();
            QTest::keyClicks(form->QVEdit2, Password);
            form->QVEdit3->setFocus();
            QTest::keyClicks(form->QVEdit3, Password);
            // A primary school, numbered students.
            WhenModal<TSelectItemForm>([](TSelectItemForm* choice) {
                choice->RadioGroup->Button(0)->click();
                choice->Button_ok->click();
            });
            WhenModal<TSetAutoIDForm>([](TSetAutoIDForm* options) {
                options->CheckBox2->setChecked(true);
                options->Button_ok->click();
            });
            form->Button_Ok->click();
        });
        m_main = RunStartup(m_options);
        QVERIFY(m_main);
        m_main->show();
        QCOMPARE(m_main->windowTitle(), "育才实验学校" + QVProductTitle::ProductTitle);
        QCOMPARE(GUserId, QString("A01"));
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_PRINT_NAME_TABLE"), 8);
        // The start-up's own messages (the account shown) are not the steps' concern.
        m_messages->clear();
    }

    // 2026学年 with 一年级 (一班, 二班) and 二年级 (一班), made in the students window's tree.
    void schoolYearWithTwoGradesAndThreeClasses() {
        TStudentsForm* students = openStudents(QString());
        whenNodeEditor("2026学年");
        TestInput::part<QAction>(students, "MenuItem1")->trigger();
        select(students, "001");
        whenNodeEditor("一年级");
        TestInput::part<QAction>(students, "MenuItem1")->trigger();
        whenNodeEditor("二年级");
        TestInput::part<QAction>(students, "MenuItem1")->trigger();
        select(students, "001001");
        whenNodeEditor("一班");
        TestInput::part<QAction>(students, "MenuItem1")->trigger();
        whenNodeEditor("二班");
        TestInput::part<QAction>(students, "MenuItem1")->trigger();
        select(students, "001002");
        whenNodeEditor("一班");
        TestInput::part<QAction>(students, "MenuItem1")->trigger();
        closeStudents();
        checkNoMessages();
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_YEAR_CLASS_TABLE"), 6);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_YEAR_CLASS_TABLE WHERE LENGTH(YEAR_CLASS_ID) = 9"), 3);
    }

    // Twenty students typed into the record editor, ten a class in 一年级's two classes.
    void twentyStudentsTyped() {
        TStudentsForm* students = openStudents("001");
        for (const QString& key : {QString("001001001"), QString("001001002")}) {
            select(students, key);
            whenEditor([this, key](TEditStudentsForm* editor) {
                for (int i = 1; i <= 10; ++i) {
                    if (i > 1)
                        click(editor->Button_add);
                    editor->QVDBEdit41->setFocus();
                    editor->QVDBEdit41->selectAll();
                    typeText(editor->QVDBEdit41,
                             QString("2026%1%2").arg(key.right(1)).arg(i, 2, 10, QLatin1Char('0')));
                    editor->QVDBEdit5->setFocus();
                    editor->QVDBEdit5->selectAll();
                    typeText(editor->QVDBEdit5, QString("学生%1-%2").arg(key.right(1)).arg(i));
                    click(editor->button_save);
                    QVERIFY2(!editor->ShowDataSet->Editing(), qPrintable(m_messages->texts().join('\n')));
                }
            });
            click(students->button_add);
            QCOMPARE(students->Query->RecordCount(), 10);
        }
        closeStudents();
        checkNoMessages();
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_TABLE"), 20);
        QCOMPARE(m_db->count("SELECT COUNT(DISTINCT STUDENTS_ID) FROM QV_STUDENTS_TABLE"), 20);
    }

    // Ten students of 二年级一班 imported from a workbook through the import window and its map.
    void tenStudentsImported() {
        const QString workbook = m_files.filePath("二年级一班.xlsx");
        {
            QString error;
            std::unique_ptr<TSheetWriter> sheet = TSheetWriter::Create(workbook, "学生", error);
            QVERIFY2(sheet, qPrintable(error));
            sheet->SetValue(1, 1, "学号");
            sheet->SetValue(1, 2, "姓名");
            for (int i = 1; i <= 10; ++i) {
                sheet->SetNumberFormatLocal(i + 1, 1, "@");
                sheet->SetValue(i + 1, 1, QString("9%1").arg(i, 4, 10, QLatin1Char('0')));
                sheet->SetValue(i + 1, 2, QString("转学生%1").arg(i));
            }
            QVERIFY2(sheet->Save(error), qPrintable(error));
        }
        TStudentsForm* students = openStudents("001");
        select(students, "001002001");
        WhenModal<TSelectStudentsExcelIntoForm>([this, workbook](TSelectStudentsExcelIntoForm* importer) {
            ChooseFileWhenAsked(workbook);
            click(importer->QVComboEdit1Button);
            QCOMPARE(importer->DBGrid1->model()->rowCount(), 10);
            WhenModal<TSelectStudentsExcelFieldForm>([](TSelectStudentsExcelFieldForm* map) {
                for (const QString& column : {QString("学号"), QString("姓名")}) {
                    map->QVComboBox1->setCurrentIndex(map->QVComboBox1->findText(column));
                    map->QVComboBox2->setCurrentIndex(map->QVComboBox2->findText(column));
                    click(map->Button_Right1);
                }
                click(map->Button_ok);
            });
            m_messages->answer({true});
            click(importer->Button_ok);
        });
        click(students->button_cancel);
        QCOMPARE(m_messages->last(), QString("资料资料导入完成\r\n导入: 10 行, 跳过: 0 行"));
        m_messages->clear();
        QCOMPARE(students->Query->RecordCount(), 10);
        closeStudents();
        QCOMPARE(
            m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_TABLE WHERE YEAR_CLASS_ID = '001002001' AND "
                        "STUDENTS_NAME LIKE '转学生%' AND STUDENTS_ID LIKE '9000%' OR STUDENTS_ID = '90010'"),
            10);
    }

    // A photograph loaded in the first student's editor, and a document under the student.
    void photographAndDocument() {
        const QString photo = m_files.filePath("照片.jpg");
        const QString document = m_files.filePath("成绩单.txt");
        writeFile(photo, pictureBytes("JPG", Qt::red));
        writeFile(document, "期中成绩");
        TStudentsForm* students = openStudents("001");
        select(students, "001001001");
        students->Query->First();
        const QString id = students->Query->FieldByName("STUDENTS_RECORD_ID")->AsString();
        whenEditor([photo](TEditStudentsForm* editor) {
            WhenModal<TSelectItemQueryForm>([photo](TSelectItemQueryForm* choice) {
                choice->RadioGroup->SetItemIndex(0);
                ChooseFileWhenAsked(photo);
                click(choice->Button_ok);
            });
            click(editor->button_photo);
        });
        click(students->button_edit);
        WhenModal<TSelectAttachmentForm>([document](TSelectAttachmentForm* list) {
            WhenModal<TEditAttachmentForm>([document](TEditAttachmentForm* editor) {
                ChooseFileWhenAsked(document);
                auto* button = editor->QVDBComboEdit1->findChild<TEditButton*>();
                QVERIFY(button);
                click(button);
                click(editor->button_save);
                click(editor->button_close);
            });
            click(list->button_add);
            click(list->button_close);
        });
        TestInput::clickButton(students, "SpeedButton6");
        closeStudents();
        checkNoMessages();
        QCOMPARE(m_db->value("SELECT STUDENTS_PICTURE FROM QV_STUDENTS_TABLE WHERE STUDENTS_RECORD_ID = '" +
                             id + "'")
                     .toString(),
                 QString(".JPG"));
        QVERIFY(QFile::exists(m_db->dataFolder() + "/DataFile/" + id));
        const QString file = m_db->value("SELECT FILE_RECORD_ID FROM QV_STUDENTS_MASTER_FILE_TABLE WHERE "
                                         "STUDENTS_RECORD_ID = '" +
                                         id + "'")
                                 .toString();
        QVERIFY(!file.isEmpty());
        QFile stored(m_db->dataFolder() + "/DataFile/" + file);
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QCOMPARE(stored.readAll(), QByteArray("期中成绩"));
    }

    // The administrator's designer adds 籍贯 to the year's record; the list shows it.
    void designerAddsAField() {
        TStudentsForm* students = openStudents("001");
        WhenModal<TSetStudentsFieldForm>([](TSetStudentsFieldForm* designer) {
            WhenModal<TSelectStudentsFieldForm>([](TSelectStudentsFieldForm* dialog) {
                FillSlotDialog(
                    dialog, {QStringLiteral("籍贯"), QStringLiteral("5字符字段"), ChooseInputText(), true});
                click(dialog->Button_ok);
            });
            click(designer->SpeedButton(8));
            click(designer->Button_Close);
        });
        click(students->Button_Other);
        QVERIFY(students->Columns().SortCaptions.contains("籍贯"));
        closeStudents();
        checkNoMessages();
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_STUDENTS_FIELD_TABLE WHERE YEAR_CLASS_ID = '001' AND "
                             "FIELD_NAME = 'STUDENTS_TEXT_FIELD5' AND FIELD_DISPLAY_NAME = '籍贯'"),
                 1);
    }

    // Scores through the students list's score button: two terms for the first student of
    // 一年级一班, the first term for the second.
    void scoresForTwoTerms() {
        TStudentsForm* students = openStudents("001");
        select(students, "001001001");
        students->Query->First();
        const QString id = students->Query->FieldByName("STUDENTS_RECORD_ID")->AsString();
        auto saves = [](const QString& term, const QString& chinese, const QString& maths) {
            WhenModal<TEditStudentsSubjectForm>([=](TEditStudentsSubjectForm* editor) {
                typeOver(TestInput::part<QWidget>(editor, "QVDBComboEdit_SUBJECT_YEAR_FIELD"), term);
                typeOver(TestInput::part<QWidget>(editor, "QVDBEdit_SUBJECT_NUMBER_FIELD1"), chinese);
                typeOver(TestInput::part<QWidget>(editor, "QVDBEdit_SUBJECT_NUMBER_FIELD2"), maths);
                TestInput::press(editor, Qt::Key_F8);
                click(editor->button_close);
            });
        };
        WhenModal<TSelectStudentsSubjectForm>([&](TSelectStudentsSubjectForm* window) {
            saves("2026上学期", "90", "80");
            click(window->button_add);
            saves("2026下学期", "95", "85");
            click(window->button_add);
            QCOMPARE(window->Query->RecordCount(), 2);
            click(window->button_close);
        });
        TestInput::clickButton(students, "SpeedButton9");
        students->Query->Next();
        WhenModal<TSelectStudentsSubjectForm>([&](TSelectStudentsSubjectForm* window) {
            saves("2026上学期", "70", "60");
            click(window->button_add);
            QCOMPARE(window->Query->RecordCount(), 1);
            click(window->button_close);
        });
        TestInput::clickButton(students, "SpeedButton9");
        closeStudents();
        checkNoMessages();
        QCOMPARE(
            m_db->value(
                    "SELECT GROUP_CONCAT(SUBJECT_YEAR_FIELD || '=' || SUBJECT_NUMBER_SUM_FIELD, ' ') FROM "
                    "(SELECT * FROM QV_STUDENTS_SUBJECT_TABLE WHERE STUDENTS_RECORD_ID = '" +
                    id + "' ORDER BY SUBJECT_YEAR_FIELD)")
                .toString(),
            QString("2026上学期=170.0 2026下学期=180.0"));
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_SUBJECT_TABLE WHERE STUDENTS_RECORD_ID <> '" +
                             id + "' AND SUBJECT_NUMBER_SUM_FIELD = 130"),
                 1);
    }

    // The score statistics of the year in both modes: every score record with its student,
    // then the averages of each score per class and term.
    void statisticsInBothModes() {
        TStudentsSubjectSumForm* statistics = openStatistics();
        QVERIFY(statistics);
        QVERIFY(statistics->Grid()->isVisible());
        const QStringList scores{"班级", "姓名", "学期", "语文", "数学", "总分"};
        QCOMPARE(ShownRows(statistics->Grid(), scores),
                 QStringList({"一班|学生1-1|2026上学期|90|80|170", "一班|学生1-2|2026上学期|70|60|130",
                              "一班|学生1-1|2026下学期|95|85|180"}));
        answerSort();
        TestInput::part<QRadioButton>(statistics, "RadioButton4")->click();
        const auto* averages = TestInput::part<TQVNDBGrid>(statistics, "DBGrid1");
        QVERIFY(averages->isVisible());
        QCOMPARE(ShownRows(averages, {"班级", "学期", "语文", "数学", "总分"}),
                 QStringList({"一班|2026上学期|80|70|150", "一班|2026下学期|95|85|180"}));
        // Back to the detail rows, which stay as they were.
        TestInput::part<QRadioButton>(statistics, "RadioButton3")->click();
        QCOMPARE(ShownRows(statistics->Grid(), scores).size(), 3);
        statistics->close();
        settle();
        checkNoMessages();
    }

    // The department tree: two offices under the school and a group under the first.
    void departmentTree() {
        m_main->N14->trigger();
        TDeptForm* form = shown<TDeptForm>();
        QVERIFY(form);
        auto add = [form](const QString& parent, const QString& name) {
            QTreeWidgetItem* item = node(form->QVTreeView, parent);
            QVERIFY2(item, qPrintable(parent));
            form->QVTreeView->setCurrentItem(item);
            TestInput::press(form, Qt::Key_F5);
            typeText(form->QVDBEdit1, name);
            TestInput::press(form, Qt::Key_F8);
        };
        add("G001", "教务处");
        add("G001", "总务处");
        add("001", "语文组");
        form->close();
        settle();
        checkNoMessages();
        QCOMPARE(
            m_db->value("SELECT GROUP_CONCAT(COMPANY_ID || '=' || COMPANY_NAME, ' ') FROM (SELECT * FROM "
                        "SYS_COMPANY_TABLE WHERE COMPANY_ID <> 'G001' ORDER BY COMPANY_ID)")
                .toString(),
            QString("001=教务处 001001=语文组 002=总务处"));
    }

    // Five teachers typed into the staff record editor with their basic pay, three in 教务处
    // and two in its 语文组, numbered by the program as the setup chose; the first given a
    // photograph.
    void fiveStaffTyped() {
        const QString photo = m_files.filePath("教师照片.bmp");
        writeFile(photo, pictureBytes("BMP", Qt::blue));
        TEmployeeForm* staff = openStaff();
        QVERIFY(staff);
        const QList<std::pair<QString, QStringList>> members{{"001", {"张明", "李华", "王芳"}},
                                                             {"001001", {"赵强", "刘洋"}}};
        int pay = 3000;
        for (const auto& [department, names] : members) {
            QTreeWidgetItem* item = node(staff->Tree(), department);
            QVERIFY2(item, qPrintable(department));
            staff->Tree()->setCurrentItem(item);
            WhenModal<TEditEmployeeForm>([&, names](TEditEmployeeForm* editor) {
                for (const QString& name : names) {
                    if (name != names.first())
                        click(editor->Button_add);
                    editor->QVDBEdit5->setFocus();
                    typeText(editor->QVDBEdit5, name);
                    typeOver(TestInput::part<QWidget>(editor, "QVDBEdit_EMPLOYEE_NUMBER_FIELD3"),
                             QString::number(pay));
                    pay += 100;
                    click(editor->button_save);
                    QVERIFY2(!editor->ShowDataSet->Editing(), qPrintable(m_messages->texts().join('\n')));
                    if (name == "张明") {
                        WhenModal<TSelectItemQueryForm>([photo](TSelectItemQueryForm* choice) {
                            choice->RadioGroup->SetItemIndex(0);
                            ChooseFileWhenAsked(photo);
                            click(choice->Button_ok);
                        });
                        click(editor->button_photo);
                        QVERIFY(editor->Image->isVisible());
                    }
                }
                click(editor->button_close);
            });
            click(staff->button_add);
        }
        staff->Tree()->setCurrentItem(node(staff->Tree(), "001"));
        // 教务处 lists its own and its group's.
        QCOMPARE(ShownRows(staff->Grid(), {"教师编号", "教师姓名", "基本工资"}),
                 QStringList({"00001|张明|3000", "00002|李华|3100", "00003|王芳|3200", "00004|赵强|3300",
                              "00005|刘洋|3400"}));
        staff->close();
        settle();
        checkNoMessages();
        QCOMPARE(
            m_db->value(
                    "SELECT GROUP_CONCAT(EMPLOYEE_ID || ' ' || EMPLOYEE_NAME || ' ' || COMPANY_ID || ' ' || "
                    "EMPLOYEE_NUMBER_FIELD3, ', ') FROM (SELECT * FROM QV_EMPLOYEE_TABLE ORDER BY "
                    "EMPLOYEE_ID)")
                .toString(),
            QString("00001 张明 001 3000.0, 00002 李华 001 3100.0, 00003 王芳 001 3200.0, "
                    "00004 赵强 001001 3300.0, 00005 刘洋 001001 3400.0"));
        const QString id =
            m_db->value("SELECT EMPLOYEE_RECORD_ID FROM QV_EMPLOYEE_TABLE WHERE EMPLOYEE_NAME = '张明'")
                .toString();
        QCOMPARE(m_db->value("SELECT EMPLOYEE_PICTURE FROM QV_EMPLOYEE_TABLE WHERE EMPLOYEE_RECORD_ID = '" +
                             id + "'")
                     .toString(),
                 QString(".BMP"));
        QFile stored(m_db->databaseFolder() + "/" + id);
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QCOMPARE(stored.readAll(), pictureBytes("BMP", Qt::blue));
    }

    // Two teachers of 一年级一班 added through the students list's "授课教师资料": each picked
    // from the serving staff of 语文组, clicking the teacher's row in the picker.
    void twoClassTeachers() {
        TStudentsForm* students = openStudents("001");
        select(students, "001001001");
        WhenModal<TSelectStudentsEmployeeForm>([this](TSelectStudentsEmployeeForm* window) {
            QCOMPARE(window->Label2400->Caption(), QString("一班"));
            auto* name = TestInput::part<TQVCustomComboEdit>(window, "QVDBComboEdit_STUDENTS_EMPLOYEE_NAME");
            for (int row : {0, 1}) {
                click(window->button_add);
                WhenModal<TSelectEmployeeForm>([row](TSelectEmployeeForm* picker) {
                    picker->QVTreeView->setCurrentItem(node(picker->QVTreeView, "001001"));
                    TestInput::clickRow(picker->DBGrid, row);
                    click(picker->Button_OK);
                });
                click(name->Button());
                click(window->button_save);
                QVERIFY2(!window->Query->Editing(), qPrintable(m_messages->texts().join('\n')));
            }
            QCOMPARE(ShownRows(window->DBGrid, {"教师姓名"}), QStringList({"赵强", "刘洋"}));
            click(window->button_close);
        });
        QVERIFY(TestInput::part<QToolButton>(students, "SpeedButton1")->isEnabled());
        TestInput::clickButton(students, "SpeedButton1");
        closeStudents();
        checkNoMessages();
        QCOMPARE(
            m_db->value(
                    "SELECT GROUP_CONCAT(YEAR_CLASS_ID || ' ' || STUDENTS_EMPLOYEE_NAME, ', ') FROM (SELECT "
                    "* FROM QV_STUDENTS_EMPLOYEE_TABLE ORDER BY STUDENTS_EMPLOYEE_ID)")
                .toString(),
            QString("001001001 赵强, 001001001 刘洋"));
    }

    // The eight shipped templates, each previewed and printed with the school's data from the
    // window that offers it: the students list's list and registration sheet, one student's
    // score notice with its master and detail, the staff register's two lists and its record
    // sheet with the photograph, the statistics' detail rows and averages. The pages are read
    // back from the PDF files.
    void templatesPreviewedAndPrinted() {
        TStudentsForm* students = openStudents("001");
        select(students, "001001001");
        students->Query->First();
        print([students] { click(students->button_print); }, 0, {"学生资料报表"});
        print([students] { click(students->button_print); }, 1, {"学生登记表"});
        WhenModal<TSelectStudentsSubjectForm>([this](TSelectStudentsSubjectForm* window) {
            print([window] { TestInput::press(window, Qt::Key_F11); }, std::nullopt, {"学生考试成绩通知单"});
            click(window->button_close);
        });
        TestInput::clickButton(students, "SpeedButton9");
        closeStudents();

        // The whole school's staff, 张明 first and current.
        TEmployeeForm* staff = openStaff();
        print([staff] { click(staff->button_print); }, 0, {"教师资料", "教师保险及薪金资料"});
        print([staff] { click(staff->button_print); }, 1, {"教师登记表"});
        staff->close();
        settle();

        TStudentsSubjectSumForm* statistics = openStatistics();
        print([statistics] { click(statistics->button_print); }, std::nullopt, {"学生考试成绩"});
        answerSort();
        TestInput::part<QRadioButton>(statistics, "RadioButton4")->click();
        print([statistics] { click(statistics->button_print); }, std::nullopt, {"学生考试成绩统计"});
        statistics->close();
        settle();
        checkNoMessages();

        // What each printout shows on its first page, and what it must not.
        const struct {
            QString title;
            QStringList shown;
            QStringList absent;
        } printouts[] = {
            {"学生资料报表", {"育才实验学校", "学生资料报表", "学生1-1", "学生1-10"}, {}},
            {"学生登记表", {"学生登记表", "学生1-1"}, {"学生1-10"}},
            // The master: the student; the detail: both terms with their totals.
            {"学生考试成绩通知单", {"学生1-1", "2026上学期", "2026下学期", "170", "180"}, {"学生1-2"}},
            {"教师资料", {"教师资料", "00001", "张明", "李华", "王芳", "赵强", "00005", "刘洋"}, {}},
            {"教师保险及薪金资料", {"3,000.00", "3,400.00", "16,000.00"}, {}},
            {"教师登记表", {"教师登记表", "张明"}, {"李华"}},
            {"学生考试成绩", {"学生1-1", "学生1-2", "2026下学期", "170", "130", "180"}, {}},
            {"学生考试成绩统计", {"一班", "2026上学期", "2026下学期", "150", "180"}, {"学生1-1"}},
        };
        QCOMPARE(std::size(printouts), size_t(m_previewed.size()));
        for (const auto& printout : printouts) {
            const QStringList pages = PdfPages(pdf(printout.title));
            QVERIFY2(!pages.isEmpty(), qPrintable(printout.title));
            const QString& page = pages.first();
            const QStringList& previewed = m_previewed.value(printout.title);
            for (const QString& text : printout.shown) {
                QVERIFY2(page.contains(text), qPrintable(printout.title + " " + text + ": " + page));
                QVERIFY2(previewed.join(' ').contains(text), qPrintable(printout.title + " " + text));
            }
            for (const QString& text : printout.absent)
                QVERIFY2(!page.contains(text), qPrintable(printout.title + " " + text + ": " + page));
        }
        QCOMPARE(PdfPages(pdf("学生考试成绩通知单")).first().count("学生1-1"), 1);
        // The record sheet carries the teacher's photograph.
        QCOMPARE(PdfImageSizes(pdf("教师登记表")), QList<QSize>{QSize(40, 50)});
    }

    // The students' list exported and read back as a workbook.
    void exportOpensAsWorkbook() {
        DesktopStub desktop;
        const QString workbook = m_files.filePath("学生名单.xlsx");
        TStudentsForm* students = openStudents("001");
        select(students, "001001002");
        WhenModal<TSelectItemQueryForm>([workbook](TSelectItemQueryForm* question) {
            question->RadioGroup->SetItemIndex(0);
            WhenModal<TSelectPrintTableForm>([workbook](TSelectPrintTableForm* chooser) {
                ChooseFileWhenAsked(workbook);
                chooser->Button_Excel->click();
                chooser->Button_Close->click();
            });
            click(question->Button_ok);
        });
        click(students->button_print);
        closeStudents();
        checkNoMessages();
        QCOMPARE(desktop.opened, QList<QUrl>{QUrl::fromLocalFile(workbook)});
        QString error;
        std::unique_ptr<TSheetReader> sheet = TSheetReader::Open(workbook, error);
        QVERIFY2(sheet, qPrintable(error));
        QStringList names;
        QStringList cells;
        while (sheet->NextRow(cells))
            for (const QString& cell : cells)
                if (cell.startsWith("学生2-"))
                    names << cell;
        QCOMPARE(names.size(), 10);
    }

    // A backup into a folder the administrator chooses, with the documents.
    void backup() {
        QVERIFY(!TQVMain::AnyChildOfMainForm());
        m_before = counts();
        // What the steps wrote: the year, its grades and classes, thirty students, the field the
        // designer added to the nine of the year's start, three score records and the year's
        // score sheet, the school and three departments, five teachers and the staff catalogue,
        // two class teachers and their catalogue, the eight templates; the student's photograph
        // and document in DataFile; the database, the templates and the teacher's photograph in
        // the database folder.
        const QMap<QString, int> written{{"QV_YEAR_CLASS_TABLE", 6},
                                         {"QV_STUDENTS_TABLE", 30},
                                         {"QV_STUDENTS_MASTER_FILE_TABLE", 1},
                                         {"SYS_STUDENTS_FIELD_TABLE", 10},
                                         {"QV_STUDENTS_SUBJECT_TABLE", 3},
                                         {"SYS_STUDENTS_SUBJECT_FIELD_TABLE", 11},
                                         {"SYS_COMPANY_TABLE", 4},
                                         {"QV_EMPLOYEE_TABLE", 5},
                                         {"SYS_EMPLOYEE_FIELD_TABLE", 20},
                                         {"SYS_PRINT_NAME_TABLE", 8},
                                         {"QV_STUDENTS_EMPLOYEE_TABLE", 2},
                                         {"SYS_STUDENTS_EMPLOYEE_FIELD_TABLE", 3},
                                         {"DataFile", 2},
                                         {"db", 10}};
        for (auto [table, rows] : written.asKeyValueRange())
            QVERIFY2(
                m_before.value(table) == rows,
                qPrintable(QString("%1: %2 rows, not %3").arg(table).arg(m_before.value(table)).arg(rows)));
        const QString folder = m_files.filePath("备份");
        QVERIFY(QDir().mkpath(folder));
        ChooseFolderWhenAsked(folder);
        m_messages->answer({true, true});
        m_main->N5->trigger();
        QVERIFY2(m_messages->last().startsWith("数据库成功备份到："),
                 qPrintable(m_messages->texts().join('\n')));
        m_archive = m_messages->last().mid(QString("数据库成功备份到：").size());
        QVERIFY(QFile::exists(m_archive));
        m_messages->clear();
    }

    // The purge of the students' data: the school year and everything in it go, nothing else.
    void purge() {
        m_main->N7->trigger();
        TDeleteDataForm* form = shown<TDeleteDataForm>();
        QVERIFY(form);
        form->RadioGroup1->Button(0)->click();
        m_messages->answer({true});
        click(form->Button_ok);
        QCOMPARE(m_messages->last(), QString("数据成功删除"));
        m_messages->clear();
        form->close();
        settle();
        // The year goes with its students, their scores, the classes' teachers and the document
        // with its file; the student's photograph, the staff and every catalogue stay.
        QMap<QString, int> left = m_before;
        for (const char* table : {"QV_YEAR_CLASS_TABLE", "QV_STUDENTS_TABLE", "QV_STUDENTS_MASTER_FILE_TABLE",
                                  "QV_STUDENTS_SUBJECT_TABLE", "QV_STUDENTS_EMPLOYEE_TABLE"})
            left[table] = 0;
        left["DataFile"] = 1;
        QCOMPARE(counts(), left);
    }

    // The backup restored; the program starts again with the logon, and every count is as it
    // was before the purge.
    void restoreBringsEverythingBack() {
        ChooseFileWhenAsked(m_archive);
        m_messages->answer({true});
        m_main->N22->trigger();
        QVERIFY2(m_messages->last().startsWith("备份的数据库文件已成功恢复"),
                 qPrintable(m_messages->texts().join('\n')));
        // The documents come back by hand, as the message says: the copy beside the archive
        // into DataFile.
        const QString copy = m_archive.chopped(QString("备份文件").size()) + "电子文档备份文件";
        for (const QString& file : QDir(copy).entryList(QDir::Files))
            if (!QFile::exists(m_db->dataFolder() + "/DataFile/" + file))
                QVERIFY(QFile::copy(copy + "/" + file, m_db->dataFolder() + "/DataFile/" + file));
        m_main.reset();
        m_messages->clear();
        m_messages->answer({false});
        WhenModal<TLogonForm>([](TLogonForm* logon) { LogonInput::logOn(logon, "王老师", Password); });
        m_main = RunStartup(m_options);
        QVERIFY(m_main);
        m_main->show();
        QCOMPARE(counts(), m_before);
        TStudentsForm* students = openStudents("001");
        select(students, "001002001");
        QCOMPARE(students->Query->RecordCount(), 10);
        closeStudents();
    }
};

QV_TEST_QVAPP_MAIN(TestSchoolYear)

#include "tst_schoolyear.moc"
