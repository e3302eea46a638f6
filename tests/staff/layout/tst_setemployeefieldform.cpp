#include "staff/layout/SetEmployeeFieldFormUnit.h"

#include "framework/QVApplication.h"
#include "framework/QVEditUnit.h"
#include "framework/QVNDBGrid.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSession.h"
#include "staff/StaffCatalogue.h"
#include "staff/StaffWindows.h"
#include "staff/layout/SelectEmployeeFieldFormUnit.h"
#include "tests/records/support/SlotDesignerTest.h"
#include "tests/records/support/SlotDialogInput.h"
#include "tests/staff/EmployeeFixture.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestInput.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

// The staff record layout designer as an administrator uses it, from the staff register's
// "设 置" or on its own over the school's staff catalogue: the slots and previews as the
// catalogue lays them out, each slot defined, renamed, changed or cleared through the staff slot
// dialog, which checks a definition in full before it writes, and the register rebuilt after.

using namespace EmployeeFixture;

namespace {

void click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

QString valueOf(const QString& pair) {
    return pair.section(QLatin1Char('='), 1);
}

QString nameOf(const QString& pair) {
    return pair.section(QLatin1Char('='), 0, 0);
}

QStringList headings(const TQVNDBGrid* grid) {
    QStringList texts;
    const QHeaderView* header = grid->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (!grid->isColumnHidden(column))
            texts << grid->model()->headerData(column, Qt::Horizontal).toString();
    }
    return texts;
}

} // namespace

class TestSetEmployeeFieldForm : public QObject,
                                 RegisterTest,
                                 SlotDesignerTest<TSetEmployeeFieldForm, TSelectEmployeeFieldForm> {
    Q_OBJECT

    // The register's twenty default rows, as it writes them into an empty catalogue.
    void seedCatalogue() { SeedStaffCatalogue(TDatabase::byName(TSession::MainDatabaseName)); }

    // Rows of the catalogue: FIELD_NAME, FIELD_FIND_TYPE, FIELD_DISPLAY_NAME, FIELD_ORDER.
    void addRows(const QStringList& rows) {
        for (const QString& values : rows)
            m_db->exec(QStringLiteral("INSERT INTO SYS_EMPLOYEE_FIELD_TABLE (FIELD_NAME, FIELD_FIND_TYPE, "
                                      "FIELD_DISPLAY_NAME, FIELD_ORDER) VALUES (%1)")
                           .arg(values));
    }

public:
    TestSetEmployeeFieldForm()
        : SlotDesignerTest(QStringLiteral("SYS_EMPLOYEE_FIELD_TABLE")) {}

private Q_SLOTS:
    void init() { openSchool(); }
    void cleanup() {
        closeCatalogue();
        closeSchool();
    }

    // What the staff slot dialog does with each answer on the register's default catalogue: a
    // definition writes the slot's row with the kind's values and moves the field's preview in;
    // a refusal says why, keeps the dialog open and leaves every row as it was. Every message of
    // the dialog, and the sex and birthday kinds as they open and as they are picked anew.
    void definitions_data() {
        definitionColumns();
        const QString direct = DirectInputText();
        const QString choose = ChooseInputText();
        const QString keep;

        QTest::newRow("new text from a value list")
            << 20 << "住址"
            << "7字符字段" << choose << true << ""
            << QStringList{"EMPLOYEE_TEXT_FIELD7=住址/String/50/20/DT/是/20"}
            << "QVDBComboEdit_EMPLOYEE_TEXT_FIELD7=668,90,135";
        QTest::newRow("wide text typed")
            << 21 << "家庭住址"
            << "15字符字段" << direct << false << ""
            << QStringList{"EMPLOYEE_TEXT_FIELD15=家庭住址/String/160/80/T/否/21"}
            << "QVDBEdit_EMPLOYEE_TEXT_FIELD15=63,110,135";
        QTest::newRow("date picked from a list stays a date")
            << 22 << "调入日期"
            << "4日期字段" << keep << false << ""
            << QStringList{"EMPLOYEE_DATE_FIELD4=调入日期/Date/0/10/D/否/22"}
            << "QVDBComboEdit_EMPLOYEE_DATE_FIELD4=264,110,135";
        QTest::newRow("number picked from a list stays typed")
            << 16 << "养老保险" << QString() << choose << true << ""
            << QStringList{"EMPLOYEE_NUMBER_FIELD1=养老保险/Float/0/10/T/是/16"}
            << "QVDBEdit_EMPLOYEE_NUMBER_FIELD1=668,70,135";
        // The sex opens from a value list, its mode locked: saved as it opens, it becomes "DT",
        // which no preview shows, so the fixed-list preview stays where the catalogue put it.
        QTest::newRow("sex as it opens")
            << 3 << "性别" << QString() << keep << false << ""
            << QStringList{"EMPLOYEE_SEX=性别/String/4/2/DT/否/3"} << "QVDBEdit_EMPLOYEE_SEX=466,10,135";
        QTest::newRow("sex picked anew and typed: a fixed list")
            << 3 << "性别"
            << "性别字段" << direct << false << "" << QStringList{"EMPLOYEE_SEX=性别/String/4/2/B/否/3"}
            << "QVDBEdit_EMPLOYEE_SEX=466,10,135";
        QTest::newRow("birthday as it opens") << 4 << "出生日期" << QString() << keep << true << ""
                                              << QStringList{"EMPLOYEE_BIRTHDAY=出生日期/Date/0/10/D/是/4"}
                                              << "QVDBComboEdit_EMPLOYEE_BIRTHDAY=668,10,135";
        QTest::newRow("birthday picked anew and typed: still a date")
            << 4 << "生日"
            << "生日字段" << direct << false << "" << QStringList{"EMPLOYEE_BIRTHDAY=生日/Date/0/10/D/否/4"}
            << "QVDBComboEdit_EMPLOYEE_BIRTHDAY=668,10,135";
        QTest::newRow("identity card") << 5 << "身份证号" << QString() << keep << false << ""
                                       << QStringList{"EMPLOYEE_CARD_ID=身份证号/String/20/18/T/否/5"}
                                       << "QVDBEdit_EMPLOYEE_CARD_ID=63,30,135";
        QTest::newRow("another kind under the slot's own caption")
            << 15 << "联系电话"
            << "9字符字段" << direct << false << ""
            << QStringList{"EMPLOYEE_TEXT_FIELD9=联系电话/String/50/20/T/否/15", "EMPLOYEE_TEXT_FIELD8="}
            << "QVDBEdit_EMPLOYEE_TEXT_FIELD9=466,70,135";
        QTest::newRow("the staff number renamed in slot 1")
            << 1 << "工号" << QString() << keep << true << ""
            << QStringList{"EMPLOYEE_ID=工号/String/20/13/T/是/1"} << "QVDBEdit_EMPLOYEE_ID=63,10,135";
        QTest::newRow("cleared slot")
            << 15 << "" << QString() << keep << false << "" << QStringList{"EMPLOYEE_TEXT_FIELD8="}
            << "QVDBEdit_EMPLOYEE_TEXT_FIELD8=466,70,135";
        QTest::newRow("empty slot cleared")
            << 30 << "" << QString() << keep << false << "" << QStringList{} << "";

        QTest::newRow("key slot without a caption")
            << 2 << "  " << QString() << keep << false << "该字段是关键字段,必须输入字段名称" << QStringList{}
            << "";
        QTest::newRow("no kind") << 20 << "新栏"
                                 << "" << direct << false << "必须选择一个字段" << QStringList{} << "";
        QTest::newRow("number kind outside slot 1")
            << 20 << "工号"
            << "编号字段" << keep << false << "第一个字段才能是\"编号字段\"" << QStringList{} << "";
        QTest::newRow("name kind outside slot 2")
            << 20 << "姓名"
            << "名称字段" << keep << false << "第二个字段才能是\"名称字段\"" << QStringList{} << "";
        QTest::newRow("note kind outside the last slot")
            << 20 << "附注"
            << "备注字段" << keep << false << "最后一个字段才能是\"备注字段\"" << QStringList{} << "";
        QTest::newRow("caption in use")
            << 20 << "籍贯"
            << "7字符字段" << direct << false << "字段名称重复" << QStringList{} << "";
        QTest::newRow("kind not in the list")
            << 20 << "新栏"
            << "17字符字段" << direct << false << "字段类别错误" << QStringList{} << "";
        QTest::newRow("kind defined in another slot")
            << 20 << "新栏"
            << "1字符字段" << direct << false << "该字段已被定义为：籍贯\r\n不能重复定义" << QStringList{}
            << "";
        QTest::newRow("used slot given a kind placed elsewhere")
            << 15 << "联系电话"
            << "1数据字段" << keep << false << "该字段已被定义为：养老保险\r\n不能重复定义" << QStringList{}
            << "";
    }

    void definitions() {
        seedCatalogue();
        checkDefinition();
    }

    // How the dialog opens for a slot: the kind and mode boxes by the slot's field, the sort box
    // from the row, the slot's number handed over; the fixed slots from their rows by name.
    void dialogOpens_data() {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("kindEnabled");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("modeEnabled");
        QTest::addColumn<bool>("sortKey");
        const QString direct = DirectInputText();
        const QString choose = ChooseInputText();
        QTest::newRow("number") << 1 << "教师编号"
                                << "编号字段" << false << direct << false << true;
        QTest::newRow("name") << 2 << "教师姓名"
                              << "名称字段" << false << direct << false << true;
        QTest::newRow("sex") << 3 << "性别"
                             << "性别字段" << true << choose << false << false;
        QTest::newRow("birthday") << 4 << "出生日期"
                                  << "生日字段" << true << choose << false << true;
        QTest::newRow("card") << 5 << "身份证号"
                              << "身份证字段" << true << direct << false << false;
        QTest::newRow("text from a list") << 6 << "籍贯"
                                          << "1字符字段" << true << choose << true << false;
        QTest::newRow("date") << 11 << "进单位日期"
                              << "1日期字段" << true << choose << false << true;
        QTest::newRow("number field") << 16 << "养老保险"
                                      << "1数据字段" << true << direct << true << true;
        QTest::newRow("empty slot") << 25 << ""
                                    << "" << true << direct << true << false;
        QTest::newRow("note") << 37 << "备注"
                              << "备注字段" << false << direct << false << false;
    }
    void dialogOpens() {
        QFETCH(int, slot);
        seedCatalogue();
        auto form = designer();
        editSlot(*form, slot, [&](TSelectEmployeeFieldForm* dialog) {
            QTEST(dialog->QVEdit1->text(), "caption");
            QTEST(dialog->QVComboBox1->currentText(), "kind");
            QTEST(dialog->QVComboBox1->isEnabled(), "kindEnabled");
            QTEST(dialog->QVComboBox2->currentText(), "mode");
            QTEST(dialog->QVComboBox2->isEnabled(), "modeEnabled");
            QTEST(dialog->CheckBox1->isChecked(), "sortKey");
            QCOMPARE(dialog->FieldOrder, QString::number(slot));
            QCOMPARE(dialog->QVComboBox1->count(), 33);
            click(dialog->Button_Close);
        });
    }

    // "关闭" writes nothing and reports no change, so that the register keeps every user's
    // columns; Esc confirms the definition like "确定".
    void closeAndEscape() {
        seedCatalogue();
        const QString before = snapshot();
        auto form = designer();
        editSlot(*form, 25, [](TSelectEmployeeFieldForm* dialog) {
            FillSlotDialog(dialog, {QStringLiteral("工龄"), QStringLiteral("5数据字段"), QString()});
            click(dialog->Button_Close);
        });
        QCOMPARE(snapshot(), before);
        QVERIFY(!form->Changed);
        QCOMPARE(form->SpeedButton(25)->text(), FreeSlotCaption());

        MessageRecorder messages;
        editSlot(*form, 25, [](TSelectEmployeeFieldForm* dialog) {
            FillSlotDialog(dialog, {QStringLiteral("工龄"), QStringLiteral("5数据字段"), QString()});
            QVERIFY(!dialog->QVComboBox2->isEnabled());
            TestInput::press(dialog, Qt::Key_Escape);
        });
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(row("EMPLOYEE_NUMBER_FIELD5"), QString("工龄/Float/0/10/T/否/25"));
        QCOMPARE(place(*form, "QVDBEdit_EMPLOYEE_NUMBER_FIELD5"), QString("63,130,135"));
        QVERIFY(form->Changed);
    }

    // Replacing a slot's field is one transaction: when the new row cannot be written, the old
    // one is back and the administrator is told.
    void replacementIsWhole() {
        seedCatalogue();
        m_db->database().exec(
            "CREATE TRIGGER refuse_row BEFORE INSERT ON SYS_EMPLOYEE_FIELD_TABLE "
            "WHEN NEW.FIELD_DISPLAY_NAME = '手机' BEGIN SELECT RAISE(ABORT, 'refused'); END");
        const QString before = snapshot();
        auto form = designer();
        MessageRecorder messages;
        const bool stayedOpen =
            defineSlot(*form, 15, {QStringLiteral("手机"), QStringLiteral("9字符字段"), DirectInputText()});
        QVERIFY(stayedOpen);
        QCOMPARE(messages.texts(), QStringList{"设置保存错误"});
        QCOMPARE(snapshot(), before);
        QCOMPARE(form->SpeedButton(15)->text(), QString("联系电话"));
        QVERIFY(!form->Changed);
    }

    // Where the previews stand for a catalogue: each kind in its slot's column and row, 135
    // wide; the number, the name and the note where the form keeps them, whatever their rows
    // say; what no placer takes stays out of view; an empty catalogue shows the designer's own
    // captions on the fixed slots and places nothing.
    void placement_data() {
        QTest::addColumn<QStringList>("rows"); // FIELD_NAME, FIELD_FIND_TYPE, FIELD_DISPLAY_NAME, FIELD_ORDER
        QTest::addColumn<QStringList>("captions"); // slot=button caption
        QTest::addColumn<QStringList>("previews"); // name=Left,Top,Width
        QTest::newRow("every kind") << QStringList{"'EMPLOYEE_ID', 'T', '工号', 9",
                                                   "'EMPLOYEE_NAME', 'T', '姓名', 2",
                                                   "'EMPLOYEE_SEX', 'B', '性别', 3",
                                                   "'EMPLOYEE_BIRTHDAY', 'D', '生日', 8",
                                                   "'EMPLOYEE_CARD_ID', 'T', '证件', 13",
                                                   "'EMPLOYEE_TEXT_FIELD16', 'DT', '籍贯', 18",
                                                   "'EMPLOYEE_TEXT_FIELD2', 'T', '民族', 23",
                                                   "'EMPLOYEE_DATE_FIELD5', 'D', '调入', 28",
                                                   "'EMPLOYEE_NUMBER_FIELD6', 'T', '工龄', 36",
                                                   "'EMPLOYEE_TEXT_NOTE', 'T', '附注', 37"}
                                    << QStringList{"1=工号",   "2=姓名",  "3=性别",  "8=生日",
                                                   "9=未定义", "13=证件", "18=籍贯", "23=民族",
                                                   "28=调入",  "36=工龄", "37=附注"}
                                    << QStringList{"QVDBEdit_EMPLOYEE_ID=63,10,135",
                                                   "QVDBEdit_EMPLOYEE_NAME=264,10,135",
                                                   "QVDBEdit_EMPLOYEE_SEX=466,10,135",
                                                   "QVDBComboEdit_EMPLOYEE_BIRTHDAY=668,30,135",
                                                   "QVDBEdit_EMPLOYEE_CARD_ID=63,70,135",
                                                   "QVDBComboEdit_EMPLOYEE_TEXT_FIELD16=264,90,135",
                                                   "QVDBEdit_EMPLOYEE_TEXT_FIELD16=0,1000,135",
                                                   "QVDBEdit_EMPLOYEE_TEXT_FIELD2=466,110,135",
                                                   "QVDBComboEdit_EMPLOYEE_TEXT_FIELD2=0,1000,135",
                                                   "QVDBComboEdit_EMPLOYEE_DATE_FIELD5=668,130,135",
                                                   "QVDBEdit_EMPLOYEE_NUMBER_FIELD6=668,170,135",
                                                   "QVDBEdit_EMPLOYEE_TEXT_NOTE=63,189,740"};
        // A value list never previews the sex or a number, a fixed list never a number, a date
        // only as a date; slots 1 and 2 take no placed field.
        QTest::newRow("rows no placer takes")
            << QStringList{"'EMPLOYEE_SEX', 'DT', '性别', 3", "'EMPLOYEE_NUMBER_FIELD1', 'B', '工资', 4",
                           "'EMPLOYEE_DATE_FIELD1', 'T', '日期', 5", "'EMPLOYEE_CARD_ID', 'T', '证件', 1",
                           "'EMPLOYEE_TEXT_FIELD3', 'T', '文化', 38"}
            << QStringList{"1=未定义", "3=未定义", "4=未定义", "5=未定义"}
            << QStringList{"QVDBEdit_EMPLOYEE_SEX=0,539,135", "QVDBEdit_EMPLOYEE_NUMBER_FIELD1=0,539,135",
                           "QVDBComboEdit_EMPLOYEE_DATE_FIELD1=0,539,135",
                           "QVDBEdit_EMPLOYEE_CARD_ID=0,539,135", "QVDBEdit_EMPLOYEE_TEXT_FIELD3=0,539,135"};
        QTest::newRow("empty catalogue")
            << QStringList{} << QStringList{"1=员工编号", "2=员工姓名", "3=未定义", "36=未定义", "37=备注"}
            << QStringList{"QVDBEdit_EMPLOYEE_ID=63,10,135", "QVDBEdit_EMPLOYEE_NAME=264,10,135",
                           "QVDBEdit_EMPLOYEE_TEXT_NOTE=63,189,740",
                           "QVDBEdit_EMPLOYEE_TEXT_FIELD1=0,539,135"};
    }
    void placement() {
        QFETCH(QStringList, rows);
        QFETCH(QStringList, captions);
        QFETCH(QStringList, previews);
        addRows(rows);
        auto form = designer();
        QCOMPARE(form->HasCatalogue, !rows.isEmpty());
        for (const QString& caption : captions)
            QCOMPARE(form->SpeedButton(nameOf(caption).toInt())->text(), valueOf(caption));
        for (const QString& expected : previews)
            QCOMPARE(place(*form, nameOf(expected)), valueOf(expected));
        for (int slot = 1; slot <= 37; ++slot)
            QVERIFY(form->SpeedButton(slot)->isEnabled());
    }

    // An empty catalogue: the fixed slots' dialogs open with the designer's own defaults, a
    // generic slot's empty, also once a slot has been defined while the designer stays open.
    void emptyCatalogueDialogs() {
        auto form = designer();
        MessageRecorder messages;
        editSlot(*form, 1, [](TSelectEmployeeFieldForm* dialog) {
            QCOMPARE(dialog->FieldName, QString("EMPLOYEE_ID"));
            QCOMPARE(dialog->QVEdit1->text(), QString("员工编号"));
            FillSlotDialog(dialog, {QStringLiteral("员工编号"), QString(), QString()});
            click(dialog->Button_ok);
        });
        QCOMPARE(row("EMPLOYEE_ID"), QString("员工编号/String/20/13/T/否/1"));
        for (int round = 0; round < 2; ++round) {
            editSlot(*form, 5, [round](TSelectEmployeeFieldForm* dialog) {
                QVERIFY(dialog->QVEdit1->text().isEmpty());
                QVERIFY(dialog->QVComboBox1->currentText().isEmpty());
                if (round == 0)
                    FillSlotDialog(dialog, {QStringLiteral("证件"), QStringLiteral("身份证字段"), QString()});
                click(round == 0 ? dialog->Button_ok : dialog->Button_Close);
            });
        }
        QCOMPARE(row("EMPLOYEE_CARD_ID"), QString("证件/String/20/18/T/否/5"));
        QCOMPARE(place(*form, "QVDBEdit_EMPLOYEE_CARD_ID"), QString("63,30,135"));
        QCOMPARE(messages.texts(), QStringList());
    }

    // From the register: a slot defined in the designer shows as a column once it closes, and
    // every user's stored columns of the register are gone; a designer closed after "关闭" only
    // leaves them all.
    void registerRebuildsAfterTheDesigner() {
        RegisterStaffWindows();
        TEmployeeForm& form = open();
        select("001");
        m_db->exec(
            "INSERT INTO SYS_EMPLOYEE_DBGRID_TABLE (USE_ID, FORM_NAME, DBGRID_NAME, FIELD_NAME, "
            "FIELD_WIDTH, FIELD_ORDER) VALUES ('U02', 'EmployeeForm', 'DBGrid1', 'EMPLOYEE_NAME', 90, 1), "
            "('U01', 'EmployeeForm', 'DBGrid1', 'EMPLOYEE_ID', 120, 1), "
            "('U01', 'StudentsForm', 'DBGrid1', 'STUDENTS_ID', 120, 1)");
        QVERIFY(!headings(form.Grid()).contains("住址"));

        WhenModal<TSetEmployeeFieldForm>([](TSetEmployeeFieldForm* designer) {
            editSlot(*designer, 20, [](TSelectEmployeeFieldForm* dialog) {
                FillSlotDialog(dialog, {QStringLiteral("住址"), QStringLiteral("7字符字段"), QString()});
                click(dialog->Button_Close);
            });
            click(designer->Button_Close);
        });
        click(form.Button_Other);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_EMPLOYEE_DBGRID_TABLE"), 3);
        QVERIFY(!headings(form.Grid()).contains("住址"));

        WhenModal<TSetEmployeeFieldForm>([](TSetEmployeeFieldForm* designer) {
            editSlot(*designer, 20, [](TSelectEmployeeFieldForm* dialog) {
                FillSlotDialog(dialog, {QStringLiteral("住址"), QStringLiteral("7字符字段"), QString()});
                click(dialog->Button_ok);
            });
            editSlot(*designer, 2, [](TSelectEmployeeFieldForm* dialog) {
                FillSlotDialog(dialog, {QStringLiteral("姓名"), QString(), QString()});
                click(dialog->Button_ok);
            });
            click(designer->Button_Close);
        });
        click(form.Button_Other);
        const QStringList columns = headings(form.Grid());
        QVERIFY2(columns.contains("住址") && columns.contains("姓名") && !columns.contains("教师姓名"),
                 qPrintable(columns.join(',')));
        QCOMPARE(
            m_db->count("SELECT COUNT(*) FROM SYS_EMPLOYEE_DBGRID_TABLE WHERE FORM_NAME = 'EmployeeForm'"),
            0);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_EMPLOYEE_DBGRID_TABLE"), 1);
        QCOMPARE(listedNames(form), (QStringList{"李四", "张三", "孙七"}));
    }

    // The designer on the register's default catalogue, as the administrator sees it: the
    // captions on their buttons, the previews in their slots, the sex greyed, the hint in red.
    void looks() {
        seedCatalogue();
        auto form = designer();
        QCOMPARE(form->windowTitle(), QString("员工资料字段设置窗口"));
        QCOMPARE(form->size(), QSize(809, 330));
        QCOMPARE(form->SpeedButton(1)->text(), QString("教师编号"));
        QCOMPARE(form->SpeedButton(19)->text(), QString("职务津贴"));
        QCOMPARE(form->SpeedButton(20)->text(), FreeSlotCaption());
        QCOMPARE(form->SpeedButton(37)->text(), QString("备注"));
        QVERIFY(!preview(*form, "QVDBEdit_EMPLOYEE_SEX")->isEnabled());
        QVERIFY(preview(*form, "QVDBEdit_EMPLOYEE_CARD_ID")->isEnabled());
        const QImage shot = form->grab().toImage();
        QVERIFY(shot.save(QStringLiteral("/tmp/qv_TSetEmployeeFieldForm.png")));
        const QRect hint = form->Label10->geometry().translated(form->Panel3->mapTo(form.get(), QPoint()));
        int red = 0;
        for (int y = hint.top(); y <= hint.bottom(); ++y)
            for (int x = hint.left(); x <= hint.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                    ++red;
            }
        QVERIFY2(red > 50, qPrintable(QString::number(red)));
    }
};

int main(int argc, char* argv[]) {
    QVApplication app(argc, argv);
    TestSetEmployeeFieldForm test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_setemployeefieldform.moc"
