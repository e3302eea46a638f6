#include "app/EnrolFormUnit.h"
#include "app/LogonFormUnit.h"
#include "app/MainFormUnit.h"
#include "app/QVMainUnit.h"
#include "app/QVStartup.h"
#include "app/choose/SelectItemFormUnit.h"
#include "app/choose/SelectItemQueryFormUnit.h"
#include "app/choose/SetAutoIDFormUnit.h"
#include "app/forms/QVProductTitle.h"
#include "app/forms/QVRadioGroup.h"
#include "app/forms/QVWindowRegistry.h"
#include "app/maintenance/DeleteFormUnit.h"
#include "apps/qvstudents/ProgramWindows.h"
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
#include "records/slots/SlotLayoutApplier.h"
#include "reports/register/SelectPrintTableFormUnit.h"
#include "scores/EditStudentsSubjectFormUnit.h"
#include "scores/SelectStudentsSubjectFormUnit.h"
#include "staff/DeptFormUnit.h"
#include "students/EditStudentsFormUnit.h"
#include "students/SelectStudentsExcelFieldFormUnit.h"
#include "students/SelectStudentsExcelIntoFormUnit.h"
#include "students/SelectStudentsFieldFormUnit.h"
#include "students/SetStudentsFieldFormUnit.h"
#include "students/StudentsFormUnit.h"
#include "students/YearClassFormUnit.h"
#include "tests/records/support/SlotDialogInput.h"
#include "tests/students/StudentsFixture.h"
#include "tests/support/DesktopStub.h"
#include "tests/support/LogonInput.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PdfText.h"
#include "tests/support/PreviewTexts.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestInput.h"
#include "tests/support/WhenModal.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUuid>
#include <memory>

// A school year from the installation to the restore of a backup, driven as the school office
// drives it: every window is reached from the main window's menus or from the windows they open,
// through the program's own table of windows. Each step builds on the ones before it.

using StudentsFixture::click;
using StudentsFixture::whenEditor;
using TestInput::typeText;

namespace {

const QString Password = QStringLiteral("secret");

// The node of the key in a tree, the levels above it opened first as a person opens them.
QTreeWidgetItem* node(TQVTreeView* tree, const QString& key) {
    for (int length = 3; length < key.size(); length += 3) {
        if (QTreeWidgetItem* parent = tree->FindNodeByKey(key.left(length)))
            parent->setExpanded(true);
    }
    return tree->FindNodeByKey(key);
}

// The only window of this type the program shows.
template <typename T> T* shown() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<T*>(window); found && found->isVisible())
            return found;
    return nullptr;
}

// The node editor of the tree of years, grades and classes: the name typed and saved.
void whenNodeEditor(const QString& name) {
    WhenModal<TYearClassForm>([name](TYearClassForm* editor) {
        editor->QVDBEdit2->setFocus();
        editor->QVDBEdit2->selectAll();
        typeText(editor->QVDBEdit2, name);
        click(editor->button_save);
        if (editor->QyYearClass->Editing())
            click(editor->button_cancel);
        click(editor->button_close);
    });
}

void typeOver(QWidget* control, const QString& text) {
    QLineEdit* box = TestInput::textBox(control);
    QTest::mouseClick(box, Qt::LeftButton);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    typeText(box, text);
}

QByteArray picture(QColor colour) {
    QImage image(40, 50, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}


// In the template chooser: the template of this name previewed, then printed; where no
// printer is installed the page goes to the PDF file given.
void previewAndPrint(TSelectPrintTableForm* chooser, const QString& name, QStringList& previewed,
                     const QString& pdf) {
    bool found = false;
    for (int i = 0; i < chooser->RadioGroup->Count(); ++i)
        if (chooser->RadioGroup->Button(i)->text().contains(name)) {
            chooser->RadioGroup->Button(i)->click();
            found = true;
        }
    QVERIFY2(found, qPrintable(name));
    WhenModal<TPreviewForm>([&previewed](TPreviewForm* preview) {
        previewed = PreviewTexts(preview);
        preview->CloseBtn->click();
    });
    chooser->Button_Pre->click();
    ChooseFileWhenAsked(pdf);
    chooser->Button_Print->click();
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

    // The rows the steps write, by table.
    const QStringList m_tables{"QV_YEAR_CLASS_TABLE",
                               "QV_STUDENTS_TABLE",
                               "QV_STUDENTS_MASTER_FILE_TABLE",
                               "SYS_STUDENTS_FIELD_TABLE",
                               "QV_STUDENTS_SUBJECT_TABLE",
                               "SYS_COMPANY_TABLE",
                               "QV_EMPLOYEE_TABLE",
                               "QV_STUDENTS_EMPLOYEE_TABLE"};

    QMap<QString, int> counts() const {
        QMap<QString, int> rows;
        for (const QString& table : m_tables)
            rows[table] = m_db->count("SELECT COUNT(*) FROM " + table);
        rows["DataFile"] = int(QDir(m_db->dataFolder() + "/DataFile").entryList(QDir::Files).size());
        return rows;
    }
    QString pdf(const QString& name) const { return m_files.filePath(name + ".pdf"); }

    // The students window from the main menu, on the school year chosen at its start.
    TStudentsForm* openStudents(const QString& year) {
        StudentsFixture::answerStartUp({.year = year});
        m_main->N100->trigger();
        TStudentsForm* students = GStudentsForm.data();
        if (!students)
            qFatal("the students window did not open");
        return students;
    }
    // Selects a node of the students window's tree.
    void select(TStudentsForm* students, const QString& key) {
        QTreeWidgetItem* item = node(students->QVTreeView, key);
        QVERIFY2(item, qPrintable(key));
        if (students->YearId != key.left(3))
            WhenModal<TSelectItemForm>([](TSelectItemForm* sort) { click(sort->Button_ok); });
        students->QVTreeView->setCurrentItem(item);
    }
    void closeStudents() {
        if (GStudentsForm)
            GStudentsForm->close();
        settle();
        QVERIFY(GStudentsForm.isNull());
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
        m_options.ApplicationTitle = QUuid::createUuid().toString();
        QVProductTitle::SetApplicationTitle(m_options.ApplicationTitle);
        RegisterProgramWindows();
        m_messages = std::make_unique<MessageRecorder>();
    }
    void cleanupTestCase() {
        closeStudents();
        m_main.reset();
        m_messages.reset();
        m_db.reset();
    }

    // A fresh database folder registered as the program's alias, as the installer makes it.
    void install() {
        m_db = std::make_unique<TestDatabase>();
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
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
        students->MenuItem1->trigger();
        select(students, "001");
        whenNodeEditor("一年级");
        students->MenuItem1->trigger();
        whenNodeEditor("二年级");
        students->MenuItem1->trigger();
        select(students, "001001");
        whenNodeEditor("一班");
        students->MenuItem1->trigger();
        whenNodeEditor("二班");
        students->MenuItem1->trigger();
        select(students, "001002");
        whenNodeEditor("一班");
        students->MenuItem1->trigger();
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
                    typeText(editor->QVDBEdit41, QString("2026%1%2").arg(key.right(1)).arg(i, 2, 10, QLatin1Char('0')));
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
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_TABLE WHERE YEAR_CLASS_ID = '001002001' AND "
                             "STUDENTS_NAME LIKE '转学生%' AND STUDENTS_ID LIKE '9000%' OR STUDENTS_ID = '90010'"),
                 10);
    }

    // A photograph loaded in the first student's editor, and a document under the student.
    void photographAndDocument() {
        const QString photo = m_files.filePath("照片.jpg");
        const QString document = m_files.filePath("成绩单.txt");
        writeFile(photo, picture(Qt::red));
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
        click(students->SpeedButton6);
        closeStudents();
        checkNoMessages();
        QCOMPARE(m_db->value("SELECT STUDENTS_PICTURE FROM QV_STUDENTS_TABLE WHERE STUDENTS_RECORD_ID = '" + id + "'")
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
                FillSlotDialog(dialog, {QStringLiteral("籍贯"), QStringLiteral("5字符字段"), ChooseInputText(), true});
                click(dialog->Button_ok);
            });
            click(designer->SpeedButton(8));
            click(designer->Button_Close);
        });
        click(students->Button_Other);
        QVERIFY(students->SortCaptions.contains("籍贯"));
        closeStudents();
        checkNoMessages();
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_STUDENTS_FIELD_TABLE WHERE YEAR_CLASS_ID = '001' AND "
                             "FIELD_NAME = 'STUDENTS_TEXT_FIELD5' AND FIELD_DISPLAY_NAME = '籍贯'"),
                 1);
    }

    // Two terms of scores for the first student, through the students list's score button.
    void scoresForTwoTerms() {
        TStudentsForm* students = openStudents("001");
        select(students, "001001001");
        students->Query->First();
        const QString id = students->Query->FieldByName("STUDENTS_RECORD_ID")->AsString();
        auto saves = [](const QString& term, const QString& chinese, const QString& maths) {
            WhenModal<TEditStudentsSubjectForm>([=](TEditStudentsSubjectForm* editor) {
                const TSlotPanel& slots = editor->Slots();
                typeOver(slots.Control("QVDBComboEdit_SUBJECT_YEAR_FIELD"), term);
                typeOver(slots.Control("QVDBEdit_SUBJECT_NUMBER_FIELD1"), chinese);
                typeOver(slots.Control("QVDBEdit_SUBJECT_NUMBER_FIELD2"), maths);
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
        click(students->SpeedButton9);
        closeStudents();
        checkNoMessages();
        QCOMPARE(m_db->value("SELECT GROUP_CONCAT(SUBJECT_YEAR_FIELD || '=' || SUBJECT_NUMBER_SUM_FIELD, ' ') FROM "
                             "(SELECT * FROM QV_STUDENTS_SUBJECT_TABLE WHERE STUDENTS_RECORD_ID = '" +
                             id + "' ORDER BY SUBJECT_YEAR_FIELD)")
                     .toString(),
                 QString("2026上学期=170.0 2026下学期=180.0"));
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
        QCOMPARE(m_db->value("SELECT GROUP_CONCAT(COMPANY_ID || '=' || COMPANY_NAME, ' ') FROM (SELECT * FROM "
                             "SYS_COMPANY_TABLE WHERE COMPANY_ID <> 'G001' ORDER BY COMPANY_ID)")
                     .toString(),
                 QString("001=教务处 001001=语文组 002=总务处"));
    }

    // The students' list and registration sheet and the score notice, each previewed and printed
    // with the school's data; the pages read back from the PDF files.
    void templatesPreviewedAndPrinted() {
        TStudentsForm* students = openStudents("001");
        select(students, "001001001");
        students->Query->First();
        const QString name = students->Query->FieldByName("STUDENTS_NAME")->AsString();
        QStringList list;
        QStringList sheet;
        for (auto [option, title, previewed] :
             {std::tuple{0, QString("学生资料报表"), &list}, std::tuple{1, QString("学生登记表"), &sheet}}) {
            WhenModal<TSelectItemQueryForm>([=, this](TSelectItemQueryForm* question) {
                question->RadioGroup->SetItemIndex(option);
                WhenModal<TSelectPrintTableForm>([=, this](TSelectPrintTableForm* chooser) {
                    previewAndPrint(chooser, title, *previewed, pdf(title));
                    chooser->Button_Close->click();
                });
                click(question->Button_ok);
            });
            click(students->button_print);
        }
        QStringList notice;
        WhenModal<TSelectStudentsSubjectForm>([&](TSelectStudentsSubjectForm* window) {
            WhenModal<TSelectPrintTableForm>([&](TSelectPrintTableForm* chooser) {
                previewAndPrint(chooser, "学生考试成绩通知单", notice, pdf("学生考试成绩通知单"));
                chooser->Button_Close->click();
            });
            TestInput::press(window, Qt::Key_F11);
            click(window->button_close);
        });
        click(students->SpeedButton9);
        closeStudents();
        checkNoMessages();

        for (const QString& title : {QString("学生资料报表"), QString("学生登记表"), QString("学生考试成绩通知单")}) {
            const QStringList pages = PdfPages(pdf(title));
            QVERIFY2(!pages.isEmpty(), qPrintable(title));
            QVERIFY2(pages.first().contains(name), qPrintable(title + ": " + pages.first()));
        }
        QVERIFY2(list.contains("学生1-10") && list.contains("育才实验学校"), qPrintable(list.join(' ')));
        QVERIFY2(sheet.contains(name) && !sheet.contains("学生1-10"), qPrintable(sheet.join(' ')));
        const QString page = PdfPages(pdf("学生考试成绩通知单")).first();
        // The master: the student once; the detail: both terms with their totals.
        QCOMPARE(page.count(name), 1);
        for (const char* text : {"2026上学期", "2026下学期", "170", "180"})
            QVERIFY2(page.contains(QString::fromUtf8(text)), qPrintable(text + (": " + page)));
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
        // designer added to the nine of the year's start, two terms, the school and three
        // departments; the photograph and the document in DataFile.
        const QMap<QString, int> written{{"QV_YEAR_CLASS_TABLE", 6},      {"QV_STUDENTS_TABLE", 30},
                                         {"QV_STUDENTS_MASTER_FILE_TABLE", 1}, {"SYS_STUDENTS_FIELD_TABLE", 10},
                                         {"QV_STUDENTS_SUBJECT_TABLE", 2}, {"SYS_COMPANY_TABLE", 4},
                                         {"QV_EMPLOYEE_TABLE", 0},        {"QV_STUDENTS_EMPLOYEE_TABLE", 0},
                                         {"DataFile", 2}};
        QCOMPARE(m_before, written);
        const QString folder = m_files.filePath("备份");
        QVERIFY(QDir().mkpath(folder));
        ChooseFolderWhenAsked(folder);
        m_messages->answer({true, true});
        m_main->N5->trigger();
        QVERIFY2(m_messages->last().startsWith("数据库成功备份到："), qPrintable(m_messages->texts().join('\n')));
        m_archive = m_messages->last().mid(QString("数据库成功备份到：").size());
        QVERIFY(QFile::exists(m_archive));
        m_messages->clear();
    }

    // The purge of the students' data: the school year and everything in it go.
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
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_TABLE"), 0);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_YEAR_CLASS_TABLE"), 0);
    }

    // The backup restored; the program starts again with the logon, and every count is as it
    // was before the purge.
    void restoreBringsEverythingBack() {
        ChooseFileWhenAsked(m_archive);
        m_messages->answer({true});
        m_main->N22->trigger();
        QVERIFY2(m_messages->last().startsWith("备份的数据库文件已成功恢复"), qPrintable(m_messages->texts().join('\n')));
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

int main(int argc, char* argv[]) {
    QVApplication app(argc, argv);
    TestSchoolYear test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_schoolyear.moc"
