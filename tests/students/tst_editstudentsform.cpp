#include "students/EditStudentsFormUnit.h"
#include "tests/support/TestMain.h"

#include "framework/QVApplication.h"
#include "framework/QVClock.h"
#include "framework/QVEditUnit.h"
#include "framework/QVGlobal.h"
#include "framework/QVNDBGrid.h"
#include "framework/QVQueryUnit.h"
#include "framework/QVTreeView.h"
#include "framework/SelectDateUnit.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "records/slots/SlotLayoutApplier.h"
#include "students/SelectStudentsYearRootFormUnit.h"
#include "students/StudentsFormUnit.h"
#include "tests/students/StudentsFixture.h"
#include "tests/support/ChoiceAnswer.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PhonePhoto.h"
#include "tests/support/TestInput.h"
#include "tests/support/WhenModal.h"
#include "windowkit/choose/SelectEditFormUnit.h"
#include "windowkit/choose/SelectItemFormUnit.h"
#include "windowkit/choose/SetStatusFormUnit.h"
#include "windowkit/find/QVFindFormUnit.h"
#include "windowkit/forms/QV3DLABELUnit.h"

#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

// The student record editor as the school office uses it: opened from the students window on
// the selected class, students added, refused, copied, deleted, value lists and dates picked,
// and the photograph loaded, shown, exported and deleted.

using ChoiceAnswer::whenChoice;

namespace {

using namespace StudentsFixture;
using SchoolFixture::pictureBytes;
using SchoolFixture::readFile;
using SchoolFixture::writeFile;

// Types a student number and name into the editor's fixed slots.
void typeStudent(TEditStudentsForm* editor, const QString& number, const QString& name) {
    editor->QVDBEdit41->setFocus();
    editor->QVDBEdit41->selectAll();
    TestInput::typeText(editor->QVDBEdit41, number);
    editor->QVDBEdit5->setFocus();
    editor->QVDBEdit5->selectAll();
    TestInput::typeText(editor->QVDBEdit5, name);
}

// Whether the date control's button opens the date dialog; one that opens is closed at once.
bool datePickerOpens(TQVDBComboEdit* control) {
    bool opened = false;
    QTimer::singleShot(0, [&opened] {
        if (auto* dialog = qobject_cast<TDateForm*>(QApplication::activeModalWidget())) {
            opened = true;
            dialog->reject();
        }
    });
    click(control->Button());
    QCoreApplication::processEvents();
    return opened;
}

} // namespace

class TestEditStudentsForm : public QObject, StudentsFixture::StudentsWindowTest {
    Q_OBJECT

    std::unique_ptr<MessageRecorder> m_messages;
    QTemporaryDir m_files;

    void addStudent(const QString& recordId, const QString& number, const QString& name,
                    const QString& picture = {}) {
        m_db->exec(
            "INSERT INTO QV_STUDENTS_TABLE (STATUS, STUDENTS_ID, STUDENTS_NAME, YEAR_CLASS_ID, "
            "STUDENTS_RECORD_ID, STUDENTS_ORDER_ID, STUDENTS_PICTURE, CREATE_NAME) VALUES ('未审核', '" +
            number + "', '" + name + "', '001001001', '" + recordId + "', '00100100100001', '" + picture +
            "', '前任')");
    }

    // The editor opened from the students window's edit command, driven, then closed.
    void edit(std::function<void(TEditStudentsForm*)> drive) {
        whenEditor(drive);
        click(m_form->button_edit);
    }
    QString photoFile(const QString& recordId) const { return m_db->dataFolder() + "/DataFile/" + recordId; }
    QString tableText(const QString& sql) const { return m_db->value(sql).toString(); }
    // Every column of the student's row; empty when he is gone.
    QString rowOf(const QString& recordId) const {
        QSqlQuery row =
            m_db->database().exec("SELECT * FROM QV_STUDENTS_TABLE WHERE STUDENTS_RECORD_ID = ?", {recordId});
        QStringList values;
        if (row.next()) {
            for (int i = 0; i < row.record().count(); ++i)
                values << row.value(i).toString();
        }
        return values.join(u'|');
    }
    void verify(const QString& recordId) {
        m_db->exec("UPDATE QV_STUDENTS_TABLE SET STATUS = '已审核', VERIFY_NAME = '校长', VERIFY_DATE = "
                   "'2026-01-01' WHERE STUDENTS_RECORD_ID = '" +
                   recordId + "'");
    }
    // The students window's 审核 answered with the status.
    void verifyThroughTheList(const QString& status) {
        WhenModal<TSetStatusForm>([status](TSetStatusForm* chooser) {
            chooser->QVComboBox1->setCurrentIndex(chooser->QVComboBox1->findText(status));
            click(chooser->Button_ok);
        });
        click(m_form->button_check);
    }
    // In the editor, walks the list from its first student to the one given.
    static void walkTo(TEditStudentsForm* editor, const QString& recordId) {
        click(editor->button1_first);
        while (editor->ShowDataSet->FieldByName("STUDENTS_RECORD_ID")->AsString() != recordId &&
               !editor->ShowDataSet->Eof())
            click(editor->button1_next);
    }

private Q_SLOTS:
    void init() {
        openSchool();
        m_messages = std::make_unique<MessageRecorder>();
        // One school year, one grade of two classes; the clerk may add and print.
        m_db->grant("U01", "学生资料录入编辑",
                    {.Add = "是", .Edit = "是", .Browse = "是", .Print = "是", .Verify = "是"});
        addClasses();
    }
    void cleanup() {
        m_form.reset();
        m_messages.reset();
        QVClock::setSource({});
        closeSchool();
    }

    // The editor on the default catalogue: the window's frame and the slots as the catalogue
    // places them, with the sex drop-down (find type "B") placed and covered by its view.
    void defaultCatalogueOnTheEditor() {
        addStudent("E1", "S01", "张三");
        open();
        select("001001001");
        edit([](TEditStudentsForm* editor) {
            QCOMPARE(editor->size(), QSize(950, 338));
            QCOMPARE(editor->windowTitle(), QStringLiteral("学生资料录入编辑窗口"));
            QCOMPARE(editor->Panel1->geometry(), QRect(0, 32, 950, 234));
            QCOMPARE(editor->Panel3->geometry(), QRect(804, 7, 143, 174));
            QCOMPARE(editor->QVDBComboBox_STUDENTS_SEX->geometry(), QRect(465, 10, 135, 20));
            QCOMPARE(editor->QVDBComboBox_STUDENTS_SEX->DataField(), QStringLiteral("STUDENTS_SEX"));
            QCOMPARE(editor->QVDBEdit_STUDENTS_SEX->pos(), QPoint(465, 10));
            QCOMPARE(editor->QVDBComboEdit_STUDENTS_BIRTHDAY->geometry(), QRect(666, 10, 135, 20));
            QCOMPARE(editor->QVDBComboEdit_STUDENTS_TEXT_FIELD[1]->geometry(), QRect(63, 30, 135, 20));
            QCOMPARE(editor->QVDBEdit_STUDENTS_TEXT_FIELD[3]->geometry(), QRect(465, 30, 336, 20));
            QCOMPARE(editor->QVDBEdit_STUDENTS_TEXT_FIELD[15]->geometry(), QRect(63, 50, 738, 20));
            QCOMPARE(editor->QVDBEdit_STUDENTS_TEXT_NOTE->geometry(), QRect(63, 70, 738, 20));
            QCOMPARE(editor->Slots().TextSlotControl(7), editor->QVDBEdit_STUDENTS_TEXT_FIELD[3]);
            QCOMPARE(editor->Labels.at(36)->y(), 74);
            QCOMPARE(editor->Labels.at(0)->text(), QStringLiteral("学号"));
            QCOMPARE(editor->Labels.at(2)->text(), QStringLiteral("性别"));
            QVERIFY(!editor->Labels.at(7)->isVisible());
            QCOMPARE(editor->Label2400->Caption(), QStringLiteral("一班"));
            QCOMPARE(editor->QVDBEdit41->text(), QStringLiteral("S01"));
            QCOMPARE(editor->QVDBEdit1->text(), QStringLiteral("00100100100001"));
            // Browsing: the view covers the drop-down; editing: the drop-down is in front.
            QWidget* panel = editor->Panel1;
            auto above = [panel](QWidget* a, QWidget* b) {
                return panel->children().indexOf(a) > panel->children().indexOf(b);
            };
            QVERIFY(above(editor->QVDBEdit_STUDENTS_SEX, editor->QVDBComboBox_STUDENTS_SEX));
            QVERIFY(editor->Button_Copy->isEnabled());
            click(editor->button_edit);
            QVERIFY(above(editor->QVDBComboBox_STUDENTS_SEX, editor->QVDBEdit_STUDENTS_SEX));
            QVERIFY(!editor->Button_Copy->isEnabled());
            QVERIFY(!editor->button_photo->isEnabled());
            // The sex can be entered.
            editor->QVDBComboBox_STUDENTS_SEX->setFocus();
            editor->QVDBComboBox_STUDENTS_SEX->setCurrentIndex(1);
            Q_EMIT editor->QVDBComboBox_STUDENTS_SEX->activated(1);
            click(editor->button_save);
            QVERIFY(!editor->ShowDataSet->Editing());
        });
        QCOMPARE(tableText("SELECT STUDENTS_SEX FROM QV_STUDENTS_TABLE"), QStringLiteral("女"));
    }

    // Two students added to the first class within one second and one to the second class:
    // order numbers count per class under the class's prefix, and every record identifier is
    // "E" and the time, moved on by a second where the time is taken.
    void addStudentsToTwoClasses() {
        const QDateTime fixed(QDate(2031, 3, 4), QTime(5, 6, 7));
        QVClock::setSource([fixed] { return fixed; });
        open();
        select("001001001");
        whenEditor([](TEditStudentsForm* editor) {
            QCOMPARE(editor->ShowDataSet->State(), TDataSetState::dsInsert);
            QCOMPARE(QApplication::focusWidget(), editor->QVDBEdit41);
            typeStudent(editor, "S01", "张三");
            click(editor->button_save);
            click(editor->Button_add);
            typeStudent(editor, "S02", "李四");
            click(editor->button_save);
            click(editor->button_close);
        });
        click(m_form->button_add);
        select("001001002");
        whenEditor([](TEditStudentsForm* editor) {
            QCOMPARE(editor->Label2400->Caption(), QStringLiteral("二班"));
            typeStudent(editor, "S03", "王五");
            click(editor->button_save);
            click(editor->button_close);
        });
        click(m_form->button_add);

        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_TABLE"), 3);
        auto row = [this](const char* number) {
            return tableText(
                QString("SELECT STUDENTS_RECORD_ID || ' ' || STUDENTS_ORDER_ID || ' ' || YEAR_CLASS_ID || "
                        "' ' || STATUS || ' ' || CREATE_NAME FROM QV_STUDENTS_TABLE WHERE STUDENTS_ID = '%1'")
                    .arg(number));
        };
        QCOMPARE(row("S01"), QStringLiteral("E310304050607 00100100100001 001001001 未审核 教务员"));
        QCOMPARE(row("S02"), QStringLiteral("E310304050608 00100100100002 001001001 未审核 教务员"));
        QCOMPARE(row("S03"), QStringLiteral("E310304050609 00100100200001 001001002 未审核 教务员"));
        // The check's focus control pointed into the closed editor: it is forgotten.
        QVERIFY(!m_form->Query->CheckData()[0].FocusControl);
    }

    // An identifier the table already holds (written by another session) is passed over.
    void identifierTakenInTheTable() {
        const QDateTime fixed(QDate(2032, 1, 2), QTime(3, 4, 5));
        QVClock::setSource([fixed] { return fixed; });
        addStudent("E320102030405", "S09", "旧生");
        open();
        select("001001002");
        whenEditor([](TEditStudentsForm* editor) {
            typeStudent(editor, "S01", "张三");
            click(editor->button_save);
            QVERIFY(!editor->ShowDataSet->Editing());
            click(editor->button_close);
        });
        click(m_form->button_add);
        QCOMPARE(tableText("SELECT STUDENTS_RECORD_ID FROM QV_STUDENTS_TABLE WHERE STUDENTS_ID = 'S01'"),
                 QStringLiteral("E320102030406"));
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_TABLE"), 2);
    }

    // Number and name are required, read from the controls, the number first; blanks are empty.
    void requiredFields_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("both empty") << ""
                                    << ""
                                    << "必须输入学号"
                                    << "QVDBEdit41";
        QTest::newRow("number of blanks") << "   "
                                          << "张三"
                                          << "必须输入学号"
                                          << "QVDBEdit41";
        QTest::newRow("name empty") << "S01"
                                    << ""
                                    << "必须输入姓名"
                                    << "QVDBEdit5";
        QTest::newRow("name of blanks") << "S01"
                                        << "  "
                                        << "必须输入姓名"
                                        << "QVDBEdit5";
    }
    void requiredFields() {
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        open();
        select("001001001");
        whenEditor([&](TEditStudentsForm* editor) {
            typeStudent(editor, number, name);
            click(editor->button_save);
            QCOMPARE(m_messages->last(), message);
            QCOMPARE(QApplication::focusWidget()->objectName(), focus);
            QCOMPARE(editor->ShowDataSet->State(), TDataSetState::dsInsert);
            click(editor->button_cancel);
            click(editor->button_close);
        });
        click(m_form->button_add);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_TABLE"), 0);
    }

    // A number another student of the class holds is refused with the import's message, the
    // focus on the number and nothing written, until it is changed; a number only another class
    // holds, or a student's own kept in an edit, saves. Blanks around a number typed are no part
    // of it: it is compared and saved without them.
    void numberTheClassHolds_data() {
        QTest::addColumn<QString>("student"); // the one edited; none: a new student is added
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("refused");
        QTest::newRow("added, a number of the class") << ""
                                                      << "S01" << true;
        QTest::newRow("added, a number of the other class") << ""
                                                            << "S09" << false;
        QTest::newRow("edited, another's number") << "李四"
                                                  << "S01" << true;
        QTest::newRow("edited, its own number kept") << "张三"
                                                     << "S01" << false;
        QTest::newRow("added, a number of the class with a blank after it") << ""
                                                                            << "2026005 " << true;
        QTest::newRow("edited, another's number between blanks") << "李四"
                                                                 << " 2026005 " << true;
        QTest::newRow("edited, its own number with a blank after it") << "张三"
                                                                      << "S01 " << false;
        QTest::newRow("added, a new number with a blank after it") << ""
                                                                   << "S07 " << false;
    }
    void numberTheClassHolds() {
        QFETCH(QString, student);
        QFETCH(QString, number);
        QFETCH(bool, refused);
        addStudent("E1", "S01", "张三");
        addStudent("E2", "S02", "李四");
        addStudent("E4", "2026005", "周七");
        m_db->exec("INSERT INTO QV_STUDENTS_TABLE (STATUS, STUDENTS_ID, STUDENTS_NAME, YEAR_CLASS_ID, "
                   "STUDENTS_RECORD_ID) VALUES ('未审核', 'S09', '王五', '001001002', 'E3')");
        const QString rows = "SELECT GROUP_CONCAT(STUDENTS_RECORD_ID || STUDENTS_ID || STUDENTS_NAME, ',') "
                             "FROM (SELECT * FROM QV_STUDENTS_TABLE ORDER BY STUDENTS_RECORD_ID)";
        const QString before = tableText(rows);
        const QString name = student.isEmpty() ? QStringLiteral("赵六") : student;
        open();
        select("001001001");
        whenEditor([&](TEditStudentsForm* editor) {
            if (!student.isEmpty()) {
                click(editor->button1_first);
                while (editor->QVDBEdit5->text() != student && !editor->ShowDataSet->Eof())
                    click(editor->button1_next);
                click(editor->button_edit);
            }
            typeStudent(editor, number, name);
            click(editor->button_save);
            if (!refused) {
                QVERIFY(!editor->ShowDataSet->Editing());
                return;
            }
            QCOMPARE(m_messages->last(),
                     QStringLiteral("该班级已经有学号为“%1”的学生").arg(number.trimmed()));
            QCOMPARE(QApplication::focusWidget(), editor->QVDBEdit41);
            QVERIFY(editor->ShowDataSet->Editing());
            QCOMPARE(tableText(rows), before);
            typeStudent(editor, "S05", name);
            click(editor->button_save);
            QVERIFY(!editor->ShowDataSet->Editing());
        });
        click(student.isEmpty() ? m_form->button_add : m_form->button_edit);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_TABLE WHERE YEAR_CLASS_ID = '001001001' AND "
                             "STUDENTS_NAME = '" +
                             name + "' AND STUDENTS_ID = '" +
                             (refused ? QStringLiteral("S05") : number.trimmed()) + "'"),
                 1);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_TABLE"), student.isEmpty() ? 5 : 4);
    }

    // A student an earlier version stored with blanks round its number is no duplicate of
    // itself: renamed in the editor, it saves, its number written without the blanks; beside
    // another student of the class who holds the number, it is refused as a number typed is.
    void numberStoredWithBlanks_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("other"); // another student's number in the class
        QTest::addColumn<bool>("refused");
        QTest::newRow("a blank after it") << "2026005 "
                                          << "S02" << false;
        QTest::newRow("blanks before and after it") << "  2026005 "
                                                    << "S02" << false;
        QTest::newRow("a full-width blank after it") << QStringLiteral("2026005\u3000") << "S02" << false;
        QTest::newRow("a tab after it") << "2026005\t"
                                        << "S02" << false;
        QTest::newRow("another student holds it") << "2026005 "
                                                  << "2026005" << true;
    }
    void numberStoredWithBlanks() {
        QFETCH(QString, stored);
        QFETCH(QString, other);
        QFETCH(bool, refused);
        addStudent("E1", stored, "周七");
        addStudent("E2", other, "李四");
        open();
        select("001001001");
        edit([&](TEditStudentsForm* editor) {
            click(editor->button1_first);
            while (editor->QVDBEdit5->text() != QStringLiteral("周七") && !editor->ShowDataSet->Eof())
                click(editor->button1_next);
            click(editor->button_edit);
            editor->QVDBEdit5->setFocus();
            editor->QVDBEdit5->selectAll();
            TestInput::typeText(editor->QVDBEdit5, QStringLiteral("周七七"));
            click(editor->button_save);
            QCOMPARE(editor->ShowDataSet->Editing(), refused);
            if (refused) {
                QCOMPARE(m_messages->last(), QStringLiteral("该班级已经有学号为“2026005”的学生"));
                click(editor->button_cancel);
            } else {
                QVERIFY2(m_messages->texts().isEmpty(), qPrintable(m_messages->texts().join('\n')));
            }
        });
        QCOMPARE(tableText("SELECT STUDENTS_ID || '|' || STUDENTS_NAME FROM QV_STUDENTS_TABLE WHERE "
                           "STUDENTS_RECORD_ID = 'E1'"),
                 refused ? stored + QStringLiteral("|周七") : QStringLiteral("2026005|周七七"));
    }

    // 增加 offers the next number selected, from the list and again inside the editor (its button
    // or F5), so that the digits typed replace it.
    void addOffersTheNumberSelected_data() {
        QTest::addColumn<QString>("add");
        QTest::newRow("增加F5 of the list") << "list";
        QTest::newRow("增加 of the editor") << "button";
        QTest::newRow("F5 in the editor") << "key";
    }
    void addOffersTheNumberSelected() {
        QFETCH(QString, add);
        m_db->exec("UPDATE SYS_ID_TABLE SET AUTO_ID = '是' WHERE NAME_ID = '学生学号'");
        open();
        select("001001001");
        whenEditor([add](TEditStudentsForm* editor) {
            if (add != "list") {
                typeStudent(editor, "S01", "张三");
                click(editor->button_save);
                if (add == "button")
                    click(editor->Button_add);
                else
                    TestInput::press(editor, Qt::Key_F5);
            }
            QCOMPARE(editor->ShowDataSet->State(), TDataSetState::dsInsert);
            QVERIFY(!editor->QVDBEdit41->text().isEmpty());
            QCOMPARE(QApplication::focusWidget(), editor->QVDBEdit41);
            QTest::keyClicks(QApplication::focusWidget(), "2026");
            editor->QVDBEdit5->setFocus();
            TestInput::typeText(editor->QVDBEdit5, "李四");
            click(editor->button_save);
            QVERIFY(!editor->ShowDataSet->Editing());
        });
        click(m_form->button_add);
        QCOMPARE(tableText("SELECT STUDENTS_ID FROM QV_STUDENTS_TABLE WHERE STUDENTS_NAME = '李四'"),
                 QStringLiteral("2026"));
    }

    // Add refuses without a class, and the editor is not opened at all from a grade node.
    void addNeedsAClass() {
        open();
        select("001001");
        click(m_form->button_add);
        QCOMPARE(m_messages->last(),
                 QStringLiteral(
                     "必须选择学年班级树节点的第三级节点,就是选择班级节点,就是要先选择录入的学生是哪个班的"));
    }

    // Only the tree's root: add asks for a school year first and goes on into the node command.
    void addWithoutSchoolYears() {
        m_db->exec("DELETE FROM QV_YEAR_CLASS_TABLE");
        open({.year = QString()});
        m_messages->clear();
        click(m_form->button_add);
        QCOMPARE(m_messages->texts(),
                 QStringList({QStringLiteral("必须先录入学年班级资料"),
                              QStringLiteral("您没有学年班级的编辑权限，不能增加新的学年班级")}));
    }

    // Edit does nothing on an empty list; a double-click opens the editor on the current row.
    void editAndDoubleClick() {
        open();
        select("001001001");
        bool opened = false;
        QTimer::singleShot(0, [&opened] {
            if (auto* editor = qobject_cast<TEditStudentsForm*>(QApplication::activeModalWidget())) {
                opened = true;
                editor->done(0);
            }
        });
        click(m_form->button_edit);
        QCoreApplication::processEvents();
        QVERIFY(!opened);

        addStudent("E1", "S01", "张三");
        m_form->ReadListAgain();
        QString shown;
        whenEditor([&shown](TEditStudentsForm* editor) {
            shown = editor->QVDBEdit5->text();
            QCOMPARE(editor->ShowDataSet->State(), TDataSetState::dsBrowse);
        });
        m_form->Grid()->OnDblClick();
        QCOMPARE(shown, QStringLiteral("张三"));

        // F3 presses the hidden check button, which closes the editor over the student.
        bool closed = false;
        whenEditor([&closed](TEditStudentsForm* editor) {
            QVERIFY(editor->button_Ok->isHidden());
            TestInput::press(editor, Qt::Key_F3);
            closed = !editor->isVisible();
        });
        m_form->Grid()->OnDblClick();
        QVERIFY(closed);
    }

    // A copy is a new record with the source's fields, its own identifier, order number, status
    // and stamps, and no photo; cancelled it leaves nothing; it saves as a second student of the
    // class once it has a number of its own.
    void copyAStudent() {
        const QDateTime fixed(QDate(2033, 5, 6), QTime(7, 8, 9));
        QVClock::setSource([fixed] { return fixed; });
        addStudent("E1", "S01", "张三", ".JPG");
        m_db->exec("UPDATE QV_STUDENTS_TABLE SET STUDENTS_TEXT_FIELD2 = '汉', STATUS = '已审核'");
        writeFile(photoFile("E1"), pictureBytes("JPG", Qt::red));
        open();
        select("001001001");
        edit([this](TEditStudentsForm* editor) {
            QVERIFY(editor->Image->isVisible());
            click(editor->Button_Copy);
            TQVQuery* query = editor->ShowDataSet;
            QCOMPARE(query->State(), TDataSetState::dsInsert);
            auto text = [query](const char* field) { return query->FieldByName(field)->AsString(); };
            QCOMPARE(text("STUDENTS_ID"), QStringLiteral("S01"));
            QCOMPARE(text("STUDENTS_NAME"), QStringLiteral("张三"));
            QCOMPARE(text("STUDENTS_TEXT_FIELD2"), QStringLiteral("汉"));
            QCOMPARE(text("YEAR_CLASS_ID"), QStringLiteral("001001001"));
            QCOMPARE(text("STUDENTS_RECORD_ID"), QStringLiteral("E330506070809"));
            QCOMPARE(text("STUDENTS_ORDER_ID"), QStringLiteral("00100100100002"));
            QCOMPARE(text("STATUS"), QStringLiteral("未审核"));
            QCOMPARE(text("CREATE_NAME"), QStringLiteral("教务员"));
            QCOMPARE(text("STUDENTS_PICTURE"), QString());
            QVERIFY(!editor->Image->isVisible());
            click(editor->button_cancel);
            QCOMPARE(query->RecordCount(), 1);
            click(editor->Button_Copy);
            click(editor->button_save);
            QCOMPARE(m_messages->last(), QStringLiteral("该班级已经有学号为“S01”的学生"));
            typeStudent(editor, "S02", "张三");
            click(editor->button_save);
            QVERIFY(!query->Editing());
        });
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_TABLE WHERE STUDENTS_NAME = '张三'"), 2);
        QCOMPARE(
            tableText("SELECT STUDENTS_ID || STUDENTS_TEXT_FIELD2 || COALESCE(STUDENTS_PICTURE, '') FROM "
                      "QV_STUDENTS_TABLE WHERE STUDENTS_RECORD_ID = 'E330506070810'"),
            QStringLiteral("S02汉"));
        QVERIFY(QFile::exists(photoFile("E1")));
    }

    // A copy is numbered in its source's class whichever node the list shows; with the option
    // 学生学号 it takes the next student number, as an add does, instead of its source's, which
    // the class holds (without the option the user types another).
    void copyNumbers_data() {
        QTest::addColumn<QString>("node");
        QTest::addColumn<bool>("option");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("saved");
        QTest::newRow("class shown") << "001001001" << false << "00007"
                                     << "00009";
        QTest::newRow("year shown") << "001" << false << "00007"
                                    << "00009";
        QTest::newRow("grade shown, numbers on") << "001001" << true << "00008"
                                                 << "00008";
        QTest::newRow("class shown, numbers on") << "001001001" << true << "00008"
                                                 << "00008";
    }
    void copyNumbers() {
        QFETCH(QString, node);
        QFETCH(bool, option);
        QFETCH(QString, offered);
        QFETCH(QString, saved);
        addStudent("E1", "00007", "张三");
        if (option)
            m_db->exec("UPDATE SYS_ID_TABLE SET AUTO_ID = '是' WHERE NAME_ID = '学生学号'");
        open();
        select(node);
        edit([offered, saved](TEditStudentsForm* editor) {
            click(editor->Button_Copy);
            TQVQuery* query = editor->ShowDataSet;
            QCOMPARE(query->FieldByName("STUDENTS_ORDER_ID")->AsString(), QStringLiteral("00100100100002"));
            QCOMPARE(query->FieldByName("YEAR_CLASS_ID")->AsString(), QStringLiteral("001001001"));
            QCOMPARE(query->FieldByName("STUDENTS_ID")->AsString(), offered);
            if (saved != offered)
                typeStudent(editor, saved, "张三");
            click(editor->button_save);
            QVERIFY(!query->Editing());
        });
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_TABLE WHERE YEAR_CLASS_ID = '001001001' AND "
                             "STUDENTS_ORDER_ID = '00100100100002' AND STUDENTS_ID = '" +
                             saved + "'"),
                 1);
        // The next add of the selected node is numbered there again.
        QCOMPARE(m_form->Query->RecordCount(), 2);
    }

    // Every road that edits or deletes one student passes the status lock: a verified student
    // is refused with the lock's words and his row stays as it was; an unverified one is edited
    // or deleted as before. The lock reads his status as stored: another copy of the program
    // verifies him after this one read its list (or while its editor edits him), or verifies him
    // back, and the road follows what it stored.
    void verifiedStudentIsLocked_data() {
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("verified");
        QTest::addColumn<QString>("otherCopy");
        for (const char* road :
             {"list 编辑F6, editor 编辑[F6]", "list F6, editor F6", "double click, editor 编辑[F6]",
              "editor walks to him, 编辑[F6]", "found, list 编辑F6, editor 编辑[F6]", "list 删除F7",
              "list F7", "editor 删除[F7]", "editor F7", "found, list 删除F7"}) {
            QTest::addRow("%s, verified", road) << QString::fromUtf8(road) << true << QString();
            QTest::addRow("%s, unverified", road) << QString::fromUtf8(road) << false << QString();
        }
        for (const char* road : {"list 编辑F6, editor 编辑[F6]", "list 删除F7", "editor 删除[F7]"}) {
            QTest::addRow("%s, verified by another copy after the list was read", road)
                << QString::fromUtf8(road) << false << "after the list";
            QTest::addRow("%s, verified back by another copy after the list was read", road)
                << QString::fromUtf8(road) << true << "after the list";
        }
        QTest::newRow("list 编辑F6, editor 编辑[F6], verified by another copy while it edits, 保存[F8]")
            << "list 编辑F6, editor 编辑[F6]" << false << "while editing";
    }
    void verifiedStudentIsLocked() {
        QFETCH(QString, road);
        QFETCH(bool, verified);
        QFETCH(QString, otherCopy);
        addStudent("E1", "S01", "张三");
        addStudent("E2", "S02", "李四");
        if (verified)
            verify("E1");
        QString before = rowOf("E1");
        // What another copy of the program stores meanwhile: the status turned the other way.
        const bool locked = verified != !otherCopy.isEmpty();
        const auto storeOtherCopy = [&] {
            if (verified)
                m_db->exec("UPDATE QV_STUDENTS_TABLE SET STATUS = '未审核' WHERE STUDENTS_RECORD_ID = 'E1'");
            else
                verify("E1");
            before = rowOf("E1");
        };
        open();
        select("001001001");
        if (road.startsWith("found")) {
            FindAnswer::whenFoundEqual(QStringLiteral("姓名"), QStringLiteral("张三"));
            WhenModal<TSelectItemForm>([](TSelectItemForm* sort) { click(sort->Button_ok); });
            click(m_form->button_find);
            QCOMPARE(m_form->Query->RecordCount(), 1);
        }
        const bool walking = road.contains("walks");
        QVERIFY(m_form->Query->Locate("STUDENTS_RECORD_ID", walking ? "E2" : "E1"));
        const bool deleting = road.contains("删除") || road.contains("F7");
        if (!locked && deleting)
            m_messages->answer({true});
        m_messages->clear();
        if (otherCopy == "after the list")
            storeOtherCopy();

        const bool inEditor = road.contains("editor");
        QString editorRecord;
        if (inEditor) {
            whenEditor([&](TEditStudentsForm* editor) {
                if (walking)
                    walkTo(editor, "E1");
                editorRecord = editor->ShowDataSet->FieldByName("STUDENTS_RECORD_ID")->AsString();
                if (road.endsWith("F6") || road.endsWith("F7"))
                    TestInput::press(editor, deleting ? Qt::Key_F7 : Qt::Key_F6);
                else
                    click(deleting ? editor->button_delete : editor->button_edit);
                if (deleting)
                    return;
                if (locked && otherCopy != "while editing") {
                    QCOMPARE(editor->ShowDataSet->State(), TDataSetState::dsBrowse);
                    return;
                }
                QCOMPARE(editor->ShowDataSet->State(), TDataSetState::dsEdit);
                if (otherCopy == "while editing")
                    storeOtherCopy();
                typeStudent(editor, "S01", "张三丰");
                click(editor->button_save);
                // Refused at the write, the edit stays for the user to cancel.
                QCOMPARE(editor->ShowDataSet->Editing(), locked);
                if (locked)
                    click(editor->button_cancel);
            });
        }
        if (road.startsWith("double click"))
            m_form->Grid()->OnDblClick();
        else if (road.contains("list F6") || road.contains("list F7"))
            TestInput::press(m_form.get(), road.contains("F6") ? Qt::Key_F6 : Qt::Key_F7);
        else if (inEditor)
            click(m_form->button_edit);
        else
            click(m_form->button_delete);
        if (inEditor)
            QCOMPARE(editorRecord, QStringLiteral("E1"));

        if (locked) {
            QCOMPARE(m_messages->texts(),
                     QStringList{deleting ? QStringLiteral("状态为： “ 已审核 ”   的记录不能删除")
                                          : QStringLiteral("状态为： “ 已审核 ”  的记录不能编辑")});
            QCOMPARE(rowOf("E1"), before);
        } else if (deleting) {
            QVERIFY(m_messages->last().startsWith(QStringLiteral("请确认是否删除")));
            QCOMPARE(rowOf("E1"), QString());
        } else {
            QCOMPARE(tableText("SELECT STUDENTS_NAME FROM QV_STUDENTS_TABLE WHERE STUDENTS_RECORD_ID = 'E1'"),
                     QStringLiteral("张三丰"));
        }
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_TABLE WHERE STUDENTS_RECORD_ID = 'E2'"), 1);
    }

    // 审核 locks the student at once, and verified back to 未审核 he is edited again.
    void verifiedBackIsEditedAgain() {
        addStudent("E1", "S01", "张三");
        open();
        select("001001001");
        verifyThroughTheList(QStringLiteral("已审核"));
        QCOMPARE(tableText("SELECT STATUS FROM QV_STUDENTS_TABLE"), QStringLiteral("已审核"));
        edit([this](TEditStudentsForm* editor) {
            click(editor->button_edit);
            QCOMPARE(m_messages->last(), QStringLiteral("状态为： “ 已审核 ”  的记录不能编辑"));
            QCOMPARE(editor->ShowDataSet->State(), TDataSetState::dsBrowse);
        });
        verifyThroughTheList(QStringLiteral("未审核"));
        edit([](TEditStudentsForm* editor) {
            click(editor->button_edit);
            QCOMPARE(editor->ShowDataSet->State(), TDataSetState::dsEdit);
            typeStudent(editor, "S01", "张三丰");
            click(editor->button_save);
            QVERIFY(!editor->ShowDataSet->Editing());
        });
        QCOMPARE(tableText("SELECT STATUS || STUDENTS_NAME FROM QV_STUDENTS_TABLE"),
                 QStringLiteral("未审核张三丰"));
    }

    // A verified student's photograph still loads and deletes. While its delete waits for the
    // save, his other fields take nothing typed or picked, so that the save writes the
    // photograph alone.
    void verifiedStudentsPhotograph() {
        addStudent("E1", "S01", "张三");
        verify("E1");
        const QString chosen = m_files.filePath("照片.jpg");
        writeFile(chosen, pictureBytes("JPG", Qt::red));
        open();
        select("001001001");
        edit([&](TEditStudentsForm* editor) {
            whenChoice(1, [chosen] { TypeFileWhenAsked(chosen); });
            click(editor->button_photo);
            QCOMPARE(readFile(photoFile("E1")), readFile(chosen));
            QCOMPARE(tableText("SELECT STUDENTS_PICTURE FROM QV_STUDENTS_TABLE"), QStringLiteral(".JPG"));

            m_messages->answer({true});
            whenChoice(2);
            click(editor->button_photo);
            QCOMPARE(editor->ShowDataSet->State(), TDataSetState::dsEdit);
            typeStudent(editor, "S09", "改名");
            QCOMPARE(editor->QVDBEdit5->text(), QStringLiteral("张三"));
            QVERIFY(!datePickerOpens(editor->QVDBComboEdit_STUDENTS_BIRTHDAY));
            click(editor->button_save);
            QVERIFY(!editor->ShowDataSet->Editing());
        });
        QVERIFY(!QFile::exists(photoFile("E1")));
        QCOMPARE(
            tableText(
                "SELECT STATUS || STUDENTS_ID || STUDENTS_NAME || '|' || COALESCE(STUDENTS_PICTURE, '') || "
                "'|' || COALESCE(STUDENTS_BIRTHDAY, '') FROM QV_STUDENTS_TABLE"),
            QStringLiteral("已审核S01张三||"));
    }

    // Students numbered by hand (S01, S02) and then the option 学生学号: every student added or
    // copied takes a number of the counter's own that nobody holds, an order number of his own
    // in the class and a record identifier no row holds, one another copy of the program gave
    // under the same second included.
    void automaticNumbersPassOverTypedOnes() {
        QVClock::setSource([] { return QDateTime(QDate(2097, 1, 2), QTime(3, 4, 5)); });
        addStudent("E970102030405", "S01", "张三");
        addStudent("E2", "S02", "李四");
        m_db->exec("UPDATE QV_STUDENTS_TABLE SET STUDENTS_ORDER_ID = '00100100100002' WHERE "
                   "STUDENTS_RECORD_ID = 'E2'");
        m_db->exec("UPDATE SYS_ID_TABLE SET AUTO_ID = '是' WHERE NAME_ID = '学生学号'");
        open();
        select("001001001");
        QStringList offered;
        whenEditor([&](TEditStudentsForm* editor) {
            // Three added, then the last of them copied.
            for (int i = 0; i < 4; ++i) {
                click(i < 3 ? editor->Button_add : editor->Button_Copy);
                offered << editor->QVDBEdit41->text();
                if (i < 3)
                    typeStudent(editor, offered.last(), QStringLiteral("新生%1").arg(i));
                click(editor->button_save);
                QVERIFY(!editor->ShowDataSet->Editing());
            }
        });
        click(m_form->button_edit);
        QVERIFY2(m_messages->texts().isEmpty(), qPrintable(m_messages->texts().join('\n')));
        QCOMPARE(offered, QStringList({"00001", "00002", "00003", "00004"}));
        QCOMPARE(
            tableText("SELECT GROUP_CONCAT(STUDENTS_ID, ',') FROM (SELECT STUDENTS_ID FROM QV_STUDENTS_TABLE "
                      "WHERE STUDENTS_NAME LIKE '新生%' ORDER BY STUDENTS_ORDER_ID)"),
            QStringLiteral("00001,00002,00003,00004"));
        for (const char* column : {"STUDENTS_ID", "STUDENTS_ORDER_ID", "STUDENTS_RECORD_ID"})
            QCOMPARE(m_db->count(QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT %1) FROM QV_STUDENTS_TABLE")
                                     .arg(QLatin1String(column))),
                     0);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_TABLE"), 6);
    }

    // Another copy of the program saves a student into the class between this one's 增加 and
    // 保存, with the order number this one was given: it is drawn again at the save, and no two
    // students of the class share one.
    void orderNumberTakenMeanwhileIsDrawnAgain() {
        addStudent("E1", "S01", "张三");
        open();
        select("001001001");
        whenEditor([this](TEditStudentsForm* editor) {
            QCOMPARE(editor->QVDBEdit1->text(), QStringLiteral("00100100100002"));
            m_db->exec("INSERT INTO QV_STUDENTS_TABLE (STATUS, STUDENTS_ID, STUDENTS_NAME, YEAR_CLASS_ID, "
                       "STUDENTS_RECORD_ID, STUDENTS_ORDER_ID) VALUES ('未审核', 'S02', '李四', '001001001', "
                       "'E2', '00100100100002')");
            typeStudent(editor, "S03", "王五");
            click(editor->button_save);
            QVERIFY(!editor->ShowDataSet->Editing());
            QCOMPARE(editor->QVDBEdit1->text(), QStringLiteral("00100100100003"));
        });
        click(m_form->button_add);
        QVERIFY2(m_messages->texts().isEmpty(), qPrintable(m_messages->texts().join('\n')));
        QCOMPARE(tableText("SELECT STUDENTS_ORDER_ID FROM QV_STUDENTS_TABLE WHERE STUDENTS_NAME = '王五'"),
                 QStringLiteral("00100100100003"));
    }

    // Two clerks, each in a students window of his own on the one database, add a pupil at once
    // with the option 学生学号 on: both are offered the school's next number, and the second
    // clerk's saves first. A number the program gave and the clerk left is drawn again at the
    // save while any student holds it, in his class or another; a number typed stays under the
    // class's check alone.
    void twoClerksAddPupilsAtOnce_data() {
        QTest::addColumn<QString>("otherClass");
        QTest::addColumn<QString>("typed"); // by both clerks; empty: the number given left
        QTest::addColumn<QString>("mine");  // empty: refused
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<QStringList>("said");
        QTest::newRow("another class, as given") << "001001002"
                                                 << ""
                                                 << "00005"
                                                 << "00004" << QStringList();
        QTest::newRow("the same class, as given") << "001001001"
                                                  << ""
                                                  << "00005"
                                                  << "00004" << QStringList();
        QTest::newRow("another class, typed") << "001001002"
                                              << "00009"
                                              << "00009"
                                              << "00009" << QStringList();
        QTest::newRow("the same class, typed")
            << "001001001"
            << "00009"
            << ""
            << "00009" << QStringList{QStringLiteral("该班级已经有学号为“00009”的学生")};
    }
    void twoClerksAddPupilsAtOnce() {
        QFETCH(QString, otherClass);
        QFETCH(QString, typed);
        QFETCH(QString, mine);
        QFETCH(QString, theirs);
        QFETCH(QStringList, said);
        SchoolFixture::addStudents(*m_db);
        m_db->exec("UPDATE SYS_ID_TABLE SET AUTO_ID = '是' WHERE NAME_ID = '学生学号'");
        open();
        select("001001001");
        answerStartUp({});
        TStudentsForm other(m_main.get());
        other.show();
        SchoolFixture::select(other.Tree(), otherClass);
        QStringList offered;
        whenEditor([&](TEditStudentsForm* mineEditor) {
            offered << mineEditor->QVDBEdit41->text();
            typeStudent(mineEditor, typed.isEmpty() ? offered.last() : typed, QStringLiteral("新生甲"));
            whenEditor([&](TEditStudentsForm* theirEditor) {
                offered << theirEditor->QVDBEdit41->text();
                typeStudent(theirEditor, typed.isEmpty() ? offered.last() : typed, QStringLiteral("新生乙"));
                click(theirEditor->button_save);
                QVERIFY(!theirEditor->ShowDataSet->Editing());
                click(theirEditor->button_close);
            });
            click(other.button_add);
            QApplication::setActiveWindow(mineEditor);
            click(mineEditor->button_save);
            QCOMPARE(mineEditor->ShowDataSet->Editing(), mine.isEmpty());
        });
        click(m_form->button_add);
        QCOMPARE(offered, QStringList({"00004", "00004"}));
        QCOMPARE(m_messages->texts(), said);
        QCOMPARE(tableText("SELECT STUDENTS_ID FROM QV_STUDENTS_TABLE WHERE STUDENTS_NAME = '新生甲'"), mine);
        QCOMPARE(tableText("SELECT STUDENTS_ID FROM QV_STUDENTS_TABLE WHERE STUDENTS_NAME = '新生乙'"),
                 theirs);
    }

    // A copy whose counter has no number left says so and copies nothing: the student number
    // (the option 学生学号 on) or the class's order number.
    void copyWithACounterUsedUp_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("message");
        QTest::newRow("学号") << "STUDENTS_ID"
                              << "99999" << QStringLiteral("学号已经用完，不能再增加新的编号");
        QTest::newRow("序号") << "STUDENTS_ORDER_ID"
                              << "00100100199999" << QStringLiteral("序号已经用完，不能再增加新的编号");
    }
    void copyWithACounterUsedUp() {
        QFETCH(QString, column);
        QFETCH(QString, last);
        QFETCH(QString, message);
        addStudent("E1", "S01", "张三");
        m_db->exec("UPDATE QV_STUDENTS_TABLE SET " + column + " = '" + last + "'");
        m_db->exec("UPDATE SYS_ID_TABLE SET AUTO_ID = '是' WHERE NAME_ID = '学生学号'");
        open();
        select("001001001");
        edit([](TEditStudentsForm* editor) {
            click(editor->Button_Copy);
            QVERIFY(!editor->ShowDataSet->Editing());
            QCOMPARE(editor->ShowDataSet->RecordCount(), 1);
            QVERIFY(editor->Button_Copy->isEnabled());
        });
        QCOMPARE(m_messages->texts(), QStringList({message, QStringLiteral("数据插入错误")}));
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_TABLE"), 1);
    }

    // Another copy of the program deletes the class while a student is added or copied into it:
    // the save says why it is refused, and nothing is stored under the vanished code.
    void saveIntoAClassDeletedMeanwhile_data() {
        QTest::addColumn<bool>("copying");
        QTest::newRow("增加") << false;
        QTest::newRow("复制") << true;
    }
    void saveIntoAClassDeletedMeanwhile() {
        QFETCH(bool, copying);
        addStudent("E1", "S01", "张三");
        open();
        select("001001001");
        edit([this, copying](TEditStudentsForm* editor) {
            click(copying ? editor->Button_Copy : editor->Button_add);
            typeStudent(editor, "S02", "李四");
            m_db->exec("DELETE FROM QV_YEAR_CLASS_TABLE WHERE YEAR_CLASS_ID = '001001001'");
            click(editor->button_save);
            QVERIFY(editor->ShowDataSet->Editing());
            click(editor->button_cancel);
        });
        QCOMPARE(m_messages->texts(),
                 QStringList{QStringLiteral("所选班级已被删除，学生资料不能保存到该班级")});
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_TABLE"), 1);
    }

    // Delete asks; No keeps the row and its photo, Yes removes both.
    void deleteAsksAndRemoves() {
        addStudent("E1", "S01", "张三", ".JPG");
        writeFile(photoFile("E1"), pictureBytes("JPG", Qt::red));
        open();
        select("001001001");
        edit([this](TEditStudentsForm* editor) {
            m_messages->answer({false});
            click(editor->button_delete);
            QVERIFY(m_messages->last().startsWith(QStringLiteral("请确认是否删除")));
            QCOMPARE(editor->ShowDataSet->RecordCount(), 1);
            QVERIFY(QFile::exists(photoFile("E1")));
            m_messages->answer({true});
            click(editor->button_delete);
            QCOMPARE(editor->ShowDataSet->RecordCount(), 0);
        });
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_TABLE"), 0);
        QVERIFY(!QFile::exists(photoFile("E1")));
    }

    // The value list of a "DT" field opens by its button or by Enter while editing, and the
    // choice is written into the field; browsing, Enter moves on without a picker.
    void valueList() {
        m_db->exec("INSERT INTO QV_STUDENTS_TEXT_FIELD2_TABLE (STUDENTS_TEXT_FIELD2) VALUES ('汉'), ('回')");
        addStudent("E1", "S01", "张三");
        open();
        select("001001001");
        edit([this](TEditStudentsForm* editor) {
            TQVDBComboEdit* nation = editor->QVDBComboEdit_STUDENTS_TEXT_FIELD[1];
            nation->setFocus();
            QTest::keyClick(nation, Qt::Key_Return);
            QVERIFY(editor->focusWidget() != nation);

            click(editor->button_edit);
            QString caption;
            WhenModal<TSelectEditForm>([&caption](TSelectEditForm* picker) {
                caption = picker->windowTitle();
                picker->Query->Last();
                click(picker->button_Ok);
            });
            click(nation->Button());
            QCOMPARE(caption, QStringLiteral("民族数据选择编辑窗口"));
            QCOMPARE(editor->ShowDataSet->FieldByName("STUDENTS_TEXT_FIELD2")->AsString(),
                     QStringLiteral("汉"));
            QCOMPARE(nation->text(), QStringLiteral("汉"));

            // Enter in a control that holds a value opens the picker again; closed without a
            // choice, the focus stays (Enter answers "stay") and the field is kept.
            WhenModal<TSelectEditForm>([](TSelectEditForm* picker) { click(picker->button_close); });
            bool stay = false;
            nation->OnSelect(stay);
            QVERIFY(stay);
            QCOMPARE(editor->ShowDataSet->FieldByName("STUDENTS_TEXT_FIELD2")->AsString(),
                     QStringLiteral("汉"));
            click(editor->button_save);
        });
        QCOMPARE(tableText("SELECT STUDENTS_TEXT_FIELD2 FROM QV_STUDENTS_TABLE"), QStringLiteral("汉"));
    }

    // Dates by button (preset from the control, or today) and by Enter in an empty control.
    void dates() {
        QVClock::setSource([] { return QDateTime(QDate(2026, 9, 1), QTime(8, 0)); });
        addStudent("E1", "S01", "张三");
        open();
        select("001001001");
        edit([](TEditStudentsForm* editor) {
            TQVDBComboEdit* birthday = editor->QVDBComboEdit_STUDENTS_BIRTHDAY;
            // Browsing: no dialog.
            QVERIFY(!datePickerOpens(birthday));

            click(editor->button_edit);
            QDate preset;
            WhenModal<TDateForm>([&preset](TDateForm* dialog) {
                preset = dialog->Calendar->selectedDate();
                dialog->Calendar->setSelectedDate(QDate(2015, 4, 3));
                click(dialog->button_ok);
            });
            click(birthday->Button());
            QCOMPARE(preset, QDate(2026, 9, 1));
            QCOMPARE(editor->ShowDataSet->FieldByName("STUDENTS_BIRTHDAY")->AsString(),
                     QStringLiteral("2015-04-03"));

            // Enter in a filled date control moves on without the dialog.
            QApplication::setActiveWindow(editor);
            birthday->setFocus();
            QTest::keyClick(birthday, Qt::Key_Return);
            QVERIFY(editor->focusWidget() != birthday);

            // Emptied, Enter opens it; closed without a date the focus stays, with a date it moves on.
            editor->ShowDataSet->FieldByName("STUDENTS_BIRTHDAY")->SetAsString(QString());
            WhenModal<TDateForm>([](TDateForm* dialog) { click(dialog->button_close); });
            bool stay = false;
            birthday->OnSelect(stay);
            QVERIFY(stay);
            WhenModal<TDateForm>([](TDateForm* dialog) {
                dialog->Calendar->setSelectedDate(QDate(2016, 2, 29));
                click(dialog->button_ok);
            });
            birthday->OnSelect(stay);
            QVERIFY(!stay);
            QCOMPARE(editor->ShowDataSet->FieldByName("STUDENTS_BIRTHDAY")->AsString(),
                     QStringLiteral("2016-02-29"));
        });
    }

    // Loading: the file's upper-case extension is stored and the photo file replaced whole;
    // export copies it out and says where.
    void loadAndExportPhoto() {
        addStudent("E1", "S01", "张三");
        const QString first = m_files.filePath("first.jpg");
        const QString second = m_files.filePath("second.Bmp");
        writeFile(first, pictureBytes("JPG", Qt::red));
        writeFile(second, pictureBytes("BMP", Qt::blue));
        open();
        select("001001001");
        edit([&](TEditStudentsForm* editor) {
            whenChoice(1, [first] { TypeFileWhenAsked(first); });
            click(editor->button_photo);
            QCOMPARE(readFile(photoFile("E1")), readFile(first));
            QCOMPARE(tableText("SELECT STUDENTS_PICTURE FROM QV_STUDENTS_TABLE"), QStringLiteral(".JPG"));
            QVERIFY(editor->Image->isVisible());
            QVERIFY(!editor->ShowDataSet->Editing());

            whenChoice(1, [second] { TypeFileWhenAsked(second); });
            click(editor->button_photo);
            QCOMPARE(readFile(photoFile("E1")), readFile(second));
            QCOMPARE(tableText("SELECT STUDENTS_PICTURE FROM QV_STUDENTS_TABLE"), QStringLiteral(".BMP"));

            const QString target = m_files.filePath("exported.bmp");
            QString offered;
            whenChoice(3, [&] {
                WhenModal<QFileDialog>([&](QFileDialog* dialog) {
                    offered = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
                    dialog->findChild<QLineEdit*>("fileNameEdit")->setText(target);
                    QTest::keyClick(dialog->findChild<QLineEdit*>("fileNameEdit"), Qt::Key_Return);
                });
            });
            click(editor->button_photo);
            QCOMPARE(offered, QStringLiteral("张三.BMP"));
            QCOMPARE(m_messages->last(), QStringLiteral("图片成功导出到：") + target);
            QCOMPARE(readFile(target), readFile(second));

            // An export that cannot be written says so, with the file and the system's reason, and
            // leaves the file there as it was (here no file may grow, as on a full disk).
            const QString unwritable = m_files.filePath(QString(250, QLatin1Char('x')));
            writeFile(unwritable, "old");
            whenChoice(3, [&] { TypeFileWhenAsked(unwritable); });
            {
                const FileSizeLimit noRoom(0);
                click(editor->button_photo);
            }
            QCOMPARE(m_messages->last(),
                     "图片成功导出错误\r\n不能写入 " + unwritable + "：文件超过了系统允许的大小");
            QCOMPARE(readFile(unwritable), QByteArray("old"));
        });
    }

    // The photo's file dialog offers the kinds the editor shows and starts in the home folder,
    // then in the folder last chosen from, never in the working folder; a file of another kind,
    // or one that does not decode as its kind, is refused before anything is stored.
    // The refusal names the file and why.
    void photoOfAKindNeverShown_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QString taken = QStringLiteral("只能是 JPEG 或 BMP 图片（扩展名 .JPG、.JPEG 或 .BMP）");
        const QByteArray png = pictureBytes("PNG", Qt::red);
        const QByteArray jpeg = PhonePhoto::Jpeg(6);
        QTest::newRow("png") << "photo.png" << png << QString(taken + "，不能是 .PNG 文件");
        QTest::newRow("png under another name")
            << "photo.gif" << png << QString(taken + "，不能是 .GIF 文件");
        QTest::newRow("png named as a jpeg") << "photo.jpg" << png << "文件的内容是 PNG 图片，不是 JPEG 图片";
        QTest::newRow("no extension")
            << "photo" << pictureBytes("JPG", Qt::red) << QString("文件名没有扩展名，" + taken);
        QTest::newRow("empty") << "photo.jpg" << QByteArray() << "文件是空的（0 字节），没有图片";
        QTest::newRow("jpeg cut short") << "photo.jpg" << jpeg.left(jpeg.size() / 2)
                                        << "图片不完整：文件在图片结束之前就断了（可能没有复制或下载完整）";
    }
    void photoOfAKindNeverShown() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        addStudent("E1", "S01", "张三");
        const QString chosen = m_files.filePath(name);
        writeFile(chosen, bytes);
        open();
        select("001001001");
        QStringList filters;
        QString firstFolder;
        QString nextFolder;
        edit([&](TEditStudentsForm* editor) {
            whenChoice(1, [&] {
                WhenModal<QFileDialog>([&](QFileDialog* dialog) {
                    filters = dialog->nameFilters();
                    firstFolder = dialog->directory().absolutePath();
                    dialog->findChild<QLineEdit*>("fileNameEdit")->setText(chosen);
                    QTest::keyClick(dialog->findChild<QLineEdit*>("fileNameEdit"), Qt::Key_Return);
                });
            });
            click(editor->button_photo);
            QCOMPARE(m_messages->last(),
                     QStringLiteral("照片文件装载过程发生错误\r\n照片文件：") + chosen + "\r\n" + reason);
            QVERIFY(!editor->Image->isVisible());
            QVERIFY(!editor->ShowDataSet->Editing());
            whenChoice(1, [&] {
                WhenModal<QFileDialog>([&](QFileDialog* dialog) {
                    nextFolder = dialog->directory().absolutePath();
                    dialog->reject();
                });
            });
            click(editor->button_photo);
        });
        QCOMPARE(filters, QStringList{"BMP JPG JPEG (*.BMP *.JPG *.JPEG *.bmp *.jpg *.jpeg)"});
        QVERIFY2(firstFolder != QDir::currentPath(), qPrintable(firstFolder));
        QCOMPARE(nextFolder, QDir(m_files.path()).absolutePath());
        QCOMPARE(tableText("SELECT STUDENTS_PICTURE FROM QV_STUDENTS_TABLE"), QString());
        QVERIFY(!QFile::exists(photoFile("E1")));
        QCOMPARE(QDir(m_db->dataFolder() + "/DataFile").entryList(QDir::Files), QStringList());
    }

    // A phone's upright photograph, its pixels lying 800 by 600 and the file saying to turn them
    // a quarter to the right, stands upright in the editor, stored and loaded.
    void phonePhotographStandsUpright() {
        addStudent("E1", "S01", "张三", ".JPG");
        writeFile(photoFile("E1"), PhonePhoto::Jpeg(6));
        const QString chosen = m_files.filePath("phone.jpg");
        writeFile(chosen, PhonePhoto::Jpeg(8));
        open();
        select("001001001");
        edit([&](TEditStudentsForm* editor) {
            QCOMPARE(PhonePhoto::Stands(editor->Image->pixmap().toImage()),
                     QStringLiteral("portrait red:TR green:BR"));
            whenChoice(1, [chosen] { TypeFileWhenAsked(chosen); });
            click(editor->button_photo);
            QCOMPARE(PhonePhoto::Stands(editor->Image->pixmap().toImage()),
                     QStringLiteral("portrait red:BL green:TL"));
        });
        QCOMPARE(m_messages->texts(), QStringList());
    }

    // A copy into the attachment folder that fails leaves the student's photo as it was.
    void failedLoadKeepsThePhoto() {
        // A record identifier so long that no file can be written beside its photo file.
        const QString id = "E" + QString(249, QLatin1Char('7'));
        addStudent(id, "S01", "张三", ".JPG");
        writeFile(photoFile(id), pictureBytes("JPG", Qt::red));
        const QByteArray old = readFile(photoFile(id));
        const QString chosen = m_files.filePath("new.bmp");
        writeFile(chosen, pictureBytes("BMP", Qt::blue));
        open();
        select("001001001");
        edit([&](TEditStudentsForm* editor) {
            whenChoice(1, [chosen] { TypeFileWhenAsked(chosen); });
            click(editor->button_photo);
            QVERIFY2(m_messages->last().startsWith("照片文件转存过程发生错误\r\n照片文件：" + chosen +
                                                   "\r\n不能写入 " + m_db->dataFolder() + "/DataFile/" + id),
                     qPrintable(m_messages->last()));
        });
        QCOMPARE(readFile(photoFile(id)), old);
        QCOMPARE(tableText("SELECT STUDENTS_PICTURE FROM QV_STUDENTS_TABLE"), QStringLiteral(".JPG"));
    }

    // A row that cannot be saved keeps the old photograph whole, under the kind the row still
    // names, and leaves no copy of the new picture behind in the attachment folder.
    void failedSaveKeepsThePhoto() {
        addStudent("E1", "S01", "张三", ".JPG");
        writeFile(photoFile("E1"), pictureBytes("JPG", Qt::red));
        const QByteArray old = readFile(photoFile("E1"));
        const QString chosen = m_files.filePath("new.bmp");
        writeFile(chosen, pictureBytes("BMP", Qt::blue));
        m_db->database().exec(
            "CREATE TRIGGER refuse_pictures BEFORE UPDATE OF STUDENTS_PICTURE ON QV_STUDENTS_TABLE "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        open();
        select("001001001");
        edit([&](TEditStudentsForm* editor) {
            whenChoice(1, [chosen] { TypeFileWhenAsked(chosen); });
            click(editor->button_photo);
            QCOMPARE(m_messages->last(),
                     "照片文件转存过程发生错误\r\n照片文件：" + chosen + "\r\n记录不能保存，照片没有改动");
            QVERIFY(!editor->ShowDataSet->Editing());
            QCOMPARE(editor->ShowDataSet->FieldByName("STUDENTS_PICTURE")->AsString(),
                     QStringLiteral(".JPG"));
        });
        QCOMPARE(readFile(photoFile("E1")), old);
        QCOMPARE(tableText("SELECT STUDENTS_PICTURE FROM QV_STUDENTS_TABLE"), QStringLiteral(".JPG"));
        QCOMPARE(QDir(m_db->dataFolder() + "/DataFile").entryList(QDir::Files), QStringList({"E1"}));
    }

    // Deleting the photo empties the column in a pending edit; the file goes only with the
    // save, and a cancel brings the photo back.
    void deletePhotoThenCancelOrSave() {
        addStudent("E1", "S01", "张三", ".JPG");
        writeFile(photoFile("E1"), pictureBytes("JPG", Qt::red));
        open();
        select("001001001");
        edit([this](TEditStudentsForm* editor) {
            m_messages->answer({true});
            whenChoice(2);
            click(editor->button_photo);
            QVERIFY(m_messages->last().startsWith(QStringLiteral("是否删除照片")));
            QCOMPARE(editor->ShowDataSet->State(), TDataSetState::dsEdit);
            QVERIFY(!editor->Image->isVisible());
            QVERIFY(QFile::exists(photoFile("E1")));
            click(editor->button_cancel);
            QCOMPARE(editor->ShowDataSet->FieldByName("STUDENTS_PICTURE")->AsString(),
                     QStringLiteral(".JPG"));
            QVERIFY(editor->Image->isVisible());
            QVERIFY(QFile::exists(photoFile("E1")));

            m_messages->answer({true});
            whenChoice(2);
            click(editor->button_photo);
            click(editor->button_save);
            QVERIFY(!editor->ShowDataSet->Editing());
        });
        QVERIFY(!QFile::exists(photoFile("E1")));
        QCOMPARE(tableText("SELECT STUDENTS_PICTURE FROM QV_STUDENTS_TABLE"), QString());
    }

    // Walking to a student whose photo file is missing prompts and shows no picture, never the
    // one of the student before; without the add right the photo button exports at once.
    void missingPhotoFileAndExportWithoutRights() {
        addStudent("E1", "S01", "张三", ".JPG");
        addStudent("E2", "S02", "李四", ".JPG");
        writeFile(photoFile("E1"), pictureBytes("JPG", Qt::red));
        open();
        select("001001001");
        m_form->Query->First();
        edit([this](TEditStudentsForm* editor) {
            QVERIFY(editor->Image->isVisible());
            click(editor->button1_next);
            QCOMPARE(m_messages->last(), QStringLiteral("学生名称:李四\r\n该学生的照片文件不存在"));
            QVERIFY(!editor->Image->isVisible());
            QVERIFY(editor->Image->pixmap().isNull());

            editor->Rights.Add = false;
            TypeFileWhenAsked(m_files.filePath("李四.JPG"));
            click(editor->button_photo);
            QCOMPARE(m_messages->last(), QStringLiteral("\"E2\"图片文件不存在"));
        });
    }
};

QV_TEST_QVAPP_MAIN(TestEditStudentsForm)
#include "tst_editstudentsform.moc"
