#include "students/StudentsFormUnit.h"
#include "tests/support/TestMain.h"

#include "framework/QVNDBGrid.h"
#include "platform/db/TDatabase.h"
#include "students/SelectStudentsFormUnit.h"
#include "tests/students/StudentsFixture.h"
#include "tests/support/ChoiceAnswer.h"
#include "tests/support/GridCaptions.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/WhenModal.h"
#include "windowkit/choose/SelectEditFormUnit.h"
#include "windowkit/find/QVFindFormUnit.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTest>

// The batch command's copy and move of a student into a class of another school year, whose
// student fields and score sheet stand on other columns: a value goes only under the same field
// of that year, the office hears which fields do not come before anything is written, and the
// moved score records count the year's own scores.

using ChoiceAnswer::whenChoice;
using StudentsFixture::whenClassPicked;

namespace {

using TestInput::click;

// Records every message with the students the school year 2025 held when it showed.
class RecorderCountingWrites : public MessageRecorder {
public:
    explicit RecorderCountingWrites(const TestDatabase& db)
        : m_db(db) {}
    bool Show(TMessageKind kind, const QString& caption, const QString& text, QWidget* owner) override {
        Written << m_db.count("SELECT COUNT(*) FROM QV_STUDENTS_TABLE WHERE YEAR_CLASS_ID LIKE '002%'");
        return MessageRecorder::Show(kind, caption, text, owner);
    }
    QList<int> Written;

private:
    const TestDatabase& m_db;
};

const QString Copy1 = QStringLiteral("copy one");
const QString CopyAll = QStringLiteral("copy all");

// What 王小明's row holds under the fields of 2025: 民族, 联系地址, 特长, 体重.
const QString StudentIn2025 = QStringLiteral(
    "SELECT COALESCE(STUDENTS_TEXT_FIELD1, '-') || '|' || COALESCE(STUDENTS_TEXT_FIELD15, '-') || '|' || "
    "COALESCE(STUDENTS_TEXT_FIELD16, '-') || '|' || COALESCE(CAST(STUDENTS_NUMBER_FIELD1 AS TEXT), '-') "
    "FROM QV_STUDENTS_TABLE WHERE STUDENTS_NAME = '王小明' AND YEAR_CLASS_ID = '002001001'");

// His score record under the sheet of 2025: 语文 (1), 地理 (3), 数学 (5), the columns 2024's
// 数学 and 音乐 were on (2, 3), the total and the average.
const QString ScoresIn2025 =
    QStringLiteral("SELECT COALESCE(CAST(SUBJECT_NUMBER_FIELD1 AS TEXT), '-') || '|' || "
                   "COALESCE(CAST(SUBJECT_NUMBER_FIELD3 AS TEXT), '-') || '|' || "
                   "COALESCE(CAST(SUBJECT_NUMBER_FIELD5 AS TEXT), '-') || '|' || "
                   "COALESCE(CAST(SUBJECT_NUMBER_FIELD2 AS TEXT), '-') || '|' || "
                   "CAST(SUBJECT_NUMBER_SUM_FIELD AS TEXT) || '|' || CAST(SUBJECT_NUMBER_AVG_FIELD AS TEXT) "
                   "FROM QV_STUDENTS_SUBJECT_TABLE WHERE SUBJECT_RECORD_ID = 'S1'");

} // namespace

class TestStudentsYearBatch : public QObject, StudentsFixture::StudentsWindowTest {
    Q_OBJECT

    // Two school years: 2024 keeps 联系地址 on the 16th text and 身高 on the first number; 2025
    // keeps 特长 on the 16th text, 联系地址 on the 15th and 体重 on the first number. 2024's score
    // sheet has 语文, 数学 and 音乐 on the first three scores, 2025's 语文, 地理 and 数学 on the
    // first, third and fifth. 王小明 of 2024 has each field and a score record.
    void addYears() {
        grantStudents();
        m_db->exec(
            "INSERT INTO QV_YEAR_CLASS_TABLE (YEAR_CLASS_ID, PRIOR_ID, YEAR_CLASS_NAME, ORDER_ID) VALUES "
            "('001', 'G001', '2024学年', 1), ('001001', '001', '一年级', 1), "
            "('001001001', '001001', '一班', 1), ('002', 'G001', '2025学年', 2), "
            "('002001', '002', '二年级', 1), ('002001001', '002001', '一班', 1)");
        const QString field = QStringLiteral("INSERT INTO SYS_STUDENTS_FIELD_TABLE (YEAR_CLASS_ID, "
                                             "FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE, "
                                             "FIELD_WIDTH, FIELD_FIND_TYPE, FIELD_ORDER) VALUES ");
        m_db->exec(field + "('001', 'STUDENTS_ID', '学号', 'String', 20, 'T', 1), "
                           "('001', 'STUDENTS_NAME', '姓名', 'String', 20, 'T', 2), "
                           "('001', 'STUDENTS_TEXT_FIELD1', '民族', 'String', 50, 'T', 3), "
                           "('001', 'STUDENTS_TEXT_FIELD16', '联系地址', 'String', 160, 'T', 4), "
                           "('001', 'STUDENTS_NUMBER_FIELD1', '身高', 'Float', 0, 'T', 5), "
                           "('002', 'STUDENTS_ID', '学号', 'String', 20, 'T', 1), "
                           "('002', 'STUDENTS_NAME', '姓名', 'String', 20, 'T', 2), "
                           "('002', 'STUDENTS_TEXT_FIELD1', '民族', 'String', 50, 'T', 3), "
                           "('002', 'STUDENTS_TEXT_FIELD16', '特长', 'String', 160, 'T', 4), "
                           "('002', 'STUDENTS_TEXT_FIELD15', '联系地址', 'String', 160, 'T', 5), "
                           "('002', 'STUDENTS_NUMBER_FIELD1', '体重', 'Float', 0, 'T', 6)");
        const QString subject = QStringLiteral(
            "INSERT INTO SYS_STUDENTS_SUBJECT_FIELD_TABLE (YEAR_CLASS_ID, FIELD_NAME, FIELD_DISPLAY_NAME, "
            "FIELD_TYPE, FIELD_WIDTH, FIELD_FIND_TYPE, FIELD_ORDER) VALUES ");
        m_db->exec(subject + "('001', 'SUBJECT_YEAR_FIELD', '学期', 'String', 20, 'DT', 1), "
                             "('001', 'SUBJECT_NUMBER_FIELD1', '语文', 'Float', 0, 'T', 2), "
                             "('001', 'SUBJECT_NUMBER_FIELD2', '数学', 'Float', 0, 'T', 3), "
                             "('001', 'SUBJECT_NUMBER_FIELD3', '音乐', 'Float', 0, 'T', 4), "
                             "('002', 'SUBJECT_YEAR_FIELD', '学期', 'String', 20, 'DT', 1), "
                             "('002', 'SUBJECT_NUMBER_FIELD1', '语文', 'Float', 0, 'T', 2), "
                             "('002', 'SUBJECT_NUMBER_FIELD3', '地理', 'Float', 0, 'T', 3), "
                             "('002', 'SUBJECT_NUMBER_FIELD5', '数学', 'Float', 0, 'T', 4)");
        m_db->exec("INSERT INTO QV_STUDENTS_TABLE (STATUS, STUDENTS_ID, STUDENTS_NAME, YEAR_CLASS_ID, "
                   "STUDENTS_RECORD_ID, STUDENTS_TEXT_FIELD1, STUDENTS_TEXT_FIELD16, STUDENTS_NUMBER_FIELD1) "
                   "VALUES ('未审核', '00001', '王小明', '001001001', 'E1', '汉', '西湖路1号', 150)");
        m_db->exec("INSERT INTO QV_STUDENTS_SUBJECT_TABLE (SUBJECT_RECORD_ID, STUDENTS_RECORD_ID, "
                   "SUBJECT_YEAR_FIELD, SUBJECT_NUMBER_FIELD1, SUBJECT_NUMBER_FIELD2, SUBJECT_NUMBER_FIELD3, "
                   "SUBJECT_NUMBER_SUM_FIELD, SUBJECT_NUMBER_AVG_FIELD) "
                   "VALUES ('S1', 'E1', '2024上', 90, 80, 40, 210, 70)");
    }

private Q_SLOTS:
    void init() { openSchool(); }
    void cleanup() { closeSchool(); }

    // Every road that puts 王小明 of 2024 into 2025: what he holds comes under the same field
    // of 2025 and under no other, in the rows stored and in the list the office sees; the
    // fields 2025 has not (身高, his 音乐 score) are named before anything is written, and a
    // move drops them only when the office says yes. A moved score record totals 2025's
    // scores.
    void intoAnotherSchoolYear_data() {
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("student"); // his row in 2025, empty: none
        QTest::addColumn<QString>("scores");  // his score record under 2025's sheet; empty: kept in 2024

        const QString copyTold = "“2025学年”没有以下字段，学生的这些数据不复制：\r\n学生资料：身高";
        const QString moveAsked =
            "“2025学年”没有以下字段，移动后学生的这些数据将被清除：\r\n学生资料：身高\r\n"
            "考试成绩：音乐\r\n是否继续移动 ?";
        const QString carried = "汉|西湖路1号|-|-";
        QTest::newRow("copy one") << Copy1 << true << copyTold << carried << QString();
        QTest::newRow("copy all") << CopyAll << true << copyTold << carried << QString();
        QTest::newRow("move one, yes")
            << "move one" << true << moveAsked << carried << "90.0|-|80.0|-|170.0|56.7";
        QTest::newRow("move all, yes")
            << "move all" << true << moveAsked << carried << "90.0|-|80.0|-|170.0|56.7";
        QTest::newRow("move one, no") << "move one" << false << moveAsked << QString() << QString();
    }
    void intoAnotherSchoolYear() {
        QFETCH(QString, road);
        QFETCH(bool, yes);
        QFETCH(QString, told);
        QFETCH(QString, student);
        QFETCH(QString, scores);
        addYears();
        RecorderCountingWrites messages(*m_db);
        messages.answer({yes});
        const bool copy = road.startsWith("copy");
        StudentsWindowTest::open(StudentsFixture::StartUp{.year = copy ? "002" : "001"});
        select(copy ? "002001001" : "001001001");
        if (copy) {
            whenChoice(road == Copy1 ? 4 : 3);
            WhenModal<TSelectStudentsForm>([](TSelectStudentsForm* picker) { click(picker->button_Ok); });
            whenClassPicked("001001001");
            WhenModal<TQVFindForm>([](TQVFindForm* find) { click(find->AllDataButton); });
        } else {
            whenChoice(road == "move one" ? 2 : 1);
            whenClassPicked("002001001");
        }
        click(m_form->button_save);

        QCOMPARE(m_db->value(StudentIn2025).toString(), student);
        QCOMPARE(m_db->value(ScoresIn2025).toString(),
                 scores.isEmpty() ? "90.0|40.0|-|80.0|210.0|70.0" : scores);
        QVERIFY(!messages.texts().isEmpty());
        QCOMPARE(messages.texts().first(), told);
        QCOMPARE(messages.Written.first(), 0);
        if (student.isEmpty()) {
            // Nothing moved: he and his record are as they were in 2024.
            QCOMPARE(
                m_db->value("SELECT YEAR_CLASS_ID || '|' || STUDENTS_TEXT_FIELD16 || '|' || "
                            "STUDENTS_NUMBER_FIELD1 FROM QV_STUDENTS_TABLE WHERE STUDENTS_RECORD_ID = 'E1'")
                    .toString(),
                QString("001001001|西湖路1号|150.0"));
        } else {
            // The list of 2025's class shows him under 2025's captions.
            if (!copy)
                select("002001001");
            QCOMPARE(ShownRows(m_form->Grid(), {"姓名", "民族", "联系地址", "特长", "体重"}),
                     QStringList{"王小明|汉|西湖路1号||"});
        }
    }

    // The copy's picker shows 2024's fields under 2024's captions; 2025's windows name 2025's
    // fields by 2025's alone afterwards: the editor's value list of 特长 (the column of 2024's
    // 联系地址), the find window's of 爱好 (that of 2024's 籍贯), which says that it is empty under
    // its caption, and the editor's message about a number left out.
    void copyLeavesTheTargetYearsCaptions() {
        addYears();
        m_db->exec("UPDATE SYS_STUDENTS_FIELD_TABLE SET FIELD_FIND_TYPE = 'DT' WHERE FIELD_NAME = "
                   "'STUDENTS_TEXT_FIELD16'");
        m_db->exec("UPDATE SYS_STUDENTS_FIELD_TABLE SET FIELD_DISPLAY_NAME = '学籍号' WHERE YEAR_CLASS_ID = "
                   "'001' AND FIELD_NAME = 'STUDENTS_ID'");
        m_db->exec("INSERT INTO SYS_STUDENTS_FIELD_TABLE (YEAR_CLASS_ID, FIELD_NAME, FIELD_DISPLAY_NAME, "
                   "FIELD_TYPE, FIELD_WIDTH, FIELD_FIND_TYPE, FIELD_ORDER) VALUES "
                   "('001', 'STUDENTS_TEXT_FIELD2', '籍贯', 'String', 50, 'DT', 6), "
                   "('002', 'STUDENTS_TEXT_FIELD2', '爱好', 'String', 50, 'DT', 7)");
        MessageRecorder messages;
        StudentsWindowTest::open(StudentsFixture::StartUp{.year = "002"});
        select("002001001");
        whenChoice(4);
        WhenModal<TSelectStudentsForm>([](TSelectStudentsForm* picker) { click(picker->button_Ok); });
        whenClassPicked("001001001");
        WhenModal<TQVFindForm>([](TQVFindForm* find) { click(find->AllDataButton); });
        click(m_form->button_save);
        QCOMPARE(ShownRows(m_form->Grid(), {"姓名", "特长"}), QStringList{"王小明|"});

        QString picked;
        StudentsFixture::whenEditor([&](TEditStudentsForm* editor) {
            click(editor->button_edit);
            WhenModal<TSelectEditForm>([&picked](TSelectEditForm* picker) {
                picked = picker->windowTitle();
                click(picker->button_close);
            });
            click(editor->QVDBComboEdit_STUDENTS_TEXT_FIELD[15]->Button());
            editor->QVDBEdit41->clear();
            click(editor->button_save);
        });
        click(m_form->button_edit);
        QCOMPARE(picked, QString("特长数据选择编辑窗口"));
        QCOMPARE(messages.last(), QString("必须输入学号"));

        WhenModal<TQVFindForm>([](TQVFindForm* find) {
            TestInput::choose(find->ComboBox1, "爱好");
            click(find->DateEdit->Button());
            click(find->CloseButton);
        });
        click(m_form->button_find);
        QCOMPARE(messages.last(), QString("不能找到符合查找条件的爱好"));
    }

    // The copy's picker keeps each user's columns per school year, as the year's lists do: the
    // columns laid out on 2024's class never hide a field of 2025's (its 联系地址, on a column
    // 2024 has no field on).
    void pickerKeepsColumnsPerYear() {
        addYears();
        StudentsWindowTest::open(StudentsFixture::StartUp{.year = "002"});
        select("002001001");
        const auto pick = [this](const QString& source) {
            QStringList shown;
            whenChoice(4);
            WhenModal<TSelectStudentsForm>([&shown](TSelectStudentsForm* picker) {
                picker->DBGrid->horizontalHeader()->resizeSection(2, 150);
                shown = VisibleCaptions(picker->DBGrid);
                click(picker->button_close);
            });
            whenClassPicked(source);
            WhenModal<TQVFindForm>([](TQVFindForm* find) { click(find->AllDataButton); });
            click(m_form->button_save);
            return shown;
        };
        QVERIFY(!pick("001001001").contains("特长"));
        select("001001001");
        const QStringList shown = pick("002001001");
        for (const char* caption : {"民族", "特长", "联系地址", "体重"})
            QVERIFY2(shown.contains(QString::fromUtf8(caption)), qPrintable(shown.join(' ')));
    }

    // A move that fails at its second student, once the first was laid out anew and put into
    // 2025, leaves both students and their score records as they were.
    void failedMoveWritesNothing() {
        addYears();
        m_db->exec(
            "INSERT INTO QV_STUDENTS_TABLE (STATUS, STUDENTS_ID, STUDENTS_NAME, YEAR_CLASS_ID, "
            "STUDENTS_RECORD_ID, STUDENTS_TEXT_FIELD16) VALUES ('未审核', '00002', '李华', '001001001', "
            "'E2', '东湖路2号')");
        m_db->exec("INSERT INTO QV_STUDENTS_SUBJECT_TABLE (SUBJECT_RECORD_ID, STUDENTS_RECORD_ID, "
                   "SUBJECT_NUMBER_FIELD2) VALUES ('S2', 'E2', 70)");
        m_db->database().exec(
            "CREATE TRIGGER refuse BEFORE UPDATE ON QV_STUDENTS_SUBJECT_TABLE WHEN (SELECT COUNT(*) FROM "
            "QV_STUDENTS_TABLE WHERE YEAR_CLASS_ID = '002001001') > 0 BEGIN SELECT RAISE(ABORT, 'refused'); "
            "END");
        MessageRecorder messages;
        messages.answer({true});
        StudentsWindowTest::open();
        select("001001001");
        whenChoice(1);
        whenClassPicked("002001001");
        click(m_form->button_save);
        QCOMPARE(messages.last(), QString("数据保存过程发生错误"));
        QCOMPARE(m_db->value("SELECT GROUP_CONCAT(YEAR_CLASS_ID || ':' || STUDENTS_TEXT_FIELD16, ',') FROM "
                             "(SELECT * FROM QV_STUDENTS_TABLE ORDER BY STUDENTS_RECORD_ID)")
                     .toString(),
                 QString("001001001:西湖路1号,001001001:东湖路2号"));
        QCOMPARE(m_db->value(ScoresIn2025).toString(), QString("90.0|40.0|-|80.0|210.0|70.0"));
        QCOMPARE(m_db->value("SELECT SUBJECT_NUMBER_FIELD2 FROM QV_STUDENTS_SUBJECT_TABLE WHERE "
                             "SUBJECT_RECORD_ID = 'S2'")
                     .toString(),
                 QString("70"));
    }
};

QV_TEST_MAIN(TestStudentsYearBatch)
#include "tst_studentsyearbatch.moc"
