#include "scores/layout/SetStudentsSubjectFieldFormUnit.h"
#include "tests/support/TestMain.h"

#include "framework/QVEditUnit.h"
#include "scores/layout/SelectStudentsSubjectFieldFormUnit.h"
#include "tests/records/support/SlotDesignerTest.h"
#include "tests/records/support/SlotDialogInput.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ProgramDatabase.h"
#include "tests/support/TestInput.h"
#include "tests/support/WhenModal.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>

// The score sheet designer as an administrator uses it on a school year's sheet, where the
// score sheet differs from the other members: a slot given another field over the old one's
// preview, the note slot of the year being designed, and a subject the printouts that ship
// leave out of the scores beside their total. What every member's designer does is
// tested with the kit's designer (tests/records/slots/tst_slotdesignerform.cpp).

using TestInput::click;

namespace {

const QString Year = QStringLiteral("001");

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
        m_db = std::make_unique<ProgramDatabase>();
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    }
    void cleanup() {
        closeCatalogue();
        m_db.reset();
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

    // The printouts that ship print the scores of the default sheet of the school's kind (nine
    // in a primary school, thirteen in another) beside the total and the average, which count
    // every score of the sheet. A subject newly put where they print nothing is defined, and the
    // administrator is told that the printouts need a column for it, or the paper would show a
    // total its scores do not add up to; a subject they print, one renamed where it stands and a
    // text are not.
    void subjectThePrintoutsLeaveOut_data() {
        QTest::addColumn<bool>("primary");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("kind"); // null: the slot's own
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("notice");
        const QString notice = QStringLiteral(
            "随程序提供的成绩报表只打印“1数据字段”至“%1数据字段”：“%2”计入总分和平均分，报表上却没有它。"
            "要打印它，请在打印报表选择窗口用“修改报表”为它加一列");
        QTest::newRow("primary, the tenth score") << true << 11 << "信息"
                                                  << "10数据字段"
                                                  << "SUBJECT_NUMBER_FIELD10" << notice.arg("9", "信息");
        QTest::newRow("primary, the last score") << true << 36 << "书法"
                                                 << "36数据字段"
                                                 << "SUBJECT_NUMBER_FIELD36" << notice.arg("9", "书法");
        QTest::newRow("primary, a freed printed score") << true << 7 << "地理"
                                                        << "6数据字段"
                                                        << "SUBJECT_NUMBER_FIELD6"
                                                        << "";
        QTest::newRow("primary, a score renamed where it stands")
            << true << 12 << "劳动技术" << QString() << "SUBJECT_NUMBER_FIELD11"
            << "";
        QTest::newRow("primary, a text") << true << 13 << "评价"
                                         << "1字符字段"
                                         << "SUBJECT_TEXT_FIELD1"
                                         << "";
        QTest::newRow("secondary, the tenth score") << false << 11 << "信息"
                                                    << "10数据字段"
                                                    << "SUBJECT_NUMBER_FIELD10"
                                                    << "";
        QTest::newRow("secondary, the fourteenth score")
            << false << 15 << "信息"
            << "14数据字段"
            << "SUBJECT_NUMBER_FIELD14" << notice.arg("13", "信息");
    }
    void subjectThePrintoutsLeaveOut() {
        QFETCH(bool, primary);
        QFETCH(int, slot);
        QFETCH(QString, caption);
        QFETCH(QString, kind);
        QFETCH(QString, field);
        QFETCH(QString, notice);
        m_db->exec(QStringLiteral("UPDATE SYS_ID_TABLE SET AUTO_ID = '%1' WHERE NAME_ID = '小学'")
                       .arg(primary ? QStringLiteral("是") : QStringLiteral("否")));
        // A primary school's sheet without 音乐, and a subject of its own on the tenth score.
        addRows({"'SUBJECT_NUMBER_FIELD1', 'T', '语文', 2", "'SUBJECT_NUMBER_FIELD5', 'T', '科学', 6",
                 "'SUBJECT_NUMBER_FIELD9', 'T', '微机', 10", "'SUBJECT_NUMBER_FIELD11', 'T', '劳动', 12"});
        auto form = designer();
        MessageRecorder messages;
        QVERIFY(!defineSlot(*form, slot, {caption, kind, QString()}));
        QCOMPARE(messages.texts(), notice.isEmpty() ? QStringList() : QStringList{notice});
        QCOMPARE(row(field).section('/', 0, 0), caption);
        QCOMPARE(form->SpeedButton(slot)->text(), caption);
    }
};

QV_TEST_MAIN(TestSetStudentsSubjectFieldForm)
#include "tst_setstudentssubjectfieldform.moc"
