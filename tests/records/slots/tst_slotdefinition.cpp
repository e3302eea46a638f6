/*
 * Checks, table by table, what TSlotDefinitionRules answers when it is built on one of four dialog
 * profiles. A data slot fills rows with a profile pointer, the inputs and the expected answers;
 * the test of the same name builds the rules from that pointer and compares. The tables run from a
 * kind's label to its field and defaults, through the list of labels, the boxes for a stored field
 * and the boxes after another kind is picked, to the refusal of a slot number and the find type to
 * store. The same label is often asked under several profiles, because the answer depends on the
 * profile. No state passes between the tests.
 */
#include "classteachers/profiles/ClassTeachersSlotProfiles.h"
#include "records/slots/SlotDefinition.h"
#include "scores/layout/profiles/ScoresLayoutProfiles.h"
#include "staff/layout/profiles/StaffLayoutProfiles.h"
#include "students/profiles/StudentsSlotProfiles.h"
#include "tests/support/TestMain.h"

#include <QTest>

// The slot dialog's rules of every member: the kinds and the row values each writes, how the
// boxes start for a slot and follow a new kind, and the kinds kept to one slot; the students'
// rows beside the score sheet's, the staff's and the class teachers'.

using Dialog = const TSlotDialogProfile*;
// QTest keeps a column's values by meta type, so the pointer type has to be declared as one before
// addColumn and QFETCH can carry it. The macro must stand at global scope, outside the unnamed
// namespace below.
Q_DECLARE_METATYPE(Dialog)

namespace {

// Hands out the address of the profile that the accessor returns by reference. The pointer is
// stored in a data row and followed later, when the test runs, so the profile has to outlive the
// data function.
Dialog students() {
    return &StudentsSlotDialogProfile();
}

Dialog scores() {
    return &ScoresSlotDialogProfile();
}

Dialog teachers() {
    return &ClassTeachersSlotDialogProfile();
}

Dialog staff() {
    return &StaffSlotDialogProfile();
}

} // namespace

// Qt Test finds the private slots by name: it runs kinds_data() first and then kinds() once for
// each row. A new check needs both halves named alike. Columns are looked up by their string at
// run time, so renaming one means changing QFETCH and QTEST along with addColumn.
class TestSlotDefinition : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row gives a kind's label, the field it stands for and that field's defaults. The
    // numbered kinds are sampled at the ends of their ranges and where the defaults change, not
    // listed in full.
    void kinds_data() {
        QTest::addColumn<Dialog>("dialog");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("displayWidth");
        QTest::addColumn<QString>("findType");
        Dialog dialog = students();
        // The lambda holds dialog by reference, so each later assignment to dialog moves the rows
        // after it to the next member. Captured by value, it would file every row under the
        // students.
        auto add = [&dialog](const QString& label, const char* field, const char* type, int width,
                             int display, const char* findType) {
            // The field names the row because labels repeat between members: 1字符字段 occurs under
            // all four profiles, while the field names differ by their prefix.
            QTest::newRow(qPrintable(QString::fromLatin1(field)))
                << dialog << label << QString::fromLatin1(field) << QString::fromLatin1(type) << width
                << display << QString::fromLatin1(findType);
        };
        add(QStringLiteral("1字符字段"), "STUDENTS_TEXT_FIELD1", "String", 50, 20, "T");
        // Texts 14 and 15 stand on either side of a step in the defaults: up to 14 the width is 50
        // with 20 shown, from 15 it is 160 with 80 shown.
        add(QStringLiteral("14字符字段"), "STUDENTS_TEXT_FIELD14", "String", 50, 20, "T");
        add(QStringLiteral("15字符字段"), "STUDENTS_TEXT_FIELD15", "String", 160, 80, "T");
        add(QStringLiteral("16字符字段"), "STUDENTS_TEXT_FIELD16", "String", 160, 80, "T");
        // Dates and numbers carry the width 0 and show 10; only the string kinds in this table
        // have a width of their own.
        add(QStringLiteral("5日期字段"), "STUDENTS_DATE_FIELD5", "Date", 0, 10, "D");
        add(QStringLiteral("16数据字段"), "STUDENTS_NUMBER_FIELD16", "Float", 0, 10, "T");
        add(QStringLiteral("编号字段"), "STUDENTS_ID", "String", 20, 13, "T");
        add(QStringLiteral("名称字段"), "STUDENTS_NAME", "String", 20, 20, "T");
        // The sex is the one kind whose default find type is B; the other rows have T, or D for a
        // date.
        add(QStringLiteral("性别字段"), "STUDENTS_SEX", "String", 4, 2, "B");
        add(QStringLiteral("生日字段"), "STUDENTS_BIRTHDAY", "Date", 0, 10, "D");
        add(QStringLiteral("身份证字段"), "STUDENTS_CARD_ID", "String", 20, 18, "T");
        add(QStringLiteral("备注字段"), "STUDENTS_TEXT_NOTE", "String", 160, 80, "T");

        // The score sheet's third and fourth texts keep the width 50 of the others.
        dialog = scores();
        add(QStringLiteral("学期字段"), "SUBJECT_YEAR_FIELD", "String", 20, 20, "T");
        add(QStringLiteral("1数据字段"), "SUBJECT_NUMBER_FIELD1", "Float", 0, 10, "T");
        add(QStringLiteral("36数据字段"), "SUBJECT_NUMBER_FIELD36", "Float", 0, 10, "T");
        add(QStringLiteral("1字符字段"), "SUBJECT_TEXT_FIELD1", "String", 50, 20, "T");
        add(QStringLiteral("4字符字段"), "SUBJECT_TEXT_FIELD4", "String", 50, 20, "T");
        add(QStringLiteral("1日期字段"), "SUBJECT_DATE_FIELD1", "Date", 0, 10, "D");
        add(QStringLiteral("4日期字段"), "SUBJECT_DATE_FIELD4", "Date", 0, 10, "D");
        add(QStringLiteral("备注字段"), "SUBJECT_TEXT_NOTE", "String", 160, 80, "T");

        dialog = staff();
        // The staff share many labels with the students, but each must lead to an EMPLOYEE_ field.
        // The step between texts 14 and 15 is the same, while the numbers are sampled at 6 where
        // the students go on to 16.
        add(QStringLiteral("1字符字段"), "EMPLOYEE_TEXT_FIELD1", "String", 50, 20, "T");
        add(QStringLiteral("14字符字段"), "EMPLOYEE_TEXT_FIELD14", "String", 50, 20, "T");
        add(QStringLiteral("15字符字段"), "EMPLOYEE_TEXT_FIELD15", "String", 160, 80, "T");
        add(QStringLiteral("5日期字段"), "EMPLOYEE_DATE_FIELD5", "Date", 0, 10, "D");
        add(QStringLiteral("6数据字段"), "EMPLOYEE_NUMBER_FIELD6", "Float", 0, 10, "T");
        add(QStringLiteral("编号字段"), "EMPLOYEE_ID", "String", 20, 13, "T");
        add(QStringLiteral("名称字段"), "EMPLOYEE_NAME", "String", 20, 20, "T");
        add(QStringLiteral("性别字段"), "EMPLOYEE_SEX", "String", 4, 2, "B");
        add(QStringLiteral("生日字段"), "EMPLOYEE_BIRTHDAY", "Date", 0, 10, "D");
        add(QStringLiteral("身份证字段"), "EMPLOYEE_CARD_ID", "String", 20, 18, "T");
        add(QStringLiteral("备注字段"), "EMPLOYEE_TEXT_NOTE", "String", 160, 80, "T");

        // Every class-teacher text keeps 50, also the three that hold 160 in the table.
        dialog = teachers();
        add(QStringLiteral("1字符字段"), "STUDENTS_E_TEXT_FIELD1", "String", 50, 20, "T");
        add(QStringLiteral("8字符字段"), "STUDENTS_E_TEXT_FIELD8", "String", 50, 20, "T");
        add(QStringLiteral("1日期字段"), "STUDENTS_E_DATE_FIELD1", "Date", 0, 10, "D");
        add(QStringLiteral("3日期字段"), "STUDENTS_E_DATE_FIELD3", "Date", 0, 10, "D");
        add(QStringLiteral("1数据字段"), "STUDENTS_E_NUMBER_FIELD1", "Float", 0, 10, "T");
        add(QStringLiteral("4数据字段"), "STUDENTS_E_NUMBER_FIELD4", "Float", 0, 10, "T");
        // The teacher's name shows 13, not the 20 that the students' and staff's name fields show,
        // although the width is 20 in each case.
        add(QStringLiteral("姓名字段"), "STUDENTS_EMPLOYEE_NAME", "String", 20, 13, "T");
        add(QStringLiteral("备注字段"), "STUDENTS_E_TEXT_NOTE", "String", 160, 80, "T");
    }

    // Goes from the label to the field and from that field to its defaults, so a row passes only
    // if both lookups agree on the same kind.
    void kinds() {
        QFETCH(Dialog, dialog);
        QFETCH(QString, label);
        QFETCH(QString, field);
        const TSlotDefinitionRules rules(*dialog);
        QCOMPARE(rules.FieldOfKindName(label), field);
        const TSlotKind* kind = rules.FieldDefaults(field);
        // A failed QVERIFY leaves the function, which keeps the lines below from following a null
        // pointer when the field has no kind.
        QVERIFY(kind);
        QTEST(kind->FieldType, "type");
        QTEST(kind->Width, "width");
        QTEST(kind->DisplayWidth, "displayWidth");
        QTEST(kind->FindType, "findType");
    }

    // The kind box lists the kinds in the member's order: the first of each group at its place.
    void kindList_data() {
        QTest::addColumn<Dialog>("dialog");
        // Each entry pins one label to its place in the list, counted from 0, so a kind added or
        // moved before it shifts the entry and fails the row.
        QTest::addColumn<QStringList>("groups"); // position=label
        QTest::addColumn<int>("count");
        // The places follow from the group sizes: 16 texts take 0 to 15, 5 dates 16 to 20, 16
        // numbers 21 to 36, the five single kinds 37 to 41, and the note 42, which makes 43.
        QTest::newRow("students") << students()
                                  << QStringList{"0=1字符字段", "16=1日期字段", "21=1数据字段", "37=编号字段",
                                                 "42=备注字段"}
                                  << 43;
        // The term takes place 0, so a score's number is also its place: 12 is at 12 and 36 at 36.
        // Four texts from 37 and four dates from 41 follow, then the note at 45, 46 in all.
        QTest::newRow("scores") << scores() << QStringList{"0=学期字段",    "1=1数据字段",  "12=12数据字段",
                                                           "36=36数据字段", "37=1字符字段", "41=1日期字段",
                                                           "45=备注字段"}
                                << 46;
        // With 6 numbers in place of the students' 16, everything after them moves up by ten: the
        // id from 37 to 27, the note from 42 to 32, and the count from 43 to 33.
        QTest::newRow("staff") << staff()
                               << QStringList{"0=1字符字段", "16=1日期字段", "21=1数据字段", "26=6数据字段",
                                              "27=编号字段", "29=性别字段",  "32=备注字段"}
                               << 33;

        // Here 8 texts, 3 dates, 4 numbers, the name and the note add up to 17.
        QTest::newRow("class teachers")
            << teachers() << QStringList{"0=1字符字段",  "7=8字符字段", "8=1日期字段",
                                         "11=1数据字段", "15=姓名字段", "16=备注字段"}
            << 17;
    }
    void kindList() {
        QFETCH(Dialog, dialog);
        QFETCH(QStringList, groups);
        const TSlotDefinitionRules rules(*dialog);
        const QStringList labels = rules.KindLabels();
        // The count is compared before the list is indexed: QTEST returns on a mismatch, so a list
        // that came out too short does not reach at() with a place beyond its end.
        QTEST(int(labels.size()), "count");
        for (const QString& group : groups)
            QCOMPARE(labels.at(group.section(QLatin1Char('='), 0, 0).toInt()),
                     group.section(QLatin1Char('='), 1));
        // A label must match whole and exactly. A text that is no kind gives an empty field, and
        // so does a real label with a blank after it, so nothing is trimmed on the way.
        QCOMPARE(rules.FieldOfKindName(QStringLiteral("籍贯")), QString());
        QCOMPARE(rules.FieldOfKindName(QStringLiteral("1字符字段 ")), QString());
        // An undefined slot has an empty field, and asking for its defaults gives null rather than
        // some fallback kind.
        QVERIFY(!rules.FieldDefaults(QString()));
    }

    // The inputs are a slot's stored field and find type; the rest is how the kind and mode boxes
    // must open for them. Plain string literals may fill the QString columns, since QTest stores a
    // const char* in a row as a QString.
    void showState_data() {
        QTest::addColumn<Dialog>("dialog");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("findType");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("kindEnabled");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("modeEnabled");
        // The expected mode texts come from the same functions that the dialog's code offers, so
        // the rows check which mode is chosen and not how it is worded.
        const QString direct = DirectInputText();
        const QString choose = ChooseInputText();
        QTest::newRow("text typed") << students() << "STUDENTS_TEXT_FIELD3"
                                    << "T" << QStringLiteral("3字符字段") << true << direct << true;
        // Same field as the row above, with DT stored in place of T: the stored find type alone
        // turns the mode from typing to choosing, and both boxes stay free.
        QTest::newRow("text from a list") << students() << "STUDENTS_TEXT_FIELD3"
                                          << "DT" << QStringLiteral("3字符字段") << true << choose << true;
        QTest::newRow("date") << students() << "STUDENTS_DATE_FIELD2"
                              << "D" << QStringLiteral("2日期字段") << true << choose << false;
        QTest::newRow("number") << students() << "STUDENTS_NUMBER_FIELD4"
                                << "T" << QStringLiteral("4数据字段") << true << direct << true;
        // The id ignores its stored DT: the mode is typing, and both boxes are locked. The name
        // and the note below are locked in the same way.
        QTest::newRow("id") << students() << "STUDENTS_ID"
                            << "DT" << QStringLiteral("编号字段") << false << direct << false;
        QTest::newRow("name") << students() << "STUDENTS_NAME"
                              << "T" << QStringLiteral("名称字段") << false << direct << false;
        QTest::newRow("sex from a fixed list")
            << students() << "STUDENTS_SEX"
            << "B" << QStringLiteral("性别字段") << true << choose << false;
        QTest::newRow("birthday") << students() << "STUDENTS_BIRTHDAY"
                                  << "D" << QStringLiteral("生日字段") << true << choose << false;
        // The card falls between a text and the id: its kind box is free, but the mode is locked
        // at typing even though DT is stored.
        QTest::newRow("card") << students() << "STUDENTS_CARD_ID"
                              << "DT" << QStringLiteral("身份证字段") << true << direct << false;
        QTest::newRow("note") << students() << "STUDENTS_TEXT_NOTE"
                              << "T" << QStringLiteral("备注字段") << false << direct << false;
        // With neither field nor find type the kind box is empty, the mode falls back to typing,
        // and both boxes are free for a first choice.
        QTest::newRow("undefined slot") << students() << ""
                                        << ""
                                        << "" << true << direct << true;

        // A stored term or score opens with its mode box free: only a date and the note lock it.
        QTest::newRow("scores: the term from a list")
            << scores() << "SUBJECT_YEAR_FIELD"
            << "DT" << QStringLiteral("学期字段") << true << choose << true;
        QTest::newRow("scores: a score") << scores() << "SUBJECT_NUMBER_FIELD12"
                                         << "T" << QStringLiteral("12数据字段") << true << direct << true;
        QTest::newRow("scores: a text from a list")
            << scores() << "SUBJECT_TEXT_FIELD3"
            << "DT" << QStringLiteral("3字符字段") << true << choose << true;
        QTest::newRow("scores: a date") << scores() << "SUBJECT_DATE_FIELD4"
                                        << "D" << QStringLiteral("4日期字段") << true << choose << false;
        // The note stays at typing with both boxes locked even when DT is stored, whereas the term
        // and the third text above open at a list with the same find type.
        QTest::newRow("scores: the note") << scores() << "SUBJECT_TEXT_NOTE"
                                          << "DT" << QStringLiteral("备注字段") << false << direct << false;
        QTest::newRow("scores: an empty slot") << scores() << ""
                                               << ""
                                               << "" << true << direct << true;
        QTest::newRow("staff: sex from a fixed list")
            << staff() << "EMPLOYEE_SEX"
            << "B" << QStringLiteral("性别字段") << true << choose << false;
        QTest::newRow("staff: birthday") << staff() << "EMPLOYEE_BIRTHDAY"
                                         << "D" << QStringLiteral("生日字段") << true << choose << false;
        QTest::newRow("staff: card") << staff() << "EMPLOYEE_CARD_ID"
                                     << "DT" << QStringLiteral("身份证字段") << true << direct << false;
        QTest::newRow("staff: name") << staff() << "EMPLOYEE_NAME"
                                     << "T" << QStringLiteral("名称字段") << false << direct << false;
        QTest::newRow("staff: a number") << staff() << "EMPLOYEE_NUMBER_FIELD6"
                                         << "T" << QStringLiteral("6数据字段") << true << direct << true;
        // A field of another member has no kind here, so the kind box stays empty. B then counts
        // for nothing: the mode is typing and free, while the staff's own sex field with B opens
        // locked at a list.
        QTest::newRow("staff: a students' field") << staff() << "STUDENTS_SEX"
                                                  << "B"
                                                  << "" << true << direct << true;
        // DT is still honoured for a field without a kind: the mode opens at a list, though there
        // is no label to show.
        QTest::newRow("scores: a field of no kind") << scores() << "STUDENTS_TEXT_FIELD1"
                                                    << "DT"
                                                    << "" << true << choose << true;

        // The teacher's name opens with an empty kind box, both boxes free; only the note is a
        // key slot.
        QTest::newRow("teachers: the name") << teachers() << "STUDENTS_EMPLOYEE_NAME"
                                            << "DT"
                                            << "" << true << choose << true;
        QTest::newRow("teachers: a text from a list")
            << teachers() << "STUDENTS_E_TEXT_FIELD6"
            << "DT" << QStringLiteral("6字符字段") << true << choose << true;
        QTest::newRow("teachers: a date") << teachers() << "STUDENTS_E_DATE_FIELD3"
                                          << "D" << QStringLiteral("3日期字段") << true << choose << false;
        QTest::newRow("teachers: a number") << teachers() << "STUDENTS_E_NUMBER_FIELD2"
                                            << "T" << QStringLiteral("2数据字段") << true << direct << true;
        QTest::newRow("teachers: the note") << teachers() << "STUDENTS_E_TEXT_NOTE"
                                            << "T" << QStringLiteral("备注字段") << false << direct << false;
        QTest::newRow("teachers: an empty slot") << teachers() << ""
                                                 << ""
                                                 << "" << true << direct << true;
    }

    // Takes the stored pair as it is and compares both halves of the state, the text in each box
    // and whether that box is enabled.
    void showState() {
        QFETCH(Dialog, dialog);
        QFETCH(QString, field);
        QFETCH(QString, findType);
        const TSlotInputState state = TSlotDefinitionRules(*dialog).ShowState(field, findType);
        QTEST(state.Kind, "kind");
        QTEST(state.KindEnabled, "kindEnabled");
        QTEST(state.Mode, "mode");
        QTEST(state.ModeEnabled, "modeEnabled");
    }

    // Here a kind has just been picked while the mode box stood at before. Where a kind dictates
    // the mode, before holds the opposite one, so such a row cannot pass by leaving the mode
    // alone; where the mode is kept, before and the expected mode are equal and the box is free.
    void changeState_data() {
        QTest::addColumn<Dialog>("dialog");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("modeEnabled");
        const QString direct = DirectInputText();
        const QString choose = ChooseInputText();
        QTest::newRow("date") << students() << QStringLiteral("3日期字段") << direct << choose << false;
        // Picking a number locks the mode at typing, whereas a stored number opens with the mode
        // box free in showState_data(). The two paths have their own rules, so a change to one
        // must not be carried over to the other unchecked.
        QTest::newRow("number") << students() << QStringLiteral("3数据字段") << choose << direct << false;
        QTest::newRow("id") << students() << QStringLiteral("编号字段") << choose << direct << false;
        QTest::newRow("birthday picked anew")
            << students() << QStringLiteral("生日字段") << choose << direct << false;
        QTest::newRow("card") << students() << QStringLiteral("身份证字段") << choose << direct << false;
        QTest::newRow("note") << students() << QStringLiteral("备注字段") << choose << direct << false;
        QTest::newRow("text keeps the mode")
            << students() << QStringLiteral("3字符字段") << choose << choose << true;
        // A sex field newly picked keeps the mode and leaves it free; it is a stored B that opens
        // the box locked at a list.
        QTest::newRow("sex keeps the mode")
            << students() << QStringLiteral("性别字段") << direct << direct << true;
        QTest::newRow("typed text") << students() << QStringLiteral("籍贯") << choose << choose << true;
        // The label is compared whole, not by its beginning: one more letter after 编号字段 makes it
        // plain text, which leaves the mode as it was.
        QTest::newRow("id with more")
            << students() << QStringLiteral("编号字段x") << choose << choose << true;

        QTest::newRow("scores: a date")
            << scores() << QStringLiteral("2日期字段") << direct << choose << false;
        QTest::newRow("scores: a score")
            << scores() << QStringLiteral("36数据字段") << choose << direct << false;
        // The term picked anew locks the mode at typing, although a stored term opens with the box
        // free.
        QTest::newRow("scores: the term")
            << scores() << QStringLiteral("学期字段") << choose << direct << false;
        QTest::newRow("scores: the note")
            << scores() << QStringLiteral("备注字段") << choose << direct << false;
        QTest::newRow("scores: a text keeps the mode")
            << scores() << QStringLiteral("4字符字段") << choose << choose << true;
        QTest::newRow("scores: the term with more")
            << scores() << QStringLiteral("学期字段1") << choose << choose << true;
        // 生日字段 is a kind of the students and the staff but not of the score sheet, so here it
        // counts as unknown text and changes nothing.
        QTest::newRow("scores: the students' birthday")
            << scores() << QStringLiteral("生日字段") << choose << choose << true;

        // The staff's birthday and card picked anew leave the mode free, unlike the students'.
        QTest::newRow("staff: birthday picked anew")
            << staff() << QStringLiteral("生日字段") << choose << choose << true;
        QTest::newRow("staff: card picked anew")
            << staff() << QStringLiteral("身份证字段") << choose << choose << true;
        QTest::newRow("staff: a date") << staff() << QStringLiteral("5日期字段") << direct << choose << false;
        QTest::newRow("staff: a number")
            << staff() << QStringLiteral("6数据字段") << choose << direct << false;
        QTest::newRow("staff: the name")
            << staff() << QStringLiteral("名称字段") << choose << direct << false;
        QTest::newRow("staff: the sex keeps the mode")
            << staff() << QStringLiteral("性别字段") << direct << direct << true;

        // Picking the teacher's name fixes the mode at a list.
        QTest::newRow("teachers: the name")
            << teachers() << QStringLiteral("姓名字段") << direct << choose << false;
        QTest::newRow("teachers: a date")
            << teachers() << QStringLiteral("1日期字段") << direct << choose << false;
        QTest::newRow("teachers: a number")
            << teachers() << QStringLiteral("4数据字段") << choose << direct << false;
        QTest::newRow("teachers: the note")
            << teachers() << QStringLiteral("备注字段") << choose << direct << false;
        QTest::newRow("teachers: a text keeps the mode")
            << teachers() << QStringLiteral("8字符字段") << direct << direct << true;
        // The class teachers have no id kind, so the label that locks the mode for the students
        // leaves it free here.
        QTest::newRow("teachers: the staff's id")
            << teachers() << QStringLiteral("编号字段") << choose << choose << true;
    }

    // The kind goes in as the label in the box and not as a field, which is why text that names no
    // kind is a valid input too.
    void changeState() {
        QFETCH(Dialog, dialog);
        QFETCH(QString, kind);
        QFETCH(QString, before);
        const TSlotInputState state = TSlotDefinitionRules(*dialog).ChangeState(kind, before);
        QTEST(state.Mode, "mode");
        QTEST(state.ModeEnabled, "modeEnabled");
    }

    // An empty refusal means that the kind may stand in the slot; otherwise the row holds the
    // whole message expected.
    void pinned_data() {
        QTest::addColumn<Dialog>("dialog");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("id in slot 1") << students() << QStringLiteral("编号字段") << "1" << QString();
        QTest::newRow("id in slot 3") << students() << QStringLiteral("编号字段") << "3"
                                      << QStringLiteral("第一个字段才能是\"编号字段\"");
        // The slot is compared as text: 01 is refused although its number is 1, so a caller has to
        // pass the slot without leading zeros.
        QTest::newRow("id in slot 01") << students() << QStringLiteral("编号字段") << "01"
                                       << QStringLiteral("第一个字段才能是\"编号字段\"");
        QTest::newRow("name in slot 2") << students() << QStringLiteral("名称字段") << "2" << QString();
        QTest::newRow("name in slot 1") << students() << QStringLiteral("名称字段") << "1"
                                        << QStringLiteral("第二个字段才能是\"名称字段\"");
        QTest::newRow("note in slot 36") << students() << QStringLiteral("备注字段") << "36"
                                         << QStringLiteral("最后一个字段才能是\"备注字段\"");
        QTest::newRow("note in slot 37") << students() << QStringLiteral("备注字段") << "37" << QString();
        QTest::newRow("text anywhere") << students() << QStringLiteral("1字符字段") << "1" << QString();

        // Only the note is kept to its slot on the score sheet.
        QTest::newRow("scores: note in slot 2") << scores() << QStringLiteral("备注字段") << "2"
                                                << QStringLiteral("最后一个字段才能是\"备注字段\"");
        QTest::newRow("scores: note in slot 37")
            << scores() << QStringLiteral("备注字段") << "37" << QString();
        QTest::newRow("scores: the term in slot 5")
            << scores() << QStringLiteral("学期字段") << "5" << QString();
        // The same label in the same slot 3 is refused for the students. The score sheet does not
        // keep this label to a slot, so it raises no objection.
        QTest::newRow("scores: the students' id anywhere")
            << scores() << QStringLiteral("编号字段") << "3" << QString();

        QTest::newRow("staff: id in slot 3")
            << staff() << QStringLiteral("编号字段") << "3" << QStringLiteral("第一个字段才能是\"编号字段\"");
        QTest::newRow("staff: name in slot 2") << staff() << QStringLiteral("名称字段") << "2" << QString();
        // The name belongs to slot 2 however far off the slot asked for is; even 37, where the
        // students' note goes, gets the name's own message.
        QTest::newRow("staff: name in slot 37") << staff() << QStringLiteral("名称字段") << "37"
                                                << QStringLiteral("第二个字段才能是\"名称字段\"");
        QTest::newRow("staff: note in slot 36") << staff() << QStringLiteral("备注字段") << "36"
                                                << QStringLiteral("最后一个字段才能是\"备注字段\"");

        // Only the note is kept to its slot, 21; the teacher's name may stand anywhere.
        QTest::newRow("teachers: note in slot 20") << teachers() << QStringLiteral("备注字段") << "20"
                                                   << QStringLiteral("最后一个字段才能是\"备注字段\"");
        // The last slot is the profile's own: 21 here, against 37 for the students and the score
        // sheet, with the same wording of the refusal.
        QTest::newRow("teachers: note in slot 21")
            << teachers() << QStringLiteral("备注字段") << "21" << QString();
        QTest::newRow("teachers: the name in slot 7")
            << teachers() << QStringLiteral("姓名字段") << "7" << QString();
    }

    void pinned() {
        QFETCH(Dialog, dialog);
        QFETCH(QString, kind);
        QFETCH(QString, slot);
        QTEST(TSlotDefinitionRules(*dialog).PinnedRefusal(kind, slot), "refusal");
    }

    // The way back from the boxes to the stored row: the field's kind and the mode give the find
    // type to write. Choosing from a list writes DT for texts, the sex, the card, the term and the
    // teacher's name; typing writes the kind's default; numbers and dates keep T and D in either
    // mode.
    void writtenFindType_data() {
        QTest::addColumn<Dialog>("dialog");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("findType");
        QTest::newRow("text from a list")
            << students() << "STUDENTS_TEXT_FIELD1" << ChooseInputText() << "DT";
        QTest::newRow("text typed") << students() << "STUDENTS_TEXT_FIELD1" << DirectInputText() << "T";
        QTest::newRow("sex from a list") << students() << "STUDENTS_SEX" << ChooseInputText() << "DT";
        // Typing falls back to the kind's own default, which for the sex is B and not the T of a
        // text.
        QTest::newRow("sex typed") << students() << "STUDENTS_SEX" << DirectInputText() << "B";
        // A list mode does not turn a number into DT: it stays at T, just as the birthday below
        // stays at D.
        QTest::newRow("number from a list")
            << students() << "STUDENTS_NUMBER_FIELD2" << ChooseInputText() << "T";
        QTest::newRow("date typed") << students() << "STUDENTS_DATE_FIELD2" << DirectInputText() << "D";
        QTest::newRow("birthday from a list")
            << students() << "STUDENTS_BIRTHDAY" << ChooseInputText() << "D";

        QTest::newRow("scores: a text from a list")
            << scores() << "SUBJECT_TEXT_FIELD4" << ChooseInputText() << "DT";
        QTest::newRow("scores: a text typed")
            << scores() << "SUBJECT_TEXT_FIELD4" << DirectInputText() << "T";
        QTest::newRow("scores: the term from a list")
            << scores() << "SUBJECT_YEAR_FIELD" << ChooseInputText() << "DT";
        QTest::newRow("scores: a score from a list")
            << scores() << "SUBJECT_NUMBER_FIELD7" << ChooseInputText() << "T";
        QTest::newRow("scores: a date typed")
            << scores() << "SUBJECT_DATE_FIELD1" << DirectInputText() << "D";
        QTest::newRow("staff: sex from a list") << staff() << "EMPLOYEE_SEX" << ChooseInputText() << "DT";
        QTest::newRow("staff: sex typed") << staff() << "EMPLOYEE_SEX" << DirectInputText() << "B";
        QTest::newRow("staff: birthday typed") << staff() << "EMPLOYEE_BIRTHDAY" << DirectInputText() << "D";
        QTest::newRow("staff: card from a list")
            << staff() << "EMPLOYEE_CARD_ID" << ChooseInputText() << "DT";

        QTest::newRow("teachers: the name from a list")
            << teachers() << "STUDENTS_EMPLOYEE_NAME" << ChooseInputText() << "DT";
        QTest::newRow("teachers: a date from a list")
            << teachers() << "STUDENTS_E_DATE_FIELD2" << ChooseInputText() << "D";
        QTest::newRow("teachers: a number from a list")
            << teachers() << "STUDENTS_E_NUMBER_FIELD3" << ChooseInputText() << "T";
    }

    // WrittenFindType is static and works on the kind's record alone, so the profile matters only
    // for finding that record. The result of FieldDefaults is followed without a null check, so
    // each row must name a field that is a kind of its own dialog. The temporary rules object
    // lives until the whole expression is done, which covers the use of the pointer.
    void writtenFindType() {
        QFETCH(Dialog, dialog);
        QFETCH(QString, field);
        QFETCH(QString, mode);
        QTEST(
            TSlotDefinitionRules::WrittenFindType(*TSlotDefinitionRules(*dialog).FieldDefaults(field), mode),
            "findType");
    }
};

// The class with Q_OBJECT is declared in a source file and not in a header, so its moc output has
// to be included after the class; the test slots are found through that meta object.
QV_TEST_GUILESS_MAIN(TestSlotDefinition)
#include "tst_slotdefinition.moc"
