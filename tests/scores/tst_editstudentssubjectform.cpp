#include "scores/EditStudentsSubjectFormUnit.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestMain.h"

#include "framework/QVApplication.h"
#include "framework/QVEditUnit.h"
#include "framework/QVPanelUnit.h"
#include "framework/QVQueryUnit.h"
#include "framework/SelectDateUnit.h"
#include "platform/db/TField.h"
#include "tests/scores/ScoresFixture.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestInput.h"
#include "tests/support/WhenModal.h"
#include "windowkit/choose/SelectEditFormUnit.h"
#include "windowkit/forms/QV3DLABELUnit.h"
#include "windowkit/forms/QVExceptionUnit.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

// The score editor as the score list opens it: its panel laid out from the school year's score
// sheet, the controls a user can reach with Tab, what the score edits take, the pickers behind
// the term, the texts and the dates, and the save that wants a term.

using namespace ScoresFixture;

namespace {

using Drive = std::function<void(TEditStudentsSubjectForm*)>;

QString placeOf(QWidget* control) {
    return QStringLiteral("%1,%2,%3").arg(control->x()).arg(control->y()).arg(control->width());
}

// The panel's controls Tab reaches, in the order it reaches them from the first.
QStringList tabChain(const TEditStudentsSubjectForm* editor) {
    QWidget* panel = editor->Panel1;
    QList<QWidget*> reachable;
    for (QWidget* widget : panel->findChildren<QWidget*>()) {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(panel))
            reachable << widget;
    }
    if (reachable.isEmpty())
        return {};
    // Start at the reachable control no other reachable one leads to.
    QWidget* first = reachable.first();
    for (QWidget* candidate : reachable) {
        bool led = false;
        for (QWidget* other : reachable) {
            QWidget* next = other->nextInFocusChain();
            while (next != other && !reachable.contains(next))
                next = next->nextInFocusChain();
            led = led || (next == candidate && other != candidate);
        }
        if (!led)
            first = candidate;
    }
    QStringList names;
    QWidget* at = first;
    do {
        names << at->objectName();
        do
            at = at->nextInFocusChain();
        while (at != first && !reachable.contains(at));
    } while (at != first && names.size() <= reachable.size());
    return names;
}

QStringList visibleCaptions(TEditStudentsSubjectForm* editor) {
    QStringList captions;
    for (int slot = 1; slot <= 37; ++slot) {
        const QLabel* label = TestInput::part<QLabel>(editor, QStringLiteral("Label%1").arg(slot));
        if (label->isVisibleTo(editor->Panel1))
            captions << QStringLiteral("%1=%2").arg(slot).arg(label->text());
    }
    return captions;
}

} // namespace

class TestEditStudentsSubjectForm : public QObject, ScoresWindowTest {
    Q_OBJECT

    // Opens the editor from the list, as add, edit or a double click does, and drives it.
    void withEditor(QPushButton* button, const Drive& drive) {
        bool shown = false;
        WhenModal<TEditStudentsSubjectForm>([&](TEditStudentsSubjectForm* editor) {
            shown = true;
            drive(editor);
            if (editor->ShowDataSet->Editing())
                click(editor->button_cancel);
            click(editor->button_close);
        });
        click(button);
        QVERIFY(shown);
    }

private Q_SLOTS:
    void init() {
        // What no window handles reaches the user as the program shows it.
        QVApplication::SetExceptionHandler([](const std::exception& error) { HandleAppException(error); });
    }
    void cleanup() {
        QVApplication::SetExceptionHandler({});
        closeSchool();
    }

    // The default sheets laid out: the term's list form in slot 1 with its plain form parked, the
    // subjects from slot 2, the remark lifted under the last used row, the free captions hidden.
    void defaultSheets_data() {
        QTest::addColumn<bool>("primary");
        QTest::addColumn<QString>("lastScore");
        QTest::addColumn<QString>("lastPlace");
        QTest::addColumn<int>("remarkTop");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("primary") << true << "QVDBEdit_SUBJECT_NUMBER_FIELD9"
                                 << "264,50,135" << 70
                                 << QStringList{"1=学期", "2=语文", "3=数学", "4=英语",  "5=思品", "6=科学",
                                                "7=音乐", "8=体育", "9=美术", "10=微机", "37=备注"};
        QTest::newRow("other school")
            << false << "QVDBEdit_SUBJECT_NUMBER_FIELD13"
            << "264,70,135" << 90 << QStringList{"1=学期",  "2=语文",  "3=数学",  "4=英语",  "5=物理",
                                                 "6=化学",  "7=政治",  "8=地理",  "9=历史",  "10=生物",
                                                 "11=音乐", "12=体育", "13=美术", "14=微机", "37=备注"};
    }
    void defaultSheets() {
        QFETCH(bool, primary);
        QFETCH(QString, lastScore);
        QFETCH(QString, lastPlace);
        QFETCH(int, remarkTop);
        QFETCH(QStringList, captions);
        openSchool(primary);
        m_db->exec(
            "INSERT INTO QV_STUDENTS_SUBJECT_TABLE (SUBJECT_RECORD_ID, STUDENTS_RECORD_ID, "
            "SUBJECT_YEAR_FIELD, SUBJECT_NUMBER_FIELD1, SUBJECT_NUMBER_FIELD2, SUBJECT_NUMBER_SUM_FIELD, "
            "SUBJECT_NUMBER_AVG_FIELD) VALUES ('S1', 'E1', '2026上学期', 92, 88.5, 180.5, 18.1)");
        TSelectStudentsSubjectForm& list = openScores();
        // Pictures of the list and of the editor on the sheet, for a person to look at.
        const QString shots =
            TestFiles::picturePath(QStringLiteral("qv_scores_%1_").arg(primary ? "primary" : "secondary"));
        QVERIFY(list.grab().save(shots + "list.png"));
        withEditor(list.button_add, [&](TEditStudentsSubjectForm* editor) {
            QVERIFY(editor->grab().save(shots + "editor.png"));
            QCOMPARE(placeOf(TestInput::part<QWidget>(editor, "QVDBComboEdit_SUBJECT_YEAR_FIELD")),
                     QString("63,10,135"));
            QCOMPARE(TestInput::part<QWidget>(editor, "QVDBEdit_SUBJECT_YEAR_FIELD")->y(), 1000);
            QCOMPARE(placeOf(TestInput::part<QWidget>(editor, "QVDBEdit_SUBJECT_NUMBER_FIELD1")),
                     QString("264,10,135"));
            QCOMPARE(placeOf(TestInput::part<QWidget>(editor, lastScore)), lastPlace);
            QCOMPARE(TestInput::part<QWidget>(editor, "QVDBEdit_SUBJECT_TEXT_NOTE")->y(), remarkTop);
            QCOMPARE(TestInput::part<QLabel>(editor, "Label37")->y(), remarkTop + 4);
            QCOMPARE(visibleCaptions(editor), captions);
            // Adding starts in the term's list form, never in its parked twin.
            QCOMPARE(QApplication::focusWidget(),
                     TestInput::part<QWidget>(editor, "QVDBComboEdit_SUBJECT_YEAR_FIELD"));
        });
    }

    // Tab reaches the placed controls in slot order and nothing else: a field the sheet names
    // without a slot, or outside 1..36, is bound but out of sight and out of the tab order.
    void tabReachesOnlyPlacedControls_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("chain");
        QTest::newRow("primary default")
            << QStringList{}
            << QStringList{"QVDBComboEdit_SUBJECT_YEAR_FIELD", "QVDBEdit_SUBJECT_NUMBER_FIELD1",
                           "QVDBEdit_SUBJECT_NUMBER_FIELD2",   "QVDBEdit_SUBJECT_NUMBER_FIELD3",
                           "QVDBEdit_SUBJECT_NUMBER_FIELD4",   "QVDBEdit_SUBJECT_NUMBER_FIELD5",
                           "QVDBEdit_SUBJECT_NUMBER_FIELD6",   "QVDBEdit_SUBJECT_NUMBER_FIELD7",
                           "QVDBEdit_SUBJECT_NUMBER_FIELD8",   "QVDBEdit_SUBJECT_NUMBER_FIELD9",
                           "QVDBEdit_SUBJECT_TEXT_NOTE"};
        QTest::newRow("fields without a slot")
            << QStringList{"SUBJECT_YEAR_FIELD:T:学期:1",      "SUBJECT_TEXT_FIELD1:T:班主任:",
                           "SUBJECT_DATE_FIELD1:D:考试日期:3", "SUBJECT_NUMBER_FIELD1:T:语文:40",
                           "SUBJECT_NUMBER_FIELD2:B:数学:2",   "SUBJECT_TEXT_FIELD2:DT:评定:0"}
            << QStringList{"QVDBEdit_SUBJECT_YEAR_FIELD", "QVDBEdit_SUBJECT_NUMBER_FIELD2",
                           "QVDBComboEdit_SUBJECT_DATE_FIELD1"};
        QTest::newRow("an empty sheet's term and remark")
            << QStringList{"-"} << QStringList{"QVDBEdit_SUBJECT_YEAR_FIELD", "QVDBEdit_SUBJECT_TEXT_NOTE"};
    }
    void tabReachesOnlyPlacedControls() {
        QFETCH(QStringList, rows);
        QFETCH(QStringList, chain);
        openSchool(true);
        if (rows == QStringList{"-"}) {
            // A sheet with no row at all: the window seeds none over a year that has rows, so
            // the empty sheet is handed over by emptying the loaded one.
            sheet("001", {"SUBJECT_TEXT_NOTE:T:备注:37"});
        } else if (!rows.isEmpty()) {
            sheet("001", rows);
        }
        TSelectStudentsSubjectForm& list = openScores();
        if (rows == QStringList{"-"}) {
            m_db->exec("DELETE FROM SYS_STUDENTS_SUBJECT_FIELD_TABLE");
            list.QyFieldName->CloseQuery();
            list.QyFieldName->OpenQuery();
        }
        withEditor(list.button_add, [&](TEditStudentsSubjectForm* editor) {
            QCOMPARE(tabChain(editor), chain);
            for (const QString& name : chain)
                QVERIFY2(TestInput::part<QWidget>(editor, name)->y() < 234, qPrintable(name));
        });
    }

    // Every score takes twelve characters, the thirteenth like the others ("95.5" stays whole).
    void scoresTakeTwelveCharacters_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("13: a score with a decimal") << 13 << "95.5"
                                                    << "95.5";
        QTest::newRow("13: twelve characters") << 13 << "1234567890.55"
                                               << "1234567890.5";
        QTest::newRow("1") << 1 << "1234567890.55"
                           << "1234567890.5";
        QTest::newRow("36") << 36 << "1234567890.55"
                            << "1234567890.5";
    }
    void scoresTakeTwelveCharacters() {
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        openSchool(false);
        sheet("001",
              {"SUBJECT_YEAR_FIELD:T:学期:1", QStringLiteral("SUBJECT_NUMBER_FIELD%1:T:分数:2").arg(field)});
        TSelectStudentsSubjectForm& list = openScores();
        withEditor(list.button_add, [&](TEditStudentsSubjectForm* editor) {
            auto* score = TestInput::part<TQVDBEdit>(
                editor, QStringLiteral("QVDBEdit_SUBJECT_NUMBER_FIELD%1").arg(field));
            QVERIFY(score);
            QTest::mouseClick(score, Qt::LeftButton);
            QTest::keyClicks(score, typed);
            QCOMPARE(score->text(), kept);
        });
    }

    // The term check reads what the user sees: a term still being typed in its control is saved
    // with the record; an empty one is refused and the record stays as typed.
    void aSaveWantsTheTermAsTyped() {
        openSchool(true);
        TSelectStudentsSubjectForm& list = openScores();
        MessageRecorder messages;
        withEditor(list.button_add, [&](TEditStudentsSubjectForm* editor) {
            auto* chinese = TestInput::part<QWidget>(editor, "QVDBEdit_SUBJECT_NUMBER_FIELD1");
            TestInput::typeInto(chinese, "88");
            TestInput::press(editor, Qt::Key_F8);
            QCOMPARE(messages.texts(), QStringList{"学期字段必须输入"});
            QVERIFY(editor->ShowDataSet->State() == TDataSetState::dsInsert);
            QCOMPARE(editor->ShowDataSet->FieldByName("SUBJECT_NUMBER_FIELD1")->AsString(), QString("88"));
            // The term typed and, with its control still focused, saved by F8.
            QWidget* term = TestInput::part<QWidget>(editor, "QVDBComboEdit_SUBJECT_YEAR_FIELD");
            TestInput::typeInto(term, "2026上学期");
            QCOMPARE(QApplication::focusWidget(), term);
            TestInput::press(editor, Qt::Key_F8);
            QCOMPARE(messages.texts(), QStringList{"学期字段必须输入"});
            QVERIFY(!editor->ShowDataSet->Editing());
        });
        QCOMPARE(m_db->value("SELECT SUBJECT_YEAR_FIELD || ':' || SUBJECT_NUMBER_FIELD1 FROM "
                             "QV_STUDENTS_SUBJECT_TABLE "
                             "WHERE STUDENTS_RECORD_ID = 'E1'")
                     .toString(),
                 QString("2026上学期:88.0"));
    }

    // A score corrected as users correct one: a click into it, Ctrl+A and the new score; the
    // save writes the new score, not the new one beside the old.
    void aScoreIsCorrectedOverItsWholeText() {
        openSchool(true);
        m_db->exec("INSERT INTO QV_STUDENTS_SUBJECT_TABLE (SUBJECT_RECORD_ID, STUDENTS_RECORD_ID, "
                   "SUBJECT_YEAR_FIELD, SUBJECT_NUMBER_FIELD1) VALUES ('S1', 'E1', '2026上学期', 100)");
        TSelectStudentsSubjectForm& list = openScores();
        withEditor(list.button_edit, [&](TEditStudentsSubjectForm* editor) {
            auto* chinese = TestInput::part<TQVDBEdit>(editor, "QVDBEdit_SUBJECT_NUMBER_FIELD1");
            QVERIFY(chinese);
            QCOMPARE(chinese->text(), QString("100"));
            QTest::mouseClick(chinese, Qt::LeftButton);
            QTest::keyClick(chinese, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(chinese, "99");
            TestInput::press(editor, Qt::Key_F8);
            QVERIFY(!editor->ShowDataSet->Editing());
        });
        QCOMPARE(m_db->value("SELECT SUBJECT_NUMBER_FIELD1 FROM QV_STUDENTS_SUBJECT_TABLE").toDouble(), 99.0);
    }

    // What a score or a date cannot take is told in the program's words when the record is
    // saved; the typed text stays for the correction and the stored record is as it was.
    void badInputIsToldInTheProgramsWords_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString score = QStringLiteral("QVDBEdit_SUBJECT_NUMBER_FIELD1");
        const QString date = QStringLiteral("QVDBComboEdit_SUBJECT_DATE_FIELD1");
        const QString badScore = QStringLiteral("语文是错误的数据");
        const QString badDate = QStringLiteral("请按格式YYYY-MM-DD 输入日期");
        QTest::newRow("a lone point") << score << "." << badScore;
        QTest::newRow("a lone minus") << score << "-" << badScore;
        QTest::newRow("a minus and a point") << score << "-." << badScore;
        QTest::newRow("a thirteenth month") << date << "2026-13-05" << badDate;
        QTest::newRow("a date without its day") << date << "2026-01" << badDate;
    }
    void badInputIsToldInTheProgramsWords() {
        QFETCH(QString, control);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        openSchool(true);
        sheet("001", {"SUBJECT_YEAR_FIELD:T:学期:1", "SUBJECT_NUMBER_FIELD1:T:语文:2",
                      "SUBJECT_DATE_FIELD1:D:考试日期:3"});
        m_db->exec("INSERT INTO QV_STUDENTS_SUBJECT_TABLE (SUBJECT_RECORD_ID, STUDENTS_RECORD_ID, "
                   "SUBJECT_YEAR_FIELD, SUBJECT_NUMBER_FIELD1, SUBJECT_DATE_FIELD1) "
                   "VALUES ('S1', 'E1', '2026上学期', 100, '2026-01-05')");
        TSelectStudentsSubjectForm& list = openScores();
        MessageRecorder messages;
        withEditor(list.button_edit, [&](TEditStudentsSubjectForm* editor) {
            QWidget* edit = TestInput::part<QWidget>(editor, control);
            QVERIFY(edit);
            edit->setFocus();
            TestInput::textBox(edit)->selectAll();
            QTest::keyClicks(edit, typed);
            TestInput::press(editor, Qt::Key_F8);
            QCOMPARE(messages.texts(), QStringList{message});
            QVERIFY(editor->ShowDataSet->Editing());
            QCOMPARE(TestInput::textBox(edit)->text(), typed);
        });
        QCOMPARE(m_db->value("SELECT SUBJECT_NUMBER_FIELD1 || ' ' || SUBJECT_DATE_FIELD1 FROM "
                             "QV_STUDENTS_SUBJECT_TABLE")
                     .toString(),
                 QString("100.0 2026-01-05"));
    }

    // The pickers: while a record is edited the date's button and Enter in an empty date open
    // the date picker; the term's and the texts' buttons open their value lists, Enter too in
    // the term and the third and fourth texts but not in the first two. Browsing, nothing opens.
    void pickers_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("button");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("filled");
        QTest::addColumn<QString>("opens"); // "date", "list" or ""
        QTest::newRow("date button") << "QVDBComboEdit_SUBJECT_DATE_FIELD1" << true << true << ""
                                     << "date";
        QTest::newRow("Enter in an empty date") << "QVDBComboEdit_SUBJECT_DATE_FIELD1" << false << true << ""
                                                << "date";
        QTest::newRow("Enter in a filled date")
            << "QVDBComboEdit_SUBJECT_DATE_FIELD1" << false << true << "2026-01-05"
            << "";
        QTest::newRow("term button") << "QVDBComboEdit_SUBJECT_YEAR_FIELD" << true << true << ""
                                     << "list";
        QTest::newRow("Enter in a filled term")
            << "QVDBComboEdit_SUBJECT_YEAR_FIELD" << false << true << "2026上学期"
            << "list";
        QTest::newRow("Enter in text 1") << "QVDBComboEdit_SUBJECT_TEXT_FIELD1" << false << true << ""
                                         << "";
        QTest::newRow("Enter in text 2") << "QVDBComboEdit_SUBJECT_TEXT_FIELD2" << false << true << ""
                                         << "";
        QTest::newRow("Enter in text 3") << "QVDBComboEdit_SUBJECT_TEXT_FIELD3" << false << true << ""
                                         << "list";
        QTest::newRow("text 1 button") << "QVDBComboEdit_SUBJECT_TEXT_FIELD1" << true << true << ""
                                       << "list";
        QTest::newRow("browsing: date button") << "QVDBComboEdit_SUBJECT_DATE_FIELD1" << true << false << ""
                                               << "";
        QTest::newRow("browsing: term button") << "QVDBComboEdit_SUBJECT_YEAR_FIELD" << true << false << ""
                                               << "";
    }
    void pickers() {
        QFETCH(QString, control);
        QFETCH(bool, button);
        QFETCH(bool, editing);
        QFETCH(QString, filled);
        QFETCH(QString, opens);
        openSchool(true);
        sheet("001", {"SUBJECT_YEAR_FIELD:DT:学期:1", "SUBJECT_TEXT_FIELD1:DT:评定:2",
                      "SUBJECT_TEXT_FIELD2:DT:等级:3", "SUBJECT_TEXT_FIELD3:DT:评价:4",
                      "SUBJECT_DATE_FIELD1:D:考试日期:5"});
        m_db->exec("INSERT INTO QV_STUDENTS_SUBJECT_TABLE (SUBJECT_RECORD_ID, STUDENTS_RECORD_ID, "
                   "SUBJECT_YEAR_FIELD) "
                   "VALUES ('S1', 'E1', '2025下学期')");
        TSelectStudentsSubjectForm& list = openScores();
        withEditor(editing ? list.button_edit : list.button_add, [&](TEditStudentsSubjectForm* editor) {
            if (!editing)
                click(editor->button_cancel);
            auto* combo = TestInput::part<TQVDBComboEdit>(editor, control);
            QVERIFY(combo);
            const QString field = combo->DataField();
            if (editing)
                editor->ShowDataSet->FieldByName(field)->SetAsString(filled);
            // Whatever opens over the editor is noted and closed without a choice.
            QString opened;
            QTimer poll;
            poll.setInterval(10);
            QObject::connect(&poll, &QTimer::timeout, [&] {
                auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (!dialog || dialog == editor)
                    return;
                if (auto* date = qobject_cast<TDateForm*>(dialog)) {
                    opened = QStringLiteral("date");
                    QCOMPARE(date->Calendar->selectedDate(),
                             QDate::fromString(filled.isEmpty() ? GToday : filled, Qt::ISODate));
                } else if (qobject_cast<TSelectEditForm*>(dialog)) {
                    opened = QStringLiteral("list");
                    // Under the caption the student's school year's sheet gives the field.
                    QCOMPARE(dialog->windowTitle(),
                             m_db->value("SELECT FIELD_DISPLAY_NAME FROM SYS_STUDENTS_SUBJECT_FIELD_TABLE "
                                         "WHERE YEAR_CLASS_ID = '001' AND FIELD_NAME = '" +
                                         field + "'")
                                     .toString() +
                                 "数据选择编辑窗口");
                } else {
                    opened = QString::fromLatin1(dialog->metaObject()->className());
                }
                dialog->reject();
            });
            poll.start();
            combo->setFocus();
            if (button)
                click(combo->Button());
            else
                TestInput::press(editor, Qt::Key_Return);
            poll.stop();
            QCOMPARE(opened, opens);
            // A picker closed without a choice by Enter keeps the focus in the control.
            if (!button && !opens.isEmpty())
                QCOMPARE(editor->focusWidget(), combo);
        });
    }

    // The title strip: the class, one blank and the student, centred over the strip. The editor
    // opens over its list, 50 pixels below the list's top and centred on it.
    void title() {
        openSchool(true);
        TSelectStudentsSubjectForm& list = openScores();
        withEditor(list.button_add, [&](TEditStudentsSubjectForm* editor) {
            QCOMPARE(editor->windowTitle(), QString("学生考试成绩录入编辑窗口"));
            QCOMPARE(editor->Label2400->Caption(), QString("一班 张三"));
            QCOMPARE(editor->Label2400->width(), editor->QVPanel1->width() - 10);
            QCOMPARE(editor->Label2400->Alignment(), Qt::AlignCenter);
            QCOMPARE(editor->y(), list.y() + 50);
            QVERIFY(qAbs(editor->geometry().center().x() - list.geometry().center().x()) <= 1);
        });
    }
};

QV_TEST_QVAPP_MAIN(TestEditStudentsSubjectForm)
#include "tst_editstudentssubjectform.moc"
