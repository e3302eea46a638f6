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
// preview, and the note slot of the year being designed. What every member's designer does is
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
};

QV_TEST_MAIN(TestSetStudentsSubjectFieldForm)
#include "tst_setstudentssubjectfieldform.moc"
