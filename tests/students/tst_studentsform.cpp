#include "students/StudentsFormUnit.h"
#include "tests/support/TestMain.h"

#include "framework/QVApplication.h"
#include "framework/QVEditUnit.h"
#include "framework/QVGlobal.h"
#include "framework/QVGridFooter.h"
#include "framework/QVNDBGrid.h"
#include "framework/QVQueryUnit.h"
#include "framework/QVTreeView.h"
#include "platform/db/TField.h"
#include "records/attachments/SelectAttachmentFormUnit.h"
#include "students/EditStudentsFormUnit.h"
#include "students/SelectStudentsExcelFieldFormUnit.h"
#include "students/SelectStudentsExcelIntoFormUnit.h"
#include "students/SelectStudentsFieldFormUnit.h"
#include "students/SelectStudentsYearClassFormUnit.h"
#include "students/SelectStudentsYearRootFormUnit.h"
#include "students/SetStudentsFieldFormUnit.h"
#include "students/YearClassFormUnit.h"
#include "students/YearClassTree.h"
#include "tests/records/support/SlotDialogInput.h"
#include "tests/students/StudentsFixture.h"
#include "tests/support/GridCaptions.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestData.h"
#include "tests/support/TestInput.h"
#include "tests/support/WhenModal.h"
#include "windowkit/choose/SelectItemFormUnit.h"
#include "windowkit/find/QVFindFormUnit.h"
#include "windowkit/forms/QV3DLABELUnit.h"
#include "windowkit/forms/QVChildUnit.h"
#include "windowkit/forms/QVRadioGroup.h"

#include <QAction>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

// The students window as the school office meets it: the school year asked for at the start,
// the year's field catalogue made on first use, the tree of years, grades and classes worked
// from its menu, and the list following the selected node.

namespace {

using namespace StudentsFixture;

const QString Yes = QStringLiteral("是");

} // namespace

class TestStudentsForm : public QObject, StudentsFixture::StudentsWindowTest {
    Q_OBJECT

    // One school year with one grade of two classes; three students in the first class.
    void addSchool() {
        addClasses();
        m_db->exec("INSERT INTO QV_STUDENTS_TABLE (STATUS, STUDENTS_ID, STUDENTS_NAME, YEAR_CLASS_ID, "
                   "STUDENTS_RECORD_ID) "
                   "VALUES ('未审核', '00001', '张三', '001001001', 'E1'), ('已审核', '00002', '李四', "
                   "'001001001', 'E2'), "
                   "('未审核', '00003', '王五', '001001001', 'E3')");
    }

private Q_SLOTS:
    void init() { openSchool(); }
    void cleanup() { closeSchool(); }

    // A school year used for the first time gets the nine default catalogue rows, and the list
    // shows status, class, the nine fields and the six audit columns.
    void firstUseOfAYear() {
        grantStudents(Yes);
        addSchool();
        TStudentsForm& form = open({"001"});
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_STUDENTS_FIELD_TABLE WHERE YEAR_CLASS_ID = '001'"), 9);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_STUDENTS_FIELD_TABLE"), 9);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_STUDENTS_FIELD_TABLE WHERE FIELD_ORDER = 8"), 0);
        QCOMPARE(VisibleCaptions(form.Grid()),
                 QStringList({"状态", "班级", "学号", "姓名", "性别", "出生日期", "民族", "父母姓名",
                              "联系电话", "联系地址", "备注", "审核人员", "审核日期", "修改人员", "修改日期",
                              "建档人员", "建档日期"}));
        QCOMPARE(form.Columns().SortCaptions, QStringList({"学号", "姓名", "出生日期", "序号"}));
        // The printouts name the year's fields by its captions.
        QVERIFY(std::any_of(form.Columns().ListPrintFields.begin(), form.Columns().ListPrintFields.end(),
                            [](const TPrintFields& field) {
                                return field.FieldName == "STUDENTS_TEXT_FIELD2" && field.Caption == "民族";
                            }));
        QCOMPARE(m_main->findChild<TStudentsForm*>(), &form);

        // The year node itself lists every student of the year.
        QCOMPARE(form.Query->RecordCount(), 3);
        select("001001002");
        QCOMPARE(form.Query->RecordCount(), 0);
        select("001001001");
        QCOMPARE(form.Query->RecordCount(), 3);
        QCOMPARE(form.Query->FieldByName("CLASS_NAME")->AsString(), QString("一班"));

        // A second opening of the year finds its catalogue and adds nothing.
        m_form.reset();
        QVERIFY(!m_main->findChild<TStudentsForm*>());
        open({"001"});
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_STUDENTS_FIELD_TABLE"), 9);
    }

    // Cancelling the start-up find opens an empty list sorted by name, without the sort chooser;
    // the same node shows its students again once the list is rebuilt.
    void cancelledFindThenReopen() {
        grantStudents(Yes);
        addSchool();
        TStudentsForm& form = open({.year = "001", .allData = false});
        QCOMPARE(form.Query->RecordCount(), 0);
        QCOMPARE(form.OrderBy(), QString(" ORDER BY STUDENTS_NAME"));
        WhenModal<TQVFindForm>([](TQVFindForm* find) {
            click(find->AllDataButton);
            WhenModal<TSelectItemForm>([](TSelectItemForm* sort) { click(sort->Button_ok); });
        });
        click(form.button_find);
        QCOMPARE(form.Query->RecordCount(), 3);
    }

    // The student number is kept apart: the find compares it without the blanks an earlier
    // version stored round some numbers, by each comparison the find offers.
    void findComparesNumbersWithoutBlanks_data() {
        QTest::addColumn<QString>("comparison");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("equal, stored with a blank after it") << "等于"
                                                             << "2026005" << QStringList{"周七"};
        QTest::newRow("equal, stored bare") << "等于"
                                            << "2026004" << QStringList{"张三"};
        QTest::newRow("equal, stored with a blank before it") << "等于"
                                                              << "2026006" << QStringList{"吴八"};
        QTest::newRow("not equal") << "不等于"
                                   << "2026005" << QStringList{"吴八", "张三"};
        QTest::newRow("at most") << "小于等于"
                                 << "2026005" << QStringList{"周七", "张三"};
        QTest::newRow("at least") << "大于等于"
                                  << "2026006" << QStringList{"吴八"};
        QTest::newRow("like") << "相似"
                              << "026005" << QStringList{"周七"};
    }
    void findComparesNumbersWithoutBlanks() {
        QFETCH(QString, comparison);
        QFETCH(QString, value);
        QFETCH(QStringList, names);
        grantStudents(Yes);
        addClasses();
        m_db->exec("INSERT INTO QV_STUDENTS_TABLE (STATUS, STUDENTS_ID, STUDENTS_NAME, YEAR_CLASS_ID, "
                   "STUDENTS_RECORD_ID) VALUES ('未审核', '2026004', '张三', '001001001', 'E1'), "
                   "('未审核', '2026005 ', '周七', '001001001', 'E2'), "
                   "('未审核', ' 2026006', '吴八', '001001002', 'E3')");
        MessageRecorder messages;
        TStudentsForm& form = open({"001"});
        FindAnswer::whenFound(QStringLiteral("学号"), comparison, value);
        WhenModal<TSelectItemForm>([](TSelectItemForm* sort) { click(sort->Button_ok); });
        click(form.button_find);
        QStringList listed;
        for (int row = 0; row < form.Query->RecordCount(); ++row)
            listed << form.Query->RowText(row, form.Query->FieldByName("STUDENTS_NAME"));
        listed.sort();
        QCOMPARE(listed, names);
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('\n')));
    }
    // Enter in the school-year chooser chooses the year, as its OK does.
    void enterChoosesTheYear() {
        grantStudents(Yes);
        addSchool();
        WhenModal<TSelectStudentsYearRootForm>([](TSelectStudentsYearRootForm* chooser) {
            chooser->QVTreeView->setCurrentItem(chooser->QVTreeView->FindNodeByKey("001"));
            WhenModal<TQVFindForm>([](TQVFindForm* find) {
                click(find->AllDataButton);
                WhenModal<TSelectItemForm>([](TSelectItemForm* sort) { click(sort->Button_ok); });
            });
            QTest::keyClick(chooser->QVTreeView, Qt::Key_Return);
        });
        m_form = std::make_unique<TStudentsForm>(m_main.get());
        m_form->show();
        QCOMPARE(selectedYear(m_form.get()), QString("001"));
        QCOMPARE(m_form->Query->RecordCount(), 3);
    }

    // The root chosen at the start (or a chooser closed) is no school year: the list shows the
    // default columns, and nothing is stored under a key no year has.
    void rootIsNoSchoolYear() {
        grantStudents(Yes);
        addSchool();
        TStudentsForm& form = open({.year = QString()});
        QCOMPARE(selectedYear(&form), QString("G00"));
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_STUDENTS_FIELD_TABLE"), 0);
        QCOMPARE(VisibleCaptions(form.Grid()).size(), 17);
        QCOMPARE(form.Query->RecordCount(), 0);
        form.Grid()->setColumnWidth(2, 150);
        m_form.reset();
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_STUDENTS_DBGRID_TABLE"), 0);
    }

    // Years, grades and classes are numbered under their parent, three digits a level.
    void addingNodes() {
        grantStudents(Yes);
        MessageRecorder messages;
        TStudentsForm& form = open({.year = QString()});
        whenNodeEditor("2026学年");
        TestInput::part<QAction>(&form, "MenuItem1")->trigger();
        QCOMPARE(
            m_db->value("SELECT YEAR_CLASS_ID FROM QV_YEAR_CLASS_TABLE WHERE YEAR_CLASS_NAME = '2026学年'")
                .toString(),
            QString("001"));
        select("001");
        whenNodeEditor("一年级");
        TestInput::part<QAction>(&form, "MenuItem1")->trigger();
        select("001001");
        whenNodeEditor("一班");
        TestInput::part<QAction>(&form, "MenuItem1")->trigger();
        whenNodeEditor("二班");
        TestInput::part<QAction>(&form, "MenuItem1")->trigger();
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_YEAR_CLASS_TABLE WHERE YEAR_CLASS_ID = '001001001' AND "
                             "PRIOR_ID = '001001' AND ORDER_ID = 1 AND YEAR_CLASS_NAME = '一班'"),
                 1);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_YEAR_CLASS_TABLE WHERE YEAR_CLASS_ID = '001001002' AND "
                             "ORDER_ID = 2"),
                 1);
        QVERIFY(form.Tree()->FindNodeByKey("001001002"));

        // A class name twice under one grade is refused.
        whenNodeEditor("一班");
        TestInput::part<QAction>(&form, "MenuItem1")->trigger();
        QVERIFY(messages.texts().contains("班级重复"));
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_YEAR_CLASS_TABLE WHERE PRIOR_ID = '001001'"), 2);

        // Nothing goes below a class.
        messages.clear();
        select("001001001");
        TestInput::part<QAction>(&form, "MenuItem1")->trigger();
        QCOMPARE(messages.last(), QString("学年班级只能有三级，第一级学年、第二级年级、第三级班级"));
        QCOMPARE(YearClassNumberPrefix("001001002"), QString("001001002"));
    }

    // The node editor takes the level and the siblings from the row it edits: a grade added
    // and then edited in the same window (F6) is checked among the grades and stays captioned
    // a grade.
    void nodeEditorEditsTheRowItAdded() {
        grantStudents(Yes);
        addSchool();
        MessageRecorder messages;
        TStudentsForm& form = open({"001"});
        select("001");
        WhenModal<TYearClassForm>([](TYearClassForm* editor) {
            QCOMPARE(editor->windowTitle(), QStringLiteral("年级资料录入编辑窗口"));
            TestInput::typeText(editor->QVDBEdit2, "二年级");
            click(editor->button_save);
            QVERIFY(!editor->QyYearClass->Editing());
            QCOMPARE(editor->windowTitle(), QStringLiteral("年级资料录入编辑窗口"));
            // The key reaches the control that has the focus, as the user's does.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
            QVERIFY(editor->QyYearClass->Editing());
            QCOMPARE(editor->windowTitle(), QStringLiteral("年级资料录入编辑窗口"));
            QCOMPARE(editor->Label1->text(), QStringLiteral("年级"));
            editor->QVDBEdit2->selectAll();
            TestInput::typeText(editor->QVDBEdit2, "一年级");
            click(editor->button_save);
            QVERIFY(editor->QyYearClass->Editing());
            click(editor->button_cancel);
            click(editor->button_close);
        });
        TestInput::part<QAction>(&form, "MenuItem1")->trigger();
        QCOMPARE(messages.last(), QString("年级重复"));
        QCOMPARE(m_db->value("SELECT GROUP_CONCAT(YEAR_CLASS_NAME, ',') FROM (SELECT YEAR_CLASS_NAME FROM "
                             "QV_YEAR_CLASS_TABLE WHERE PRIOR_ID = '001' ORDER BY YEAR_CLASS_ID)")
                     .toString(),
                 QString("一年级,二年级"));
    }

    // A level with 999 nodes takes no more, and the message names the level.
    void fullLevelNamesItself_data() {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("message");
        QTest::newRow("school years") << "G001"
                                      << "学年已经用完，不能再增加新的编号";
        QTest::newRow("grades") << "001"
                                << "年级已经用完，不能再增加新的编号";
        QTest::newRow("classes") << "001001"
                                 << "班级已经用完，不能再增加新的编号";
    }
    void fullLevelNamesItself() {
        QFETCH(QString, parent);
        QFETCH(QString, message);
        grantStudents(Yes);
        const QString prefix = parent == "G001" ? QString() : parent;
        for (int length = 3; length <= prefix.size(); length += 3)
            m_db->exec("INSERT INTO QV_YEAR_CLASS_TABLE (YEAR_CLASS_ID, PRIOR_ID, YEAR_CLASS_NAME, ORDER_ID) "
                       "VALUES ('" +
                       prefix.left(length) + "', '" +
                       (length == 3 ? QString("G001") : prefix.left(length - 3)) + "', '上级" +
                       QString::number(length) + "', 1)");
        m_db->exec(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 999) "
            "INSERT OR IGNORE INTO QV_YEAR_CLASS_TABLE (YEAR_CLASS_ID, PRIOR_ID, YEAR_CLASS_NAME, ORDER_ID) "
            "SELECT '" +
            prefix + "' || SUBSTR('00' || i, -3), '" + parent + "', '节点' || i, i FROM n");
        MessageRecorder messages;
        open({.year = prefix.isEmpty() ? QString() : prefix.left(3)});
        if (!prefix.isEmpty())
            select(prefix);
        WhenModal<TYearClassForm>([](TYearClassForm* editor) {
            QVERIFY(!editor->QyYearClass->Editing());
            click(editor->button_close);
        });
        TestInput::part<QAction>(m_form.get(), "MenuItem1")->trigger();
        QVERIFY2(messages.texts().contains(message), qPrintable(messages.texts().join('|')));
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_YEAR_CLASS_TABLE WHERE PRIOR_ID = '" + parent + "'"),
                 999);
    }

    // A new year, grade or class never takes a code that rows still name, left by a node that
    // another copy of the program or an older version deleted: the new node would take them over.
    void newNodePassesOverCodesStillNamed_data() {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("code");
        QTest::newRow("students of a class")
            << "001001"
            << "INSERT INTO QV_STUDENTS_TABLE (STUDENTS_RECORD_ID, YEAR_CLASS_ID) VALUES ('E9', '001001003')"
            << "001001004";
        QTest::newRow("a class's teacher") << "001001"
                                           << "INSERT INTO QV_STUDENTS_EMPLOYEE_TABLE (STUDENTS_EMPLOYEE_ID, "
                                              "YEAR_CLASS_ID) VALUES ('C9', '001001005')"
                                           << "001001006";
        QTest::newRow("a class's note")
            << "001001"
            << "INSERT INTO QV_CLASS_NOTE_TABLE (YEAR_CLASS_ID, CLASS_NOTE) VALUES ('001001004', '班会')"
            << "001001005";
        QTest::newRow("a class's document") << "001001"
                                            << "INSERT INTO QV_CLASS_MASTER_FILE_TABLE (FILE_RECORD_ID, "
                                               "YEAR_CLASS_ID) VALUES ('F9', '001001007')"
                                            << "001001008";
        QTest::newRow("students below a grade")
            << "001"
            << "INSERT INTO QV_STUDENTS_TABLE (STUDENTS_RECORD_ID, YEAR_CLASS_ID) VALUES ('E9', '001004001')"
            << "001005";
        QTest::newRow("a year's field catalogue") << "G001"
                                                  << "INSERT INTO SYS_STUDENTS_FIELD_TABLE (YEAR_CLASS_ID, "
                                                     "FIELD_NAME, FIELD_DISPLAY_NAME) VALUES ('003', "
                                                     "'STUDENTS_NAME', '姓名')"
                                                  << "004";
        QTest::newRow("a class of another grade names none")
            << "001001"
            << "INSERT INTO QV_STUDENTS_TABLE (STUDENTS_RECORD_ID, YEAR_CLASS_ID) VALUES ('E9', '001002009')"
            << "001001003";
    }
    void newNodePassesOverCodesStillNamed() {
        QFETCH(QString, parent);
        QFETCH(QString, left);
        QFETCH(QString, code);
        grantStudents(Yes);
        addClasses();
        m_db->exec(left);
        MessageRecorder messages;
        TStudentsForm& form = open({.year = parent == "G001" ? QString() : QString("001")});
        if (parent != "G001")
            select(parent);
        whenNodeEditor("新节点");
        TestInput::part<QAction>(&form, "MenuItem1")->trigger();
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('|')));
        QCOMPARE(m_db->value("SELECT YEAR_CLASS_ID FROM QV_YEAR_CLASS_TABLE WHERE YEAR_CLASS_NAME = '新节点'")
                     .toString(),
                 code);
    }

    // A renamed class is the selected node under its new name: the import asks for it, and a
    // new student's editor is titled with it.
    void renamedClassIsFollowed() {
        grantStudents(Yes);
        addSchool();
        MessageRecorder messages;
        TStudentsForm& form = open({"001"});
        select("001001002");
        whenNodeEditor("三班");
        TestInput::part<QAction>(&form, "MenuItem2")->trigger();
        QCOMPARE(form.Tree()->FindNodeByKey("001001002")->text(0), QString("三班"));

        m_db->exec(
            "INSERT INTO QV_INTO_STUDENTS_FIELD_TABLE (YEAR_CLASS_ID, TABLE_FIELD_NAME, EXCEL_FIELD_NAME, "
            "FIELD_ORDER) VALUES ('001', 'STUDENTS_NAME', ' 姓名 ', 0)");
        WhenModal<TSelectStudentsExcelIntoForm>([](TSelectStudentsExcelIntoForm* importer) {
            QVERIFY(importer->OpenWorkbook(TestDataPath("sheets/import-class.xlsx")));
            WhenModal<TSelectStudentsExcelFieldForm>(
                [](TSelectStudentsExcelFieldForm* map) { click(map->Button_ok); });
            click(importer->Button_ok);
            click(importer->Button_Close);
        });
        messages.answer({false});
        click(form.button_cancel);
        QCOMPARE(messages.last(), QString("班级: 三班\n\r是否开始导入 ?"));

        QString title;
        WhenModal<TEditStudentsForm>([&title](TEditStudentsForm* editor) {
            title = editor->Label2400->Caption();
            editor->ShowDataSet->CancelRecord();
            editor->done(0);
        });
        click(form.button_add);
        QCOMPARE(title, QString("三班"));
    }

    // The pictures and documents buttons go with the edit right; the lists they open add,
    // replace and delete only with the add right.
    void attachmentButtonsFollowTheRights_data() {
        QTest::addColumn<QString>("add");
        QTest::addColumn<QString>("edit");
        QTest::newRow("add and edit") << Yes << Yes;
        QTest::newRow("edit only") << "否" << Yes;
        QTest::newRow("add only") << Yes << "否";
    }
    void attachmentButtonsFollowTheRights() {
        QFETCH(QString, add);
        QFETCH(QString, edit);
        m_db->grant("U01", "学生资料录入编辑", {.Add = add, .Edit = edit, .Browse = "是"});
        addSchool();
        TStudentsForm& form = open({"001"});
        select("001001001");
        for (QToolButton* button : {TestInput::part<QToolButton>(&form, "SpeedButton5"),
                                    TestInput::part<QToolButton>(&form, "SpeedButton6")}) {
            QCOMPARE(button->isEnabled(), edit == Yes);
            if (!button->isEnabled()) {
                DialogRefuser refuser;
                click(button);
                QTest::qWait(50);
                QCOMPARE(refuser.opened(), 0);
                continue;
            }
            int opened = 0;
            WhenModal<TSelectAttachmentForm>([&opened, add](TSelectAttachmentForm* list) {
                ++opened;
                for (QPushButton* change : {list->button_add, list->button_edit, list->button_delete})
                    QCOMPARE(change->isVisibleTo(list) && change->isEnabled(), add == Yes);
                list->reject();
            });
            click(button);
            QCOMPARE(opened, 1);
        }
    }

    // The list's 合计 footer stands between the rows and the horizontal scroll bar, with the
    // columns as the school year has them and again after the designer closed with a change.
    void footerAboveTheScrollBar() {
        grantStudents(Yes);
        addSchool();
        TStudentsForm& form = open({"001"});
        select("001001001");
        const auto check = [&form](const char* when) {
            TQVNDBGrid* grid = form.Grid();
            grid->setColumnWidth(3, 3000);
            QApplication::processEvents();
            auto* footer = grid->findChild<TQVGridFooter*>();
            QVERIFY(footer);
            QVERIFY2(footer->isVisible() && footer->height() > 0, when);
            QScrollBar* bar = grid->horizontalScrollBar();
            QVERIFY2(bar->isVisible(), when);
            const QRect barAt(bar->mapTo(grid, QPoint(0, 0)), bar->size());
            QVERIFY2(footer->geometry().bottom() < barAt.top() &&
                         footer->geometry().top() > grid->viewport()->geometry().top(),
                     qPrintable(QString("%1: footer %2..%3, bar from %4")
                                    .arg(when)
                                    .arg(footer->geometry().top())
                                    .arg(footer->geometry().bottom())
                                    .arg(barAt.top())));
        };
        check("opened");
        WhenModal<TSetStudentsFieldForm>([](TSetStudentsFieldForm* designer) {
            designer->Changed = true;
            designer->done(0);
        });
        click(form.Button_Other);
        select("001001002");
        select("001001001");
        check("after the designer");
    }

    // A find stays over a change in the designer while the field it was made on stays: 父母姓名
    // taken off its slot (its column emptied) and 爱好 put on that column drops a find made on
    // 父母姓名, and the list, read again once 李四's 爱好 is typed, chooses no student by 爱好:
    // the line over it reads "查找条件：" alone. A find on 姓名, which the change left as it was,
    // stays.
    void designerChangeDropsAFindOnTheFieldItTookOff_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("a find on 父母姓名, taken off") << "父母姓名"
                                                       << "张大山"
                                                       << "查找条件：" << QStringList{"张三", "李四", "王五"};
        QTest::newRow("a find on 姓名, left as it was") << "姓名"
                                                        << "李四"
                                                        << "查找条件： 姓名 等于 李四" << QStringList{"李四"};
    }
    void designerChangeDropsAFindOnTheFieldItTookOff() {
        QFETCH(QString, field);
        QFETCH(QString, value);
        grantStudents(Yes);
        addSchool();
        m_db->exec(
            "UPDATE QV_STUDENTS_TABLE SET STUDENTS_TEXT_FIELD3 = '张大山' WHERE STUDENTS_RECORD_ID = 'E1'");
        MessageRecorder messages;
        TStudentsForm& form = open({"001"});
        select("001001001");
        FindAnswer::whenFoundEqual(field, value);
        WhenModal<TSelectItemForm>([](TSelectItemForm* sort) { click(sort->Button_ok); });
        click(form.button_find);
        const auto* findTitle = TestInput::part<TQV3DLabel>(&form, "QV3DLabel1");
        QCOMPARE(findTitle->Caption(), "查找条件： " + field + " 等于 " + value);

        messages.answer({true});
        WhenModal<TSetStudentsFieldForm>([](TSetStudentsFieldForm* designer) {
            QCOMPARE(designer->SpeedButton(6)->text(), QString("父母姓名"));
            for (const SlotAnswer& answer :
                 {SlotAnswer{"", QString(), QString()}, SlotAnswer{"爱好", "3字符字段", QString()}}) {
                WhenModal<TSelectStudentsFieldForm>([answer](TSelectStudentsFieldForm* dialog) {
                    FillSlotDialog(dialog, answer);
                    click(dialog->Button_ok);
                });
                click(designer->SpeedButton(6));
            }
            click(designer->Button_Close);
        });
        click(form.Button_Other);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_STUDENTS_FIELD_TABLE WHERE FIELD_NAME = "
                             "'STUDENTS_TEXT_FIELD3' AND FIELD_DISPLAY_NAME = '爱好'"),
                 1);
        m_db->exec(
            "UPDATE QV_STUDENTS_TABLE SET STUDENTS_TEXT_FIELD3 = '张大山' WHERE STUDENTS_RECORD_ID = 'E2'");
        select("001001002");
        select("001001001");
        QTEST(findTitle->Caption(), "caption");
        QStringList listed;
        for (int row = 0; row < form.Query->RecordCount(); ++row)
            listed << form.Query->RowText(row, form.Query->FieldByName("STUDENTS_NAME"));
        listed.sort();
        QTEST(listed, "listed");
    }

    // Every tool button of the window is wide enough for its whole caption.
    void toolButtonsShowTheirCaptions() {
        grantStudents(Yes);
        addSchool();
        TStudentsForm& form = open({"001"});
        QCOMPARE(form.button_cancel->text(), QString("导入Excel"));
        for (QToolButton* button : form.ToolBar1->findChildren<QToolButton*>()) {
            if (!button->isVisibleTo(&form))
                continue;
            const int text = button->fontMetrics().horizontalAdvance(button->text());
            QVERIFY2(button->width() >= button->sizeHint().width() && button->width() > text,
                     qPrintable(button->objectName() + ": " + button->text()));
        }
    }

    void deletingNodes() {
        grantStudents(Yes);
        addSchool();
        MessageRecorder messages;
        TStudentsForm& form = open({"001"});
        // A class's note, documents and teachers go with it; its files after the commit.
        m_db->exec(
            "INSERT INTO QV_CLASS_NOTE_TABLE (YEAR_CLASS_ID, CLASS_NOTE) VALUES ('001001002', '班会')");
        m_db->exec(
            "INSERT INTO QV_CLASS_MASTER_FILE_TABLE (FILE_RECORD_ID, YEAR_CLASS_ID, FILE_TITLE_NAME) VALUES "
            "('F1', '001001002', 'a.doc')");
        m_db->exec("INSERT INTO QV_STUDENTS_EMPLOYEE_TABLE (YEAR_CLASS_ID, STUDENTS_EMPLOYEE_NAME, "
                   "STUDENTS_EMPLOYEE_ID) "
                   "VALUES ('001001002', '赵老师', 'C1')");
        // The teacher's document and picture go with the teacher.
        m_db->exec(
            "INSERT INTO QV_STUDENTS_EMPLOYEE_MASTER_FILE_TABLE (FILE_RECORD_ID, STUDENTS_EMPLOYEE_ID, "
            "FILE_TITLE_NAME) VALUES ('T1', 'C1', 'b.doc');"
            "INSERT INTO QV_STUDENTS_EMPLOYEE_MASTER_PICTURE_TABLE (PICTURE_RECORD_ID, STUDENTS_EMPLOYEE_ID, "
            "PICTURE_TITLE_NAME) VALUES ('T2', 'C1', 'b.jpg')");
        const QString attachment = m_db->dataFolder() + "/DataFile/F1";
        const QStringList teacherFiles{m_db->dataFolder() + "/DataFile/T1",
                                       m_db->dataFolder() + "/DataFile/T2"};
        for (const QString& path : QStringList{attachment} + teacherFiles) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }

        select("001001001");
        TestInput::part<QAction>(&form, "MenuItem3")->trigger();
        QCOMPARE(messages.last(), QString("该学年班级(节点)还有学生资料，不能删除"));
        select("001001");
        messages.clear();
        TestInput::part<QAction>(&form, "MenuItem3")->trigger();
        QCOMPARE(messages.last(), QString("请先删除该学年班级(节点)的下级学年班级(节点)"));

        select("001001002");
        messages.answer({false});
        TestInput::part<QAction>(&form, "MenuItem3")->trigger();
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_YEAR_CLASS_TABLE WHERE YEAR_CLASS_ID = '001001002'"),
                 1);
        messages.answer({true});
        TestInput::part<QAction>(&form, "MenuItem3")->trigger();
        QCOMPARE(messages.last(), QString("是否删除学年班级：二班 ?"));
        QCOMPARE(messages.messages().last().kind, TMessageKind::DeleteQuestion);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_YEAR_CLASS_TABLE WHERE YEAR_CLASS_ID = '001001002'"),
                 0);
        QVERIFY(!form.Tree()->FindNodeByKey("001001002"));
        for (const char* table :
             {"QV_CLASS_NOTE_TABLE", "QV_CLASS_MASTER_FILE_TABLE", "QV_STUDENTS_EMPLOYEE_TABLE",
              "QV_STUDENTS_EMPLOYEE_MASTER_FILE_TABLE", "QV_STUDENTS_EMPLOYEE_MASTER_PICTURE_TABLE"})
            QCOMPARE(m_db->count(QString("SELECT COUNT(*) FROM %1").arg(table)), 0);
        QVERIFY(!QFile::exists(attachment));
        for (const QString& path : teacherFiles)
            QVERIFY2(!QFile::exists(path), qPrintable(path));
    }

    // A school year deleted takes its catalogue and the users' layouts of it, so that a new
    // year under the freed code starts from the defaults: the score sheet and the layouts of the
    // score list and of the statistics' two grids go too, and the import's column map. The other
    // year keeps all of its own.
    void deletingAYear() {
        grantStudents(Yes);
        MessageRecorder messages;
        m_db->exec(
            "INSERT INTO QV_YEAR_CLASS_TABLE (YEAR_CLASS_ID, PRIOR_ID, YEAR_CLASS_NAME, ORDER_ID) VALUES "
            "('001', 'G001', '2026学年', 1), ('002', 'G001', '2027学年', 2)");
        TStudentsForm& form = open({"002"});
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_STUDENTS_FIELD_TABLE WHERE YEAR_CLASS_ID = '002'"), 9);
        m_db->exec(
            "INSERT INTO SYS_STUDENTS_DBGRID_TABLE (USE_ID, FORM_NAME, DBGRID_NAME, FIELD_NAME, FIELD_WIDTH) "
            "VALUES ('U01', '002', 'DBGrid1', 'STUDENTS_ID', 20)");
        // What a year keeps under its code besides, by the year's code in place of '#'.
        const QStringList kept{
            "SYS_STUDENTS_SUBJECT_FIELD_TABLE WHERE YEAR_CLASS_ID = '#'",
            "SYS_SELECT_STUDENTS_SUBJECT_TABLE WHERE FORM_NAME = 'SelectStudentsSubjectForm#'",
            "SYS_STUDENTS_SUBJECT_SUM_TABLE WHERE FORM_NAME = '#1'",
            "SYS_STUDENTS_SUBJECT_SUM_TABLE WHERE FORM_NAME = '#2'",
            "QV_INTO_STUDENTS_FIELD_TABLE WHERE YEAR_CLASS_ID = '#'"};
        for (const QString year : {"001", "002"}) {
            m_db->exec(
                QString("INSERT INTO SYS_STUDENTS_SUBJECT_FIELD_TABLE (YEAR_CLASS_ID, FIELD_NAME) VALUES "
                        "('#', 'SUBJECT_NUMBER_FIELD1');"
                        "INSERT INTO SYS_SELECT_STUDENTS_SUBJECT_TABLE (USE_ID, FORM_NAME, DBGRID_NAME, "
                        "FIELD_NAME) VALUES ('U01', 'SelectStudentsSubjectForm#', 'DBGrid1', 'X');"
                        "INSERT INTO SYS_STUDENTS_SUBJECT_SUM_TABLE (USE_ID, FORM_NAME, DBGRID_NAME, "
                        "FIELD_NAME) VALUES ('U01', '#1', 'DBGrid1', 'X'), ('U01', '#2', 'DBGrid2', 'X');"
                        "INSERT INTO QV_INTO_STUDENTS_FIELD_TABLE (YEAR_CLASS_ID, TABLE_FIELD_NAME, "
                        "EXCEL_FIELD_NAME) VALUES ('#', 'STUDENTS_NAME', '姓名')")
                    .replace('#', year));
        }
        select("001");
        select("002");
        messages.answer({true});
        // The list moves on to the other year, which asks for its order.
        WhenModal<TSelectItemForm>([](TSelectItemForm* sort) { click(sort->Button_ok); });
        TestInput::part<QAction>(&form, "MenuItem3")->trigger();
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_STUDENTS_FIELD_TABLE WHERE YEAR_CLASS_ID = '002'"), 0);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_STUDENTS_DBGRID_TABLE WHERE FORM_NAME = '002'"), 0);
        for (const QString& rows : kept) {
            QVERIFY2(m_db->count("SELECT COUNT(*) FROM " + QString(rows).replace('#', "002")) == 0,
                     qPrintable(rows));
            QVERIFY2(m_db->count("SELECT COUNT(*) FROM " + QString(rows).replace('#', "001")) == 1,
                     qPrintable(rows));
        }
    }

    // The widths given to the list of a school year that is then deleted are never written under
    // its code, so that a new year under the freed code starts with the default layout.
    void deletedYearKeepsNoLayout() {
        grantStudents(Yes);
        MessageRecorder messages;
        m_db->exec(
            "INSERT INTO QV_YEAR_CLASS_TABLE (YEAR_CLASS_ID, PRIOR_ID, YEAR_CLASS_NAME, ORDER_ID) VALUES "
            "('001', 'G001', '2026学年', 1), ('002', 'G001', '2027学年', 2)");
        TStudentsForm& form = open({"002"});
        select("001");
        select("002");
        form.Grid()->setColumnWidth(2, 150);
        messages.answer({true});
        {
            // The list moves on to the other year, whose sort chooser is closed.
            DialogRefuser refuser;
            TestInput::part<QAction>(&form, "MenuItem3")->trigger();
        }
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_YEAR_CLASS_TABLE WHERE YEAR_CLASS_ID = '002'"), 0);
        m_form.reset();
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_STUDENTS_DBGRID_TABLE WHERE FORM_NAME = '002'"), 0);
    }

    // The layout designer opens on a school year only: at the root (no year chosen at the start)
    // the settings button says so, and no catalogue row is stored under the root's code, which
    // the root's list would take for its own.
    void designerOnlyOnASchoolYear() {
        grantStudents(Yes);
        addSchool();
        MessageRecorder messages;
        TStudentsForm& form = open({.year = QString()});
        QCOMPARE(selectedYear(&form), QString("G00"));
        {
            DialogRefuser refuser;
            click(form.Button_Other);
            QTest::qWait(50);
            QCOMPARE(refuser.opened(), 0);
        }
        QCOMPARE(messages.last(), QStringLiteral("必须先选择一个学年,才能设置该学年的学生资料字段"));
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_STUDENTS_FIELD_TABLE"), 0);

        // On a school year it opens as before.
        select("001");
        DialogRefuser refuser;
        click(form.Button_Other);
        QCOMPARE(refuser.opened(), 1);
    }

    // The rights of the node commands and of the list's buttons.
    void withoutTheAddRight() {
        grantStudents("否");
        addSchool();
        GIsSysUser = false;
        MessageRecorder messages;
        TStudentsForm& form = open({"001"});
        QVERIFY(!TestInput::part<QAction>(&form, "MenuItem1")->isEnabled());
        QVERIFY(!TestInput::part<QFrame>(&form, "Panel5")->isEnabled());
        QVERIFY(!form.button_add->isEnabled());
        QVERIFY(!form.button_close->isEnabled());
        QVERIFY(!form.Button_Other->isVisibleTo(&form));

        // With the add right in the students but not in the years and classes, the node command
        // refuses.
        m_form.reset();
        m_db->exec("UPDATE SYS_RIGHT_TABLE SET ADD_RIGHT = '是' WHERE PROGRAM_ID = 1");
        TStudentsForm& again = open({"001"});
        QAction* addNode = TestInput::part<QAction>(&again, "MenuItem1");
        QVERIFY(addNode->isEnabled());
        addNode->trigger();
        QCOMPARE(messages.last(), QString("您没有学年班级的编辑权限，不能增加新的学年班级"));
    }

    // The order number's prefix: year, grade and class orders; a circle of damaged rows stops
    // after four levels.
    void classNumberPrefix() {
        addSchool();
        QCOMPARE(YearClassNumberPrefix("001001002"), QString("001001002"));
        QCOMPARE(YearClassNumberPrefix("001"), QString("001"));
        QCOMPARE(YearClassNumberPrefix("999"), QString());
        m_db->exec(
            "INSERT INTO QV_YEAR_CLASS_TABLE (YEAR_CLASS_ID, PRIOR_ID, ORDER_ID) VALUES ('X1', 'X2', 7), "
            "('X2', 'X1', 8)");
        QCOMPARE(YearClassNumberPrefix("X1"), QString("008007008007"));
    }

    // F8 and F9 belong to the batch and import buttons here: they do nothing.
    void functionKeys() {
        grantStudents(Yes);
        addSchool();
        TStudentsForm& form = open({"001"});
        bool found = false;
        WhenModal<TQVFindForm>([&found](TQVFindForm* find) {
            found = true;
            click(find->CloseButton);
        });
        QTest::keyClick(&form, Qt::Key_F10);
        QVERIFY(found);
        QTest::keyClick(&form, Qt::Key_F8);
        QTest::keyClick(&form, Qt::Key_F9);
        QVERIFY(!form.Query->Editing());
    }
};

QV_TEST_QVAPP_MAIN(TestStudentsForm)
#include "tst_studentsform.moc"
