/*
 * Drives the real designer window and slot dialog of four members against a fresh database for
 * each test row. A test seeds or inserts catalogue rows, then opens the designer through
 * MemberDesigner, answers the dialog while it is modal, and compares three things: the window, the
 * catalogue table and, where columns change hands, the member's records. The seeding has to come
 * before the designer opens, because the window reads its catalogue at that point. Expected values
 * are short texts such as name=value, cut apart by PairName and PairValue.
 */
#include "classteachers/profiles/ClassTeachersCatalogueProfile.h"
#include "classteachers/profiles/ClassTeachersSlotProfiles.h"
#include "records/catalogue/FieldCatalogue.h"
#include "records/slots/SlotDesignerFormUnit.h"
#include "records/slots/SlotDialogFormUnit.h"
#include "scores/SubjectCatalogue.h"
#include "scores/layout/profiles/ScoresLayoutProfiles.h"
#include "staff/StaffCatalogue.h"
#include "staff/layout/profiles/StaffLayoutProfiles.h"
#include "students/profiles/StudentsCatalogueProfile.h"
#include "students/profiles/StudentsSlotProfiles.h"
#include "tests/support/TestMain.h"

#include "framework/QVEditUnit.h"
#include "framework/QVQueryUnit.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSession.h"
#include "platform/gui/Colors.h"
#include "tests/records/support/SlotDesignerTest.h"
#include "tests/records/support/SlotDialogInput.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ProgramDatabase.h"
#include "tests/support/TestInput.h"
#include "tests/support/WhenModal.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>
#include <optional>

// The layout designer window of every member, shown over its catalogue as the member's list
// window hands it over: the buttons' captions, the slots that cannot be edited, the previews in
// their places (the fixed ones too), greyed where the member says so, the hint's colour and the
// previews' tab order; and each slot defined, renamed, changed or cleared through the member's
// slot dialog, which checks a definition in full before it writes, and empties a column in the
// member's records only when the administrator agrees, so that no field shows values typed under
// another.

using Designer = const TSlotDesignerProfile*;
// The rows hold the address of a profile, and the tests also tell members apart by comparing that
// address, so a copy of a profile would not be recognised as its member.
Q_DECLARE_METATYPE(Designer)

using TestInput::click;

namespace {

// The database is looked up at each call instead of being kept in a static reference, since init()
// makes a new one for each test row and cleanup() takes the old one away.
TDatabase& database() {
    return TDatabase::byName(TSession::MainDatabaseName);
}

// The member's default catalogue as its list window writes it into an empty table; the score
// sheet a secondary school's.
void seedDefaultCatalogue(Designer designer) {
    // The member is recognised by the address of its profile, and whatever matches none of the
    // three tests is seeded as class teachers. A further member needs its own branch before the
    // last one. Students and scores are seeded for SlotDesignerYear because their catalogues are
    // kept per school year; the other two have no year to give.
    if (designer == &StaffSlotDesignerProfile()) {
        SeedStaffCatalogue(database());
    } else if (designer == &ScoresSlotDesignerProfile()) {
        SeedCatalogue(database(), SubjectCatalogueProfile(), SlotDesignerYear,
                      DefaultSubjectCatalogue(false, TSubjectCatalogueUser::ScoreRecords));
    } else if (designer == &StudentsSlotDesignerProfile()) {
        SeedCatalogue(database(), StudentsCatalogueProfile(), SlotDesignerYear);
    } else {
        SeedCatalogue(database(), ClassTeachersCatalogueProfile());
    }
}

// The two preview classes are asked in turn, as each has its own DataField(). A null pointer or a
// widget of another class passes both casts by and yields an empty text, so a missing preview
// shows up as a failed comparison instead of a crash.
QString dataField(QWidget* preview) {
    if (auto* edit = qobject_cast<TQVDBEdit*>(preview))
        return edit->DataField();
    if (auto* comboEdit = qobject_cast<TQVDBComboEdit*>(preview))
        return comboEdit->DataField();
    return {};
}

// The kit's designer over a member's catalogue, driven as the member's own.
class MemberDesigner : public SlotDesignerTest<TSlotDesignerForm, TSlotDialogForm> {
public:
    // The base takes the profile by reference and the tests go on using its address, so the
    // pointer must not be null.
    explicit MemberDesigner(Designer designer)
        : SlotDesignerTest(*designer) {}
    // The catalogue is closed here, while the base is still whole. The database has to be alive at
    // this moment, which is why cleanup() drops the member before the database.
    ~MemberDesigner() { closeCatalogue(); }

    using SlotDesignerTest::checkDefinition;
    using SlotDesignerTest::defineSlot;
    using SlotDesignerTest::definitionColumns;
    using SlotDesignerTest::designer;
    using SlotDesignerTest::editSlot;
    using SlotDesignerTest::place;
    using SlotDesignerTest::preview;
    using SlotDesignerTest::row;
    using SlotDesignerTest::snapshot;
    using SlotDesignerTest::table;
    using SlotDesignerTest::year;

    // The rows of the catalogue kept for another school year, in short: field=caption@slot.
    QString otherYearRows() const {
        // A member without a school year has one catalogue for all, so there is nothing to watch,
        // and the text is empty before and after a definition alike.
        if (year().isEmpty())
            return {};
        // The inner query sorts by field name, so that two calls over the same rows give the same
        // text and a plain comparison tells whether another year was touched. The table name goes
        // in by arg(), since SQL cannot bind a name, while the year is bound as a value.
        QSqlQuery query = database().exec(
            QStringLiteral(
                "SELECT group_concat(FIELD_NAME || '=' || FIELD_DISPLAY_NAME || '@' || FIELD_ORDER) "
                "FROM (SELECT * FROM %1 WHERE YEAR_CLASS_ID <> ? ORDER BY FIELD_NAME)")
                .arg(table()),
            {year()});
        // Without rows of another year group_concat gives NULL, which toString() turns into an
        // empty text.
        return query.next() ? query.value(0).toString() : QString();
    }
};

} // namespace

// The members are declared in the order in which they depend on each other: m_db first, so that it
// is destroyed after m_member. The same order is kept by hand in cleanup(). A test's own form is a
// local variable and has gone before cleanup() runs.
class TestSlotDesignerForm : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // The member whose designer open() showed, which holds the designer's catalogue open.
    std::optional<MemberDesigner> m_member;

    // Rows of the catalogue, the year's for one kept per year: FIELD_NAME, FIELD_FIND_TYPE,
    // FIELD_DISPLAY_NAME, FIELD_ORDER.
    void addRows(Designer designer, const QStringList& rows, const QString& year = SlotDesignerYear) {
        // A row is given as ready SQL values, quotes included, so NULL or an odd order can be
        // written as easily as a proper one. Table and year column come from the member's dialog
        // profile, so that one helper serves members with and without a school year.
        const QString table = designer->Dialog->Table;
        const bool perYear = !designer->Dialog->YearColumn.isEmpty();
        // The year goes in twice, as a column name and as a value, or not at all; both must follow
        // the same flag or the counts would not match. The four texts are handed to one arg()
        // call, which replaces them in a single pass, so a percent sign in a caption is not taken
        // for a placeholder.
        for (const QString& values : rows)
            m_db->exec(QStringLiteral(
                           "INSERT INTO %1 (%2FIELD_NAME, FIELD_FIND_TYPE, FIELD_DISPLAY_NAME, FIELD_ORDER) "
                           "VALUES (%3%4)")
                           .arg(table, perYear ? QStringLiteral("YEAR_CLASS_ID, ") : QString(),
                                perYear ? QStringLiteral("'%1', ").arg(year) : QString(), values));
    }

    std::unique_ptr<TSlotDesignerForm> open(Designer designer, const QStringList& rows) {
        // The rows must be in the table before designer() is called, or the window would find an
        // empty catalogue and show its presets. The member is kept in m_member because it has to
        // outlive the returned form.
        addRows(designer, rows);
        m_member.emplace(designer);
        return m_member->designer();
    }

    // The values the member's records hold in a field's column, as SQLite writes them (a number
    // with its point), sorted and joined by commas; an empty text is no value.
    QString columnValues(Designer designer, const QString& field) const {
        // One argument fills all four places of %1. NULL and empty texts are left out and the rest
        // is sorted, so the order of the records does not matter: 55, 40 and NULL read
        // "40.0,55.0", and a column without values reads as an empty text.
        return m_db
            ->value(
                QStringLiteral("SELECT group_concat(v) FROM (SELECT %1 AS v FROM %2 WHERE %1 IS NOT NULL AND "
                               "%1 <> '' ORDER BY 1)")
                    .arg(field, designer->Dialog->Records.Table))
            .toString();
    }

private Q_SLOTS:
    // QTest calls this before each data row, so a definition written by one row cannot be met by
    // the next. If the check fails, the test function itself is not run.
    void init() {
        m_db = std::make_unique<ProgramDatabase>();
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    }
    void cleanup() {
        // The member goes first: its destructor closes the catalogue, which needs the database
        // that the next line destroys.
        m_member.reset();
        m_db.reset();
    }

    // Where the previews stand for a catalogue: each in its slot's column and row, 135 wide,
    // in front of what stood there before, its slot's button captioned;
    // what no placer takes stays out of view; the fixed previews keep the form's places; an
    // empty catalogue shows the designer's own captions on the fixed slots.
    void showing_data() {
        // Three places recur in the expected texts. 0,539 is where a preview that nobody placed
        // stays, 0,1000 is where the unused twin of a text field is parked, and everything else is
        // a slot or a fixed place. The two parking places tell a preview that was pushed aside
        // from one that was never touched.
        QTest::addColumn<Designer>("designer");
        QTest::addColumn<QStringList>("rows"); // FIELD_NAME, FIELD_FIND_TYPE, FIELD_DISPLAY_NAME, FIELD_ORDER
        QTest::addColumn<QStringList>("captions"); // slot=button caption
        QTest::addColumn<QStringList>("previews"); // name=Left,Top,Width
        QTest::addColumn<QStringList>("fronts");   // name>name: drawn over
        QTest::addColumn<QList<int>>("disabled");
        QTest::newRow("students, empty")
            << &StudentsSlotDesignerProfile() << QStringList{}
            << QStringList{"1=学员编号", "2=学员姓名", "3=未定义", "37=备注"}
            << QStringList{"QVDBEdit_STUDENTS_TEXT_NOTE=63,189,740"} << QStringList{} << QList<int>{};
        // The term's preview stands at 64, one pixel right of a preview placed in slot 1, which
        // gets 63. That is how the expected texts tell the fixed control from a placed one. Slot 1
        // is disabled here, as in the other score rows.
        QTest::newRow("scores, empty") << &ScoresSlotDesignerProfile() << QStringList{}
                                       << QStringList{"1=学期", "2=未定义", "36=未定义", "37=备注"}
                                       << QStringList{"QVDBComboEdit_SUBJECT_YEAR_FIELD=64,10,135",
                                                      "QVDBEdit_SUBJECT_TEXT_NOTE=63,190,740",
                                                      "QVDBEdit_SUBJECT_NUMBER_FIELD1=0,539,135"}
                                       << QStringList{} << QList<int>{1};
        // Slot 6 is second in the second row: 5 % 4 = 1 gives 264 and 10 + 5 / 4 * 20 gives 30,
        // with whole-number division. The term and the note have rows of their own, yet their
        // previews keep the places they have in an empty sheet.
        QTest::newRow("scores") << &ScoresSlotDesignerProfile()
                                << QStringList{"'SUBJECT_YEAR_FIELD', 'DT', '学期', 1",
                                               "'SUBJECT_NUMBER_FIELD5', 'T', '数学', 6",
                                               "'SUBJECT_TEXT_NOTE', 'T', '评语', 37"}
                                << QStringList{"1=学期", "6=数学", "37=评语"}
                                << QStringList{"QVDBComboEdit_SUBJECT_YEAR_FIELD=64,10,135",
                                               "QVDBEdit_SUBJECT_NUMBER_FIELD5=264,30,135",
                                               "QVDBEdit_SUBJECT_TEXT_NOTE=63,190,740"}
                                << QStringList{} << QList<int>{1};
        // The slots are picked so that nine rows and four columns are all hit: 1, 6, 11 and 16 run
        // down the diagonal, 17, 22, 27 and 32 repeat it four rows lower, and 33 and 36 are the
        // two ends of the last row. Slot 37 reads 未定义 since the catalogue has rows but none for
        // the note.
        QTest::newRow("scores, every column and row")
            << &ScoresSlotDesignerProfile() << QStringList{"'SUBJECT_NUMBER_FIELD1', 'T', '语文', 1",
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
            << QStringList{"QVDBEdit_SUBJECT_NUMBER_FIELD1>QVDBComboEdit_SUBJECT_YEAR_FIELD"}
            << QList<int>{1};
        // One text for each find type: "DT" puts the combo edit into the slot and parks the plain
        // edit, "B" and "T" do the reverse. Both controls of a field are checked, because a twin
        // left behind would not be noticed by looking at the slot alone.
        QTest::newRow("scores, texts from a list, typed and from a fixed list")
            << &ScoresSlotDesignerProfile()
            << QStringList{"'SUBJECT_TEXT_FIELD2', 'DT', '评语', 36", "'SUBJECT_TEXT_FIELD4', 'B', '等级', 9",
                           "'SUBJECT_TEXT_FIELD1', 'T', '班级', 5"}
            << QStringList{"36=评语", "9=等级", "5=班级"}
            << QStringList{"QVDBComboEdit_SUBJECT_TEXT_FIELD2=668,170,135",
                           "QVDBEdit_SUBJECT_TEXT_FIELD2=0,1000,135",
                           "QVDBEdit_SUBJECT_TEXT_FIELD4=63,50,135",
                           "QVDBComboEdit_SUBJECT_TEXT_FIELD4=0,1000,135",
                           "QVDBEdit_SUBJECT_TEXT_FIELD1=63,30,135",
                           "QVDBComboEdit_SUBJECT_TEXT_FIELD1=0,1000,135"}
            << QStringList{} << QList<int>{1};
        // Four ways to miss a place: a score from a fixed list, a date that is typed, an order of
        // NULL, and slot 38 beyond the last one. The previews stay at 0,539, and slots 6 and 7
        // keep the caption of a free slot, so a row without a place does not caption its button
        // either.
        QTest::newRow("scores, rows no placer takes")
            << &ScoresSlotDesignerProfile()
            << QStringList{"'SUBJECT_NUMBER_FIELD5', 'B', '化学', 6", "'SUBJECT_DATE_FIELD1', 'T', '日期', 7",
                           "'SUBJECT_NUMBER_FIELD6', 'T', '政治', NULL",
                           "'SUBJECT_NUMBER_FIELD7', 'T', '地理', 38"}
            << QStringList{"6=未定义", "7=未定义"}
            << QStringList{"QVDBEdit_SUBJECT_NUMBER_FIELD5=0,539,135",
                           "QVDBComboEdit_SUBJECT_DATE_FIELD1=0,539,135",
                           "QVDBEdit_SUBJECT_NUMBER_FIELD6=0,539,135",
                           "QVDBEdit_SUBJECT_NUMBER_FIELD7=0,539,135"}
            << QStringList{} << QList<int>{1};
        // The term's row has the caption 考试学期, but button 1 goes on showing 学期; the note's caption
        // is taken from its row.
        QTest::newRow("scores, the term and the note")
            << &ScoresSlotDesignerProfile()
            << QStringList{"'SUBJECT_YEAR_FIELD', 'DT', '考试学期', 1",
                           "'SUBJECT_TEXT_NOTE', 'T', '评语', 37"}
            << QStringList{"1=学期", "37=评语"}
            << QStringList{"QVDBComboEdit_SUBJECT_YEAR_FIELD=64,10,135",
                           "QVDBEdit_SUBJECT_TEXT_NOTE=63,190,740"}
            << QStringList{} << QList<int>{1};
        // The note's preview waits at -740, exactly its own width to the left of the edge, and
        // comes into view only when the note has a row. In an empty catalogue its button therefore
        // reads 未定义, unlike the other three members' 备注.
        QTest::newRow("class teachers, empty")
            << &ClassTeachersSlotDesignerProfile() << QStringList{}
            << QStringList{"1=未定义", "2=未定义", "20=未定义", "21=未定义"}
            << QStringList{"QVDBComboEdit_STUDENTS_EMPLOYEE_NAME=0,539,135",
                           "QVDBComboEdit_STUDENTS_E_TEXT_FIELD1=0,539,135",
                           "QVDBEdit_STUDENTS_E_TEXT_NOTE=-740,539,740"}
            << QStringList{} << QList<int>{1};
        // Slot 21 opens the sixth row, 10 + 5 * 20 = 110, and the note keeps its width of 740
        // there, while the placed previews are 135 wide.
        QTest::newRow("class teachers")
            << &ClassTeachersSlotDesignerProfile()
            << QStringList{"'STUDENTS_EMPLOYEE_NAME', 'DT', '教师姓名', 1",
                           "'STUDENTS_E_TEXT_FIELD1', 'DT', '学科', 2",
                           "'STUDENTS_E_TEXT_NOTE', 'T', '备注', 21"}
            << QStringList{"1=教师姓名", "2=学科", "3=未定义", "20=未定义", "21=备注"}
            << QStringList{"QVDBComboEdit_STUDENTS_EMPLOYEE_NAME=63,10,135",
                           "QVDBComboEdit_STUDENTS_E_TEXT_FIELD1=264,10,135",
                           "QVDBEdit_STUDENTS_E_TEXT_FIELD1=0,1000,135",
                           "QVDBEdit_STUDENTS_E_TEXT_NOTE=63,110,740"}
            << QStringList{} << QList<int>{1};
        // Every column and row; a number in slot 1; what no placer takes stays out of view.
        QTest::newRow("class teachers, columns and rows")
            << &ClassTeachersSlotDesignerProfile()
            << QStringList{"'STUDENTS_E_NUMBER_FIELD3', 'T', '课时', 1",
                           "'STUDENTS_E_DATE_FIELD1', 'D', '任课日期', 5",
                           "'STUDENTS_E_TEXT_FIELD2', 'T', '职称', 12",
                           "'STUDENTS_E_TEXT_FIELD3', 'DT', '学历', 20",
                           "'STUDENTS_EMPLOYEE_NAME', 'T', '姓名', 6",
                           "'STUDENTS_E_TEXT_FIELD4', 'DT', '籍贯', 0"}
            << QStringList{"1=课时", "5=任课日期", "12=职称", "20=学历", "6=未定义", "21=未定义"}
            << QStringList{"QVDBEdit_STUDENTS_E_NUMBER_FIELD3=63,10,135",
                           "QVDBComboEdit_STUDENTS_E_DATE_FIELD1=63,30,135",
                           "QVDBEdit_STUDENTS_E_TEXT_FIELD2=668,50,135",
                           "QVDBComboEdit_STUDENTS_E_TEXT_FIELD3=668,90,135",
                           "QVDBComboEdit_STUDENTS_EMPLOYEE_NAME=0,539,135",
                           "QVDBComboEdit_STUDENTS_E_TEXT_FIELD4=0,539,135",
                           "QVDBEdit_STUDENTS_E_TEXT_FIELD4=0,1000,135"}
            << QStringList{} << QList<int>{1};
        // A single row is enough to end the presets: button 1 reads 未定义 here, whereas the wholly
        // empty catalogue further down shows 员工编号. The presets stand for an empty catalogue, not
        // for a missing row.
        QTest::newRow("staff") << &StaffSlotDesignerProfile() << QStringList{"'EMPLOYEE_SEX', 'B', '性别', 3"}
                               << QStringList{"1=未定义", "3=性别", "37=未定义"}
                               << QStringList{"QVDBEdit_EMPLOYEE_SEX=466,10,135"} << QStringList{}
                               << QList<int>{};
        // The number, the name and the note where the form keeps them, whatever their rows say.
        QTest::newRow("staff, every kind")
            << &StaffSlotDesignerProfile()
            << QStringList{"'EMPLOYEE_ID', 'T', '工号', 9",
                           "'EMPLOYEE_NAME', 'T', '姓名', 2",
                           "'EMPLOYEE_SEX', 'B', '性别', 3",
                           "'EMPLOYEE_BIRTHDAY', 'D', '生日', 8",
                           "'EMPLOYEE_CARD_ID', 'T', '证件', 13",
                           "'EMPLOYEE_TEXT_FIELD16', 'DT', '籍贯', 18",
                           "'EMPLOYEE_TEXT_FIELD2', 'T', '民族', 23",
                           "'EMPLOYEE_DATE_FIELD5', 'D', '调入', 28",
                           "'EMPLOYEE_NUMBER_FIELD6', 'T', '工龄', 36",
                           "'EMPLOYEE_TEXT_NOTE', 'T', '附注', 37"}
            << QStringList{"1=工号",  "2=姓名",  "3=性别",  "8=生日",  "9=未定义", "13=证件",
                           "18=籍贯", "23=民族", "28=调入", "36=工龄", "37=附注"}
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
                           "QVDBEdit_EMPLOYEE_TEXT_NOTE=63,189,740"}
            << QStringList{} << QList<int>{};
        // A value list never previews the sex or a number, a fixed list never a number, a date
        // only as a date; slots 1 and 2 take no placed field.
        QTest::newRow("staff, rows no placer takes")
            << &StaffSlotDesignerProfile()
            << QStringList{"'EMPLOYEE_SEX', 'DT', '性别', 3", "'EMPLOYEE_NUMBER_FIELD1', 'B', '工资', 4",
                           "'EMPLOYEE_DATE_FIELD1', 'T', '日期', 5", "'EMPLOYEE_CARD_ID', 'T', '证件', 1",
                           "'EMPLOYEE_TEXT_FIELD3', 'T', '文化', 38"}
            << QStringList{"1=未定义", "3=未定义", "4=未定义", "5=未定义"}
            << QStringList{"QVDBEdit_EMPLOYEE_SEX=0,539,135", "QVDBEdit_EMPLOYEE_NUMBER_FIELD1=0,539,135",
                           "QVDBComboEdit_EMPLOYEE_DATE_FIELD1=0,539,135",
                           "QVDBEdit_EMPLOYEE_CARD_ID=0,539,135", "QVDBEdit_EMPLOYEE_TEXT_FIELD3=0,539,135"}
            << QStringList{} << QList<int>{};
        // The number, the name and the note show in their fixed places without any row, while a
        // text field with no row stays at 0,539.
        QTest::newRow("staff, empty")
            << &StaffSlotDesignerProfile() << QStringList{}
            << QStringList{"1=员工编号", "2=员工姓名", "3=未定义", "36=未定义", "37=备注"}
            << QStringList{"QVDBEdit_EMPLOYEE_ID=63,10,135", "QVDBEdit_EMPLOYEE_NAME=264,10,135",
                           "QVDBEdit_EMPLOYEE_TEXT_NOTE=63,189,740",
                           "QVDBEdit_EMPLOYEE_TEXT_FIELD1=0,539,135"}
            << QStringList{} << QList<int>{};
    }
    void showing() {
        QFETCH(Designer, designer);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, captions);
        QFETCH(QStringList, previews);
        QFETCH(QStringList, fronts);
        QFETCH(QList<int>, disabled);
        auto form = open(designer, rows);
        // The flag follows from the rows alone: a catalogue with one row counts as present, even
        // if no placer takes that row.
        QCOMPARE(form->HasCatalogue, !rows.isEmpty());
        for (const QString& caption : captions)
            QCOMPARE(form->SpeedButton(PairName(caption).toInt())->text(), PairValue(caption));
        for (const QString& preview : previews)
            QCOMPARE(PreviewPlace(*form, PairName(preview)), PairValue(preview));
        // Qt paints siblings in the order of the parent's child list, and raising a widget moves
        // it to the end. A higher index therefore means drawn over, which is what "front>back"
        // stands for.
        const QObjectList& children = form->Panel3->children();
        for (const QString& front : fronts)
            QVERIFY2(
                children.indexOf(form->Panel3->findChild<QWidget*>(front.section(QLatin1Char('>'), 0, 0))) >
                    children.indexOf(form->Panel3->findChild<QWidget*>(front.section(QLatin1Char('>'), 1))),
                qPrintable(front));
        // The loop covers all buttons up to the note's, so it fails both when a slot that should
        // be locked is open and when an ordinary slot is locked by mistake.
        for (int slot = 1; slot <= designer->NoteSlot; ++slot)
            QCOMPARE(form->SpeedButton(slot)->isEnabled(), !disabled.contains(slot));
    }

    // An empty score sheet still binds the note's preview to the note.
    void scoresNoteBoundInAnEmptySheet() {
        // The binding is checked on the widget itself. Its place would prove nothing, as the
        // note's preview stands there whether it is bound or not.
        auto form = open(&ScoresSlotDesignerProfile(), {});
        QCOMPARE(dataField(form->Panel3->findChild<QWidget*>(QStringLiteral("QVDBEdit_SUBJECT_TEXT_NOTE"))),
                 QString("SUBJECT_TEXT_NOTE"));
    }

    // A disabled slot's button opens no slot dialog and changes nothing.
    void disabledSlot_data() {
        QTest::addColumn<Designer>("designer");
        QTest::newRow("class teachers") << &ClassTeachersSlotDesignerProfile();
        QTest::newRow("scores") << &ScoresSlotDesignerProfile();
    }
    void disabledSlot() {
        QFETCH(Designer, designer);
        auto form = open(designer, {});
        // The refuser has to exist before the click, so that a dialog opened by it is counted. The
        // short wait lets the event loop run, in case the dialog were opened by a queued call and
        // not by the click itself.
        DialogRefuser refuser;
        QTest::mouseClick(form->SpeedButton(1), Qt::LeftButton);
        QTest::qWait(50);
        QCOMPARE(refuser.opened(), 0);
        QVERIFY(!form->Changed);
    }

    // What each member's slot dialog does with each answer on the member's default catalogue: a
    // definition writes the slot's row with the kind's values and moves the field's preview in;
    // a refusal says why, keeps the dialog open and leaves every row of the table as it was, the
    // slot's own row too when the slot was to change its field. Another school year's rows,
    // under the same captions, are no obstacle and stay as they are.
    void definitions_data() {
        // A row reads: slot, caption, kind, mode, sort box, the refusal's text, the rows expected
        // in the table, and the preview's place. A table row is written as caption, type, two
        // numbers, find type, 是 or 否 for the sort box, and the slot. A field with nothing after
        // its equals sign must have no row.
        QTest::addColumn<Designer>("designer");
        MemberDesigner::definitionColumns();
        const QString direct = DirectInputText();
        const QString choose = ChooseInputText();
        // A null text tells the kit to leave the kind or mode box as the dialog opened it. That
        // differs from "", which empties the kind box and so leads to the refusal 必须选择一个字段.
        const QString keep;
        // The lambda has already streamed the designer when it returns, so the chains below start
        // with the slot. It returns the reference to QTest's row, which lets the values follow in
        // the order of the columns.
        const auto row = [](Designer designer, const char* name) -> QTestData& {
            return QTest::newRow(name) << designer;
        };

        const Designer students = &StudentsSlotDesignerProfile();
        // Confirming a slot without a change must not run into the check for duplicate captions:
        // the slot's own row bears the same caption and has to be left out of the comparison.
        row(students, "students: slot confirmed as it stands")
            << 6 << "父母姓名" << QString() << keep << false << ""
            << QStringList{"STUDENTS_TEXT_FIELD3=父母姓名/String/50/20/T/否/6"} << "";
        // The refusal names the caption of the field that holds the kind, here 民族, so that the
        // administrator can find the slot to free. The line break in the message is part of the
        // compared text.
        row(students, "students: kind defined in another slot")
            << 6 << "新栏"
            << "2字符字段" << keep << false << "该字段已被定义为：民族\r\n不能重复定义" << QStringList{}
            << "";
        // The duplicate caption is refused on three roads: a used slot given another kind, and two
        // times a kind with no row yet, in a used slot and in an empty one.
        row(students, "students: caption of another field")
            << 6 << "民族"
            << "3字符字段" << keep << false << "字段名称重复" << QStringList{} << "";
        row(students, "students: new field under another field's caption")
            << 6 << "联系电话"
            << "9字符字段" << keep << false << "字段名称重复" << QStringList{} << "";
        row(students, "students: empty slot under another field's caption")
            << 10 << "民族"
            << "9字符字段" << keep << false << "字段名称重复" << QStringList{} << "";
        row(students, "students: key field without caption")
            << 1 << "" << QString() << keep << false << "该字段是关键字段,必须输入字段名称" << QStringList{}
            << "";
        row(students, "students: note without caption")
            << 37 << "" << QString() << keep << false << "该字段是关键字段,必须输入字段名称" << QStringList{}
            << "";
        // The number, name and note kinds are bound to their slots, and each has its own message.
        // The slots tried include 36, right before the note slot, so that the last slot is taken
        // to the number.
        row(students, "students: id kind outside slot 1")
            << 6 << "父母姓名"
            << "编号字段" << keep << false << "第一个字段才能是\"编号字段\"" << QStringList{} << "";
        row(students, "students: name kind outside slot 2")
            << 10 << "新栏"
            << "名称字段" << keep << false << "第二个字段才能是\"名称字段\"" << QStringList{} << "";
        row(students, "students: note kind outside the note slot")
            << 36 << "新栏"
            << "备注字段" << keep << false << "最后一个字段才能是\"备注字段\"" << QStringList{} << "";
        // 籍贯字段 reads like a kind but is not in the students' list. The text of the box is compared
        // with the kinds on offer, and what matches none is refused before anything is written.
        row(students, "students: kind not in the list")
            << 6 << "父母姓名"
            << "籍贯字段" << keep << false << "字段类别错误" << QStringList{} << "";
        row(students, "students: no kind")
            << 10 << "新栏"
            << "" << keep << false << "必须选择一个字段" << QStringList{} << "";

        const Designer scores = &ScoresSlotDesignerProfile();
        // Picked from a list, a text is stored with "DT" and previewed by the combo edit. Slot 20
        // is last in the fifth row: 19 % 4 = 3 gives 668, and 10 + 19 / 4 * 20 gives 90.
        row(scores, "scores: new text from a value list")
            << 20 << "评语"
            << "1字符字段" << choose << true << ""
            << QStringList{"SUBJECT_TEXT_FIELD1=评语/String/50/20/DT/是/20"}
            << "QVDBComboEdit_SUBJECT_TEXT_FIELD1=668,90,135";
        row(scores, "scores: new fourth text typed")
            << 21 << "教师意见"
            << "4字符字段" << direct << false << ""
            << QStringList{"SUBJECT_TEXT_FIELD4=教师意见/String/50/20/T/否/21"}
            << "QVDBEdit_SUBJECT_TEXT_FIELD4=63,110,135";
        // A date is stored with "D" whatever the mode box shows, and the combo edit is its
        // preview. Slot 22 is second in the sixth row, so 264 and 110.
        row(scores, "scores: new date") << 22 << "考试日期"
                                        << "2日期字段" << keep << false << ""
                                        << QStringList{"SUBJECT_DATE_FIELD2=考试日期/Date/0/10/D/否/22"}
                                        << "QVDBComboEdit_SUBJECT_DATE_FIELD2=264,110,135";
        row(scores, "scores: own kind, new caption, sort flag cleared")
            << 3 << "高等数学" << QString() << keep << false << ""
            << QStringList{"SUBJECT_NUMBER_FIELD2=高等数学/Float/0/10/T/否/3"}
            << "QVDBEdit_SUBJECT_NUMBER_FIELD2=466,10,135";
        // A stored score opens with its mode box free, so a list can be picked for it, yet "T" is
        // written. Were "DT" stored, no placer would take the field and its preview would be gone.
        row(scores, "scores: a stored score picked from a list stays typed")
            << 2 << "语文" << QString() << choose << true << ""
            << QStringList{"SUBJECT_NUMBER_FIELD1=语文/Float/0/10/T/是/2"}
            << "QVDBEdit_SUBJECT_NUMBER_FIELD1=264,10,135";
        // The subject keeps its caption but moves to another field, so the old row has to go as
        // the new one comes. Both are checked: the new row stands in slot 3, and
        // SUBJECT_NUMBER_FIELD2 has none any more.
        row(scores, "scores: another kind under the slot's own caption")
            << 3 << "数学"
            << "2字符字段" << direct << false << ""
            << QStringList{"SUBJECT_TEXT_FIELD2=数学/String/50/20/T/否/3", "SUBJECT_NUMBER_FIELD2="}
            << "QVDBEdit_SUBJECT_TEXT_FIELD2=466,10,135";
        // The blanks around the caption are cut off while both kinds of quotes inside it are kept.
        // The single quote would end an SQL text early if the caption were pasted into the
        // statement, so this row also shows that it gets through whole.
        row(scores, "scores: caption with quotes, as typed")
            << 4 << " 英语'口语\" " << QString() << keep << true << ""
            << QStringList{"SUBJECT_NUMBER_FIELD3=英语'口语\"/Float/0/10/T/是/4"}
            << "QVDBEdit_SUBJECT_NUMBER_FIELD3=668,10,135";
        // The removed field's preview stays until the designer is opened again.
        row(scores, "scores: cleared slot")
            << 14 << "" << QString() << keep << false << "" << QStringList{"SUBJECT_NUMBER_FIELD13="}
            << "QVDBEdit_SUBJECT_NUMBER_FIELD13=264,70,135";
        // Clearing a slot that has no field is accepted quietly: no message, no row written and
        // none removed.
        row(scores, "scores: empty slot cleared")
            << 30 << "" << QString() << keep << false << "" << QStringList{} << "";
        row(scores, "scores: kind defined in another slot")
            << 20 << "新栏"
            << "2数据字段" << keep << false << "该字段已被定义为：数学\r\n不能重复定义" << QStringList{}
            << "";
        // The term may not be handed to a second slot: its row already exists in slot 1, so the
        // ordinary check for a kind in use catches it, with the term's caption in the message.
        row(scores, "scores: used slot given the term")
            << 3 << "考试学期"
            << "学期字段" << keep << false << "该字段已被定义为：学期\r\n不能重复定义" << QStringList{} << "";
        row(scores, "scores: caption in use")
            << 20 << "语文"
            << "1字符字段" << direct << false << "字段名称重复" << QStringList{} << "";
        row(scores, "scores: used slot under another field's caption")
            << 3 << "英语"
            << "20数据字段" << keep << false << "字段名称重复" << QStringList{} << "";
        row(scores, "scores: note kind outside the last slot")
            << 20 << "附注"
            << "备注字段" << keep << false << "最后一个字段才能是\"备注字段\"" << QStringList{} << "";
        row(scores, "scores: note kind in a used slot")
            << 14 << "附注"
            << "备注字段" << keep << false << "最后一个字段才能是\"备注字段\"" << QStringList{} << "";
        row(scores, "scores: kind not in the list")
            << 3 << "数学"
            << "37数据字段" << keep << false << "字段类别错误" << QStringList{} << "";
        // The kind is not trimmed, unlike the caption: one trailing blank makes it a text that is
        // not in the list.
        row(scores, "scores: kind typed with a blank")
            << 20 << "新栏"
            << "1字符字段 " << direct << false << "字段类别错误" << QStringList{} << "";
        row(scores, "scores: no kind") << 20 << "新栏"
                                       << "" << direct << false << "必须选择一个字段" << QStringList{} << "";
        row(scores, "scores: note without a caption")
            << 37 << "" << QString() << keep << false << "该字段是关键字段,必须输入字段名称" << QStringList{}
            << "";

        const Designer staff = &StaffSlotDesignerProfile();
        row(staff, "staff: new text from a value list")
            << 20 << "住址"
            << "7字符字段" << choose << true << ""
            << QStringList{"EMPLOYEE_TEXT_FIELD7=住址/String/50/20/DT/是/20"}
            << "QVDBComboEdit_EMPLOYEE_TEXT_FIELD7=668,90,135";
        // The fifteenth text of the staff is stored with 160/80 where the seventh has 50/20. The
        // numbers come from the kind, so a change to the table of kinds shows up in this row.
        row(staff, "staff: wide text typed")
            << 21 << "家庭住址"
            << "15字符字段" << direct << false << ""
            << QStringList{"EMPLOYEE_TEXT_FIELD15=家庭住址/String/160/80/T/否/21"}
            << "QVDBEdit_EMPLOYEE_TEXT_FIELD15=63,110,135";
        row(staff, "staff: date picked from a list stays a date")
            << 22 << "调入日期"
            << "4日期字段" << keep << false << ""
            << QStringList{"EMPLOYEE_DATE_FIELD4=调入日期/Date/0/10/D/否/22"}
            << "QVDBComboEdit_EMPLOYEE_DATE_FIELD4=264,110,135";
        row(staff, "staff: number picked from a list stays typed")
            << 16 << "养老保险" << QString() << choose << true << ""
            << QStringList{"EMPLOYEE_NUMBER_FIELD1=养老保险/Float/0/10/T/是/16"}
            << "QVDBEdit_EMPLOYEE_NUMBER_FIELD1=668,70,135";
        // The sex opens from a value list, its mode locked: saved as it opens, it becomes "DT",
        // which no preview shows, so the fixed-list preview stays where the catalogue put it.
        row(staff, "staff: sex as it opens")
            << 3 << "性别" << QString() << keep << false << ""
            << QStringList{"EMPLOYEE_SEX=性别/String/4/2/DT/否/3"} << "QVDBEdit_EMPLOYEE_SEX=466,10,135";
        // Typing turns into "B" for the sex once the kind is picked anew and the mode is set to
        // direct input. Compare the row before it, where the untouched dialog stores "DT".
        row(staff, "staff: sex picked anew and typed: a fixed list")
            << 3 << "性别"
            << "性别字段" << direct << false << "" << QStringList{"EMPLOYEE_SEX=性别/String/4/2/B/否/3"}
            << "QVDBEdit_EMPLOYEE_SEX=466,10,135";
        row(staff, "staff: birthday as it opens")
            << 4 << "出生日期" << QString() << keep << true << ""
            << QStringList{"EMPLOYEE_BIRTHDAY=出生日期/Date/0/10/D/是/4"}
            << "QVDBComboEdit_EMPLOYEE_BIRTHDAY=668,10,135";
        // The birthday takes direct input in the dialog too, but unlike the sex it is stored as
        // "D" regardless, so its preview stays at 668,10 in slot 4.
        row(staff, "staff: birthday picked anew and typed: still a date")
            << 4 << "生日"
            << "生日字段" << direct << false << "" << QStringList{"EMPLOYEE_BIRTHDAY=生日/Date/0/10/D/否/4"}
            << "QVDBComboEdit_EMPLOYEE_BIRTHDAY=668,10,135";
        row(staff, "staff: identity card") << 5 << "身份证号" << QString() << keep << false << ""
                                           << QStringList{"EMPLOYEE_CARD_ID=身份证号/String/20/18/T/否/5"}
                                           << "QVDBEdit_EMPLOYEE_CARD_ID=63,30,135";
        row(staff, "staff: another kind under the slot's own caption")
            << 15 << "联系电话"
            << "9字符字段" << direct << false << ""
            << QStringList{"EMPLOYEE_TEXT_FIELD9=联系电话/String/50/20/T/否/15", "EMPLOYEE_TEXT_FIELD8="}
            << "QVDBEdit_EMPLOYEE_TEXT_FIELD9=466,70,135";
        // Slot 1 can be renamed and its sort box changed, although its kind is fixed. The preview
        // remains in its own place, 63,10.
        row(staff, "staff: the staff number renamed in slot 1")
            << 1 << "工号" << QString() << keep << true << ""
            << QStringList{"EMPLOYEE_ID=工号/String/20/13/T/是/1"} << "QVDBEdit_EMPLOYEE_ID=63,10,135";
        row(staff, "staff: cleared slot")
            << 15 << "" << QString() << keep << false << "" << QStringList{"EMPLOYEE_TEXT_FIELD8="}
            << "QVDBEdit_EMPLOYEE_TEXT_FIELD8=466,70,135";
        row(staff, "staff: empty slot cleared")
            << 30 << "" << QString() << keep << false << "" << QStringList{} << "";
        // Two blanks count as no caption, since the caption is trimmed before the check. In a key
        // slot that is a refusal; in an ordinary slot an empty caption clears the field.
        row(staff, "staff: key slot without a caption")
            << 2 << "  " << QString() << keep << false << "该字段是关键字段,必须输入字段名称" << QStringList{}
            << "";
        row(staff, "staff: no kind") << 20 << "新栏"
                                     << "" << direct << false << "必须选择一个字段" << QStringList{} << "";
        row(staff, "staff: number kind outside slot 1")
            << 20 << "工号"
            << "编号字段" << keep << false << "第一个字段才能是\"编号字段\"" << QStringList{} << "";
        row(staff, "staff: name kind outside slot 2")
            << 20 << "姓名"
            << "名称字段" << keep << false << "第二个字段才能是\"名称字段\"" << QStringList{} << "";
        row(staff, "staff: note kind outside the last slot")
            << 20 << "附注"
            << "备注字段" << keep << false << "最后一个字段才能是\"备注字段\"" << QStringList{} << "";
        row(staff, "staff: caption in use")
            << 20 << "籍贯"
            << "7字符字段" << direct << false << "字段名称重复" << QStringList{} << "";
        row(staff, "staff: kind not in the list")
            << 20 << "新栏"
            << "17字符字段" << direct << false << "字段类别错误" << QStringList{} << "";
        row(staff, "staff: kind defined in another slot")
            << 20 << "新栏"
            << "1字符字段" << direct << false << "该字段已被定义为：籍贯\r\n不能重复定义" << QStringList{}
            << "";
        // Kind and caption are checked separately: 联系电话 is the slot's own caption and passes, but
        // the kind belongs to 养老保险 in another slot, so the whole definition is refused and the old
        // row stays.
        row(staff, "staff: used slot given a kind placed elsewhere")
            << 15 << "联系电话"
            << "1数据字段" << keep << false << "该字段已被定义为：养老保险\r\n不能重复定义" << QStringList{}
            << "";

        const Designer teachers = &ClassTeachersSlotDesignerProfile();
        // Slot 3 of the five-row grid has the same place as in the larger ones, 466,10; the
        // members differ in the number of rows, not in the columns.
        row(teachers, "class teachers: text from a list")
            << 3 << "职称"
            << "2字符字段" << choose << true << ""
            << QStringList{"STUDENTS_E_TEXT_FIELD2=职称/String/50/20/DT/是/3"}
            << "QVDBComboEdit_STUDENTS_E_TEXT_FIELD2=466,10,135";
        row(teachers, "class teachers: eighth text typed")
            << 20 << "联系地址"
            << "8字符字段" << direct << false << ""
            << QStringList{"STUDENTS_E_TEXT_FIELD8=联系地址/String/50/20/T/否/20"}
            << "QVDBEdit_STUDENTS_E_TEXT_FIELD8=668,90,135";
        row(teachers, "class teachers: date chosen from a list keeps D")
            << 5 << "任课日期"
            << "1日期字段" << keep << false << ""
            << QStringList{"STUDENTS_E_DATE_FIELD1=任课日期/Date/0/10/D/否/5"}
            << "QVDBComboEdit_STUDENTS_E_DATE_FIELD1=63,30,135";
        row(teachers, "class teachers: number stays typed")
            << 6 << "课时"
            << "4数据字段" << keep << true << ""
            << QStringList{"STUDENTS_E_NUMBER_FIELD4=课时/Float/0/10/T/是/6"}
            << "QVDBEdit_STUDENTS_E_NUMBER_FIELD4=264,30,135";
        // A new caption alone keeps the find type: the row stays "DT" because neither the kind nor
        // the mode box was touched.
        row(teachers, "class teachers: own kind, new caption")
            << 2 << "任教学科" << QString() << keep << false << ""
            << QStringList{"STUDENTS_E_TEXT_FIELD1=任教学科/String/50/20/DT/否/2"}
            << "QVDBComboEdit_STUDENTS_E_TEXT_FIELD1=264,10,135";
        row(teachers, "class teachers: another kind under the slot's caption")
            << 2 << "学科"
            << "3字符字段" << direct << false << ""
            << QStringList{"STUDENTS_E_TEXT_FIELD3=学科/String/50/20/T/否/2", "STUDENTS_E_TEXT_FIELD1="}
            << "QVDBEdit_STUDENTS_E_TEXT_FIELD3=264,10,135";
        // The note's caption can be changed like any other, but it cannot be emptied: the last row
        // of this table expects the refusal for a key field.
        row(teachers, "class teachers: note renamed")
            << 21 << "说明" << QString() << keep << false << ""
            << QStringList{"STUDENTS_E_TEXT_NOTE=说明/String/160/80/T/否/21"} << "";
        row(teachers, "class teachers: cleared slot")
            << 2 << "" << QString() << keep << false << "" << QStringList{"STUDENTS_E_TEXT_FIELD1="}
            << "QVDBComboEdit_STUDENTS_E_TEXT_FIELD1=264,10,135";
        row(teachers, "class teachers: empty slot cleared")
            << 9 << "" << QString() << keep << false << "" << QStringList{} << "";
        // The teacher's name has its row in slot 1, which is disabled. Giving its kind to slot 7
        // would move the name out of that slot, and it is stopped as a kind already in use.
        row(teachers, "class teachers: the name kept in slot 1")
            << 7 << "任课教师"
            << "姓名字段" << keep << false << "该字段已被定义为：教师姓名\r\n不能重复定义" << QStringList{}
            << "";
        row(teachers, "class teachers: caption in use")
            << 3 << "学科"
            << "2字符字段" << direct << false << "字段名称重复" << QStringList{} << "";
        row(teachers, "class teachers: note kind outside slot 21")
            << 4 << "附注"
            << "备注字段" << keep << false << "最后一个字段才能是\"备注字段\"" << QStringList{} << "";
        row(teachers, "class teachers: kind not in the list")
            << 3 << "职称"
            << "9字符字段" << direct << false << "字段类别错误" << QStringList{} << "";
        row(teachers, "class teachers: no kind")
            << 3 << "职称"
            << "" << direct << false << "必须选择一个字段" << QStringList{} << "";
        row(teachers, "class teachers: note without a caption")
            << 21 << "" << QString() << keep << false << "该字段是关键字段,必须输入字段名称" << QStringList{}
            << "";
    }
    void definitions() {
        QFETCH(Designer, designer);
        seedDefaultCatalogue(designer);
        MemberDesigner member(designer);
        // The other year's rows use 评语 and 新栏, captions that rows above define for the current
        // year, and 评语 even sits on the same field, SUBJECT_TEXT_FIELD1. If a check forgot the
        // year, those definitions would be refused as duplicates; if a write forgot it, the
        // comparison at the end would fail.
        if (designer == &ScoresSlotDesignerProfile())
            addRows(designer,
                    {"'SUBJECT_TEXT_FIELD1', 'T', '评语', 5", "'SUBJECT_NUMBER_FIELD20', 'T', '新栏', 6"},
                    QStringLiteral("002"));
        const QString otherYear = member.otherYearRows();
        member.checkDefinition();
        // A failed QCOMPARE inside checkDefinition() returns from that method only. Without this
        // test the function would run on and add a second, misleading failure.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(member.otherYearRows(), otherYear);
    }
    // "关闭" writes nothing and reports no change, so that the list window keeps every user's
    // stored columns; Esc confirms the definition like "确定", with only what a definition tells.
    void closeAndEscape_data() {
        // The slots are free in the default catalogues or, for the students, hold another field,
        // so that the same answer can be closed first and confirmed by Esc afterwards. Only the
        // score row expects a message: its kind is the fourteenth, one past the thirteen that the
        // supplied reports print.
        QTest::addColumn<Designer>("designer");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("row");    // field=row after Esc
        QTest::addColumn<QString>("placed"); // preview=Left,Top,Width after Esc
        QTest::addColumn<QStringList>("told");
        QTest::newRow("students") << &StudentsSlotDesignerProfile() << 6 << "家长"
                                  << "9字符字段"
                                  << "STUDENTS_TEXT_FIELD9=家长/String/50/20/T/否/6"
                                  << "QVDBEdit_STUDENTS_TEXT_FIELD9=264,30,135" << QStringList{};
        QTest::newRow("scores") << &ScoresSlotDesignerProfile() << 15 << "信息技术"
                                << "14数据字段"
                                << "SUBJECT_NUMBER_FIELD14=信息技术/Float/0/10/T/否/15"
                                << "QVDBEdit_SUBJECT_NUMBER_FIELD14=466,70,135"
                                << QStringList{
                                       "随程序提供的成绩报表只打印“1数据字段”至“13数据字段”：“信息技术”计入"
                                       "总分和平均分，报表上却没有它。要打印它，请在打印报表选择窗口用“修改"
                                       "报表”为它加一列"};
        QTest::newRow("staff") << &StaffSlotDesignerProfile() << 25 << "工龄"
                               << "5数据字段"
                               << "EMPLOYEE_NUMBER_FIELD5=工龄/Float/0/10/T/否/25"
                               << "QVDBEdit_EMPLOYEE_NUMBER_FIELD5=63,130,135" << QStringList{};
        QTest::newRow("class teachers") << &ClassTeachersSlotDesignerProfile() << 8 << "课时"
                                        << "1数据字段"
                                        << "STUDENTS_E_NUMBER_FIELD1=课时/Float/0/10/T/否/8"
                                        << "QVDBEdit_STUDENTS_E_NUMBER_FIELD1=668,30,135" << QStringList{};
    }
    void closeAndEscape() {
        QFETCH(Designer, designer);
        QFETCH(int, slot);
        QFETCH(QString, caption);
        QFETCH(QString, kind);
        QFETCH(QString, row);
        QFETCH(QString, placed);
        seedDefaultCatalogue(designer);
        MemberDesigner member(designer);
        // The snapshot is taken before the designer opens, so the comparison after closing also
        // covers whatever the opening itself might write.
        const QString before = member.snapshot();
        auto form = member.designer();
        const QString button = form->SpeedButton(slot)->text();
        const SlotAnswer answer{caption, kind, QString()};
        // The dialog is filled in completely before it is closed. That shows that the button drops
        // real input, not merely that an untouched dialog writes nothing.
        MemberDesigner::editSlot(*form, slot, [&](TSlotDialogForm* dialog) {
            FillSlotDialog(dialog, answer);
            click(dialog->Button_Close);
        });
        QCOMPARE(member.snapshot(), before);
        QVERIFY(!form->Changed);
        QCOMPARE(form->SpeedButton(slot)->text(), button);

        // The recorder starts with the second round, so the texts compared below belong to the Esc
        // alone.
        MessageRecorder messages;
        bool numberTyped = false;
        MemberDesigner::editSlot(*form, slot, [&](TSlotDialogForm* dialog) {
            FillSlotDialog(dialog, answer);
            // The lock is read after filling in, because it is the chosen kind that sets it, and
            // before Esc, since the dialog is gone afterwards. The result leaves the handler
            // through the captured variable.
            numberTyped = !dialog->QVComboBox2->isEnabled();
            TestInput::press(dialog, Qt::Key_Escape);
        });
        QTEST(messages.texts(), "told");
        // A number is always typed: its mode box is locked.
        QCOMPARE(numberTyped, kind.contains(QStringLiteral("数据字段")));
        // The same definition is looked for in three places: the stored row, the button's caption
        // and the preview's place. Changed must be set as well, for the list window goes by it.
        QCOMPARE(member.row(PairName(row)), PairValue(row));
        QCOMPARE(form->SpeedButton(slot)->text(), caption);
        QCOMPARE(MemberDesigner::place(*form, PairName(placed)), PairValue(placed));
        QVERIFY(form->Changed);
    }

    // Replacing or clearing a slot's field is one transaction: when the catalogue refuses the
    // write, the old row is back, the administrator is told, and the dialog stays open.
    void failedWrite_data() {
        // The trigger text holds %1 for the catalogue's table, which is known only once the member
        // exists. It makes the database refuse one particular statement, so that the failure comes
        // in the middle of the write and not from a check in the dialog.
        QTest::addColumn<Designer>("designer");
        QTest::addColumn<QString>("trigger"); // the statement the table refuses
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("sortKey");
        // The condition names the new caption, so the insert of this one row is refused and no
        // other. The replaced field's row must be there again afterwards, wherever in the
        // transaction it was removed.
        QTest::newRow("scores: a replacement")
            << &ScoresSlotDesignerProfile() << "BEFORE INSERT ON %1 WHEN NEW.FIELD_DISPLAY_NAME = '数学竞赛'"
            << 3 << "数学竞赛"
            << "20数据字段" << QString() << true;
        QTest::newRow("staff: a replacement")
            << &StaffSlotDesignerProfile() << "BEFORE INSERT ON %1 WHEN NEW.FIELD_DISPLAY_NAME = '手机'" << 15
            << "手机"
            << "9字符字段" << DirectInputText() << false;
        // Clearing a slot inserts nothing, so here it is the delete that has to fail.
        QTest::newRow("class teachers: a cleared slot")
            << &ClassTeachersSlotDesignerProfile() << "BEFORE DELETE ON %1" << 2 << QString() << QString()
            << QString() << false;
    }
    void failedWrite() {
        QFETCH(Designer, designer);
        QFETCH(QString, trigger);
        QFETCH(int, slot);
        QFETCH(QString, caption);
        QFETCH(QString, kind);
        QFETCH(QString, mode);
        QFETCH(bool, sortKey);
        seedDefaultCatalogue(designer);
        MemberDesigner member(designer);
        // The table name is filled into the trigger text first, and the result into the statement.
        // RAISE(ABORT) undoes the refused statement alone and leaves the transaction open, so
        // earlier steps come back only if the program rolls back itself.
        m_db->database().exec(
            QStringLiteral("CREATE TRIGGER refuse_row %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                .arg(trigger.arg(member.table())));
        // The snapshot is taken after the trigger has been created and before the window opens;
        // creating a trigger changes no row.
        const QString before = member.snapshot();
        auto form = member.designer();
        const QString button = form->SpeedButton(slot)->text();
        MessageRecorder messages;
        // defineSlot() returns true when the dialog is still open after the answer. Here it must
        // be, so that the administrator can try again or close it.
        QVERIFY(MemberDesigner::defineSlot(*form, slot, {caption, kind, mode, sortKey}));
        QCOMPARE(messages.texts(), QStringList{"设置保存错误"});
        QCOMPARE(member.snapshot(), before);
        QCOMPARE(form->SpeedButton(slot)->text(), button);
        QVERIFY(!form->Changed);
    }

    // A field never shows values typed under another. A slot emptied of a field whose column
    // the member's records fill asks first, with how many of them: refused, the field and its
    // values stay; agreed, the field goes and its values with it, from the records the catalogue
    // lays out only (the school year's students and their score records, every member of staff,
    // the teachers of every class). The next field on the freed column shows nothing that was
    // typed under the one before.
    void freedColumnKeepsNoValues_data() {
        QTest::addColumn<Designer>("designer");
        QTest::addColumn<QStringList>("records"); // the member's records, as the tables hold them
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("typed"); // the column's values, sorted
        QTest::addColumn<QString>("kept");  // those left once the field has gone
        QTest::addColumn<QString>("kind");  // the freed column's kind, given to the next field
        QTest::addColumn<QString>("caption");
        // The first three digits of YEAR_CLASS_ID are the school year: E1 and E2 belong to 001, E3
        // to 002. E3 is there to show what must survive, as the catalogue being changed is that of
        // year 001.
        const QString students =
            "INSERT INTO QV_STUDENTS_TABLE (STUDENTS_RECORD_ID, YEAR_CLASS_ID) VALUES ('E1', '001001001'), "
            "('E2', '001001002'), ('E3', '002001001')";
        // E1 and E4 are counted, which makes the 2 in the question; E2 holds an empty text, and E3
        // belongs to another year. The column therefore reads three values before, and 王父 alone
        // once the field has gone.
        QTest::newRow("students") << &StudentsSlotDesignerProfile()
                                  << QStringList{students,
                                                 "UPDATE QV_STUDENTS_TABLE SET STUDENTS_TEXT_FIELD3 = CASE "
                                                 "STUDENTS_RECORD_ID WHEN 'E1' THEN '张父' WHEN 'E2' THEN '' "
                                                 "ELSE '王父' END",
                                                 "INSERT INTO QV_STUDENTS_TABLE (STUDENTS_RECORD_ID, "
                                                 "YEAR_CLASS_ID, STUDENTS_TEXT_FIELD3) VALUES ('E4', "
                                                 "'001002001', '李母')"}
                                  << 6 << "STUDENTS_TEXT_FIELD3"
                                  << "“父母姓名”有2条记录填有数据，删除该字段将清除这些数据，是否删除 ?"
                                  << "张父,李母,王父"
                                  << "王父"
                                  << "3字符字段"
                                  << "籍贯";
        // A score record carries no class of its own here, so its year is found through the
        // student. S1 and S2 belong to students of year 001 and are counted, S3 is NULL, and S4
        // belongs to E3 of year 002 and keeps its 55.0.
        QTest::newRow("scores")
            << &ScoresSlotDesignerProfile()
            << QStringList{students, "INSERT INTO QV_STUDENTS_SUBJECT_TABLE (SUBJECT_RECORD_ID, "
                                     "STUDENTS_RECORD_ID, SUBJECT_YEAR_FIELD, SUBJECT_NUMBER_FIELD10) "
                                     "VALUES ('S1', 'E1', '上学期', 40), ('S2', 'E2', '上学期', 45.5), "
                                     "('S3', 'E1', '下学期', NULL), ('S4', 'E3', '上学期', 55)"}
            << 11 << "SUBJECT_NUMBER_FIELD10"
            << "“音乐”有2条记录填有数据，删除该字段将清除这些数据，是否删除 ?"
            << "40.0,45.5,55.0"
            << "55.0"
            << "10数据字段"
            << "书法";
        // The staff have no school year, so nothing is kept. Those who have left (离职) are counted
        // with those in service: 300 and 250 make two, and M3 has no value.
        QTest::newRow("staff")
            << &StaffSlotDesignerProfile()
            << QStringList{"INSERT INTO QV_EMPLOYEE_TABLE (EMPLOYEE_RECORD_ID, EMPLOYEE_TYPE, "
                           "EMPLOYEE_NUMBER_FIELD4) VALUES ('M1', '在职', 300), "
                           "('M2', '离职', 250), ('M3', '在职', NULL)"}
            << 19 << "EMPLOYEE_NUMBER_FIELD4"
            << "“职务津贴”有2条记录填有数据，删除该字段将清除这些数据，是否删除 ?"
            << "250.0,300.0"
            << ""
            << "4数据字段"
            << "课时费";
        // The two classes belong to different years, yet both values are counted and cleared,
        // since the class teachers have one catalogue for all years.
        QTest::newRow("class teachers")
            << &ClassTeachersSlotDesignerProfile()
            << QStringList{"INSERT INTO QV_STUDENTS_EMPLOYEE_TABLE (STUDENTS_EMPLOYEE_ID, YEAR_CLASS_ID, "
                           "STUDENTS_EMPLOYEE_NAME, STUDENTS_E_TEXT_FIELD1) VALUES ('C1', '001001001', "
                           "'张老师', "
                           "'语文'), ('C2', '002001001', '李老师', '数学')"}
            << 2 << "STUDENTS_E_TEXT_FIELD1"
            << "“学科”有2条记录填有数据，删除该字段将清除这些数据，是否删除 ?"
            << "数学,语文"
            << ""
            << "1字符字段"
            << "职称";
    }
    void freedColumnKeepsNoValues() {
        QFETCH(Designer, designer);
        QFETCH(QStringList, records);
        QFETCH(int, slot);
        QFETCH(QString, field);
        QFETCH(QString, question);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(QString, kind);
        QFETCH(QString, caption);
        seedDefaultCatalogue(designer);
        for (const QString& sql : records)
            m_db->exec(sql);
        // The lambda reads the column from the database again at each call, so the same expression
        // can be compared before the question, after the refusal and after the consent.
        const auto values = [&] { return columnValues(designer, field); };
        QCOMPARE(values(), typed);
        MemberDesigner member(designer);
        const QString catalogue = member.snapshot();
        auto form = member.designer();
        const QString button = form->SpeedButton(slot)->text();
        // The caption is emptied, while the null texts leave kind and mode alone. It is the empty
        // caption that means clearing the slot.
        const SlotAnswer emptied{QStringLiteral(""), QString(), QString()};
        MessageRecorder messages;

        // No answer has been queued, so the recorder's reply counts as a refusal, and the dialog
        // stays open. Everything is then checked to be as before: the catalogue, the column, the
        // button and the Changed flag.
        QVERIFY(MemberDesigner::defineSlot(*form, slot, emptied));
        QCOMPARE(messages.texts(), QStringList{question});
        QCOMPARE(member.snapshot(), catalogue);
        QCOMPARE(values(), typed);
        QCOMPARE(form->SpeedButton(slot)->text(), button);
        QVERIFY(!form->Changed);

        messages.clear();
        // The consent is queued for the next question only after the old messages are cleared, so
        // the list compared below must hold the question exactly once.
        messages.answer({true});
        QVERIFY(!MemberDesigner::defineSlot(*form, slot, emptied));
        QCOMPARE(messages.texts(), QStringList{question});
        QCOMPARE(member.row(field), QString());
        // This is the heart of the test: the column has lost the values of the records this
        // catalogue lays out, and those of other years, if any, are still there.
        QCOMPARE(values(), kept);
        QCOMPARE(form->SpeedButton(slot)->text(), FreeSlotCaption());

        messages.clear();
        // The next field goes onto the column just freed. No question may come up, because the
        // records of this catalogue hold nothing there any longer; another year's value, such as
        // the 55.0 above, must not raise one.
        QVERIFY(!MemberDesigner::defineSlot(*form, slot, {caption, kind, DirectInputText()}));
        QCOMPARE(messages.texts(), QStringList());
        // Only the part before the first slash is compared, which is the caption; the rest of the
        // row depends on the kind and is covered by the table of definitions.
        QCOMPARE(member.row(field).section(QLatin1Char('/'), 0, 0), caption);
        QCOMPARE(form->SpeedButton(slot)->text(), caption);
        QCOMPARE(values(), kept);
    }

    // The other roads by which a column changes hands. A slot's field given another kind leaves
    // its column, whose values go once the administrator agrees; a new field on a column that
    // still holds values no field owns (left by a field removed before, or brought by a student
    // moved on from another year) asks before they go, refused, nothing changes. The record's
    // own values (the sex, the birthday, the teacher's name) stay with their kind whatever the
    // slots do.
    void columnChangesHands_data() {
        // The expected messages come in the order in which they are shown. A row ends with the
        // field's state in the catalogue and then the values of the columns concerned, so that a
        // field can be gone while its column is still filled, or the other way round.
        QTest::addColumn<Designer>("designer");
        QTest::addColumn<QStringList>("records");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("agree");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("row");              // field=row after the answer, "" when it has none
        QTest::addColumn<QStringList>("columnValues"); // field=values after the answer, sorted
        const QString students =
            "INSERT INTO QV_STUDENTS_TABLE (STUDENTS_RECORD_ID, YEAR_CLASS_ID) VALUES ('E1', '001001001'), "
            "('E2', '001001002'), ('E3', '002001001')";
        // Moving 音乐 from column 10 to column 20 brings two messages: first the question about the
        // one record of year 001, then the note that the supplied reports stop at column 13. The
        // score 40 is cleared, not carried over to column 20, and 55.0 of the other year stays.
        QTest::newRow("scores: a subject given another column")
            << &ScoresSlotDesignerProfile()
            << QStringList{students,
                           "INSERT INTO QV_STUDENTS_SUBJECT_TABLE (SUBJECT_RECORD_ID, STUDENTS_RECORD_ID, "
                           "SUBJECT_NUMBER_FIELD10) VALUES ('S1', 'E1', 40), ('S4', 'E3', 55)"}
            << 11 << "音乐"
            << "20数据字段" << true
            << QStringList{"“音乐”有1条记录填有数据，改为“20数据字段”将清除这些数据，是否继续 ?",
                           "随程序提供的成绩报表只打印“1数据字段”至“13数据字段”：“音乐”计入总分和平均分，报表"
                           "上"
                           "却没有它。要打印它，请在打印报表选择窗口用“修改报表”为它加一列"}
            << "SUBJECT_NUMBER_FIELD10="
            << QStringList{"SUBJECT_NUMBER_FIELD10=55.0", "SUBJECT_NUMBER_FIELD20="};
        // Refused, the same step shows the question alone: the note about the reports belongs to a
        // definition that was really written. Both scores are still in column 10.
        QTest::newRow("scores: a subject given another column, refused")
            << &ScoresSlotDesignerProfile()
            << QStringList{students,
                           "INSERT INTO QV_STUDENTS_SUBJECT_TABLE (SUBJECT_RECORD_ID, STUDENTS_RECORD_ID, "
                           "SUBJECT_NUMBER_FIELD10) VALUES ('S1', 'E1', 40), ('S4', 'E3', 55)"}
            << 11 << "音乐"
            << "20数据字段" << false
            << QStringList{"“音乐”有1条记录填有数据，改为“20数据字段”将清除这些数据，是否继续 ?"}
            << "SUBJECT_NUMBER_FIELD10=音乐/Float/0/10/T/是/11"
            << QStringList{"SUBJECT_NUMBER_FIELD10=40.0,55.0"};
        // The update puts a value into all three students while no field owns the column. Two of
        // them belong to the year, hence the 2 in the question, and E3 keeps its value after the
        // consent.
        QTest::newRow("students: values a field removed before left behind")
            << &StudentsSlotDesignerProfile()
            << QStringList{students, "UPDATE QV_STUDENTS_TABLE SET STUDENTS_TEXT_FIELD9 = STUDENTS_RECORD_ID"}
            << 8 << "籍贯"
            << "9字符字段" << true
            << QStringList{"“9字符字段”中有2条记录留有以前字段的数据，定义“籍贯”将清除这些数据，是否继续 ?"}
            << "STUDENTS_TEXT_FIELD9=籍贯/String/50/20/T/否/8" << QStringList{"STUDENTS_TEXT_FIELD9=E3"};
        QTest::newRow("class teachers: values left behind, refused")
            << &ClassTeachersSlotDesignerProfile()
            << QStringList{"INSERT INTO QV_STUDENTS_EMPLOYEE_TABLE (STUDENTS_EMPLOYEE_ID, YEAR_CLASS_ID, "
                           "STUDENTS_E_NUMBER_FIELD2) VALUES ('C1', '001001001', 12)"}
            << 3 << "课时"
            << "2数据字段" << false
            << QStringList{"“2数据字段”中有1条记录留有以前字段的数据，定义“课时”将清除这些数据，是否继续 ?"}
            << "STUDENTS_E_NUMBER_FIELD2=" << QStringList{"STUDENTS_E_NUMBER_FIELD2=12.0"};
        // The slot is cleared without a question and 女 remains in the record, because the sex
        // belongs to the person and not to the slot. The row of the catalogue goes all the same.
        QTest::newRow("staff: the sex is the member's own")
            << &StaffSlotDesignerProfile()
            << QStringList{"INSERT INTO QV_EMPLOYEE_TABLE (EMPLOYEE_RECORD_ID, EMPLOYEE_SEX) VALUES ('M1', "
                           "'女')"}
            << 3 << ""
            << "" << true << QStringList{} << "EMPLOYEE_SEX=" << QStringList{"EMPLOYEE_SEX=女"};
        // The birthday's column is left alone although its field loses the slot: the three dates
        // stay and nothing is asked. STUDENTS_DATE_FIELD1 starts empty, so the new field needs no
        // question either, and the dates are not copied into it.
        QTest::newRow("students: the birthday's slot given a date column")
            << &StudentsSlotDesignerProfile()
            << QStringList{students, "UPDATE QV_STUDENTS_TABLE SET STUDENTS_BIRTHDAY = '2015-03-01'"} << 4
            << "出生日期"
            << "1日期字段" << true << QStringList{} << "STUDENTS_BIRTHDAY="
            << QStringList{"STUDENTS_BIRTHDAY=2015-03-01,2015-03-01,2015-03-01", "STUDENTS_DATE_FIELD1="};
    }
    void columnChangesHands() {
        QFETCH(Designer, designer);
        QFETCH(QStringList, records);
        QFETCH(int, slot);
        QFETCH(QString, caption);
        QFETCH(QString, kind);
        QFETCH(bool, agree);
        QFETCH(QStringList, messages);
        QFETCH(QString, row);
        QFETCH(QStringList, columnValues);
        seedDefaultCatalogue(designer);
        for (const QString& sql : records)
            m_db->exec(sql);
        MemberDesigner member(designer);
        const QString catalogue = member.snapshot();
        auto form = member.designer();
        MessageRecorder recorder;
        // The answer is queued before the dialog opens. For the rows that expect no messages it
        // simply stays unused, and the comparison of the texts shows that nothing was asked.
        recorder.answer({agree});
        const bool stayedOpen = MemberDesigner::defineSlot(*form, slot, {caption, kind, QString()});
        QCOMPARE(recorder.texts(), messages);
        // A refusal keeps the dialog open and a consent closes it, so this one comparison covers
        // both kinds of rows.
        QCOMPARE(stayedOpen, !agree);
        if (!agree)
            QCOMPARE(member.snapshot(), catalogue);
        QCOMPARE(member.row(PairName(row)), PairValue(row));
        // The fetched list has the same name as the method and hides it inside this function,
        // which is why the call needs this->.
        for (const QString& expected : columnValues)
            QCOMPARE(this->columnValues(designer, PairName(expected)), PairValue(expected));
    }

    // How the dialog opens for a slot: its caption, the kind and mode boxes by the slot's field
    // and which of them are locked, the sort box from the row, the slot's number handed over,
    // the member's kinds offered; the fixed slots from their rows by name, or from their presets
    // in an empty catalogue. A dialog closed changes nothing.
    void dialogOpens_data() {
        // The columns follow the dialog from top to bottom, with the state of a box next to its
        // text. The last one is the number of kinds offered, 33 for the staff and 17 for the class
        // teachers, the same for all slots of a member.
        QTest::addColumn<Designer>("designer");
        QTest::addColumn<bool>("catalogue"); // the default catalogue, else an empty one
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("kindEnabled");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("modeEnabled");
        QTest::addColumn<bool>("sortKey");
        QTest::addColumn<int>("kinds");
        const QString direct = DirectInputText();
        const QString choose = ChooseInputText();
        const Designer staff = &StaffSlotDesignerProfile();
        // Number, name and note have both boxes locked, because their kinds are tied to their
        // slots; caption and sort box are what is left to change.
        QTest::newRow("staff: number") << staff << true << 1 << "教师编号"
                                       << "编号字段" << false << direct << false << true << 33;
        QTest::newRow("staff: name") << staff << true << 2 << "教师姓名"
                                     << "名称字段" << false << direct << false << true << 33;
        // The sex and the dates open with the list mode shown and locked, whereas their kind may
        // still be changed.
        QTest::newRow("staff: sex") << staff << true << 3 << "性别"
                                    << "性别字段" << true << choose << false << false << 33;
        QTest::newRow("staff: birthday") << staff << true << 4 << "出生日期"
                                         << "生日字段" << true << choose << false << true << 33;
        QTest::newRow("staff: card") << staff << true << 5 << "身份证号"
                                     << "身份证字段" << true << direct << false << false << 33;
        QTest::newRow("staff: text from a list") << staff << true << 6 << "籍贯"
                                                 << "1字符字段" << true << choose << true << false << 33;
        QTest::newRow("staff: date") << staff << true << 11 << "进单位日期"
                                     << "1日期字段" << true << choose << false << true << 33;
        // A stored number opens with its mode box free, although one newly picked in the dialog
        // has it locked. What is stored is "T" in both cases.
        QTest::newRow("staff: number field") << staff << true << 16 << "养老保险"
                                             << "1数据字段" << true << direct << true << true << 33;
        // A free slot opens with empty caption and kind, direct input and no sort mark. Nothing
        // may be left over from a slot that was opened before.
        QTest::newRow("staff: empty slot") << staff << true << 25 << ""
                                           << "" << true << direct << true << false << 33;
        QTest::newRow("staff: note") << staff << true << 37 << "备注"
                                     << "备注字段" << false << direct << false << false << 33;
        const Designer teachers = &ClassTeachersSlotDesignerProfile();
        QTest::newRow("class teachers: subject") << teachers << true << 2 << "学科"
                                                 << "1字符字段" << true << choose << true << false << 17;
        QTest::newRow("class teachers: note") << teachers << true << 21 << "备注"
                                              << "备注字段" << false << direct << false << false << 17;
        QTest::newRow("class teachers: empty slot") << teachers << true << 3 << ""
                                                    << "" << true << direct << true << false << 17;
        // The dialog offers 备注 from its preset even though the designer's button for the same slot
        // reads 未定义 while the catalogue is empty.
        QTest::newRow("class teachers: note of an empty catalogue")
            << teachers << false << 21 << "备注"
            << "备注字段" << false << direct << false << false << 17;
        QTest::newRow("class teachers: slot of an empty catalogue")
            << teachers << false << 3 << ""
            << "" << true << direct << true << false << 17;
    }
    void dialogOpens() {
        QFETCH(Designer, designer);
        QFETCH(bool, catalogue);
        QFETCH(int, slot);
        if (catalogue)
            seedDefaultCatalogue(designer);
        MemberDesigner member(designer);
        auto form = member.designer();
        // The checks run while the dialog is modal, since its boxes can be read only then. The
        // handler has to close it at the end, or editSlot() would not get back.
        MemberDesigner::editSlot(*form, slot, [&](TSlotDialogForm* dialog) {
            QCOMPARE(dialog->windowTitle(), QString("字段选择窗口"));
            QTEST(dialog->QVEdit1->text(), "caption");
            QTEST(dialog->QVComboBox1->currentText(), "kind");
            QTEST(dialog->QVComboBox1->isEnabled(), "kindEnabled");
            QTEST(dialog->QVComboBox2->currentText(), "mode");
            QTEST(dialog->QVComboBox2->isEnabled(), "modeEnabled");
            QTEST(dialog->CheckBox1->isChecked(), "sortKey");
            // The slot's number is handed over as text, so it is compared with the number written
            // out.
            QCOMPARE(dialog->FieldOrder, QString::number(slot));
            QTEST(dialog->QVComboBox1->count(), "kinds");
            click(dialog->Button_Close);
        });
        QVERIFY(!form->Changed);
    }

    // A designer opened on an empty catalogue looks nothing up while it stays open: a fixed
    // slot's dialog opens with the designer's own preset, a generic slot's empty, also once it
    // has been confirmed a moment before; a new field is placed at once.
    void emptyCatalogue_data() {
        // A row describes up to two visits: one to a fixed slot, which is closed or confirmed, and
        // one to a generic slot, which gets a new field. 0 as the fixed slot skips the first, as
        // for the scores, whose slot 1 is disabled.
        QTest::addColumn<Designer>("designer");
        QTest::addColumn<int>("fixedSlot"); // 0: none is looked at
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("fixedRow"); // field=row once confirmed, empty: closed
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("sortKey");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("placed");
        QTest::newRow("students") << &StudentsSlotDesignerProfile() << 2 << "学员姓名"
                                  << "" << 12 << "入学日期"
                                  << "1日期字段" << false << "STUDENTS_DATE_FIELD1=入学日期/Date/0/10/D/否/12"
                                  << "QVDBComboEdit_STUDENTS_DATE_FIELD1=668,50,135";
        QTest::newRow("scores") << &ScoresSlotDesignerProfile() << 0 << ""
                                << "" << 5 << "语文"
                                << "1数据字段" << true << "SUBJECT_NUMBER_FIELD1=语文/Float/0/10/T/是/5"
                                << "QVDBEdit_SUBJECT_NUMBER_FIELD1=63,30,135";
        // Here the fixed slot is confirmed with its preset, which writes the number's row into the
        // empty table. The generic slot visited next must still open empty, although the catalogue
        // now has a row.
        QTest::newRow("staff") << &StaffSlotDesignerProfile() << 1 << "员工编号"
                               << "EMPLOYEE_ID=员工编号/String/20/13/T/否/1" << 5 << "证件"
                               << "身份证字段" << false << "EMPLOYEE_CARD_ID=证件/String/20/18/T/否/5"
                               << "QVDBEdit_EMPLOYEE_CARD_ID=63,30,135";
    }
    void emptyCatalogue() {
        QFETCH(Designer, designer);
        QFETCH(int, fixedSlot);
        QFETCH(QString, preset);
        QFETCH(QString, fixedRow);
        QFETCH(int, slot);
        QFETCH(QString, caption);
        QFETCH(QString, kind);
        QFETCH(bool, sortKey);
        QFETCH(QString, row);
        QFETCH(QString, placed);
        MemberDesigner member(designer);
        auto form = member.designer();
        QVERIFY(!form->HasCatalogue);
        MessageRecorder messages;
        if (fixedSlot != 0) {
            // The caption is carried out of the handler and compared after the dialog has closed,
            // so the comparison is made once for both ways of leaving it.
            QString shown;
            MemberDesigner::editSlot(*form, fixedSlot, [&](TSlotDialogForm* dialog) {
                shown = dialog->QVEdit1->text();
                if (fixedRow.isEmpty()) {
                    click(dialog->Button_Close);
                    return;
                }
                QCOMPARE(dialog->FieldName, PairName(fixedRow));
                // Kind and mode are left as the preset shows them; the stored row therefore proves
                // that the preset brought the right field along, not just its caption.
                FillSlotDialog(dialog, {preset, QString(), QString()});
                click(dialog->Button_ok);
            });
            QCOMPARE(shown, preset);
            if (!fixedRow.isEmpty())
                QCOMPARE(member.row(PairName(fixedRow)), PairValue(fixedRow));
        }
        // The first round defines the field, the second opens the same slot again and must find it
        // empty, because this designer does not look into the catalogue while it stays open. The
        // second round is closed, so the row written by the first one is still there to be
        // compared below.
        for (int round = 0; round < 2; ++round) {
            MemberDesigner::editSlot(*form, slot, [&, round](TSlotDialogForm* dialog) {
                QVERIFY(dialog->QVEdit1->text().isEmpty());
                QVERIFY(dialog->QVComboBox1->currentText().isEmpty());
                QVERIFY(dialog->QVComboBox1->isEnabled());
                QCOMPARE(dialog->QVComboBox2->currentText(), DirectInputText());
                QVERIFY(!dialog->CheckBox1->isChecked());
                QCOMPARE(dialog->FieldOrder, QString::number(slot));
                if (round == 0)
                    FillSlotDialog(dialog, {caption, kind, QString(), sortKey});
                click(round == 0 ? dialog->Button_ok : dialog->Button_Close);
            });
        }
        QCOMPARE(member.row(PairName(row)), PairValue(row));
        QCOMPARE(MemberDesigner::place(*form, PairName(placed)), PairValue(placed));
        // The button shows the new caption even though the dialog would open empty: button and
        // preview are updated at once, from the confirmed answer.
        QCOMPARE(form->SpeedButton(slot)->text(), caption);
        QVERIFY(form->Changed);
        QCOMPARE(messages.texts(), QStringList());
    }

    // The designer on the member's default catalogue, as the administrator sees it: its title
    // and size, the captions on their buttons, the hint (in red where the member says so, as it
    // reaches the screen).
    void looks_data() {
        // An empty title or hint, an invalid size and a null rectangle stand for "take the
        // profile's" or "do not look", as looks() decides column by column. A QSize() is invalid
        // and a QRect() null by default, so the fillers need no special values.
        QTest::addColumn<Designer>("designer");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QStringList>("captions"); // slot=button caption
        QTest::addColumn<QString>("hint");         // empty: the profile's
        QTest::addColumn<bool>("red");
        QTest::addColumn<QRect>("closeButton"); // null: not looked at
        QTest::addColumn<QRect>("noteButton");  // null: not looked at
        QTest::newRow("students") << &StudentsSlotDesignerProfile() << QString() << QSize()
                                  << QStringList{"1=学号", "37=备注"} << QString() << false << QRect()
                                  << QRect();
        // This row spells out title, size, hint and the close button in full, so a slip in the
        // scores' profile shows here; the rows that leave the hint empty compare the window with
        // the profile itself.
        QTest::newRow("scores")
            << &ScoresSlotDesignerProfile() << "学生成绩字段" << QSize(809, 330)
            << QStringList{"1=学期", "14=微机", "37=备注"}
            << "备注字段、字符字段3、字符字段4可以输入160英文字符,其他字符字段可以输入50个英文字符" << true
            << QRect(367, 22, 75, 25) << QRect();
        QTest::newRow("staff") << &StaffSlotDesignerProfile() << "员工资料字段设置窗口" << QSize(809, 330)
                               << QStringList{"1=教师编号", "19=职务津贴", "20=" + FreeSlotCaption(),
                                              "37=备注"}
                               << QString() << true << QRect() << QRect();
        QTest::newRow("class teachers")
            << &ClassTeachersSlotDesignerProfile() << "授课教师资料字段设置窗口" << QSize()
            << QStringList{"1=教师姓名", "21=备注"} << QString() << true << QRect() << QRect(0, 110, 65, 20);
    }
    void looks() {
        QFETCH(Designer, designer);
        QFETCH(QString, title);
        QFETCH(QSize, size);
        QFETCH(QStringList, captions);
        QFETCH(QString, hint);
        QFETCH(bool, red);
        QFETCH(QRect, closeButton);
        QFETCH(QRect, noteButton);
        seedDefaultCatalogue(designer);
        MemberDesigner member(designer);
        auto form = member.designer();
        if (!title.isEmpty())
            QCOMPARE(form->windowTitle(), title);
        // Where a row gives no size, the profile's client size is expected, so the window must
        // have taken its measures from there.
        QCOMPARE(form->size(), size.isValid() ? size : QSize(designer->ClientWidth, designer->ClientHeight));
        for (const QString& caption : captions)
            QCOMPARE(form->SpeedButton(PairName(caption).toInt())->text(), PairValue(caption));
        if (!closeButton.isNull())
            QCOMPARE(form->Button_Close->geometry(), closeButton);
        if (!noteButton.isNull())
            QCOMPARE(form->SpeedButton(designer->NoteSlot)->geometry(), noteButton);
        QCOMPARE(form->Label10->text(), hint.isEmpty() ? designer->Hint : hint);
        // A TColor holds blue, green and red from the high byte to the low one, so 0x0000FF is
        // red. The palette says which colour was set; whether it is also painted is checked next.
        QCOMPARE(form->Label10->palette().color(QPalette::WindowText) == TColorToQColor(0x0000FF), red);
        const QImage shot = form->grab().toImage();
        // The label's geometry is relative to the panel, while the picture shows the whole form.
        // The panel's corner, mapped to the form, gives the shift between the two.
        const QRect area = form->Label10->geometry().translated(form->Panel3->mapTo(form.get(), QPoint()));
        int redPixels = 0;
        // QRect's bottom() and right() name the last row and column inside the area, hence the
        // comparisons with <=.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                // The limits are loose because the edges of letters are blended with the
                // background. Plain red text still has many pixels near full red.
                if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                    ++redPixels;
            }
        // More than 50 red pixels mean that the text is really there in red, and not a stray dot.
        // A member without a red hint must have none at all in the same area.
        QVERIFY2(red ? redPixels > 50 : redPixels == 0, qPrintable(QString::number(redPixels)));
    }

    // The staff sex previewed greyed, the identity card not, on an empty catalogue and on the
    // register's default one.
    void greyedPreview_data() {
        QTest::addColumn<bool>("catalogue");
        QTest::newRow("empty") << false;
        QTest::newRow("default") << true;
    }
    void greyedPreview() {
        QFETCH(bool, catalogue);
        if (catalogue)
            seedDefaultCatalogue(&StaffSlotDesignerProfile());
        // The empty list adds no rows, so the designer opens on what the line above has seeded, or
        // on nothing. That lets one helper serve both cases.
        auto staff = open(&StaffSlotDesignerProfile(), {});
        QVERIFY(!staff->Panel3->findChild<QWidget*>(QStringLiteral("QVDBEdit_EMPLOYEE_SEX"))->isEnabled());
        // The identity card is the counterpart: it shows that only the sex is greyed and not the
        // whole panel.
        QVERIFY(staff->Panel3->findChild<QWidget*>(QStringLiteral("QVDBEdit_EMPLOYEE_CARD_ID"))->isEnabled());
    }

    // Tab walks the previews in view by their tab orders: the fixed previews by the form's own
    // (the staff note's 33 before slot 36), the placed ones by their slots.
    void previewTabOrder() {
        // The rows are given out of order, 36 before 3 and 5, so that a chain built in the order
        // of the catalogue would fail.
        auto form = open(&StaffSlotDesignerProfile(),
                         {"'EMPLOYEE_NUMBER_FIELD6', 'T', '工龄', 36", "'EMPLOYEE_CARD_ID', 'T', '身份证', 3",
                          "'EMPLOYEE_TEXT_FIELD1', 'T', '职称', 5"});
        QWidget* first = form->Panel3->findChild<QWidget*>(QStringLiteral("QVDBEdit_EMPLOYEE_ID"));
        QStringList chain;
        QWidget* widget = first;
        // Qt's focus chain is a ring, so the walk ends when it is back at the first preview. The
        // test comes after the step, as it would otherwise stop before the first widget was noted.
        do {
            // Buttons, labels and inner editors do not have a name starting with QVDB. The height
            // leaves out previews waiting below the panel's edge, and isEnabled() leaves out those
            // that are greyed.
            if (widget->objectName().startsWith(QLatin1String("QVDB")) &&
                (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() &&
                widget->y() < form->Panel3->height())
                chain << widget->objectName();
            widget = widget->nextInFocusChain();
        } while (widget != first);
        // The numbers behind this order: the number and the name come first, then slots 3 and 5,
        // then the note with its own 33, and slot 36 last. Had the note taken its slot number, 37,
        // the last two would change places.
        QCOMPARE(chain, QStringList({"QVDBEdit_EMPLOYEE_ID", "QVDBEdit_EMPLOYEE_NAME",
                                     "QVDBEdit_EMPLOYEE_CARD_ID", "QVDBEdit_EMPLOYEE_TEXT_FIELD1",
                                     "QVDBEdit_EMPLOYEE_TEXT_NOTE", "QVDBEdit_EMPLOYEE_NUMBER_FIELD6"}));
    }
};

QV_TEST_MAIN(TestSlotDesignerForm)
#include "tst_slotdesignerform.moc"
