#include "students/StudentsBatch.h"
#include "students/StudentsImport.h"
#include "tests/support/TestMain.h"

#include "framework/QVClock.h"
#include "framework/QVGlobal.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TTransaction.h"
#include "platform/sheet/TSheetReader.h"
#include "tests/support/ProgramDatabase.h"
#include "tests/support/TestData.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTest>
#include <memory>

// The work on many students behind the students window's commands: every batch written whole
// or not at all, identifiers that never repeat, and the import of a class list from a sheet.

using TestFiles::readFile;
using TestFiles::writeFile;

namespace {

// A sheet that gives one good row and then turns out damaged.
class BrokenSheet : public TSheetReader {
public:
    BrokenSheet() { setHeadings({QStringLiteral("学号"), QStringLiteral("姓名")}); }
    int RowCount() override { return 3; }
    void Rewind() override { m_row = 0; }
    bool NextRow(QStringList& cells) override {
        if (m_row++ == 0) {
            cells = QStringList{QStringLiteral("00100"), QStringLiteral("赵一")};
            return true;
        }
        m_error = QStringLiteral("damaged");
        return false;
    }

private:
    int m_row = 0;
};

// A sheet held in memory: its headings and rows as given, and the number cells of each row as
// a reader gives them.
class ListSheet : public TSheetReader {
public:
    ListSheet(const QStringList& headings, QList<QStringList> rows, QList<QList<TSheetNumber>> numbers = {})
        : m_rows(std::move(rows))
        , m_numberRows(std::move(numbers)) {
        setHeadings(headings);
    }
    int RowCount() override { return int(m_rows.size()); }
    void Rewind() override { m_row = 0; }
    bool NextRow(QStringList& cells) override {
        if (m_row >= m_rows.size())
            return false;
        m_numbers = m_numberRows.value(m_row);
        cells = m_rows.at(m_row++);
        return true;
    }

private:
    QList<QStringList> m_rows;
    QList<QList<TSheetNumber>> m_numberRows;
    int m_row = 0;
};

// The lines of the list of refused rows for a row of the import: its name, its number in the
// sheet and why.
QStringList refusedRow(const QString& name, int row, const QString& reason) {
    return {QString("学生资料:%1(Excel第%2行)\r\n该学生资料导入过程发生错误，没能导入到学生资料中\r\n")
                    .arg(name)
                    .arg(row) +
                reason,
            QString(50, '-')};
}

// What the refusal of a text a date field or a number field cannot take says to do.
const QString DateAdvice = "，请在Excel里把这一列设成日期格式，录入正确的日期（如2019-09-01），保存后再导入";
// A date's shape already, a day no calendar has: the day is typed again.
const QString NoDayAdvice = "，请在Excel里录入正确的日期（如2019-09-01）或清空这个单元格，保存后再导入";
const QString NumberAdvice = "，请在Excel里只录入数字（如1.52，不带单位和文字），保存后再导入";

} // namespace

class TestStudentsBatch : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    const TStudentStamp m_stamp{QStringLiteral("教务员"), QStringLiteral("2026-12-12")};

    TDatabase& db() const { return m_db->database(); }
    QString dataFile(const QString& id) const {
        return m_db->dataFolder() + QStringLiteral("/DataFile/") + id;
    }

    // A class of three students: E1 unverified with a photo, E2 verified, E3 unverified;
    // E1 has a document, a picture, a score with its own document and note, and a note.
    void addClass() {
        m_db->exec(
            "INSERT INTO QV_YEAR_CLASS_TABLE (YEAR_CLASS_ID, PRIOR_ID, YEAR_CLASS_NAME, ORDER_ID) VALUES "
            "('001', 'G001', '2026学年', 1), ('001001', '001', '一年级', 1), "
            "('001001001', '001001', '一班', 1), ('001001002', '001001', '二班', 2)");
        m_db->exec(
            "INSERT INTO QV_STUDENTS_TABLE (STATUS, STUDENTS_ID, STUDENTS_NAME, STUDENTS_BIRTHDAY, "
            "STUDENTS_ORDER_ID, STUDENTS_PICTURE, VERIFY_NAME, VERIFY_DATE, EDIT_NAME, YEAR_CLASS_ID, "
            "STUDENTS_RECORD_ID) VALUES "
            "('未审核', '00001', '张三', '2013-02-01', '00100100100001', '有', '', '', '改过', '001001001', "
            "'E1'), "
            "('已审核', '00002', '李四', NULL, '00100100100002', '', '校长', '2026-01-01', '', '001001001', "
            "'E2'), "
            "('未审核', '00003', '王五', NULL, '00100100100003', '有', '', '', '', '001001001', 'E3')");
        m_db->exec(
            "INSERT INTO QV_STUDENTS_MASTER_FILE_TABLE (FILE_RECORD_ID, STUDENTS_RECORD_ID, FILE_TITLE_NAME) "
            "VALUES ('F1', 'E1', '成绩单.doc')");
        m_db->exec("INSERT INTO QV_STUDENTS_MASTER_PICTURE_TABLE (PICTURE_RECORD_ID, STUDENTS_RECORD_ID, "
                   "PICTURE_TITLE_NAME) VALUES ('P1', 'E1', '合影.jpg')");
        m_db->exec("INSERT INTO QV_STUDENTS_SUBJECT_TABLE (SUBJECT_RECORD_ID, STUDENTS_RECORD_ID) VALUES "
                   "('S1', 'E1')");
        m_db->exec("INSERT INTO QV_STUDENTS_SUBJECT_MASTER_FILE_TABLE (FILE_RECORD_ID, SUBJECT_RECORD_ID, "
                   "FILE_TITLE_NAME) VALUES ('SF1', 'S1', '试卷.doc')");
        m_db->exec("INSERT INTO QV_STUDENTS_SUBJECT_NOTE_TABLE (SUBJECT_RECORD_ID, SUBJECT_NOTE) VALUES "
                   "('S1', '好')");
        m_db->exec(
            "INSERT INTO QV_STUDENTS_NOTE_TABLE (STUDENTS_RECORD_ID, STUDENTS_NOTE) VALUES ('E1', '附注')");
        QDir().mkpath(m_db->dataFolder() + QStringLiteral("/DataFile"));
        for (const char* id : {"E1", "F1", "P1", "SF1"})
            writeFile(dataFile(QLatin1String(id)), QByteArray("file ") + id);
    }

    int dependants(const QString& id) const {
        int n = 0;
        for (const QString& table :
             {QStringLiteral("QV_STUDENTS_MASTER_FILE_TABLE"),
              QStringLiteral("QV_STUDENTS_MASTER_PICTURE_TABLE"), QStringLiteral("QV_STUDENTS_SUBJECT_TABLE"),
              QStringLiteral("QV_STUDENTS_NOTE_TABLE")})
            n += m_db->count("SELECT COUNT(*) FROM " + table + " WHERE STUDENTS_RECORD_ID = '" + id + "'");
        return n + m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_SUBJECT_MASTER_FILE_TABLE") +
               m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_SUBJECT_NOTE_TABLE");
    }

    std::unique_ptr<TSheetReader> sheet(const char* name) {
        QString error;
        auto reader =
            TSheetReader::Open(TestDataPath(QStringLiteral("sheets/") + QLatin1String(name)), error);
        if (!reader)
            qWarning() << error;
        return reader;
    }

private Q_SLOTS:
    void init() {
        m_db = std::make_unique<ProgramDatabase>();
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        GDataPath = m_db->dataFolder();
    }
    void cleanup() {
        QVClock::setSource({});
        m_db.reset();
    }

    // Verify all stamps every student not yet in the chosen status and leaves the others.
    void verifyAll() {
        addClass();
        TTransaction transaction(db());
        QCOMPARE(VerifyStudents(db(), {"E1", "E2", "E3"}, "已审核", m_stamp), 2);
        transaction.commit();
        QCOMPARE(
            m_db->count(
                "SELECT COUNT(*) FROM QV_STUDENTS_TABLE WHERE STATUS = '已审核' AND VERIFY_NAME = '教务员' "
                "AND VERIFY_DATE = '2026-12-12'"),
            2);
        QCOMPARE(m_db->value("SELECT VERIFY_NAME || VERIFY_DATE FROM QV_STUDENTS_TABLE WHERE "
                             "STUDENTS_RECORD_ID = 'E2'")
                     .toString(),
                 QString("校长2026-01-01"));
    }

    // A move keeps the student whole: identifier, order, stamps, photo and dependants.
    void moveKeepsTheStudent() {
        addClass();
        TTransaction transaction(db());
        MoveStudents(db(), {"E1"}, "001001002");
        transaction.commit();
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_TABLE WHERE STUDENTS_RECORD_ID = 'E1' AND "
                             "YEAR_CLASS_ID = '001001002' AND STUDENTS_ORDER_ID = '00100100100001' AND "
                             "EDIT_NAME = '改过'"),
                 1);
        QCOMPARE(dependants("E1"), 6);
        QVERIFY(QFile::exists(dataFile("E1")));
    }

    // A move never puts two students of one number in a class, blanks round a number aside: a
    // student whose number the class holds, or one moved before it took, stays where it is, and
    // the others move, their numbers written without the blanks.
    void moveLeavesANumberTheClassHolds_data() {
        QTest::addColumn<QString>("held");    // the number of the class's own student
        QTest::addColumn<QString>("third");   // E3's number
        QTest::addColumn<QString>("stays");   // who stays in the class moved from
        QTest::addColumn<QString>("numbers"); // the numbers of the movers, in order
        QTest::newRow("the class holds the number with a blank after it") << "00002 "
                                                                          << "00003"
                                                                          << "E2"
                                                                          << "00001,00003";
        QTest::newRow("two movers of one number") << "00009"
                                                  << " 00001"
                                                  << "E3"
                                                  << "00001,00002";
        QTest::newRow("no number held") << "00009"
                                        << "00003 "
                                        << ""
                                        << "00001,00002,00003";
    }
    void moveLeavesANumberTheClassHolds() {
        QFETCH(QString, held);
        QFETCH(QString, third);
        QFETCH(QString, stays);
        QFETCH(QString, numbers);
        addClass();
        m_db->exec("UPDATE QV_STUDENTS_TABLE SET STUDENTS_ID = '" + third +
                   "' WHERE STUDENTS_RECORD_ID = 'E3'");
        m_db->exec("INSERT INTO QV_STUDENTS_TABLE (STATUS, STUDENTS_ID, STUDENTS_NAME, YEAR_CLASS_ID, "
                   "STUDENTS_RECORD_ID) VALUES ('未审核', '" +
                   held + "', '赵六', '001001002', 'E4')");
        {
            TTransaction transaction(db());
            MoveStudents(db(), {"E1", "E2", "E3"}, "001001002");
            transaction.commit();
        }
        QCOMPARE(m_db->value("SELECT COALESCE(GROUP_CONCAT(STUDENTS_RECORD_ID, ','), '') FROM "
                             "QV_STUDENTS_TABLE WHERE YEAR_CLASS_ID = '001001001'")
                     .toString(),
                 stays);
        QCOMPARE(m_db->value("SELECT GROUP_CONCAT(STUDENTS_ID, ',') FROM (SELECT STUDENTS_ID FROM "
                             "QV_STUDENTS_TABLE WHERE YEAR_CLASS_ID = '001001002' AND STUDENTS_RECORD_ID <> "
                             "'E4' ORDER BY STUDENTS_RECORD_ID)")
                     .toString(),
                 numbers);
    }

    // Students moved into the class they are in stay as they are, none refused as a duplicate
    // of itself.
    void moveIntoTheirOwnClass() {
        addClass();
        QStringList refused;
        {
            TTransaction transaction(db());
            refused = MoveStudents(db(), {"E1", "E2", "E3"}, "001001001");
            transaction.commit();
        }
        QCOMPARE(refused, QStringList());
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_TABLE WHERE YEAR_CLASS_ID = '001001001'"), 3);
    }

    // Copies into an empty class: new unverified students with fresh identifiers and the next
    // order numbers, their own data copied, the sources' dependants left behind, photos only
    // where the source has one.
    void copyAllIntoAnEmptyClass() {
        addClass();
        QVClock::setSource([] { return QDateTime(QDate(2026, 12, 12), QTime(9, 30, 0)); });
        QList<TStudentCopy> copies;
        {
            TTransaction transaction(db());
            copies = CopyStudents(db(), {"E1", "E2", "E3"}, "001001002", "001001002", m_stamp, false).Copies;
            transaction.commit();
        }
        QCOMPARE(copies.size(), 3);
        QSet<QString> ids;
        for (const TStudentCopy& copy : copies) {
            QVERIFY(copy.second.startsWith('E'));
            QVERIFY(copy.second.size() <= 16);
            ids.insert(copy.second);
        }
        QCOMPARE(ids.size(), 3);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_TABLE WHERE YEAR_CLASS_ID = '001001002' AND "
                             "STATUS = '未审核' "
                             "AND CREATE_NAME = '教务员' AND CREATE_DATE = '2026-12-12' AND "
                             "COALESCE(VERIFY_NAME, '') = '' "
                             "AND COALESCE(EDIT_NAME, '') = ''"),
                 3);
        QCOMPARE(
            m_db->value("SELECT GROUP_CONCAT(STUDENTS_ORDER_ID, ',') FROM (SELECT STUDENTS_ORDER_ID FROM "
                        "QV_STUDENTS_TABLE WHERE YEAR_CLASS_ID = '001001002' ORDER BY STUDENTS_ORDER_ID)")
                .toString(),
            QString("00100100200001,00100100200002,00100100200003"));
        const QString first = copies.at(0).second;
        QCOMPARE(m_db->value("SELECT STUDENTS_NAME || STUDENTS_BIRTHDAY FROM QV_STUDENTS_TABLE WHERE "
                             "STUDENTS_RECORD_ID = '" +
                             first + "'")
                     .toString(),
                 QString("张三2013-02-01"));
        QCOMPARE(dependants(first), 2); // the source's score document and score note only
        QCOMPARE(readFile(dataFile(first)), QByteArray("file E1"));
        QVERIFY(!QFile::exists(dataFile(copies.at(1).second))); // no photo mark
        QVERIFY(!QFile::exists(dataFile(copies.at(2).second))); // a mark, but no file
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_TABLE WHERE YEAR_CLASS_ID = '001001001'"), 3);
    }

    // With the option 学生学号 a copy takes the next number after the highest in the table, as
    // the editor's add gives it; without it the copy keeps its source's number, written without
    // the blanks around it.
    void copiesTakeStudentNumbers_data() {
        QTest::addColumn<bool>("numberStudents");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("numbers");
        QTest::newRow("option on") << true << "00002"
                                   << "00004,00005,00006";
        QTest::newRow("option off") << false << "00002"
                                    << "00001,00002,00003";
        QTest::newRow("option off, a number between blanks") << false << " 00002 "
                                                             << "00001,00002,00003";
        // The counter counts only numbers wholly of its shape, and passes over a number a
        // student of another class holds with blanks round it, as the editor's add does.
        QTest::newRow("option on, a number with a letter after its digits") << true << "99999X"
                                                                            << "00004,00005,00006";
        QTest::newRow("option on, a number of more digits") << true << "2024002"
                                                            << "00004,00005,00006";
        QTest::newRow("option on, a number another class holds between blanks") << true << " 00005"
                                                                                << "00004,00006,00007";
    }
    void copiesTakeStudentNumbers() {
        QFETCH(bool, numberStudents);
        QFETCH(QString, second);
        QFETCH(QString, numbers);
        addClass();
        m_db->exec("UPDATE QV_STUDENTS_TABLE SET STUDENTS_ID = '" + second +
                   "' WHERE STUDENTS_RECORD_ID = 'E2'");
        {
            TTransaction transaction(db());
            CopyStudents(db(), {"E1", "E2", "E3"}, "001001002", "001001002", m_stamp, numberStudents);
            transaction.commit();
        }
        QCOMPARE(
            m_db->value(
                    "SELECT GROUP_CONCAT(STUDENTS_ID, ',') FROM (SELECT STUDENTS_ID FROM QV_STUDENTS_TABLE "
                    "WHERE YEAR_CLASS_ID = '001001002' ORDER BY STUDENTS_ORDER_ID)")
                .toString(),
            numbers);
    }

    // Numbers used up refuse the copy whole, as the add refuses the one student.
    void usedUpNumbersCopyNothing() {
        addClass();
        m_db->exec("UPDATE QV_STUDENTS_TABLE SET STUDENTS_ID = '99999' WHERE STUDENTS_RECORD_ID = 'E3'");
        try {
            TTransaction transaction(db());
            CopyStudents(db(), {"E1"}, "001001002", "001001002", m_stamp, true);
            transaction.commit();
            QFAIL("copied past the last number");
        } catch (const ECounterUsedUp& error) {
            QCOMPARE(error.message(), QString("学号已经用完，不能再增加新的编号"));
        }
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_TABLE WHERE YEAR_CLASS_ID = '001001002'"), 0);
    }

    // Another copy of the program deletes the class while the office works on it: no batch
    // puts a student under the vanished code, and each says why.
    void batchIntoAClassGoneWritesNothing_data() {
        QTest::addColumn<QString>("batch");
        QTest::newRow("copy") << "copy";
        QTest::newRow("move") << "move";
        QTest::newRow("import") << "import";
    }
    void batchIntoAClassGoneWritesNothing() {
        QFETCH(QString, batch);
        addClass();
        m_db->exec("DELETE FROM QV_YEAR_CLASS_TABLE WHERE YEAR_CLASS_ID = '001001002'");
        QString cause;
        try {
            TTransaction transaction(db());
            if (batch == "copy") {
                CopyStudents(db(), {"E1"}, "001001002", "001001002", m_stamp, false);
            } else if (batch == "move") {
                MoveStudents(db(), {"E1"}, "001001002");
            } else {
                ListSheet sheet({"学号", "姓名"}, {{"00100", "赵一"}});
                TStudentsImport import;
                import.ClassId = "001001002";
                import.OrderPrefix = "001001002";
                import.Map = {{"STUDENTS_ID", "学号"}, { "STUDENTS_NAME", "姓名" }};
                import.Run(db(), sheet);
            }
            transaction.commit();
        } catch (const Exception& error) {
            cause = error.cause();
        }
        QCOMPARE(cause, QString("所选班级已被删除，学生资料不能保存到该班级"));
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_TABLE WHERE YEAR_CLASS_ID = '001001002'"), 0);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_TABLE WHERE YEAR_CLASS_ID = '001001001'"), 3);
    }

    // A second run, and one that meets an identifier another program wrote in the same
    // second, never repeats an identifier (the copies numbered by the counter, so that the
    // second run copies the same students again).
    void copiesNeverRepeatAnIdentifier() {
        addClass();
        QVClock::setSource([] { return QDateTime(QDate(2026, 12, 12), QTime(9, 30, 0)); });
        // The stamp the next run takes is one second after the last one handed out.
        const QString last = NewTimeId(QStringLiteral("E"));
        const QDateTime next = QDateTime::fromString("20" + last.mid(1), "yyyyMMddHHmmss").addSecs(1);
        const QString taken = "E" + next.toString("yyMMddHHmmss") + "0";
        m_db->exec(
            "INSERT INTO QV_STUDENTS_TABLE (YEAR_CLASS_ID, STUDENTS_RECORD_ID) VALUES ('001001002', '" +
            taken + "')");
        QSet<QString> ids;
        for (int run = 0; run < 2; ++run) {
            TTransaction transaction(db());
            for (const TStudentCopy& copy :
                 CopyStudents(db(), {"E1", "E2"}, "001001002", "001001002", m_stamp, true).Copies)
                ids.insert(copy.second);
            transaction.commit();
        }
        QCOMPARE(ids.size(), 4);
        QVERIFY(!ids.contains(taken));
        QCOMPARE(m_db->count("SELECT COUNT(DISTINCT STUDENTS_RECORD_ID) FROM QV_STUDENTS_TABLE"), 8);
    }

    // After 999 the numbering goes on under a new stamp: no identifier wraps or grows past 16.
    void identifiersDoNotWrap() {
        TStudentIdSource source(db());
        QSet<QString> ids;
        QString last;
        for (int i = 0; i < 1001; ++i) {
            last = source.Next();
            QVERIFY(last.size() <= 16);
            ids.insert(last);
        }
        QCOMPARE(ids.size(), 1001);
        QCOMPARE(last.size(), 14);
        QVERIFY(last.endsWith('0'));
    }

    // A failure half-way copies nothing.
    void failedCopyCopiesNothing() {
        addClass();
        db().exec("CREATE TRIGGER refuse BEFORE INSERT ON QV_STUDENTS_TABLE WHEN NEW.STUDENTS_NAME = '王五' "
                  "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        bool failed = false;
        try {
            TTransaction transaction(db());
            CopyStudents(db(), {"E1", "E2", "E3"}, "001001002", "001001002", m_stamp, false);
            transaction.commit();
        } catch (const std::exception&) {
            failed = true;
        }
        QVERIFY(failed);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_TABLE WHERE YEAR_CLASS_ID = '001001002'"), 0);
    }

    // Delete all takes the students with everything that hangs on them: their document and
    // picture files and their photos go.
    void deleteAllTakesTheDependants() {
        addClass();
        QStringList files;
        {
            TTransaction transaction(db());
            files = DeleteStudents(db(), {"E1", "E2", "E3"});
            transaction.commit();
        }
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_TABLE"), 0);
        QCOMPARE(dependants("E1"), 0);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_SUBJECT_MASTER_PICTURE_TABLE"), 0);
        QStringList expected{dataFile("E1"), dataFile("E2"), dataFile("E3"),
                             dataFile("F1"), dataFile("P1"), dataFile("SF1")};
        files.sort();
        QCOMPARE(files, expected);
    }

    // A failure at a later student keeps every student whole, the first one's dependants too.
    void failedDeleteKeepsEveryStudent() {
        addClass();
        db().exec(
            "CREATE TRIGGER refuse BEFORE DELETE ON QV_STUDENTS_TABLE WHEN OLD.STUDENTS_RECORD_ID = 'E3' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        bool failed = false;
        try {
            TTransaction transaction(db());
            DeleteStudents(db(), {"E1", "E2", "E3"});
            transaction.commit();
        } catch (const std::exception&) {
            failed = true;
        }
        QVERIFY(failed);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_TABLE"), 3);
        QCOMPARE(dependants("E1"), 6);
    }

    // The import of a class list: good rows in, a blank row passed over, the bad date listed,
    // a heading matched whatever blanks surround it.
    void importAClassList() {
        addClass();
        auto reader = sheet("import-class.xlsx");
        QVERIFY(reader);
        TStudentsImport import;
        import.ClassId = "001001002";
        import.OrderPrefix = "001001002";
        import.UserName = m_stamp.UserName;
        import.Today = m_stamp.Today;
        import.Map = {{"STUDENTS_ID", "学号"},
                      {"STUDENTS_NAME", "姓名"},
                      {"STUDENTS_BIRTHDAY", "出生日期"},
                      {"STUDENTS_NUMBER_FIELD1", "身高"},
                      { "STUDENTS_TEXT_NOTE",
                        "备注" }};
        const TStudentsImportResult result = import.Run(db(), *reader);
        QCOMPARE(result.Imported, 2);
        QCOMPARE(result.Skipped, 1);
        QCOMPARE(result.Messages,
                 refusedRow("钱二", 5, "Excel字段“出生日期”的内容“2013-02-30”不是日期" + NoDayAdvice));
        QCOMPARE(
            m_db->value(
                    "SELECT GROUP_CONCAT(STUDENTS_ID || STUDENTS_NAME || STUDENTS_BIRTHDAY || "
                    "STUDENTS_NUMBER_FIELD1 || STUDENTS_TEXT_NOTE || STUDENTS_ORDER_ID || STATUS, ',') FROM "
                    "(SELECT * FROM QV_STUDENTS_TABLE WHERE YEAR_CLASS_ID = '001001002' ORDER BY "
                    "STUDENTS_ORDER_ID)")
                .toString(),
            QString("00021赵一2013-02-011.52班长00100100200001未审核,00023孙三2013-03-051."
                    "5住校00100100200002未审核"));
        QCOMPARE(m_db->count("SELECT COUNT(DISTINCT STUDENTS_RECORD_ID) FROM QV_STUDENTS_TABLE"), 5);
    }

    // Row by row, a row is refused and listed with its reason when a text is longer than its
    // column holds in GBK bytes, or when none of its mapped cells holds anything; the others
    // go in whole. With the option 学生学号 a row the sheet gives no number gets the next one.
    void importRefusesRowByRow() {
        addClass();
        const QString tenChinese = QString("欧阳").repeated(5);
        ListSheet reader({"学号", "姓名", "备注", "其它"}, {{"", tenChinese, "", ""},
                                                            {"00100", tenChinese + "长", "", ""},
                                                            {"", " ", "", "只有不导入的列"},
                                                            {"00200", "钱二", QString("x").repeated(161), ""},
                                                            {"", "孙三", QString("备").repeated(80), ""}});
        TStudentsImport import;
        import.ClassId = "001001002";
        import.OrderPrefix = "001001002";
        import.NumberStudents = true;
        import.Map = {{"STUDENTS_ID", "学号"}, {"STUDENTS_NAME", "姓名"}, { "STUDENTS_TEXT_NOTE", "备注" }};
        const TStudentsImportResult result = import.Run(db(), reader);
        QCOMPARE(result.Imported, 2);
        QCOMPARE(result.Skipped, 3);
        QCOMPARE(result.Messages,
                 refusedRow(tenChinese + "长", 3,
                            "Excel字段“姓名”的内容“" + tenChinese + "长”超过20个字节(一个汉字算两个字节)") +
                     refusedRow(" ", 4, "这一行设置要导入的Excel字段都没有资料") +
                     refusedRow("钱二", 5,
                                "Excel字段“备注”的内容“" + QString("x").repeated(161) +
                                    "”超过160个字节(一个汉字算两个字节)"));
        // Twenty bytes fill the name exactly; the number comes after the highest of the table.
        QCOMPARE(
            m_db->value(
                    "SELECT GROUP_CONCAT(STUDENTS_ID || ' ' || STUDENTS_NAME || ' ' || "
                    "LENGTH(COALESCE(STUDENTS_TEXT_NOTE, '')), ',') FROM (SELECT * FROM QV_STUDENTS_TABLE "
                    "WHERE YEAR_CLASS_ID = '001001002' ORDER BY STUDENTS_ORDER_ID)")
                .toString(),
            QString("00004 " + tenChinese + " 0,00005 孙三 80"));
    }

    // A number cell gives a number column its value and a text column the number as the sheet
    // shows it ("026" in a cell formatted 000), unless the sheet has lost digits of it: then the
    // row is refused, naming the column to type as text. A refused row says which cell its
    // column could not take, as the sheet gives it, and what to do: a number field's text of a
    // unit, a date field's text of a date typed otherwise or its number left without a date's
    // format. A student number is taken without the blanks around it, and refused when the
    // class holds it so.
    void importTakesCellsByTheirColumn() {
        addClass();
        const QString idCard = "110101201309101234";
        ListSheet reader({"学号", "姓名", "身份证号", "身高", "出生日期"},
                         {{"026", "赵一", idCard, "027", ""},
                          {"027", "钱二", "110101201309101000", "", ""},
                          {"2026005 ", "孙三", "", "", ""},
                          {" 2026005", "周四", "", "", ""},
                          {"028", "吴五", "", "1米5", ""},
                          {"029", "郑六", "", "", "2019.09.01"},
                          {"030", "王七", "", "", "2019/9/1"},
                          {"031", "冯八", "", "", "2019年9月1日"},
                          {"032", "陈九", "", "", "45901"}},
                         {{{0, 26}, {3, 26.5}},
                          {{0, 27}, {2, idCard.toDouble()}},
                          {},
                          {},
                          {{0, 28}},
                          {{0, 29}},
                          {{0, 30}},
                          {{0, 31}},
                          {{0, 32}, {4, 45901}}});
        TStudentsImport import;
        import.ClassId = "001001002";
        import.OrderPrefix = "001001002";
        import.Map = {{"STUDENTS_ID", "学号"},
                      {"STUDENTS_NAME", "姓名"},
                      {"STUDENTS_CARD_ID", "身份证号"},
                      {"STUDENTS_NUMBER_FIELD1", "身高"},
                      { "STUDENTS_BIRTHDAY",
                        "出生日期" }};
        const TStudentsImportResult result = import.Run(db(), reader);
        QCOMPARE(result.Messages,
                 refusedRow("钱二", 3,
                            "Excel字段“身份证号”的数字“110101201309101000”超过15位，Excel只保存了它的"
                            "前15位，这一列必须以文本格式录入") +
                     refusedRow("周四", 5, "该班级已经有学号为“2026005”的学生") +
                     refusedRow("吴五", 6, "Excel字段“身高”的内容“1米5”不是数据" + NumberAdvice) +
                     refusedRow("郑六", 7, "Excel字段“出生日期”的内容“2019.09.01”不是日期" + DateAdvice) +
                     refusedRow("王七", 8, "Excel字段“出生日期”的内容“2019/9/1”不是日期" + DateAdvice) +
                     refusedRow("冯八", 9, "Excel字段“出生日期”的内容“2019年9月1日”不是日期" + DateAdvice) +
                     refusedRow("陈九", 10, "Excel字段“出生日期”的内容“45901”不是日期" + DateAdvice));
        QCOMPARE(
            m_db->value(
                    "SELECT GROUP_CONCAT(STUDENTS_ID || '|' || STUDENTS_NAME || '|' || "
                    "IFNULL(STUDENTS_CARD_ID, '') || '|' || IFNULL(STUDENTS_NUMBER_FIELD1, ''), ',') FROM "
                    "(SELECT * FROM QV_STUDENTS_TABLE WHERE YEAR_CLASS_ID = '001001002' ORDER BY "
                    "STUDENTS_ORDER_ID)")
                .toString(),
            "026|赵一|" + idCard + "|26.5,2026005|孙三||");
    }

    // A map that names no heading of the sheet would import rows with nothing in them: the
    // import refuses it before it writes anything.
    void mapNamingNoHeadingImportsNothing() {
        addClass();
        ListSheet reader({"学生编号", "学生姓名"}, {{"1", "赵一"}, {"2", "钱二"}});
        TStudentsImport import;
        import.ClassId = "001001002";
        import.Map = {{"STUDENTS_ID", "学号"}, { "STUDENTS_NAME", "姓名" }};
        QVERIFY(!import.NamesAHeading(reader.Headings()));
        try {
            import.Run(db(), reader);
            QFAIL("imported with a map of another sheet");
        } catch (const EDatabaseError& error) {
            QCOMPARE(error.message(), ImportMapNamesNoHeading);
        }
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_TABLE WHERE YEAR_CLASS_ID = '001001002'"), 0);
        import.Map.append(TImportPair{"STUDENTS_NAME", " 学生姓名 "});
        QVERIFY(import.NamesAHeading(reader.Headings()));
    }

    // Blank rows end the sheet only when a hundred follow one another.
    void hundredBlankRowsInARowEndTheSheet() {
        addClass();
        auto reader = sheet("import-blank-rows.xlsx");
        QVERIFY(reader);
        TStudentsImport import;
        import.ClassId = "001001002";
        import.Map = {{"STUDENTS_ID", "学号"}, { "STUDENTS_NAME", "姓名" }};
        const TStudentsImportResult result = import.Run(db(), *reader);
        QCOMPARE(result.Imported, 3);
        QCOMPARE(result.Skipped, 0);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_TABLE WHERE STUDENTS_NAME = '王四'"), 0);
    }

    // A sheet found damaged half-way imports nothing: found as the rows are written, or while
    // the numbers the sheet gives are read before them.
    void damagedSheetImportsNothing_data() {
        QTest::addColumn<bool>("numbers");
        QTest::newRow("names") << false;
        QTest::newRow("numbers read first") << true;
    }
    void damagedSheetImportsNothing() {
        QFETCH(bool, numbers);
        addClass();
        BrokenSheet reader;
        TStudentsImport import;
        import.ClassId = "001001002";
        import.NumberStudents = numbers;
        import.Map = {{ "STUDENTS_NAME", "姓名" }};
        if (numbers)
            import.Map.prepend({"STUDENTS_ID", "学号"});
        QVERIFY_THROWS_EXCEPTION(std::exception, import.Run(db(), reader));
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_TABLE WHERE YEAR_CLASS_ID = '001001002'"), 0);
    }

    // The map is replaced as a whole and read back in its order.
    void columnMapIsReplacedWhole() {
        SaveImportMap(db(), "001", {{"STUDENTS_NAME", "姓名"}, {"STUDENTS_ID", "学号"}});
        SaveImportMap(db(), "002", {{"STUDENTS_NAME", "名字"}});
        SaveImportMap(db(), "001", {{"STUDENTS_ID", "学号"}, {"STUDENTS_NAME", "姓名"}});
        const QList<TImportPair> pairs = LoadImportMap(db(), "001");
        QCOMPARE(pairs.size(), 2);
        QCOMPARE(pairs.at(0).TableField, QString("STUDENTS_ID"));
        QCOMPARE(pairs.at(1).ExcelField, QString("姓名"));
        QCOMPARE(LoadImportMap(db(), "002").size(), 1);
    }
};

QV_TEST_GUILESS_MAIN(TestStudentsBatch)
#include "tst_studentsbatch.moc"
