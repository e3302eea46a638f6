#include "framework/QVClock.h"
#include "framework/QVEditUnit.h"
#include "framework/QVQueryUnit.h"
#include "students/EditStudentsFormUnit.h"
#include "students/StudentsFormUnit.h"
#include "tests/students/StudentsFixture.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestInput.h"
#include "tests/support/TestMain.h"

#include <QScopeGuard>
#include <QTest>

// A student's stamps are those of the moment 保存 writes the record, whenever the add or the edit
// began: the record editor left open over midnight stamps the day of the save.

class TestStudentsStamps : public QObject, StudentsFixture::StudentsWindowTest {
    Q_OBJECT

    static QVClock::Source at(int day, int hour, int minute) {
        return [=] { return QDateTime(QDate(2026, 3, day), QTime(hour, minute)); };
    }
    QString stamps(const QString& columns, const QString& number) const {
        return m_db
            ->value(QStringLiteral("SELECT %1 FROM QV_STUDENTS_TABLE WHERE STUDENTS_ID = '%2'")
                        .arg(columns, number))
            .toString();
    }
    // Types the student's number and name into the editor's fixed slots.
    static void typeStudent(TEditStudentsForm* editor, const QString& number, const QString& name) {
        for (const auto& [edit, text] :
             {std::pair{editor->QVDBEdit41, number}, std::pair{editor->QVDBEdit5, name}}) {
            edit->setFocus();
            edit->selectAll();
            TestInput::typeText(edit, text);
        }
    }

private Q_SLOTS:
    void init() {
        openSchool();
        grantStudents();
        addClasses();
        m_db->exec(
            "INSERT INTO QV_STUDENTS_TABLE (STATUS, STUDENTS_ID, STUDENTS_NAME, YEAR_CLASS_ID, "
            "STUDENTS_RECORD_ID, STUDENTS_ORDER_ID, CREATE_NAME, CREATE_DATE) VALUES ('未审核', 'S01', "
            "'张三', '001001001', 'E1', '00100100100001', '前任', '2026-02-01')");
    }
    void cleanup() {
        QVClock::setSource({});
        closeSchool();
    }

    // Added with 增加F5 at 23:59 and saved with 保存F8 after midnight: created on the day of the
    // save, and not edited.
    void addedOverMidnight() {
        QVClock::setSource(at(1, 23, 59));
        open();
        select("001001001");
        StudentsFixture::whenEditor([](TEditStudentsForm* editor) {
            QCOMPARE(editor->ShowDataSet->State(), TDataSetState::dsInsert);
            typeStudent(editor, "S02", "李四");
            QVClock::setSource(at(2, 0, 1));
            TestInput::press(editor, Qt::Key_F8);
            QVERIFY(!editor->ShowDataSet->Editing());
        });
        TestInput::press(m_form.get(), Qt::Key_F5);
        QCOMPARE(stamps("CREATE_NAME || ' ' || CREATE_DATE", "S02"), QString("教务员 2026-03-02"));
        QCOMPARE(stamps("IFNULL(EDIT_NAME, '-') || IFNULL(EDIT_DATE, '-')", "S02"), QString("--"));
    }

    // Edited with 编辑F6 at 23:59 and saved with 保存F8 after midnight: edited on the day of the
    // save; a save refused in between writes nothing, the one that writes stamps its own moment.
    // The creation stays as it was.
    void editedOverMidnight() {
        MessageRecorder messages;
        QVClock::setSource(at(1, 23, 59));
        open();
        select("001001001");
        StudentsFixture::whenEditor([this](TEditStudentsForm* editor) {
            TestInput::press(editor, Qt::Key_F6);
            QCOMPARE(editor->ShowDataSet->State(), TDataSetState::dsEdit);
            QVClock::setSource(at(2, 0, 1));
            // Without a name the save is refused and the record waits, unwritten.
            editor->QVDBEdit5->setFocus();
            editor->QVDBEdit5->selectAll();
            TestInput::press(editor, Qt::Key_Delete);
            TestInput::press(editor, Qt::Key_F8);
            QVERIFY(editor->ShowDataSet->Editing());
            QCOMPARE(stamps("IFNULL(EDIT_DATE, '-')", "S01"), QString("-"));
            QVClock::setSource(at(3, 0, 5));
            typeStudent(editor, "S01", "张三丰");
            TestInput::press(editor, Qt::Key_F8);
            QVERIFY(!editor->ShowDataSet->Editing());
        });
        TestInput::press(m_form.get(), Qt::Key_F6);
        QCOMPARE(messages.texts().size(), 1);
        QCOMPARE(stamps("STUDENTS_NAME || ' ' || EDIT_NAME || ' ' || EDIT_DATE", "S01"),
                 QString("张三丰 教务员 2026-03-03"));
        QCOMPARE(stamps("CREATE_NAME || ' ' || CREATE_DATE", "S01"), QString("前任 2026-02-01"));
    }
};

QV_TEST_QVAPP_MAIN(TestStudentsStamps)

#include "tst_studentsstamps.moc"
