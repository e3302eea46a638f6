#include "students/StudentsFormUnit.h"
#include "tests/support/TestMain.h"

#include "framework/QVApplication.h"
#include "framework/QVGlobal.h"
#include "framework/QVQueryUnit.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "records/attachments/SelectAttachmentFormUnit.h"
#include "students/SetStudentsNoteFormUnit.h"
#include "tests/students/StudentsFixture.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestInput.h"
#include "tests/support/WhenModal.h"

#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

// Deleting a student from the students list takes everything that hangs on the student with it
// (documents, pictures, scores with their attachments, the note and the photograph), all or
// nothing; and the buttons under the list open the current student's windows.

namespace {

using TestInput::click;

// The rows and files that hang on students E1 and E2: a document, a picture, a score with a
// document and a picture, a note and a photograph each.
const QStringList Tables{"QV_STUDENTS_MASTER_FILE_TABLE",
                         "QV_STUDENTS_MASTER_PICTURE_TABLE",
                         "QV_STUDENTS_SUBJECT_TABLE",
                         "QV_STUDENTS_SUBJECT_MASTER_FILE_TABLE",
                         "QV_STUDENTS_SUBJECT_MASTER_PICTURE_TABLE",
                         "QV_STUDENTS_NOTE_TABLE"};

} // namespace

class TestStudentsDelete : public QObject, StudentsFixture::StudentsWindowTest {
    Q_OBJECT

    QString m_files;

    void addStudent(const QString& key, const QString& name) {
        const QString n = key.mid(1);
        m_db->exec("INSERT INTO QV_STUDENTS_TABLE (STATUS, STUDENTS_ID, STUDENTS_NAME, YEAR_CLASS_ID, "
                   "STUDENTS_RECORD_ID) "
                   "VALUES ('未审核', '0000" +
                   n + "', '" + name + "', '001001001', '" + key + "')");
        m_db->exec(
            "INSERT INTO QV_STUDENTS_MASTER_FILE_TABLE (FILE_RECORD_ID, STUDENTS_RECORD_ID, FILE_TITLE_NAME) "
            "VALUES ('Y" +
            n + "', '" + key + "', 'a.doc')");
        m_db->exec("INSERT INTO QV_STUDENTS_MASTER_PICTURE_TABLE (PICTURE_RECORD_ID, STUDENTS_RECORD_ID, "
                   "PICTURE_TITLE_NAME) VALUES ('X" +
                   n + "', '" + key + "', 'a.jpg')");
        m_db->exec(
            "INSERT INTO QV_STUDENTS_SUBJECT_TABLE (SUBJECT_RECORD_ID, STUDENTS_RECORD_ID) VALUES ('S" + n +
            "', '" + key + "')");
        m_db->exec("INSERT INTO QV_STUDENTS_SUBJECT_MASTER_FILE_TABLE (FILE_RECORD_ID, SUBJECT_RECORD_ID, "
                   "FILE_TITLE_NAME) VALUES ('SA" +
                   n + "', 'S" + n + "', 'b.doc')");
        m_db->exec(
            "INSERT INTO QV_STUDENTS_SUBJECT_MASTER_PICTURE_TABLE (PICTURE_RECORD_ID, SUBJECT_RECORD_ID, "
            "PICTURE_TITLE_NAME) VALUES ('SX" +
            n + "', 'S" + n + "', 'b.jpg')");
        m_db->exec("INSERT INTO QV_STUDENTS_NOTE_TABLE (STUDENTS_RECORD_ID, STUDENTS_NOTE) VALUES ('" + key +
                   "', 'x')");
        for (const QString& file : files(key)) {
            QFile out(m_files + "/" + file);
            QVERIFY(out.open(QIODevice::WriteOnly));
        }
    }

    static QStringList files(const QString& key) {
        const QString n = key.mid(1);
        return {"Y" + n, "X" + n, "SA" + n, "SX" + n, key};
    }

    int rowsOf(const QString& key) {
        const QString n = key.mid(1);
        int rows = 0;
        for (const QString& table : Tables) {
            const QString column =
                table.contains("SUBJECT_MASTER") ? "SUBJECT_RECORD_ID" : "STUDENTS_RECORD_ID";
            const QString value = table.contains("SUBJECT_MASTER") ? "S" + n : key;
            rows += m_db->count("SELECT COUNT(*) FROM " + table + " WHERE " + column + " = '" + value + "'");
        }
        return rows;
    }

    QStringList existing(const QString& key) {
        QStringList found;
        for (const QString& file : files(key)) {
            if (QFile::exists(m_files + "/" + file))
                found << file;
        }
        return found;
    }

    // Deletes the named student from the list, answering the question.
    void deleteStudent(TStudentsForm& form, const QString& key, bool yes, MessageRecorder& messages) {
        form.Query->First();
        while (form.Query->FieldByName("STUDENTS_RECORD_ID")->AsString() != key && !form.Query->Eof())
            form.Query->Next();
        messages.answer({yes});
        click(form.button_delete);
    }

private Q_SLOTS:
    void init() {
        openSchool();
        m_files = GDataPath + "/DataFile";
        m_db->grant(
            "U01", "学生资料录入编辑",
            {.Add = "是", .Edit = "是", .Delete = "是", .Browse = "是", .Print = "是", .Verify = "是"});
        m_db->exec(
            "INSERT INTO QV_YEAR_CLASS_TABLE (YEAR_CLASS_ID, PRIOR_ID, YEAR_CLASS_NAME, ORDER_ID) VALUES "
            "('001', 'G001', '2026学年', 1), ('001001', '001', '一年级', 1), ('001001001', '001001', '一班', "
            "1)");
        addStudent("E1", "张三");
        addStudent("E2", "李四");
    }
    void cleanup() { closeSchool(); }

    // Yes: the student goes with everything of theirs, files after the rows; the other student
    // keeps all of theirs.
    void deleteTakesEverythingOfTheStudent() {
        MessageRecorder messages;
        TStudentsForm& form = open();
        QCOMPARE(rowsOf("E1"), 6);
        deleteStudent(form, "E1", true, messages);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_TABLE WHERE STUDENTS_RECORD_ID = 'E1'"), 0);
        QCOMPARE(rowsOf("E1"), 0);
        QCOMPARE(existing("E1"), QStringList());
        QCOMPARE(rowsOf("E2"), 6);
        QCOMPARE(existing("E2"), files("E2"));
        QCOMPARE(form.Query->RecordCount(), 1);
    }

    // No: nothing changes.
    void answeringNoKeepsEverything() {
        MessageRecorder messages;
        TStudentsForm& form = open();
        deleteStudent(form, "E1", false, messages);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_TABLE"), 2);
        QCOMPARE(rowsOf("E1"), 6);
        QCOMPARE(existing("E1"), files("E1"));
    }

    // A step that fails half-way says which and keeps the student, every row and every file.
    void failureHalfWayKeepsEverything_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("message");
        QTest::newRow("scores") << "QV_STUDENTS_SUBJECT_TABLE"
                                << "该学生的成绩资料的删除过程发生错误";
        QTest::newRow("note") << "QV_STUDENTS_NOTE_TABLE"
                              << "该学生附注删除过程发生错误";
    }
    void failureHalfWayKeepsEverything() {
        QFETCH(QString, table);
        QFETCH(QString, message);
        m_db->database().exec("CREATE TRIGGER refuse BEFORE DELETE ON " + table +
                              " BEGIN SELECT RAISE(ABORT, 'refused'); END");
        MessageRecorder messages;
        TStudentsForm& form = open();
        deleteStudent(form, "E1", true, messages);
        QCOMPARE(messages.last(), message);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_TABLE WHERE STUDENTS_RECORD_ID = 'E1'"), 1);
        QCOMPARE(rowsOf("E1"), 6);
        QCOMPARE(existing("E1"), files("E1"));
        QCOMPARE(form.Query->RecordCount(), 2);
    }

    // The buttons under the list open the current student's windows; on an empty list they say
    // why not.
    void buttonsOpenTheStudentsWindows() {
        MessageRecorder messages;
        TStudentsForm& form = open();
        form.Query->First();
        QString opened;
        WhenModal<TSelectAttachmentForm>([&opened](TSelectAttachmentForm* list) {
            opened = list->objectName() + ":" + list->Query->FieldByName("STUDENTS_RECORD_ID")->AsString();
            click(list->button_close);
        });
        TestInput::clickButton(&form, "SpeedButton6");
        QCOMPARE(opened, QString("SelectStudentsFileForm:E1"));
        QVERIFY(TestInput::part<QToolButton>(&form, "SpeedButton6")->isEnabled());
        WhenModal<TSetStudentsNoteForm>([&opened](TSetStudentsNoteForm* note) {
            opened = note->Query->FieldByName("STUDENTS_NOTE")->AsString();
            click(note->button_close);
        });
        TestInput::clickButton(&form, "SpeedButton7");
        QCOMPARE(opened, QString("x"));
        QVERIFY(!TestInput::part<QToolButton>(&form, "SpeedButton1")->isEnabled());
        QVERIFY(!TestInput::part<QToolButton>(&form, "SpeedButton9")->isEnabled());

        StudentsFixture::findNobody(form);
        QVERIFY(form.Query->IsEmpty());
        TestInput::clickButton(&form, "SpeedButton5");
        QCOMPARE(messages.last(), QString("没有学生记录,不能有学生图片资料"));
    }
};

QV_TEST_QVAPP_MAIN(TestStudentsDelete)
#include "tst_studentsdelete.moc"
