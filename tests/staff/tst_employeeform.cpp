/*
 * Drives TEmployeeForm through its widgets and compares what the grid, footer, messages and
 * database tables then show. Qt Test runs init() and cleanup() around each test and each data row,
 * so a row sets up its own tables before it opens the form. A modal dialog holds up the click that
 * opens it, so the answers (WhenModal, whenSortChosen, whenFound and the like) must be registered
 * before that click. Where no dialog may appear, a DialogRefuser counts those opened, and a
 * MessageRecorder collects message texts. The database, main window, form and current user are
 * members inherited from RegisterTest.
 */
#include "staff/EmployeeFormUnit.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestMain.h"

#include "framework/QVApplication.h"
#include "framework/QVEditUnit.h"
#include "framework/QVNDBGrid.h"
#include "framework/SelectDateUnit.h"
#include "platform/db/TDatabase.h"
#include "staff/StaffCatalogue.h"
#include "staff/layout/SetEmployeeFieldFormUnit.h"
#include "tests/staff/EmployeeFixture.h"
#include "tests/support/FindAnswer.h"
#include "tests/support/GridCaptions.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestInput.h"
#include "windowkit/choose/SelectItemQueryFormUnit.h"
#include "windowkit/choose/SetStatusFormUnit.h"
#include "windowkit/find/QVFindFormUnit.h"
#include "windowkit/forms/QV3DLABELUnit.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

// The staff register: its catalogue seeded when empty, the list of a department's sub-tree in
// one state narrowed by the find, the sort choices, the columns the catalogue gives and their
// rebuilding after the layout designer, the colours of changed members and the keys.

using namespace EmployeeFixture;
using namespace TestInput;

namespace {

// Flattens each row to one string in slot order, so the whole table compares with a single
// QStringList. NULL becomes "-", which keeps it apart from an empty string: the sex row ends in
// "-" because it has no sort mark.
QStringList catalogueRows(const TestDatabase& db) {
    QStringList rows;
    QSqlQuery query = db.database().exec(
        "SELECT FIELD_ORDER, FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, FIELD_FIND_TYPE, FIELD_WIDTH, "
        "FIELD_DISPLAY_WIDTH, FIELD_ORDER_TYPE FROM SYS_EMPLOYEE_FIELD_TABLE ORDER BY FIELD_ORDER");
    while (query.next()) {
        QStringList values;
        // The 8 must match the number of columns selected above, since the values are read by
        // position.
        for (int i = 0; i < 8; ++i)
            values << (query.value(i).isNull() ? QStringLiteral("-") : query.value(i).toString());
        rows << values.join(' ');
    }
    return rows;
}

// Finds a column by its heading, so the tests don't depend on positions. The model is asked, so
// hidden columns count too; the first match wins, and an unknown heading gives -1.
int columnOf(const TQVNDBGrid* grid, const QString& heading) {
    for (int column = 0; column < grid->model()->columnCount(); ++column)
        if (grid->model()->headerData(column, Qt::Horizontal).toString() == heading)
            return column;
    return -1;
}

// The find window answered with one condition: the field, then a typed value or, for the
// birthday, the date picked through the value box's button; a sort choice follows.
void whenFound(const QString& field, const QString& value) {
    if (field != QStringLiteral("教师生日")) {
        FindAnswer::whenFoundEqual(field, value);
        return;
    }
    // The captures are copies because the callback runs after whenFound has returned, when
    // references to its parameters would dangle.
    WhenModal<TQVFindForm>([field, value](TQVFindForm* form) {
        FindAnswer::findOne(form, field, [form, value] {
            // The picker's answer has to be waiting before the button is clicked, because that
            // click opens the picker modally and comes back after it has closed. The value must be
            // an ISO date such as 2010-03-15.
            WhenModal<TDateForm>([value](TDateForm* picker) {
                picker->Calendar->setSelectedDate(QDate::fromString(value, Qt::ISODate));
                QTest::mouseClick(picker->button_ok, Qt::LeftButton);
            });
            QTest::mouseClick(form->DateEdit->Button(), Qt::LeftButton);
        });
    });
}

} // namespace

// QObject stays the first base, as moc requires.
class TestEmployeeForm : public QObject, RegisterTest {
    Q_OBJECT

private Q_SLOTS:
    // The catalogue rows below depend on this fresh start: "one row" inserts a single field and
    // expects to find exactly that one.
    void init() { openSchool(); }
    void cleanup() { closeSchool(); }

    // An empty catalogue receives the twenty default rows when the register opens; one with
    // any row is left as it is; a seed that fails half-way writes nothing and the register
    // does not open.
    void catalogueSeededWhenEmpty_data() {
        // "before" is one SQL statement run ahead of the form, "after" the table expected at the
        // end, and "opens" whether the constructor should succeed.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<bool>("opens");
        // Slots need not be contiguous: the defaults fill 1 to 19 and then 37, which makes twenty
        // rows. columnsFollowTheCatalogue uses that gap when it moves a field to slot 20.
        QTest::newRow("empty") << QString()
                               << QStringList{"1 EMPLOYEE_ID 教师编号 String T 13 10 是",
                                              "2 EMPLOYEE_NAME 教师姓名 String T 20 10 是",
                                              "3 EMPLOYEE_SEX 性别 String B 50 4 -",
                                              "4 EMPLOYEE_BIRTHDAY 出生日期 String D 0 10 是",
                                              "5 EMPLOYEE_CARD_ID 身份证号 String T 50 20 -",
                                              "6 EMPLOYEE_TEXT_FIELD1 籍贯 String DT 50 20 -",
                                              "7 EMPLOYEE_TEXT_FIELD2 民族 String DT 50 20 -",
                                              "8 EMPLOYEE_TEXT_FIELD3 文化水平 String DT 50 20 -",
                                              "9 EMPLOYEE_TEXT_FIELD4 技术职称 String DT 50 20 -",
                                              "10 EMPLOYEE_TEXT_FIELD5 工作职务 String DT 50 20 -",
                                              "11 EMPLOYEE_DATE_FIELD1 进单位日期 Date D 0 10 是",
                                              "12 EMPLOYEE_TEXT_FIELD6 是否签合同 String DT 50 20 -",
                                              "13 EMPLOYEE_DATE_FIELD2 合同起日 Date D 0 10 是",
                                              "14 EMPLOYEE_DATE_FIELD3 合同止日 Date D 0 10 是",
                                              "15 EMPLOYEE_TEXT_FIELD8 联系电话 String T 50 20 -",
                                              "16 EMPLOYEE_NUMBER_FIELD1 养老保险 Float T 0 10 是",
                                              "17 EMPLOYEE_NUMBER_FIELD2 医疗保险 Float T 0 10 是",
                                              "18 EMPLOYEE_NUMBER_FIELD3 基本工资 Float T 0 10 是",
                                              "19 EMPLOYEE_NUMBER_FIELD4 职务津贴 Float T 0 10 是",
                                              "37 EMPLOYEE_TEXT_NOTE 备注 String T 160 80 -"}
                               << true;
        // The caption 姓名 differs from the default 教师姓名, so a seed that overwrote or added to the
        // existing row would show up in the comparison.
        QTest::newRow("one row")
            << "INSERT INTO SYS_EMPLOYEE_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME, "
               "FIELD_TYPE, FIELD_WIDTH, FIELD_DISPLAY_WIDTH, FIELD_FIND_TYPE, FIELD_ORDER, "
               "FIELD_ORDER_TYPE) VALUES ('EMPLOYEE_NAME', '姓名', 'String', 20, 10, 'T', 2, '是')"
            << QStringList{"2 EMPLOYEE_NAME 姓名 String T 20 10 是"} << true;
        // The trigger refuses one default row and lets the others in. ABORT undoes just the
        // failing statement, so the empty table expected here also requires the seed to take back
        // the rows inserted before it.
        QTest::newRow("failing half-way")
            << "CREATE TRIGGER REFUSE_NOTE BEFORE INSERT ON SYS_EMPLOYEE_FIELD_TABLE WHEN "
               "NEW.FIELD_NAME = 'EMPLOYEE_TEXT_NOTE' BEGIN SELECT RAISE(ABORT, 'refused'); END"
            << QStringList() << false;
    }
    void catalogueSeededWhenEmpty() {
        QFETCH(QString, before);
        QFETCH(QStringList, after);
        QFETCH(bool, opens);
        // One statement, a trigger's body included.
        if (!before.isEmpty())
            m_db->database().exec(before);
        if (opens) {
            TEmployeeForm& form = open();
            QVERIFY(form.Query->Active());
        } else {
            // Created ahead of the constructor so that a dialog opened while it fails is counted.
            // The form is a local because no usable object remains after the throw.
            DialogRefuser refuser;
            QVERIFY_THROWS_EXCEPTION(std::exception, TEmployeeForm form(m_main.get()));
            QCOMPARE(refuser.opened(), 0);
        }
        // Read on both paths; after a failed opening this is the check that nothing was written.
        QCOMPARE(catalogueRows(*m_db), after);
    }

    // The members of the selected department and every department below it, in the chosen
    // state, narrowed by the find (the birthday by month and day in any year), by order number.
    void listFilters_data() {
        // "node" is the department code to select, "departed" switches the list to the other
        // state, and an empty "findField" skips the find.
        QTest::addColumn<QString>("node");
        QTest::addColumn<bool>("departed");
        QTest::addColumn<QString>("findField");
        QTest::addColumn<QString>("findValue");
        QTest::addColumn<QStringList>("names");
        const QString none;
        // One member can appear at several levels: 孙七 is listed for 001001001001 and again for
        // 001001, 001 and G001, which shows that a department brings in those below it.
        QTest::newRow("school, serving")
            << "G001" << false << none << none << QStringList{"赵六", "李四", "张三", "孙七", "吴九"};
        QTest::newRow("school, departed") << "G001" << true << none << none << QStringList{"王五", "周八"};
        QTest::newRow("sub-tree, serving")
            << "001" << false << none << none << QStringList{"李四", "张三", "孙七"};
        QTest::newRow("sub-tree, departed") << "001" << true << none << none << QStringList{"王五", "周八"};
        QTest::newRow("group") << "001001" << false << none << none << QStringList{"张三", "孙七"};
        QTest::newRow("fourth level") << "001001001001" << false << none << none << QStringList{"孙七"};
        QTest::newRow("nobody departed") << "003" << true << none << none << QStringList();
        // One picked date has to list three members, and the next row finds 王五 with the same day
        // in 1999, so the year given plays no part.
        QTest::newRow("birthday, any year") << "G001" << false << "教师生日"
                                            << "2010-03-15" << QStringList{"张三", "孙七", "吴九"};
        QTest::newRow("birthday, departed") << "001" << true << "教师生日"
                                            << "1999-03-15" << QStringList{"王五"};
        // One day later the list changes from 王五 to 周八, so neighbouring days are kept apart.
        QTest::newRow("birthday, next day") << "G001" << true << "教师生日"
                                            << "2024-03-16" << QStringList{"周八"};
        QTest::newRow("home province") << "G001" << false << "籍贯"
                                       << "江苏" << QStringList{"张三", "孙七"};
        // The find narrows the selected department and does not replace it, so the list stays
        // within 001.
        QTest::newRow("home province in a sub-tree") << "001" << false << "籍贯"
                                                     << "浙江" << QStringList{"李四"};
    }
    void listFilters() {
        QFETCH(QString, node);
        QFETCH(bool, departed);
        QFETCH(QString, findField);
        QFETCH(QString, findValue);
        QFETCH(QStringList, names);
        MessageRecorder messages;
        TEmployeeForm& form = open();
        if (departed) {
            // Both answers are registered first because the one click on SpeedButton1 leads to the
            // state chooser and then the sort chooser. Choice 2 is the departed state and sort
            // choice 1 the order number.
            DeptFixture::whenChoice(2);
            whenSortChosen(1);
            TestInput::clickButton(&form, "SpeedButton1");
            QCOMPARE(TestInput::part<QToolButton>(&form, "SpeedButton1")->text(),
                     QStringLiteral("显示离职教师"));
        }
        {
            // Another department keeps the order chosen.
            DialogRefuser refuser;
            // The refuser lives in this block alone, so it is gone before the find below opens
            // dialogs on purpose.
            select(node);
            QCOMPARE(refuser.opened(), 0);
        }
        if (!findField.isEmpty()) {
            whenFound(findField, findValue);
            whenSortChosen(1);
            click(form.button_find);
            // The title names the condition in force, for example 教师生日 followed by 等于; the value
            // after it is not compared.
            const QString findTitle = part<TQV3DLabel>(&form, "QV3DLabel1")->Caption();
            QVERIFY2(findTitle.startsWith(QStringLiteral("查找条件：")) &&
                         findTitle.contains(findField + " 等于 "),
                     qPrintable(findTitle));
        }
        QCOMPARE(listedNames(form), names);
        // The recorder was created before the form, so a message shown while opening fails the
        // test as well, with its text in the output.
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('\n')));
    }

    // The staff number and the identity card are kept apart: the find compares them without the
    // blanks an earlier version stored round some, by each comparison the find offers.
    void findComparesNumbersWithoutBlanks_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("comparison");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("names");
        // Compared as stored, "T01 " would differ from "T01": 李四 would be missing here and would
        // wrongly appear in the "not equal" row.
        QTest::newRow("number equal, stored with a blank after it") << "教师编号"
                                                                    << "等于"
                                                                    << "T01" << QStringList{"李四"};
        QTest::newRow("number equal, stored with a full-width blank before it")
            << "教师编号"
            << "等于"
            << "T02" << QStringList{"赵六"};
        QTest::newRow("number not equal") << "教师编号"
                                          << "不等于"
                                          << "T01" << QStringList{"赵六", "张三", "孙七", "吴九"};
        // Without the trimming 赵六 would drop out: the full-width blank before T02 sorts after the
        // letter T, so the stored text would count as greater than T02. For the same reason it
        // would wrongly appear under "at least T03".
        QTest::newRow("number at most") << "教师编号"
                                        << "小于等于"
                                        << "T02" << QStringList{"赵六", "李四"};
        QTest::newRow("number at least") << "教师编号"
                                         << "大于等于"
                                         << "T03" << QStringList{"张三", "孙七", "吴九"};
        // 相似 matches inside the number: 01 is found in T01 although the text begins with T.
        QTest::newRow("number like") << "教师编号"
                                     << "相似"
                                     << "01" << QStringList{"李四"};
        QTest::newRow("card equal, stored between blanks") << "身份证号"
                                                           << "等于"
                                                           << "320101198003150011" << QStringList{"张三"};
    }
    void findComparesNumbersWithoutBlanks() {
        QFETCH(QString, field);
        QFETCH(QString, comparison);
        QFETCH(QString, value);
        QFETCH(QStringList, names);
        // The stored values are changed before the form opens, so its first list already reads
        // them. E02 is 李四, E04 赵六 and E01 张三.
        m_db->exec("UPDATE QV_EMPLOYEE_TABLE SET EMPLOYEE_ID = 'T01 ' WHERE EMPLOYEE_RECORD_ID = 'E02'");
        // U+3000 is not an ordinary space, and SQL's plain TRIM leaves it in place, so this row
        // needs more than that function's default.
        m_db->database().exec("UPDATE QV_EMPLOYEE_TABLE SET EMPLOYEE_ID = ? WHERE EMPLOYEE_RECORD_ID = 'E04'",
                              {QStringLiteral("\u3000T02")});
        m_db->exec("UPDATE QV_EMPLOYEE_TABLE SET EMPLOYEE_CARD_ID = ' 320101198003150011 ' WHERE "
                   "EMPLOYEE_RECORD_ID = 'E01'");
        MessageRecorder messages;
        TEmployeeForm& form = open();
        FindAnswer::whenFound(field, comparison, value);
        whenSortChosen(1);
        click(form.button_find);
        QCOMPARE(listedNames(form), names);
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('\n')));
    }

    // The sort chooser comes with the first list and after every find or state change: a
    // choice orders the list, closing it orders by staff number; a catalogue without sort keys
    // asks nothing.
    void sortOrder_data() {
        QTest::addColumn<bool>("sortKeys");
        QTest::addColumn<int>("choice");
        QTest::addColumn<QStringList>("names");
        // The choice is the position in the sort captions counted from 1: 1 is 排列序号, 3 is 教师姓名 and
        // 10 is 基本工资. 0 closes the chooser, and -1 stands in the row that never uses it.
        QTest::newRow("by order number") << true << 1 << QStringList{"赵六", "李四", "张三", "孙七", "吴九"};
        // Names sort by character code, not by pronunciation: 吴 (U+5434), 孙 (U+5B59), 张 (U+5F20),
        // 李 (U+674E), 赵 (U+8D75).
        QTest::newRow("by name") << true << 3 << QStringList{"吴九", "孙七", "张三", "李四", "赵六"};
        QTest::newRow("by basic pay") << true << 10 << QStringList{"孙七", "李四", "张三", "吴九", "赵六"};
        QTest::newRow("closed") << true << 0 << QStringList{"李四", "赵六", "张三", "孙七", "吴九"};
        QTest::newRow("no sort keys") << false << -1 << QStringList{"李四", "赵六", "张三", "孙七", "吴九"};
    }
    void sortOrder() {
        QFETCH(bool, sortKeys);
        QFETCH(int, choice);
        QFETCH(QStringList, names);
        if (!sortKeys) {
            // Writes the default fields without FIELD_ORDER_TYPE, the column whose 是 marks a sort
            // key. This must come before the form is built: a catalogue that already has rows is
            // not seeded, so the marks stay absent.
            for (const TCatalogueRow& row : StaffCatalogueProfile().Defaults)
                m_db->database().exec(
                    "INSERT INTO SYS_EMPLOYEE_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME, "
                    "FIELD_TYPE, FIELD_WIDTH, FIELD_DISPLAY_WIDTH, FIELD_FIND_TYPE, FIELD_ORDER) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?)",
                    {row.FieldName, row.DisplayName, row.FieldType, row.Width, row.DisplayWidth, row.FindType,
                     row.Order});
            DialogRefuser refuser;
            // Built directly because open() is there to answer the sort chooser, and in this case
            // none may appear.
            m_form = std::make_unique<TEmployeeForm>(m_main.get());
            m_form->show();
            QCOMPARE(refuser.opened(), 0);
        } else {
            open(choice);
        }
        QCOMPARE(listedNames(*m_form), names);
        if (!sortKeys)
            return;
        // The chooser again after a state change; the choice holds for the other state.
        DeptFixture::whenChoice(2);
        // Answers with the order number whatever the row chose at first, so the list expected
        // afterwards is the same for each row with sort keys.
        whenSortChosen(1);
        TestInput::clickButton(m_form.get(), "SpeedButton1");
        QCOMPARE(listedNames(*m_form), (QStringList{"王五", "周八"}));
    }

    // The columns: the catalogue's fields in slot order with the department after the name,
    // then the audit columns and the order number; the footer counts the members and sums the
    // numbers. After the designer changed the catalogue the columns, sort choices and captions
    // follow it, every user's stored layout is gone and the same department is listed again.
    void columnsFollowTheCatalogue() {
        TEmployeeForm& form = open();
        select("001");
        // Twenty catalogue fields, the department and five closing columns make 26 captions.
        QCOMPARE(VisibleCaptions(form.Grid()),
                 (QStringList{"教师编号",   "教师姓名", "任职部门", "性别",     "出生日期", "身份证号",
                              "籍贯",       "民族",     "文化水平", "技术职称", "工作职务", "进单位日期",
                              "是否签合同", "合同起日", "合同止日", "联系电话", "养老保险", "医疗保险",
                              "基本工资",   "职务津贴", "备注",     "修改人员", "修改日期", "建档人员",
                              "建档日期",   "排列序号"}));
        const TQVNDBGrid* grid = form.Grid();
        QCOMPARE(grid->FooterText(columnOf(grid, "教师编号")), QStringLiteral("合计:"));
        // The three members of sub-tree 001 are 李四, 张三 and 孙七; their basic pay adds up to 9100.
        // The sum is compared as a number, so trailing decimals in the footer don't matter.
        QCOMPARE(grid->FooterText(columnOf(grid, "教师姓名")), QStringLiteral("3"));
        QCOMPARE(grid->FooterText(columnOf(grid, "基本工资")).toDouble(), 3100.0 + 3200 + 2800);
        QCOMPARE(grid->model()->index(0, columnOf(grid, "任职部门")).data().toString(),
                 QStringLiteral("数学组"));
        // The order number comes first, then the ten fields whose default row carries 是, in slot
        // order. These positions are the choices used in sortOrder.
        QCOMPARE(form.Columns().SortCaptions,
                 (QStringList{"排列序号", "教师编号", "教师姓名", "出生日期", "进单位日期", "合同起日",
                              "合同止日", "养老保险", "医疗保险", "基本工资", "职务津贴"}));
        // The duplicate message is built from the field's caption, so it has to change with the
        // catalogue; it is compared again after the renaming.
        QCOMPARE(form.Query->CheckData()[1].Message, QStringLiteral("教师姓名重复"));

        // Two layouts belong to this register, for different users, and one to another form. After
        // a change the first two must be gone and the third kept.
        m_db->exec(
            "INSERT INTO SYS_EMPLOYEE_DBGRID_TABLE (USE_ID, FORM_NAME, DBGRID_NAME, FIELD_NAME, "
            "FIELD_WIDTH, FIELD_ORDER) VALUES ('U02', 'EmployeeForm', 'DBGrid1', 'EMPLOYEE_NAME', 90, 1), "
            "('U01', 'EmployeeForm', 'DBGrid1', 'EMPLOYEE_ID', 120, 1), "
            "('U01', 'StudentsForm', 'DBGrid1', 'STUDENTS_ID', 120, 1)");
        // A designer closed without a slot dialog changes nothing.
        bool designed = false;
        // The flag proves that the designer really opened; without it an unchanged table would
        // also pass if the click did nothing.
        WhenModal<TSetEmployeeFieldForm>([&designed](TSetEmployeeFieldForm*) { designed = true; });
        click(form.Button_Other);
        QVERIFY(designed);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_EMPLOYEE_DBGRID_TABLE"), 3);

        WhenModal<TSetEmployeeFieldForm>([this](TSetEmployeeFieldForm* designer) {
            // The designer sees the catalogue the register reads.
            QCOMPARE(designer->FieldDataSet, static_cast<TDataSet*>(m_form->CatalogueQuery()));
            QCOMPARE(designer->FieldDataSet->RecordCount(), 20);
            // What a slot dialog would write.
            m_db->exec("UPDATE SYS_EMPLOYEE_FIELD_TABLE SET FIELD_DISPLAY_NAME = '姓名' WHERE FIELD_NAME = "
                       "'EMPLOYEE_NAME';"
                       "UPDATE SYS_EMPLOYEE_FIELD_TABLE SET FIELD_ORDER = 20 WHERE FIELD_NAME = "
                       "'EMPLOYEE_TEXT_FIELD1';"
                       "DELETE FROM SYS_EMPLOYEE_FIELD_TABLE WHERE FIELD_ORDER > 4 AND FIELD_ORDER < 20");
            // Set by hand because the SQL above goes past the dialogs; this flag tells the
            // register that it has to rebuild.
            designer->Changed = true;
        });
        click(form.Button_Other);
        QVERIFY(!form.BusyPanel()->isVisible());
        // The six remaining fields, the department and the five closing columns give twelve
        // captions.
        QCOMPARE(VisibleCaptions(form.Grid()),
                 (QStringList{"教师编号", "姓名", "任职部门", "性别", "出生日期", "籍贯", "备注", "修改人员",
                              "修改日期", "建档人员", "建档日期", "排列序号"}));
        // No department is selected again here, so the register itself must have kept 001 through
        // the rebuilding.
        QCOMPARE(listedNames(form), (QStringList{"李四", "张三", "孙七"}));
        QCOMPARE(form.Columns().SortCaptions, (QStringList{"排列序号", "教师编号", "姓名", "出生日期"}));
        QCOMPARE(form.Query->CheckData()[1].Message, QStringLiteral("姓名重复"));
        // The shared caption table must follow too, not just the form's own columns.
        QCOMPARE(GEmployeeFieldCaptions.value("EMPLOYEE_NAME"), QStringLiteral("姓名"));
        QCOMPARE(
            m_db->count("SELECT COUNT(*) FROM SYS_EMPLOYEE_DBGRID_TABLE WHERE FORM_NAME = 'EmployeeForm'"),
            0);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_EMPLOYEE_DBGRID_TABLE"), 1);
    }

    // The designer is the administrators' only: the button is hidden from the others, and its
    // command refuses them.
    void designerForAdministratorsOnly() {
        // The false makes this user no administrator. The user is replaced before the form opens
        // because the button's visibility is checked directly after that.
        m_user.emplace(QStringLiteral("U01"), QStringLiteral("教务员"), false);
        grantStaff(*m_db);
        TEmployeeForm& form = open();
        QVERIFY(!form.Button_Other->isVisible());
        DialogRefuser refuser;
        MessageRecorder messages;
        // Calls the button's own click(), which also works on a hidden button, so the command's
        // own refusal is tested apart from the hiding.
        form.Button_Other->click();
        QCOMPARE(messages.texts(), QStringList{"只有系统管理员才能设置"});
        QCOMPARE(refuser.opened(), 0);
    }

    // A member whose state was changed stays in the list, drawn on its own colour until the
    // list is read again; the selected row keeps the selection's background.
    void changedMembersAreColoured() {
        grantStaff(*m_db);
        TEmployeeForm& form = open();
        goTo(form, "E01");
        // In this form button_close opens the state chooser, so its answer is registered before
        // the click.
        WhenModal<TSetStatusForm>([](TSetStatusForm* chooser) {
            choose(chooser->QVComboBox1, QStringLiteral("离职教师"));
            click(chooser->Button_ok);
        });
        click(form.button_close);
        QCOMPARE(listedNames(form), (QStringList{"赵六", "李四", "张三", "孙七", "吴九"}));
        // Leaves 张三, whose row would otherwise show the selection's background in place of the
        // changed colour.
        goTo(form, "E04");
        QApplication::processEvents();
        const QImage image = form.grab().toImage();
        // visualRect() answers in the viewport's coordinates while the picture covers the whole
        // form, so this offset is added to each cell.
        const QPoint origin = form.Grid()->viewport()->mapTo(&form, QPoint(0, 0));
        const int nameColumn = columnOf(form.Grid(), QStringLiteral("教师姓名"));
        const auto rowColour = [&](int row) {
            // Samples at mid-height, three pixels in from the right edge, to meet the background
            // and neither the grid line nor the name.
            const QRect cell = form.Grid()->visualRect(form.Grid()->model()->index(row, nameColumn));
            return image.pixelColor(origin + QPoint(cell.right() - 3, cell.center().y()));
        };
        const QColor changed = TColorToQColor(0xFFD2FF);
        // Row 2 is the changed 张三, row 1 the untouched 李四, and row 0 the selected 赵六.
        QCOMPARE(rowColour(2), changed);
        QVERIFY(rowColour(1) != changed);
        QVERIFY(rowColour(0) != changed);
        image.save(TestFiles::picturePath("qv_employeeform.png"));
        // Read again, the member has left the list of serving staff.
        select("001");
        // The detour through 001 makes this a real change of department, so the list is read from
        // the database again.
        select("G001");
        QCOMPARE(listedNames(form), (QStringList{"赵六", "李四", "孙七", "吴九"}));
    }

    // The function keys press their buttons; save and cancel are hidden and F8 and F9 do
    // nothing; F12 closes.
    void functionKeys_data() {
        // "effect" is either a label this test sets itself (editor, find, print, closed), the text
        // of the message expected, or empty when the key must do nothing.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("effect");
        QTest::newRow("F5") << int(Qt::Key_F5) << "editor add";
        QTest::newRow("F6") << int(Qt::Key_F6) << "editor edit";
        QTest::newRow("F7") << int(Qt::Key_F7) << "请确认是否删除 ?";
        QTest::newRow("F8") << int(Qt::Key_F8) << "";
        QTest::newRow("F9") << int(Qt::Key_F9) << "";
        QTest::newRow("F10") << int(Qt::Key_F10) << "find";
        QTest::newRow("F11") << int(Qt::Key_F11) << "print";
        QTest::newRow("F12") << int(Qt::Key_F12) << "closed";
    }
    void functionKeys() {
        QFETCH(int, key);
        QFETCH(QString, effect);
        grantStaff(*m_db);
        TEmployeeForm& form = open();
        select("001001");
        QString seen;
        // Filled just for the keys that should open no dialog; the others register an answer
        // instead. The delete question of F7 arrives as a recorded message, so it still counts as
        // no dialog.
        std::optional<DialogRefuser> refuser;
        if (effect.startsWith(QLatin1String("editor"))) {
            whenEditor([&seen](TEditEmployeeForm* editor) {
                seen = editor->AddOnShow    ? QStringLiteral("editor add")
                       : editor->EditOnShow ? QStringLiteral("editor edit")
                                            : QStringLiteral("editor browse");
            });
        } else if (effect == QLatin1String("find")) {
            // The find is rejected, so no sort chooser has to be answered after it.
            WhenModal<TQVFindForm>([&seen](TQVFindForm* find) {
                seen = QStringLiteral("find");
                find->reject();
            });
        } else if (effect == QLatin1String("print")) {
            WhenModal<TSelectItemQueryForm>([&seen](TSelectItemQueryForm* question) {
                seen = QStringLiteral("print");
                question->reject();
            });
        } else {
            refuser.emplace();
        }
        MessageRecorder messages;
        // A QPointer turns null when its object is destroyed, which is how the test notices that
        // F12 closed and freed the form.
        const QPointer<TEmployeeForm> watched = &form;
        press(&form, Qt::Key(key));
        QApplication::processEvents();
        // processEvents() does not reliably carry out deleteLater(), so the deferred deletions are
        // sent explicitly; otherwise the closed form could still seem alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (seen.isEmpty() && !messages.texts().isEmpty())
            seen = messages.last();
        // release() gives up the stale pointer without deleting it, since destroying it through
        // m_form would free the form a second time. The global pointer must have been cleared as
        // well.
        if (!watched) {
            // A closed register has freed itself.
            seen = QStringLiteral("closed");
            (void)m_form.release();
            QVERIFY(!GEmployeeForm);
        }
        QCOMPARE(seen, effect);
        if (refuser)
            QCOMPARE(refuser->opened(), 0);
        // Five serving and two departed members: no key may add or remove one, and F7 in
        // particular must not delete without a confirmed question.
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_EMPLOYEE_TABLE"), 7);
    }
};

// Supplies main(). The moc file is included after it because the Q_OBJECT class is declared in a
// source file, not in a header.
QV_TEST_QVAPP_MAIN(TestEmployeeForm)

#include "tst_employeeform.moc"
