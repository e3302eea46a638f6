#include "scores/layout/SetStudentsSubjectFieldFormUnit.h"

#include "framework/QVEditUnit.h"
#include "platform/db/TDatabase.h"
#include "platform/gui/Colors.h"
#include "scores/layout/SelectStudentsSubjectFieldFormUnit.h"
#include "tests/records/support/SlotDesignerTest.h"
#include "tests/records/support/SlotDialogInput.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestInput.h"
#include "tests/support/WhenModal.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

// The score sheet designer as an administrator uses it on a school year's sheet: the slots and
// their previews as the catalogue lays them out, and each slot defined, renamed, changed or
// cleared through the score slot dialog, which checks a definition in full before it writes.

using TestInput::click;

namespace {

const QString Year = QStringLiteral("001");

QString dataField(QWidget* preview) {
    if (auto* edit = qobject_cast<TQVDBEdit*>(preview))
        return edit->DataField();
    if (auto* comboEdit = qobject_cast<TQVDBComboEdit*>(preview))
        return comboEdit->DataField();
    return {};
}

// "slot=text" pairs of a table column.
int slotOf(const QString& pair) {
    return pair.section(QLatin1Char('='), 0, 0).toInt();
}

QString valueOf(const QString& pair) {
    return pair.section(QLatin1Char('='), 1);
}

} // namespace

class TestSetStudentsSubjectFieldForm
    : public QObject,
      SlotDesignerTest<TSetStudentsSubjectFieldForm, TSelectStudentsSubjectFieldForm> {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;

    // Rows of the year's sheet: FIELD_NAME, FIELD_FIND_TYPE, FIELD_DISPLAY_NAME, FIELD_ORDER.
    void addRows(const QStringList& rows, const QString& year = Year) {
        for (const QString& values : rows)
            m_db->exec(
                QStringLiteral("INSERT INTO SYS_STUDENTS_SUBJECT_FIELD_TABLE (YEAR_CLASS_ID, FIELD_NAME, "
                               "FIELD_FIND_TYPE, FIELD_DISPLAY_NAME, FIELD_ORDER) VALUES ('%1', %2)")
                    .arg(year, values));
    }

    // The default sheet of a secondary school as the score records window writes it: the term,
    // thirteen subjects, the remark.
    void addSecondarySheet() {
        m_db->exec(
            "INSERT INTO SYS_STUDENTS_SUBJECT_FIELD_TABLE (YEAR_CLASS_ID, FIELD_NAME, FIELD_DISPLAY_NAME, "
            "FIELD_TYPE, FIELD_FIND_TYPE, FIELD_WIDTH, FIELD_DISPLAY_WIDTH, FIELD_ORDER_TYPE, FIELD_ORDER) "
            "VALUES ('001', 'SUBJECT_YEAR_FIELD', '学期', 'String', 'DT', 20, 20, NULL, 1), "
            "('001', 'SUBJECT_TEXT_NOTE', '备注', 'String', 'T', 255, 120, NULL, 37)");
        const QStringList subjects{"语文", "数学", "英语", "物理", "化学", "政治", "地理",
                                   "历史", "生物", "音乐", "体育", "美术", "微机"};
        for (int n = 1; n <= subjects.size(); ++n)
            m_db->exec(
                QStringLiteral("INSERT INTO SYS_STUDENTS_SUBJECT_FIELD_TABLE (YEAR_CLASS_ID, FIELD_NAME, "
                               "FIELD_DISPLAY_NAME, FIELD_TYPE, FIELD_FIND_TYPE, FIELD_WIDTH, "
                               "FIELD_DISPLAY_WIDTH, FIELD_ORDER_TYPE, FIELD_ORDER) VALUES ('001', "
                               "'SUBJECT_NUMBER_FIELD%1', '%2', 'Float', 'T', 0, 10, '是', %3)")
                    .arg(n)
                    .arg(subjects.at(n - 1))
                    .arg(n + 1));
    }

    // A year's rows in short: field=caption@slot.
    QString yearRows(const QString& year) const {
        return m_db
            ->value(QStringLiteral(
                        "SELECT group_concat(FIELD_NAME || '=' || FIELD_DISPLAY_NAME || '@' || FIELD_ORDER) "
                        "FROM (SELECT * FROM SYS_STUDENTS_SUBJECT_FIELD_TABLE WHERE YEAR_CLASS_ID = '%1' "
                        "ORDER BY FIELD_NAME)")
                        .arg(year))
            .toString();
    }

    // Whether the first preview is drawn over the second where they overlap.
    static bool inFront(TSetStudentsSubjectFieldForm& form, const QString& over, const QString& under) {
        const QObjectList& children = form.Panel3->children();
        return children.indexOf(preview(form, over)) > children.indexOf(preview(form, under));
    }

public:
    // The designer over the year's sheet, as the score records window hands it over.
    TestSetStudentsSubjectFieldForm()
        : SlotDesignerTest(QStringLiteral("SYS_STUDENTS_SUBJECT_FIELD_TABLE"), Year) {}

private Q_SLOTS:
    void init() {
        m_db = std::make_unique<TestDatabase>();
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    }
    void cleanup() {
        closeCatalogue();
        m_db.reset();
    }

    // What the slot dialog does with each answer on the secondary default sheet: a definition
    // writes the slot's row with the kind's values and moves the field's preview in; a refusal
    // says why, keeps the dialog open and leaves every row of the table as it was, the slot's own
    // row too when the slot was to change its field.
    void definitions_data() {
        definitionColumns();
        const QString direct = DirectInputText();
        const QString choose = ChooseInputText();
        const QString keep;

        QTest::newRow("new text from a value list")
            << 20 << "评语"
            << "1字符字段" << choose << true << ""
            << QStringList{"SUBJECT_TEXT_FIELD1=评语/String/50/20/DT/是/20"}
            << "QVDBComboEdit_SUBJECT_TEXT_FIELD1=668,90,135";
        QTest::newRow("new fourth text typed")
            << 21 << "教师意见"
            << "4字符字段" << direct << false << ""
            << QStringList{"SUBJECT_TEXT_FIELD4=教师意见/String/50/20/T/否/21"}
            << "QVDBEdit_SUBJECT_TEXT_FIELD4=63,110,135";
        QTest::newRow("new date") << 22 << "考试日期"
                                  << "2日期字段" << keep << false << ""
                                  << QStringList{"SUBJECT_DATE_FIELD2=考试日期/Date/0/10/D/否/22"}
                                  << "QVDBComboEdit_SUBJECT_DATE_FIELD2=264,110,135";
        QTest::newRow("own kind, new caption, sort flag cleared")
            << 3 << "高等数学" << QString() << keep << false << ""
            << QStringList{"SUBJECT_NUMBER_FIELD2=高等数学/Float/0/10/T/否/3"}
            << "QVDBEdit_SUBJECT_NUMBER_FIELD2=466,10,135";
        QTest::newRow("a stored score picked from a list stays typed")
            << 2 << "语文" << QString() << choose << true << ""
            << QStringList{"SUBJECT_NUMBER_FIELD1=语文/Float/0/10/T/是/2"}
            << "QVDBEdit_SUBJECT_NUMBER_FIELD1=264,10,135";
        QTest::newRow("another kind under the slot's own caption")
            << 3 << "数学"
            << "2字符字段" << direct << false << ""
            << QStringList{"SUBJECT_TEXT_FIELD2=数学/String/50/20/T/否/3", "SUBJECT_NUMBER_FIELD2="}
            << "QVDBEdit_SUBJECT_TEXT_FIELD2=466,10,135";
        QTest::newRow("caption with quotes, as typed")
            << 4 << " 英语'口语\" " << QString() << keep << true << ""
            << QStringList{"SUBJECT_NUMBER_FIELD3=英语'口语\"/Float/0/10/T/是/4"}
            << "QVDBEdit_SUBJECT_NUMBER_FIELD3=668,10,135";
        // The removed field's preview stays until the designer is opened again.
        QTest::newRow("cleared slot")
            << 14 << "" << QString() << keep << false << "" << QStringList{"SUBJECT_NUMBER_FIELD13="}
            << "QVDBEdit_SUBJECT_NUMBER_FIELD13=264,70,135";
        QTest::newRow("empty slot cleared")
            << 30 << "" << QString() << keep << false << "" << QStringList{} << "";

        QTest::newRow("kind defined in another slot")
            << 20 << "新栏"
            << "2数据字段" << keep << false << "该字段已被定义为：数学\r\n不能重复定义" << QStringList{}
            << "";
        QTest::newRow("used slot given the term")
            << 3 << "考试学期"
            << "学期字段" << keep << false << "该字段已被定义为：学期\r\n不能重复定义" << QStringList{} << "";
        QTest::newRow("caption in use")
            << 20 << "语文"
            << "1字符字段" << direct << false << "字段名称重复" << QStringList{} << "";
        QTest::newRow("used slot under another field's caption")
            << 3 << "英语"
            << "20数据字段" << keep << false << "字段名称重复" << QStringList{} << "";
        QTest::newRow("note kind outside the last slot")
            << 20 << "附注"
            << "备注字段" << keep << false << "最后一个字段才能是\"备注字段\"" << QStringList{} << "";
        QTest::newRow("note kind in a used slot")
            << 14 << "附注"
            << "备注字段" << keep << false << "最后一个字段才能是\"备注字段\"" << QStringList{} << "";
        QTest::newRow("kind not in the list")
            << 3 << "数学"
            << "37数据字段" << keep << false << "字段类别错误" << QStringList{} << "";
        QTest::newRow("kind typed with a blank")
            << 20 << "新栏"
            << "1字符字段 " << direct << false << "字段类别错误" << QStringList{} << "";
        QTest::newRow("no kind") << 20 << "新栏"
                                 << "" << direct << false << "必须选择一个字段" << QStringList{} << "";
        QTest::newRow("note without a caption") << 37 << "" << QString() << keep << false
                                                << "该字段是关键字段,必须输入字段名称" << QStringList{} << "";
    }

    void definitions() {
        addSecondarySheet();
        // The same captions in another school year are no obstacle.
        addRows({"'SUBJECT_TEXT_FIELD1', 'T', '评语', 5", "'SUBJECT_NUMBER_FIELD20', 'T', '新栏', 6"},
                QStringLiteral("002"));
        checkDefinition();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(yearRows(QStringLiteral("002")),
                 QString("SUBJECT_NUMBER_FIELD20=新栏@6,SUBJECT_TEXT_FIELD1=评语@5"));
    }

    // Esc confirms the definition; "关闭" writes nothing and reports no change.
    void escapeAndClose() {
        addSecondarySheet();
        const QString before = snapshot();
        auto form = designer();
        editSlot(*form, 15, [](TSelectStudentsSubjectFieldForm* dialog) {
            FillSlotDialog(dialog, {QStringLiteral("信息技术"), QStringLiteral("14数据字段"), QString()});
            click(dialog->Button_Close);
        });
        QCOMPARE(snapshot(), before);
        QVERIFY(!form->Changed);
        QCOMPARE(form->SpeedButton(15)->text(), FreeSlotCaption());

        MessageRecorder messages;
        editSlot(*form, 15, [](TSelectStudentsSubjectFieldForm* dialog) {
            FillSlotDialog(dialog, {QStringLiteral("信息技术"), QStringLiteral("14数据字段"), QString()});
            QVERIFY(!dialog->QVComboBox2->isEnabled());
            TestInput::press(dialog, Qt::Key_Escape);
        });
        QCOMPARE(row("SUBJECT_NUMBER_FIELD14"), QString("信息技术/Float/0/10/T/否/15"));
        QCOMPARE(form->SpeedButton(15)->text(), QString("信息技术"));
        QCOMPARE(place(*form, "QVDBEdit_SUBJECT_NUMBER_FIELD14"), QString("466,70,135"));
        QVERIFY(form->Changed);
        QCOMPARE(messages.texts(), QStringList());
    }

    // Replacing a slot's field is one transaction: when the new row cannot be written, the old
    // one is back and the administrator is told.
    void replacementIsWhole() {
        addSecondarySheet();
        m_db->database().exec(
            "CREATE TRIGGER refuse_row BEFORE INSERT ON SYS_STUDENTS_SUBJECT_FIELD_TABLE "
            "WHEN NEW.FIELD_DISPLAY_NAME = '数学竞赛' BEGIN SELECT RAISE(ABORT, 'refused'); END");
        const QString before = snapshot();
        auto form = designer();
        MessageRecorder messages;
        const bool stayedOpen =
            defineSlot(*form, 3, {QStringLiteral("数学竞赛"), QStringLiteral("20数据字段"), QString(), true});
        QVERIFY(stayedOpen);
        QCOMPARE(messages.texts(), QStringList{"设置保存错误"});
        QCOMPARE(snapshot(), before);
        QCOMPARE(row("SUBJECT_NUMBER_FIELD2"), QString("数学/Float/0/10/T/是/3"));
        QCOMPARE(form->SpeedButton(3)->text(), QString("数学"));
        QVERIFY(!form->Changed);
    }

    // Where the previews stand for a catalogue: each in its slot's column and row, 135 wide, in
    // front of what stood there before, its slot's button captioned; what no placer takes stays
    // out of view; the term's and the note's previews keep the form's places.
    void placement_data() {
        QTest::addColumn<QStringList>("rows"); // FIELD_NAME, FIELD_FIND_TYPE, FIELD_DISPLAY_NAME, FIELD_ORDER
        QTest::addColumn<QStringList>("captions"); // slot=button caption
        QTest::addColumn<QStringList>("previews"); // name=Left,Top,Width
        QTest::addColumn<QStringList>("fronts");   // name>name: drawn over
        QTest::newRow("every column and row")
            << QStringList{"'SUBJECT_NUMBER_FIELD1', 'T', '语文', 1",
                           "'SUBJECT_NUMBER_FIELD2', 'T', '数学', 6",
                           "'SUBJECT_NUMBER_FIELD3', 'T', '英语', 11",
                           "'SUBJECT_NUMBER_FIELD4', 'T', '物理', 16",
                           "'SUBJECT_NUMBER_FIELD5', 'T', '化学', 17",
                           "'SUBJECT_NUMBER_FIELD6', 'T', '政治', 22",
                           "'SUBJECT_NUMBER_FIELD7', 'T', '地理', 27",
                           "'SUBJECT_NUMBER_FIELD8', 'T', '历史', 32",
                           "'SUBJECT_NUMBER_FIELD36', 'T', '生物', 33",
                           "'SUBJECT_DATE_FIELD4', 'D', '日期', 36"}
            << QStringList{"1=语文",  "6=数学",  "11=英语", "16=物理", "17=化学",  "22=政治",
                           "27=地理", "32=历史", "33=生物", "36=日期", "2=未定义", "37=未定义"}
            << QStringList{"QVDBEdit_SUBJECT_NUMBER_FIELD1=63,10,135",
                           "QVDBEdit_SUBJECT_NUMBER_FIELD2=264,30,135",
                           "QVDBEdit_SUBJECT_NUMBER_FIELD3=466,50,135",
                           "QVDBEdit_SUBJECT_NUMBER_FIELD4=668,70,135",
                           "QVDBEdit_SUBJECT_NUMBER_FIELD5=63,90,135",
                           "QVDBEdit_SUBJECT_NUMBER_FIELD6=264,110,135",
                           "QVDBEdit_SUBJECT_NUMBER_FIELD7=466,130,135",
                           "QVDBEdit_SUBJECT_NUMBER_FIELD8=668,150,135",
                           "QVDBEdit_SUBJECT_NUMBER_FIELD36=63,170,135",
                           "QVDBComboEdit_SUBJECT_DATE_FIELD4=668,170,135",
                           "QVDBComboEdit_SUBJECT_YEAR_FIELD=64,10,135"}
            // A score in slot 1 covers the term's preview.
            << QStringList{"QVDBEdit_SUBJECT_NUMBER_FIELD1>QVDBComboEdit_SUBJECT_YEAR_FIELD"};
        QTest::newRow("texts from a list, typed and from a fixed list")
            << QStringList{"'SUBJECT_TEXT_FIELD2', 'DT', '评语', 36", "'SUBJECT_TEXT_FIELD4', 'B', '等级', 9",
                           "'SUBJECT_TEXT_FIELD1', 'T', '班级', 5"}
            << QStringList{"36=评语", "9=等级", "5=班级"}
            << QStringList{"QVDBComboEdit_SUBJECT_TEXT_FIELD2=668,170,135",
                           "QVDBEdit_SUBJECT_TEXT_FIELD2=0,1000,135",
                           "QVDBEdit_SUBJECT_TEXT_FIELD4=63,50,135",
                           "QVDBComboEdit_SUBJECT_TEXT_FIELD4=0,1000,135",
                           "QVDBEdit_SUBJECT_TEXT_FIELD1=63,30,135",
                           "QVDBComboEdit_SUBJECT_TEXT_FIELD1=0,1000,135"}
            << QStringList{};
        QTest::newRow("rows no placer takes")
            << QStringList{"'SUBJECT_NUMBER_FIELD5', 'B', '化学', 6", "'SUBJECT_DATE_FIELD1', 'T', '日期', 7",
                           "'SUBJECT_NUMBER_FIELD6', 'T', '政治', NULL",
                           "'SUBJECT_NUMBER_FIELD7', 'T', '地理', 38"}
            << QStringList{"6=未定义", "7=未定义"}
            << QStringList{"QVDBEdit_SUBJECT_NUMBER_FIELD5=0,539,135",
                           "QVDBComboEdit_SUBJECT_DATE_FIELD1=0,539,135",
                           "QVDBEdit_SUBJECT_NUMBER_FIELD6=0,539,135",
                           "QVDBEdit_SUBJECT_NUMBER_FIELD7=0,539,135"}
            << QStringList{};
        QTest::newRow("the term and the note") << QStringList{"'SUBJECT_YEAR_FIELD', 'DT', '考试学期', 1",
                                                              "'SUBJECT_TEXT_NOTE', 'T', '评语', 37"}
                                               << QStringList{"1=学期", "37=评语"}
                                               << QStringList{"QVDBComboEdit_SUBJECT_YEAR_FIELD=64,10,135",
                                                              "QVDBEdit_SUBJECT_TEXT_NOTE=63,190,740"}
                                               << QStringList{};
        QTest::newRow("empty sheet") << QStringList{}
                                     << QStringList{"1=学期", "2=未定义", "36=未定义", "37=备注"}
                                     << QStringList{"QVDBComboEdit_SUBJECT_YEAR_FIELD=64,10,135",
                                                    "QVDBEdit_SUBJECT_TEXT_NOTE=63,190,740",
                                                    "QVDBEdit_SUBJECT_NUMBER_FIELD1=0,539,135"}
                                     << QStringList{};
    }

    void placement() {
        QFETCH(QStringList, rows);
        QFETCH(QStringList, captions);
        QFETCH(QStringList, previews);
        QFETCH(QStringList, fronts);
        addRows(rows);
        auto form = designer();
        QCOMPARE(form->HasCatalogue, !rows.isEmpty());
        for (const QString& caption : captions)
            QCOMPARE(form->SpeedButton(slotOf(caption))->text(), valueOf(caption));
        for (const QString& expected : previews)
            QCOMPARE(place(*form, expected.section(QLatin1Char('='), 0, 0)), valueOf(expected));
        for (const QString& front : fronts)
            QVERIFY2(
                inFront(*form, front.section(QLatin1Char('>'), 0, 0), front.section(QLatin1Char('>'), 1)),
                qPrintable(front));
        // Slot 1 shows the term and is never edited here.
        QVERIFY(!form->SpeedButton(1)->isEnabled());
        for (int slot = 2; slot <= 37; ++slot)
            QVERIFY(form->SpeedButton(slot)->isEnabled());
        if (rows.isEmpty())
            QCOMPARE(dataField(preview(*form, "QVDBEdit_SUBJECT_TEXT_NOTE")), QString("SUBJECT_TEXT_NOTE"));
    }

    // A slot given another field shows the new field's preview over the old one, which stays
    // behind it; the same text field typed instead of picked swaps its two previews.
    void anotherFieldCoversTheSlot() {
        addSecondarySheet();
        auto form = designer();
        MessageRecorder messages;
        editSlot(*form, 3, [](TSelectStudentsSubjectFieldForm* dialog) {
            FillSlotDialog(dialog, {QStringLiteral("数学"), QStringLiteral("2字符字段"), ChooseInputText()});
            click(dialog->Button_ok);
        });
        QCOMPARE(place(*form, "QVDBComboEdit_SUBJECT_TEXT_FIELD2"), QString("466,10,135"));
        QCOMPARE(place(*form, "QVDBEdit_SUBJECT_NUMBER_FIELD2"), QString("466,10,135"));
        QVERIFY(inFront(*form, "QVDBComboEdit_SUBJECT_TEXT_FIELD2", "QVDBEdit_SUBJECT_NUMBER_FIELD2"));
        QCOMPARE(preview(*form, "QVDBEdit_SUBJECT_TEXT_FIELD2")->y(), 1000);

        editSlot(*form, 3, [](TSelectStudentsSubjectFieldForm* dialog) {
            QCOMPARE(dialog->QVComboBox2->currentText(), ChooseInputText());
            FillSlotDialog(dialog, {QStringLiteral("数学"), QString(), DirectInputText()});
            click(dialog->Button_ok);
        });
        QCOMPARE(row("SUBJECT_TEXT_FIELD2"), QString("数学/String/50/20/T/否/3"));
        QCOMPARE(place(*form, "QVDBEdit_SUBJECT_TEXT_FIELD2"), QString("466,10,135"));
        QCOMPARE(preview(*form, "QVDBComboEdit_SUBJECT_TEXT_FIELD2")->y(), 1000);
        QVERIFY(inFront(*form, "QVDBEdit_SUBJECT_TEXT_FIELD2", "QVDBEdit_SUBJECT_NUMBER_FIELD2"));
        QCOMPARE(messages.texts(), QStringList());
    }

    // The note slot: its dialog starts from the note row of the year being designed, else from
    // the note's defaults; the kind box is locked, so the note can be renamed only.
    void noteSlot_data() {
        QTest::addColumn<QString>("noteRow"); // the year's note row, or none
        QTest::addColumn<QString>("preset");
        QTest::newRow("the year's note") << "'SUBJECT_TEXT_NOTE', 'T', '评语', 37"
                                         << "评语";
        QTest::newRow("another year's note only") << ""
                                                  << "备注";
    }
    void noteSlot() {
        QFETCH(QString, noteRow);
        QFETCH(QString, preset);
        addRows({"'SUBJECT_NUMBER_FIELD1', 'T', '语文', 2"});
        if (!noteRow.isEmpty())
            addRows({noteRow});
        addRows({"'SUBJECT_TEXT_NOTE', 'T', '附注', 37"}, QStringLiteral("002"));
        auto form = designer();
        MessageRecorder messages;
        QString shown;
        editSlot(*form, 37, [&](TSelectStudentsSubjectFieldForm* dialog) {
            shown = dialog->QVEdit1->text();
            QCOMPARE(dialog->FieldDisplayName, preset);
            QCOMPARE(dialog->QVComboBox1->currentText(), QString("备注字段"));
            QVERIFY(!dialog->QVComboBox1->isEnabled());
            QCOMPARE(dialog->QVComboBox2->currentText(), DirectInputText());
            QVERIFY(!dialog->QVComboBox2->isEnabled());
            FillSlotDialog(dialog, {QStringLiteral("学期评语"), QString(), QString()});
            click(dialog->Button_ok);
        });
        QCOMPARE(shown, preset);
        QCOMPARE(row("SUBJECT_TEXT_NOTE"), QString("学期评语/String/160/80/T/否/37"));
        QCOMPARE(yearRows(QStringLiteral("002")), QString("SUBJECT_TEXT_NOTE=附注@37"));
        QCOMPARE(form->SpeedButton(37)->text(), QString("学期评语"));
        QCOMPARE(place(*form, "QVDBEdit_SUBJECT_TEXT_NOTE"), QString("63,190,740"));
        QCOMPARE(messages.texts(), QStringList());
    }

    // A designer opened on an empty sheet looks nothing up while it stays open: every slot
    // dialog opens empty, also for a slot confirmed a moment before, and the term's slot opens
    // none.
    void emptySheet() {
        auto form = designer();
        MessageRecorder messages;
        {
            DialogRefuser refuser;
            click(form->SpeedButton(1));
            QTest::qWait(50);
            QCOMPARE(refuser.opened(), 0);
        }
        QVERIFY(!form->Changed);
        for (int round = 0; round < 2; ++round) {
            editSlot(*form, 5, [round](TSelectStudentsSubjectFieldForm* dialog) {
                QVERIFY(dialog->QVEdit1->text().isEmpty());
                QVERIFY(dialog->QVComboBox1->currentText().isEmpty());
                QVERIFY(dialog->QVComboBox1->isEnabled());
                QCOMPARE(dialog->QVComboBox2->currentText(), DirectInputText());
                QVERIFY(!dialog->CheckBox1->isChecked());
                QCOMPARE(dialog->FieldOrder, QString("5"));
                if (round == 0)
                    FillSlotDialog(dialog,
                                   {QStringLiteral("语文"), QStringLiteral("1数据字段"), QString(), true});
                click(round == 0 ? dialog->Button_ok : dialog->Button_Close);
            });
        }
        QCOMPARE(row("SUBJECT_NUMBER_FIELD1"), QString("语文/Float/0/10/T/是/5"));
        QCOMPARE(place(*form, "QVDBEdit_SUBJECT_NUMBER_FIELD1"), QString("63,30,135"));
        QCOMPARE(form->SpeedButton(5)->text(), QString("语文"));
        QVERIFY(form->Changed);
        QCOMPARE(messages.texts(), QStringList());
    }

    // The designer on the secondary default sheet, as the administrator sees it: the captions on
    // their buttons, the previews in their slots, slot 1 greyed, the hint in red.
    void looks() {
        addSecondarySheet();
        auto form = designer();
        QCOMPARE(form->windowTitle(), QString("学生成绩字段"));
        QCOMPARE(form->size(), QSize(809, 330));
        QCOMPARE(form->Button_Close->geometry(), QRect(367, 22, 75, 25));
        QCOMPARE(form->SpeedButton(1)->text(), QString("学期"));
        QCOMPARE(form->SpeedButton(14)->text(), QString("微机"));
        QCOMPARE(form->SpeedButton(37)->text(), QString("备注"));
        QCOMPARE(place(*form, "QVDBEdit_SUBJECT_NUMBER_FIELD13"), QString("264,70,135"));
        const QImage shot = form->grab().toImage();
        QVERIFY(shot.save(QStringLiteral("/tmp/qv_TSetStudentsSubjectFieldForm.png")));
        // The hint reaches the screen in red.
        const QRect hint = form->Label10->geometry().translated(form->Panel3->mapTo(form.get(), QPoint()));
        int red = 0;
        for (int y = hint.top(); y <= hint.bottom(); ++y)
            for (int x = hint.left(); x <= hint.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                    ++red;
            }
        QVERIFY2(red > 50, qPrintable(QString::number(red)));
        QCOMPARE(
            form->Label10->text(),
            QString("备注字段、字符字段3、字符字段4可以输入160英文字符,其他字符字段可以输入50个英文字符"));
    }
};

QTEST_MAIN(TestSetStudentsSubjectFieldForm)
#include "tst_setstudentssubjectfieldform.moc"
