#include "classteachers/layout/SetStudentsEmployeeFieldFormUnit.h"

#include "classteachers/layout/SelectStudentsEmployeeFieldFormUnit.h"
#include "framework/QVEditUnit.h"
#include "platform/db/TDatabase.h"
#include "tests/records/support/SlotDesignerTest.h"
#include "tests/records/support/SlotDialogInput.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestInput.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

// The class-teacher designer as an administrator uses it: the slots and their previews as the
// catalogue lays them out, and each slot defined, renamed, changed or cleared through the
// class-teacher slot dialog, which checks a definition in full before it writes.

using TestInput::click;

namespace {

int slotOf(const QString& pair) {
    return pair.section(QLatin1Char('='), 0, 0).toInt();
}

QString valueOf(const QString& pair) {
    return pair.section(QLatin1Char('='), 1);
}

// The default catalogue as the class teachers window writes it.
const QStringList DefaultRows{"'STUDENTS_EMPLOYEE_NAME', 'String', 'DT', '教师姓名', 20, 13, 1",
                              "'STUDENTS_E_TEXT_FIELD1', 'String', 'DT', '学科', 20, 13, 2",
                              "'STUDENTS_E_TEXT_NOTE', 'String', 'T', '备注', 160, 80, 21"};

} // namespace

class TestSetStudentsEmployeeFieldForm
    : public QObject,
      SlotDesignerTest<TSetStudentsEmployeeFieldForm, TSelectStudentsEmployeeFieldForm> {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;

    // Rows: FIELD_NAME, FIELD_TYPE, FIELD_FIND_TYPE, FIELD_DISPLAY_NAME, FIELD_WIDTH,
    // FIELD_DISPLAY_WIDTH, FIELD_ORDER.
    void addRows(const QStringList& rows) {
        for (const QString& values : rows)
            m_db->exec(
                QStringLiteral("INSERT INTO SYS_STUDENTS_EMPLOYEE_FIELD_TABLE (FIELD_NAME, FIELD_TYPE, "
                               "FIELD_FIND_TYPE, FIELD_DISPLAY_NAME, FIELD_WIDTH, FIELD_DISPLAY_WIDTH, "
                               "FIELD_ORDER) VALUES (%1)")
                    .arg(values));
    }

public:
    TestSetStudentsEmployeeFieldForm()
        : SlotDesignerTest(QStringLiteral("SYS_STUDENTS_EMPLOYEE_FIELD_TABLE")) {}

private Q_SLOTS:
    void init() {
        m_db = std::make_unique<TestDatabase>();
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    }
    void cleanup() {
        closeCatalogue();
        m_db.reset();
    }

    // The window and its slots for the empty and the default catalogues: the buttons' captions,
    // where the previews stand, and slot 1 that cannot be clicked.
    void placement_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("captions"); // slot=button caption
        QTest::addColumn<QStringList>("previews"); // name=Left,Top,Width
        QTest::newRow("empty") << QStringList{}
                               << QStringList{"1=未定义", "2=未定义", "20=未定义", "21=未定义"}
                               << QStringList{"QVDBComboEdit_STUDENTS_EMPLOYEE_NAME=0,539,135",
                                              "QVDBComboEdit_STUDENTS_E_TEXT_FIELD1=0,539,135",
                                              "QVDBEdit_STUDENTS_E_TEXT_NOTE=-740,539,740"};
        QTest::newRow("default") << DefaultRows
                                 << QStringList{"1=教师姓名", "2=学科", "3=未定义", "20=未定义", "21=备注"}
                                 << QStringList{"QVDBComboEdit_STUDENTS_EMPLOYEE_NAME=63,10,135",
                                                "QVDBComboEdit_STUDENTS_E_TEXT_FIELD1=264,10,135",
                                                "QVDBEdit_STUDENTS_E_TEXT_FIELD1=0,1000,135",
                                                "QVDBEdit_STUDENTS_E_TEXT_NOTE=63,110,740"};
        // Every column and row; a number in slot 1; what no placer takes stays out of view.
        QTest::newRow("columns and rows")
            << QStringList{"'STUDENTS_E_NUMBER_FIELD3', 'Float', 'T', '课时', 0, 10, 1",
                           "'STUDENTS_E_DATE_FIELD1', 'Date', 'D', '任课日期', 0, 10, 5",
                           "'STUDENTS_E_TEXT_FIELD2', 'String', 'T', '职称', 50, 20, 12",
                           "'STUDENTS_E_TEXT_FIELD3', 'String', 'DT', '学历', 50, 20, 20",
                           "'STUDENTS_EMPLOYEE_NAME', 'String', 'T', '姓名', 20, 13, 6",
                           "'STUDENTS_E_TEXT_FIELD4', 'String', 'DT', '籍贯', 50, 20, 0"}
            << QStringList{"1=课时", "5=任课日期", "12=职称", "20=学历", "6=未定义", "21=未定义"}
            << QStringList{"QVDBEdit_STUDENTS_E_NUMBER_FIELD3=63,10,135",
                           "QVDBComboEdit_STUDENTS_E_DATE_FIELD1=63,30,135",
                           "QVDBEdit_STUDENTS_E_TEXT_FIELD2=668,50,135",
                           "QVDBComboEdit_STUDENTS_E_TEXT_FIELD3=668,90,135",
                           "QVDBComboEdit_STUDENTS_EMPLOYEE_NAME=0,539,135",
                           "QVDBComboEdit_STUDENTS_E_TEXT_FIELD4=0,539,135",
                           "QVDBEdit_STUDENTS_E_TEXT_FIELD4=0,1000,135"};
    }
    void placement() {
        QFETCH(QStringList, rows);
        QFETCH(QStringList, captions);
        QFETCH(QStringList, previews);
        addRows(rows);
        auto form = designer();
        QCOMPARE(form->windowTitle(), QString("授课教师资料字段设置窗口"));
        QCOMPARE(form->HasCatalogue, !rows.isEmpty());
        for (const QString& caption : captions)
            QCOMPARE(form->SpeedButton(slotOf(caption))->text(), valueOf(caption));
        for (const QString& expected : previews)
            QCOMPARE(place(*form, expected.section(QLatin1Char('='), 0, 0)), valueOf(expected));
        QVERIFY(!form->SpeedButton(1)->isEnabled());
        for (int slot = 2; slot <= 21; ++slot)
            QVERIFY(form->SpeedButton(slot)->isEnabled());
        QCOMPARE(form->SpeedButton(21)->geometry(), QRect(0, 110, 65, 20));
    }

    // What the dialog shows for a slot: its caption, its kind (none for the teacher's name) and
    // mode, and which boxes are locked; the note slot and an empty slot of an empty catalogue
    // start from their presets.
    void presets_data() {
        QTest::addColumn<bool>("catalogue");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("kindEnabled");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("modeEnabled");
        QTest::addColumn<QString>("order");
        QTest::newRow("subject") << true << 2 << "学科"
                                 << "1字符字段" << true << ChooseInputText() << true << "2";
        QTest::newRow("note") << true << 21 << "备注"
                              << "备注字段" << false << DirectInputText() << false << "21";
        QTest::newRow("empty slot") << true << 3 << ""
                                    << "" << true << DirectInputText() << true << "3";
        QTest::newRow("note of an empty catalogue")
            << false << 21 << "备注"
            << "备注字段" << false << DirectInputText() << false << "21";
        QTest::newRow("slot of an empty catalogue") << false << 3 << ""
                                                    << "" << true << DirectInputText() << true << "3";
    }
    void presets() {
        QFETCH(bool, catalogue);
        QFETCH(int, slot);
        if (catalogue)
            addRows(DefaultRows);
        auto form = designer();
        bool sortKey = true;
        editSlot(*form, slot, [&](TSelectStudentsEmployeeFieldForm* dialog) {
            QCOMPARE(dialog->windowTitle(), QString("字段选择窗口"));
            QTEST(dialog->QVEdit1->text(), "caption");
            QTEST(dialog->QVComboBox1->currentText(), "kind");
            QTEST(dialog->QVComboBox1->isEnabled(), "kindEnabled");
            QTEST(dialog->QVComboBox2->currentText(), "mode");
            QTEST(dialog->QVComboBox2->isEnabled(), "modeEnabled");
            QTEST(dialog->FieldOrder, "order");
            QCOMPARE(dialog->QVComboBox1->count(), 17);
            sortKey = dialog->CheckBox1->isChecked();
            click(dialog->Button_Close);
        });
        QVERIFY(!sortKey);
        // A cancelled dialog changes nothing, and leaves the creator nothing to reload.
        QVERIFY(!form->Changed);
    }

    // Every answer the dialog takes or refuses, on the default catalogue: a definition writes
    // the slot's row with the kind's values and moves its preview in; a refusal says why, keeps
    // the dialog open and leaves every row as it was.
    void definitions_data() {
        definitionColumns();
        const QString direct = DirectInputText();
        const QString choose = ChooseInputText();
        const QString keep;
        QTest::newRow("text from a list") << 3 << "职称"
                                          << "2字符字段" << choose << true << ""
                                          << QStringList{"STUDENTS_E_TEXT_FIELD2=职称/String/50/20/DT/是/3"}
                                          << "QVDBComboEdit_STUDENTS_E_TEXT_FIELD2=466,10,135";
        QTest::newRow("eighth text typed")
            << 20 << "联系地址"
            << "8字符字段" << direct << false << ""
            << QStringList{"STUDENTS_E_TEXT_FIELD8=联系地址/String/50/20/T/否/20"}
            << "QVDBEdit_STUDENTS_E_TEXT_FIELD8=668,90,135";
        QTest::newRow("date chosen from a list keeps D")
            << 5 << "任课日期"
            << "1日期字段" << keep << false << ""
            << QStringList{"STUDENTS_E_DATE_FIELD1=任课日期/Date/0/10/D/否/5"}
            << "QVDBComboEdit_STUDENTS_E_DATE_FIELD1=63,30,135";
        QTest::newRow("number stays typed") << 6 << "课时"
                                            << "4数据字段" << keep << true << ""
                                            << QStringList{"STUDENTS_E_NUMBER_FIELD4=课时/Float/0/10/T/是/6"}
                                            << "QVDBEdit_STUDENTS_E_NUMBER_FIELD4=264,30,135";
        QTest::newRow("own kind, new caption")
            << 2 << "任教学科" << QString() << keep << false << ""
            << QStringList{"STUDENTS_E_TEXT_FIELD1=任教学科/String/50/20/DT/否/2"}
            << "QVDBComboEdit_STUDENTS_E_TEXT_FIELD1=264,10,135";
        QTest::newRow("another kind under the slot's caption")
            << 2 << "学科"
            << "3字符字段" << direct << false << ""
            << QStringList{"STUDENTS_E_TEXT_FIELD3=学科/String/50/20/T/否/2", "STUDENTS_E_TEXT_FIELD1="}
            << "QVDBEdit_STUDENTS_E_TEXT_FIELD3=264,10,135";
        QTest::newRow("note renamed") << 21 << "说明" << QString() << keep << false << ""
                                      << QStringList{"STUDENTS_E_TEXT_NOTE=说明/String/160/80/T/否/21"} << "";
        QTest::newRow("cleared slot")
            << 2 << "" << QString() << keep << false << "" << QStringList{"STUDENTS_E_TEXT_FIELD1="}
            << "QVDBComboEdit_STUDENTS_E_TEXT_FIELD1=264,10,135";
        QTest::newRow("empty slot cleared")
            << 9 << "" << QString() << keep << false << "" << QStringList{} << "";

        QTest::newRow("the name kept in slot 1")
            << 7 << "任课教师"
            << "姓名字段" << keep << false << "该字段已被定义为：教师姓名\r\n不能重复定义" << QStringList{}
            << "";
        QTest::newRow("caption in use")
            << 3 << "学科"
            << "2字符字段" << direct << false << "字段名称重复" << QStringList{} << "";
        QTest::newRow("note kind outside slot 21")
            << 4 << "附注"
            << "备注字段" << keep << false << "最后一个字段才能是\"备注字段\"" << QStringList{} << "";
        QTest::newRow("kind not in the list")
            << 3 << "职称"
            << "9字符字段" << direct << false << "字段类别错误" << QStringList{} << "";
        QTest::newRow("no kind") << 3 << "职称"
                                 << "" << direct << false << "必须选择一个字段" << QStringList{} << "";
        QTest::newRow("note without a caption") << 21 << "" << QString() << keep << false
                                                << "该字段是关键字段,必须输入字段名称" << QStringList{} << "";
    }
    void definitions() {
        addRows(DefaultRows);
        checkDefinition();
    }

    // The teacher's name opens with an empty kind box; picked again it locks the mode at a
    // list and is saved as "DT"; a blank caption deletes its row.
    void teacherName() {
        addRows({"'STUDENTS_EMPLOYEE_NAME', 'String', 'DT', '教师姓名', 20, 13, 5",
                 "'STUDENTS_E_TEXT_NOTE', 'String', 'T', '备注', 160, 80, 21"});
        auto form = designer();
        MessageRecorder messages;
        editSlot(*form, 5, [](TSelectStudentsEmployeeFieldForm* dialog) {
            QCOMPARE(dialog->QVComboBox1->currentText(), QString());
            click(dialog->Button_ok);
            QCOMPARE(dialog->isVisible(), true);
            FillSlotDialog(dialog, {QStringLiteral("教师姓名"), QStringLiteral("姓名字段"), QString()});
            QCOMPARE(dialog->QVComboBox2->currentText(), ChooseInputText());
            QVERIFY(!dialog->QVComboBox2->isEnabled());
            click(dialog->Button_ok);
        });
        QCOMPARE(messages.texts(), QStringList{"必须选择一个字段"});
        QCOMPARE(row("STUDENTS_EMPLOYEE_NAME"), QString("教师姓名/String/20/13/DT/否/5"));
        QCOMPARE(place(*form, "QVDBComboEdit_STUDENTS_EMPLOYEE_NAME"), QString("63,30,135"));

        editSlot(*form, 5, [](TSelectStudentsEmployeeFieldForm* dialog) {
            FillSlotDialog(dialog, {QString(), QString(), QString()});
            click(dialog->Button_ok);
        });
        QCOMPARE(row("STUDENTS_EMPLOYEE_NAME"), QString());
        QCOMPARE(form->SpeedButton(5)->text(), FreeSlotCaption());
    }

    // A slot whose row cannot be deleted says so; the row and the button stay, the dialog open.
    void failedDeleteSaysSo() {
        addRows(DefaultRows);
        m_db->database().exec("CREATE TRIGGER keep_rows BEFORE DELETE ON SYS_STUDENTS_EMPLOYEE_FIELD_TABLE "
                              "BEGIN SELECT RAISE(ABORT, 'kept'); END");
        const QString before = snapshot();
        auto form = designer();
        MessageRecorder messages;
        const bool stayedOpen = defineSlot(*form, 2, {QString(), QString(), QString()});
        QVERIFY(stayedOpen);
        QCOMPARE(messages.texts(), QStringList{"设置保存错误"});
        QCOMPARE(snapshot(), before);
        QCOMPARE(form->SpeedButton(2)->text(), QString("学科"));
    }

    // Esc confirms the definition as 确定 does.
    void escapeSaves() {
        addRows(DefaultRows);
        auto form = designer();
        editSlot(*form, 8, [](TSelectStudentsEmployeeFieldForm* dialog) {
            FillSlotDialog(dialog, {QStringLiteral("课时"), QStringLiteral("1数据字段"), QString()});
            TestInput::press(dialog, Qt::Key_Escape);
        });
        QCOMPARE(row("STUDENTS_E_NUMBER_FIELD1"), QString("课时/Float/0/10/T/否/8"));
        QCOMPARE(place(*form, "QVDBEdit_STUDENTS_E_NUMBER_FIELD1"), QString("668,30,135"));
    }
};

QTEST_MAIN(TestSetStudentsEmployeeFieldForm)

#include "tst_setstudentsemployeefieldform.moc"
