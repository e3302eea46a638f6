#include "staff/EditEmployeeFormUnit.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestMain.h"

#include "framework/QVApplication.h"
#include "framework/QVClock.h"
#include "framework/QVEditUnit.h"
#include "framework/QVNDBGrid.h"
#include "framework/SelectDateUnit.h"
#include "platform/db/TDatabase.h"
#include "records/slots/SlotLayoutApplier.h"
#include "staff/SelectDeptFormUnit.h"
#include "staff/StaffWindows.h"
#include "tests/staff/EmployeeFixture.h"
#include "tests/support/ChoiceAnswer.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestInput.h"
#include "windowkit/choose/SelectEditFormUnit.h"
#include "windowkit/forms/QV3DLABELUnit.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

// The staff record editor as the staff register opens it: laid out from the staff catalogue,
// members added, refused, copied, moved to another department and walked on the register's own
// list, the pickers behind dates and value lists, and the member's photograph.

using namespace EmployeeFixture;
using SchoolFixture::pictureBytes;
using SchoolFixture::readFile;
using SchoolFixture::writeFile;

using ChoiceAnswer::whenChoice;

namespace {

void typeMember(TEditEmployeeForm* editor, const QString& number, const QString& name) {
    for (const auto& [edit, text] :
         {std::pair{editor->QVDBEdit41, number}, std::pair{editor->QVDBEdit5, name}}) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        if (!text.isEmpty())
            TestInput::typeText(edit, text);
    }
}

QString stateName(const TQVQuery* query) {
    switch (query->State()) {
    case TDataSetState::dsInsert:
        return QStringLiteral("insert");
    case TDataSetState::dsEdit:
        return QStringLiteral("edit");
    default:
        return QStringLiteral("browse");
    }
}

} // namespace

class TestEditEmployeeForm : public QObject, RegisterTest {
    Q_OBJECT

    QTemporaryDir m_files;

    QString cell(const QString& sql) const { return m_db->value(sql).toString(); }
    QString photoFile(const QString& recordId) const { return m_db->databaseFolder() + "/" + recordId; }

    // The register on a department with a member current, and the editor opened by a command.
    void openOn(const QString& department, const QString& member, QAbstractButton* command(TEmployeeForm&),
                const Drive& drive) {
        TEmployeeForm& form = open();
        select(department);
        if (!member.isEmpty())
            goTo(form, member);
        bool shown = false;
        whenEditor(drive, &shown);
        if (QAbstractButton* button = command(form))
            click(button);
        else
            form.Grid()->OnDblClick();
        QVERIFY(shown);
    }
    static QAbstractButton* adding(TEmployeeForm& form) { return form.button_add; }
    static QAbstractButton* editing(TEmployeeForm& form) { return form.button_edit; }
    static QAbstractButton* browsing(TEmployeeForm&) { return nullptr; }

private Q_SLOTS:
    void init() {
        openSchool();
        grantStaff(*m_db);
        RegisterStaffWindows();
    }
    void cleanup() { closeSchool(); }

    // Add, edit and a double click open the editor in their states, with the department title
    // and the focus where the user types first.
    void openings_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("number");
        QTest::newRow("add") << "add"
                             << "insert"
                             << "教务处语文组"
                             << "";
        QTest::newRow("edit") << "edit"
                              << "edit"
                              << "教务处 语文组"
                              << "T03";
        QTest::newRow("double click") << "browse"
                                      << "browse"
                                      << "教务处 语文组"
                                      << "T03";
    }
    void openings() {
        QFETCH(QString, command);
        QFETCH(QString, state);
        QFETCH(QString, title);
        QFETCH(QString, number);
        auto opener = command == "add" ? adding : command == "edit" ? editing : browsing;
        openOn("001001", "E01", opener, [&](TEditEmployeeForm* editor) {
            QCOMPARE(editor->windowTitle(), QStringLiteral("员工资料录入编辑窗口"));
            // Fifty pixels below the top of the register it serves.
            QCOMPARE(editor->y(), editor->parentWidget()->window()->y() + 50);
            QCOMPARE(stateName(editor->ShowDataSet), state);
            QCOMPARE(editor->Label2400->Caption(), title);
            QCOMPARE(editor->QVDBEdit41->text(), number);
            QCOMPARE(editor->ShowDataSet->FieldByName("COMPANY_ID")->AsString(), QStringLiteral("001001"));
            if (state != "browse")
                QCOMPARE(QApplication::focusWidget(), editor->QVDBEdit41);
            // The copy and the photo wait for a saved record; the department for an edit.
            QCOMPARE(editor->Button_Copy->isEnabled(), state == "browse");
            QCOMPARE(editor->button_photo->isEnabled(), state == "browse");
            QCOMPARE(editor->Button_Type->isEnabled(), state != "browse");
        });
    }

    // A member added and saved: in the register's department, numbered on, stamped with the
    // clerk; with the option 教师编号 the staff number is the next one.
    void addSaves_data() {
        QTest::addColumn<bool>("numbered");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("typed number") << false << "T08"
                                      << "T08";
        QTest::newRow("numbered by the option") << true << ""
                                                << "00013";
    }
    void addSaves() {
        QFETCH(bool, numbered);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        if (numbered) {
            m_db->exec("INSERT OR REPLACE INTO SYS_ID_TABLE (NAME_ID, AUTO_ID) VALUES ('教师编号', '是')");
            m_db->exec("UPDATE QV_EMPLOYEE_TABLE SET EMPLOYEE_ID = '00012' WHERE EMPLOYEE_RECORD_ID = 'E01'");
            m_db->exec(
                "UPDATE QV_EMPLOYEE_TABLE SET EMPLOYEE_ID = '00003' WHERE EMPLOYEE_RECORD_ID <> 'E01'");
        }
        MessageRecorder messages;
        openOn("003", {}, adding, [&](TEditEmployeeForm* editor) {
            QCOMPARE(editor->QVDBEdit41->text(), numbered ? stored : QString());
            typeMember(editor, numbered ? editor->QVDBEdit41->text() : typed, QStringLiteral("郑十"));
            click(editor->button_save);
            QCOMPARE(stateName(editor->ShowDataSet), QStringLiteral("browse"));
        });
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('\n')));
        QCOMPARE(cell("SELECT EMPLOYEE_ID || ' ' || COMPANY_ID || ' ' || CREATE_NAME || ' ' || EMPLOYEE_TYPE "
                      "FROM QV_EMPLOYEE_TABLE WHERE EMPLOYEE_NAME = '郑十'"),
                 stored + QStringLiteral(" 003 教务员 在职教师"));
        QCOMPARE(m_form->Query->FieldByName("EMPLOYEE_NAME")->AsString(), QStringLiteral("郑十"));
    }

    // The stamps are those of the save that writes the member: a member added or edited before
    // midnight and saved after it takes the day of the save, the register's own check of the
    // department before the write notwithstanding.
    void stampsOfTheSave_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("stamps");
        QTest::newRow("added") << "add"
                               << "CREATE_NAME || ' ' || CREATE_DATE";
        QTest::newRow("edited") << "edit"
                                << "EDIT_NAME || ' ' || EDIT_DATE";
    }
    void stampsOfTheSave() {
        QFETCH(QString, command);
        QFETCH(QString, stamps);
        QVClock::setSource([] { return QDateTime(QDate(2026, 3, 2), QTime(23, 59)); });
        const bool add = command == "add";
        openOn("001001", "E01", add ? adding : editing, [add](TEditEmployeeForm* editor) {
            if (add)
                typeMember(editor, QStringLiteral("T08"), QStringLiteral("郑十"));
            QVClock::setSource([] { return QDateTime(QDate(2026, 3, 3), QTime(0, 1)); });
            click(editor->button_save);
            QCOMPARE(stateName(editor->ShowDataSet), QStringLiteral("browse"));
        });
        QCOMPARE(cell(QStringLiteral("SELECT %1 FROM QV_EMPLOYEE_TABLE WHERE EMPLOYEE_ID = '%2'")
                          .arg(stamps, add ? QStringLiteral("T08") : QStringLiteral("T03"))),
                 QStringLiteral("教务员 2026-03-03"));
    }

    // A save the editor refuses keeps the new member in insert state with nothing written: an
    // empty or blank staff number or name (the catalogue's caption after "必须输入"), and a staff
    // number already given (the register's check, which points at this editor's number).
    void saveRefusals_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no number") << ""
                                   << "郑十"
                                   << "必须输入教师编号"
                                   << "QVDBEdit41";
        QTest::newRow("blank number") << "   "
                                      << "郑十"
                                      << "必须输入教师编号"
                                      << "QVDBEdit41";
        QTest::newRow("blank name") << "T08"
                                    << "  "
                                    << "必须输入教师姓名"
                                    << "QVDBEdit5";
        QTest::newRow("number given") << "T03"
                                      << "郑十"
                                      << "教师编号重复"
                                      << "QVDBEdit41";
    }
    void saveRefusals() {
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        const int before = m_db->count("SELECT COUNT(*) FROM QV_EMPLOYEE_TABLE");
        MessageRecorder messages;
        openOn("003", {}, adding, [&](TEditEmployeeForm* editor) {
            typeMember(editor, number, name);
            editor->button_cancel->setFocus();
            click(editor->button_save);
            QCOMPARE(messages.last(), message);
            QCOMPARE(stateName(editor->ShowDataSet), QStringLiteral("insert"));
            QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        });
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_EMPLOYEE_TABLE"), before);
        // The register's check no longer points into the closed editor.
        for (const TCheckData& check : m_form->Query->CheckData())
            QVERIFY(!check.FocusControl);
    }

    // The staff number and the identity card are compared and stored without the blanks round
    // them, typed or stored by an earlier version: one held by another member is refused (and
    // nothing written) whichever side has the blanks, a new one is stored bare, and a member
    // stored with blanks is no duplicate of itself when edited.
    void numbersWithoutBlanks_data() {
        QTest::addColumn<QString>("member"); // the one edited; none: a member is added
        QTest::addColumn<QString>("stored"); // what an earlier version stored: "column = 'value'"
        QTest::addColumn<QString>("number"); // typed; none: left as shown
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("message"); // none: saved
        QTest::addColumn<QString>("saved");   // the saved member's number and card
        QTest::newRow("number typed with a blank after it") << ""
                                                            << ""
                                                            << "T01 "
                                                            << ""
                                                            << "教师编号重复"
                                                            << "";
        QTest::newRow("number typed with a full-width blank after it")
            << ""
            << "" << QStringLiteral("T01\u3000") << ""
            << "教师编号重复"
            << "";
        QTest::newRow("number stored with a blank after it") << ""
                                                             << "EMPLOYEE_ID = 'T01 '"
                                                             << "T01"
                                                             << ""
                                                             << "教师编号重复"
                                                             << "";
        QTest::newRow("card typed between blanks") << ""
                                                   << "EMPLOYEE_CARD_ID = '320101198003150011'"
                                                   << "T08"
                                                   << " 320101198003150011 "
                                                   << "身份证号重复"
                                                   << "";
        QTest::newRow("card stored with a blank before it") << ""
                                                            << "EMPLOYEE_CARD_ID = ' 320101198003150011'"
                                                            << "T08"
                                                            << "320101198003150011"
                                                            << "身份证号重复"
                                                            << "";
        QTest::newRow("new number and card between blanks") << ""
                                                            << ""
                                                            << " T08 "
                                                            << " 320101199001010022 "
                                                            << ""
                                                            << "T08|320101199001010022";
        QTest::newRow("own number and card stored with blanks")
            << "E02"
            << "EMPLOYEE_ID = 'T01 ', EMPLOYEE_CARD_ID = '320101198003150011 '"
            << ""
            << ""
            << ""
            << "T01|320101198003150011";
    }
    void numbersWithoutBlanks() {
        QFETCH(QString, member);
        QFETCH(QString, stored);
        QFETCH(QString, number);
        QFETCH(QString, card);
        QFETCH(QString, message);
        QFETCH(QString, saved);
        if (!stored.isEmpty())
            m_db->exec("UPDATE QV_EMPLOYEE_TABLE SET " + stored + " WHERE EMPLOYEE_RECORD_ID = 'E02'");
        const QString rows = "SELECT GROUP_CONCAT(EMPLOYEE_RECORD_ID || EMPLOYEE_ID || EMPLOYEE_NAME || "
                             "COALESCE(EMPLOYEE_CARD_ID, ''), ',') FROM (SELECT * FROM QV_EMPLOYEE_TABLE "
                             "ORDER BY EMPLOYEE_RECORD_ID)";
        const QString before = cell(rows);
        MessageRecorder messages;
        const bool add = member.isEmpty();
        openOn(add ? "003" : "001002", member, add ? adding : editing, [&](TEditEmployeeForm* editor) {
            typeMember(editor, number.isEmpty() ? editor->QVDBEdit41->text() : number,
                       QStringLiteral("郑十"));
            if (!card.isEmpty()) {
                auto* cardEdit = editor->findChild<QLineEdit*>(QStringLiteral("QVDBEdit_EMPLOYEE_CARD_ID"));
                QVERIFY(cardEdit);
                cardEdit->setFocus();
                cardEdit->selectAll();
                TestInput::typeText(cardEdit, card);
            }
            click(editor->button_save);
            if (message.isEmpty()) {
                QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('\n')));
                QCOMPARE(stateName(editor->ShowDataSet), QStringLiteral("browse"));
            } else {
                QCOMPARE(messages.last(), message);
                QCOMPARE(stateName(editor->ShowDataSet), QStringLiteral("insert"));
                QCOMPARE(cell(rows), before);
            }
        });
        if (!saved.isEmpty())
            QCOMPARE(cell("SELECT EMPLOYEE_ID || '|' || EMPLOYEE_CARD_ID FROM QV_EMPLOYEE_TABLE WHERE "
                          "EMPLOYEE_NAME = '郑十'"),
                     saved);
    }

    // A copy is written at once through the editor's own checks: the member's fields, department
    // and state, new identifiers, the clerk as its creator, no photograph. A number, name or card
    // another member holds keeps it out of the table, with the editor's message, until the clerk
    // corrects it and saves: no copy stores a duplicate. Two copies in one second still get two
    // record identifiers. With the option 教师编号 each copy takes the next staff number, as an
    // added member does, and only the name holds it back.
    void copy_data() {
        QTest::addColumn<bool>("numbered");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QStringList>("numbers"); // each copy's, as offered or typed
        QTest::newRow("numbers typed") << false << "教师编号重复" << QStringList{"T08", "T09"};
        QTest::newRow("numbered by the option") << true << "教师姓名重复" << QStringList{"00008", "00009"};
    }
    void copy() {
        QFETCH(bool, numbered);
        QFETCH(QString, refusal);
        QFETCH(QStringList, numbers);
        if (numbered) {
            m_db->exec("INSERT OR REPLACE INTO SYS_ID_TABLE (NAME_ID, AUTO_ID) VALUES ('教师编号', '是')");
            m_db->exec("UPDATE QV_EMPLOYEE_TABLE SET EMPLOYEE_ID = '000' || substr(EMPLOYEE_ID, 2)");
        }
        m_db->exec("UPDATE QV_EMPLOYEE_TABLE SET EMPLOYEE_CARD_ID = '320101198003150011', "
                   "EMPLOYEE_PICTURE = '.JPG', EDIT_NAME = '前任' WHERE EMPLOYEE_RECORD_ID = 'E01'");
        writeFile(photoFile("E01"), pictureBytes("JPG"));
        MessageRecorder messages;
        openOn("001001", "E01", browsing, [&](TEditEmployeeForm* editor) {
            QVERIFY(editor->Image->isVisible());
            for (int i = 0; i < 2; ++i) {
                if (i > 0)
                    m_form->Query->Locate("EMPLOYEE_RECORD_ID", "E01");
                click(editor->Button_Copy);
                QCOMPARE(messages.last(), refusal);
                QCOMPARE(stateName(editor->ShowDataSet), QStringLiteral("insert"));
                QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_EMPLOYEE_TABLE"), 7 + i);
                QVERIFY(!editor->Image->isVisible());
                QCOMPARE(editor->ShowDataSet->FieldByName("EMPLOYEE_CARD_ID")->AsString(),
                         QStringLiteral("320101198003150011"));
                // The clerk gives the copy a number and name of its own, and takes the card away.
                typeMember(editor, numbered ? editor->QVDBEdit41->text() : numbers.at(i),
                           QStringLiteral("张三%1").arg(i + 2));
                auto* card = editor->findChild<QLineEdit*>(QStringLiteral("QVDBEdit_EMPLOYEE_CARD_ID"));
                QVERIFY(card);
                card->setFocus();
                card->selectAll();
                QTest::keyClick(card, Qt::Key_Delete);
                messages.clear();
                click(editor->button_save);
                QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('\n')));
                QCOMPARE(stateName(editor->ShowDataSet), QStringLiteral("browse"));
            }
        });
        QSqlQuery rows = m_db->database().exec(
            "SELECT EMPLOYEE_ID, EMPLOYEE_NAME, COALESCE(EMPLOYEE_CARD_ID, ''), COMPANY_ID, EMPLOYEE_TYPE, "
            "EMPLOYEE_BIRTHDAY, COALESCE(EMPLOYEE_PICTURE, ''), CREATE_NAME, CREATE_DATE, EDIT_NAME, "
            "EMPLOYEE_RECORD_ID, EMPLOYEE_ORDER_ID "
            "FROM QV_EMPLOYEE_TABLE WHERE EMPLOYEE_RECORD_ID NOT LIKE 'E0_' ORDER BY EMPLOYEE_ORDER_ID");
        QStringList ids;
        for (int i = 0; i < 2; ++i) {
            QVERIFY(rows.next());
            QCOMPARE(rows.value(0).toString(), numbers.at(i));
            QCOMPARE(rows.value(1).toString(), QStringLiteral("张三%1").arg(i + 2));
            QCOMPARE(rows.value(2).toString(), QString());
            QCOMPARE(rows.value(3).toString(), QStringLiteral("001001"));
            QCOMPARE(rows.value(4).toString(), QStringLiteral("在职教师"));
            QCOMPARE(rows.value(5).toString(), QStringLiteral("1980-03-15"));
            QCOMPARE(rows.value(6).toString(), QString());
            QCOMPARE(rows.value(7).toString(), QStringLiteral("教务员"));
            QCOMPARE(rows.value(8).toString(), QStringLiteral("2026-03-02"));
            QCOMPARE(rows.value(9).toString(), QStringLiteral("前任"));
            QCOMPARE(rows.value(11).toString(), QStringLiteral("0000%1").arg(8 + i));
            ids << rows.value(10).toString();
            QVERIFY2(ids.last().startsWith('E') && ids.last().size() == 13, qPrintable(ids.last()));
        }
        QVERIFY(!rows.next());
        QVERIFY(ids.at(0) != ids.at(1));
        QCOMPARE(m_db->count("SELECT COUNT(*) - COUNT(DISTINCT EMPLOYEE_ID) FROM QV_EMPLOYEE_TABLE"), 0);
        // A following edit is the user's own again: stamped.
        m_form->Query->EditRecord();
        QCOMPARE(m_form->Query->FieldByName("EDIT_NAME")->AsString(), QStringLiteral("教务员"));
        m_form->Query->CancelRecord();
    }

    // Members numbered by hand in a shape of their own (T01 to T07), then the option 教师编号:
    // each member added, and the copy, takes a number of the counter's own that nobody holds,
    // and none of them is refused for its number.
    void automaticNumbersPassOverTypedOnes() {
        m_db->exec("INSERT OR REPLACE INTO SYS_ID_TABLE (NAME_ID, AUTO_ID) VALUES ('教师编号', '是')");
        MessageRecorder messages;
        QStringList offered;
        openOn("003", "", adding, [&](TEditEmployeeForm* editor) {
            for (int i = 0; i < 3; ++i) {
                if (i > 0)
                    click(editor->Button_add);
                offered << editor->QVDBEdit41->text();
                typeMember(editor, offered.last(), QStringLiteral("新教师%1").arg(i));
                click(editor->button_save);
                QCOMPARE(stateName(editor->ShowDataSet), QStringLiteral("browse"));
            }
            // The copy bears its source's name, which holds it back until it has its own.
            click(editor->Button_Copy);
            QCOMPARE(messages.texts(), QStringList{QStringLiteral("教师姓名重复")});
            offered << editor->QVDBEdit41->text();
            typeMember(editor, offered.last(), QStringLiteral("新教师3"));
            click(editor->button_save);
            QCOMPARE(stateName(editor->ShowDataSet), QStringLiteral("browse"));
        });
        QCOMPARE(offered, QStringList({"00001", "00002", "00003", "00004"}));
        QCOMPARE(cell("SELECT GROUP_CONCAT(EMPLOYEE_ID, ',') FROM (SELECT EMPLOYEE_ID FROM QV_EMPLOYEE_TABLE "
                      "WHERE EMPLOYEE_NAME LIKE '新教师%' ORDER BY EMPLOYEE_ORDER_ID)"),
                 QStringLiteral("00001,00002,00003,00004"));
        for (const char* column : {"EMPLOYEE_ID", "EMPLOYEE_ORDER_ID", "EMPLOYEE_RECORD_ID"})
            QCOMPARE(m_db->count(QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT %1) FROM QV_EMPLOYEE_TABLE")
                                     .arg(QLatin1String(column))),
                     0);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_EMPLOYEE_TABLE"), 11);
    }

    // A copy whose counter has no number left says so and copies nothing: the staff number
    // (the option 教师编号 on) or the order number.
    void copyWithACounterUsedUp_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("message");
        QTest::newRow("教师编号") << "EMPLOYEE_ID" << QStringLiteral("教师编号已经用完，不能再增加新的编号");
        QTest::newRow("序号") << "EMPLOYEE_ORDER_ID" << QStringLiteral("序号已经用完，不能再增加新的编号");
    }
    void copyWithACounterUsedUp() {
        QFETCH(QString, column);
        QFETCH(QString, message);
        m_db->exec("INSERT OR REPLACE INTO SYS_ID_TABLE (NAME_ID, AUTO_ID) VALUES ('教师编号', '是')");
        m_db->exec("UPDATE QV_EMPLOYEE_TABLE SET " + column + " = '99999' WHERE EMPLOYEE_RECORD_ID = 'E07'");
        MessageRecorder messages;
        openOn("001001", "E01", browsing, [&](TEditEmployeeForm* editor) {
            click(editor->Button_Copy);
            QCOMPARE(stateName(editor->ShowDataSet), QStringLiteral("browse"));
            QVERIFY(editor->Button_Copy->isEnabled());
        });
        QCOMPARE(messages.texts(), QStringList({message, QStringLiteral("数据插入错误")}));
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_EMPLOYEE_TABLE"), 7);
    }

    // Another copy of the program adds a member between this one's 增加 and 保存, with the
    // order number this one was given: it is drawn again at the save, and no two members share
    // one.
    void orderNumberTakenMeanwhileIsDrawnAgain() {
        MessageRecorder messages;
        openOn("003", "", adding, [&](TEditEmployeeForm* editor) {
            QCOMPARE(editor->ShowDataSet->FieldByName("EMPLOYEE_ORDER_ID")->AsString(),
                     QStringLiteral("00008"));
            m_db->exec(
                "INSERT INTO QV_EMPLOYEE_TABLE (EMPLOYEE_RECORD_ID, EMPLOYEE_ID, EMPLOYEE_NAME, COMPANY_ID, "
                "EMPLOYEE_TYPE, EMPLOYEE_ORDER_ID) VALUES ('E08', 'T08', '郑十', '003', '在职教师', "
                "'00008')");
            typeMember(editor, QStringLiteral("T09"), QStringLiteral("钱十一"));
            click(editor->button_save);
            QCOMPARE(stateName(editor->ShowDataSet), QStringLiteral("browse"));
        });
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('\n')));
        QCOMPARE(cell("SELECT EMPLOYEE_ORDER_ID FROM QV_EMPLOYEE_TABLE WHERE EMPLOYEE_NAME = '钱十一'"),
                 QStringLiteral("00009"));
    }

    // Another department chosen in an edit shows at once; a cancel brings the old one back,
    // while the window keeps the chosen department for the members it adds next.
    void departmentChoice() {
        openOn("001001", "E01", editing, [&](TEditEmployeeForm* editor) {
            WhenModal<TSelectDeptForm>([](TSelectDeptForm* picker) {
                DeptFixture::select(picker->QVTreeView, "002");
                click(picker->Button_ok);
            });
            click(editor->Button_Type);
            QCOMPARE(editor->ShowDataSet->FieldByName("COMPANY_ID")->AsString(), QStringLiteral("002"));
            QCOMPARE(editor->ShowDataSet->FieldByName("COMPANY_DEPT_NAME")->AsString(),
                     QStringLiteral("总务处"));
            QCOMPARE(editor->Label2400->Caption(), QStringLiteral("总务处"));
            click(editor->button_cancel);
            QCOMPARE(editor->ShowDataSet->FieldByName("COMPANY_ID")->AsString(), QStringLiteral("001001"));
            QCOMPARE(editor->Label2400->Caption(), QStringLiteral("教务处 语文组"));
            // Browsing, the department choice does nothing.
            QVERIFY(!editor->Button_Type->isEnabled());
            click(editor->Button_add);
            QCOMPARE(editor->ShowDataSet->FieldByName("COMPANY_ID")->AsString(), QStringLiteral("002"));
            QCOMPARE(editor->Label2400->Caption(), QStringLiteral("总务处"));
        });
        QCOMPARE(cell("SELECT COMPANY_ID FROM QV_EMPLOYEE_TABLE WHERE EMPLOYEE_RECORD_ID = 'E01'"),
                 QStringLiteral("001001"));
    }

    // A department deleted by another user after the register listed it or the department
    // choice offered it is refused at the save, with nothing written and the record still being
    // edited for another department to be chosen. A member whose department was lost before
    // (an older database) is written as before while his department stays as it is.
    void departmentDeletedMeanwhile_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("stored");
        const QStringList refused{"所选部门已被其它用户删除或在其它窗口被删除,请重新选择部门"};
        QTest::newRow("a new member of the register's department") << "add" << refused << "insert"
                                                                   << "";
        QTest::newRow("a member given another department") << "choose" << refused << "edit"
                                                           << "001001 张三";
        QTest::newRow("a member whose department was lost before") << "rename" << QStringList() << "browse"
                                                                   << "009 张三丰";
    }
    void departmentDeletedMeanwhile() {
        QFETCH(QString, command);
        QFETCH(QStringList, messages);
        QFETCH(QString, state);
        QFETCH(QString, stored);
        // Nobody works in 总务处 any more, so that another user may delete it.
        m_db->exec("UPDATE QV_EMPLOYEE_TABLE SET COMPANY_ID = '003' WHERE EMPLOYEE_RECORD_ID = 'E07'");
        if (command == "rename")
            m_db->exec("UPDATE QV_EMPLOYEE_TABLE SET COMPANY_ID = '009' WHERE EMPLOYEE_RECORD_ID = 'E01'");
        const auto deleteElsewhere = [this] {
            m_db->exec("DELETE FROM SYS_COMPANY_TABLE WHERE COMPANY_ID = '002'");
        };
        const int members = m_db->count("SELECT COUNT(*) FROM QV_EMPLOYEE_TABLE");
        MessageRecorder recorder;
        const auto drive = [&](TEditEmployeeForm* editor) {
            if (command == "add") {
                deleteElsewhere();
                typeMember(editor, QStringLiteral("T08"), QStringLiteral("郑十"));
            } else if (command == "choose") {
                WhenModal<TSelectDeptForm>([&](TSelectDeptForm* picker) {
                    DeptFixture::select(picker->QVTreeView, "002");
                    deleteElsewhere();
                    click(picker->Button_ok);
                });
                click(editor->Button_Type);
            } else {
                typeMember(editor, QStringLiteral("T03"), QStringLiteral("张三丰"));
            }
            click(editor->button_save);
            QCOMPARE(recorder.texts(), messages);
            QCOMPARE(stateName(editor->ShowDataSet), state);
        };
        if (command == "add")
            openOn("002", {}, adding, drive);
        else
            openOn(command == "choose" ? "001001" : "G001", "E01", editing, drive);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_EMPLOYEE_TABLE"), members);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_EMPLOYEE_TABLE WHERE EMPLOYEE_NAME = '郑十'"), 0);
        if (!stored.isEmpty())
            QCOMPARE(cell("SELECT COMPANY_ID || ' ' || EMPLOYEE_NAME FROM QV_EMPLOYEE_TABLE WHERE "
                          "EMPLOYEE_RECORD_ID = 'E01'"),
                     stored);
    }

    // The walk moves the register's list; the title and the photograph follow the member.
    void walkFollowsTheRegister() {
        m_db->exec("UPDATE QV_EMPLOYEE_TABLE SET EMPLOYEE_PICTURE = '.BMP' WHERE EMPLOYEE_RECORD_ID = 'E05'");
        writeFile(photoFile("E05"), pictureBytes("BMP"));
        MessageRecorder messages;
        openOn("001", "", browsing, [&](TEditEmployeeForm* editor) {
            QStringList seen;
            click(editor->button1_first);
            for (int i = 0; i < 4; ++i) {
                seen << editor->QVDBEdit5->text() + "|" + editor->Label2400->Caption() +
                            (editor->Image->isVisible() ? "|photo" : "");
                QCOMPARE(m_form->Query->FieldByName("EMPLOYEE_NAME")->AsString(), editor->QVDBEdit5->text());
                click(editor->button1_next);
            }
            QCOMPARE(seen, (QStringList{"李四|教务处 数学组", "张三|教务处 语文组",
                                        "孙七|教务处 语文组 初一语文 备课一组|photo",
                                        "孙七|教务处 语文组 初一语文 备课一组|photo"}));
        });
        QCOMPARE(messages.last(), QStringLiteral("已到最后一个纪录"));
    }

    // F3 presses the hidden check button, which the clerk's check right enables over a member
    // being looked at: it closes the editor. Without the right, or while the member is being
    // edited, the key does nothing.
    void checkKey_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("checkRight");
        QTest::addColumn<bool>("closes");
        QTest::newRow("looking, with the right") << "browse"
                                                 << "是" << true;
        QTest::newRow("looking, without it") << "browse"
                                             << "否" << false;
        QTest::newRow("editing") << "edit"
                                 << "是" << false;
    }
    void checkKey() {
        QFETCH(QString, command);
        QFETCH(QString, checkRight);
        QFETCH(bool, closes);
        m_db->exec("UPDATE SYS_RIGHT_TABLE SET VERIFY_RIGHT = '" + checkRight +
                   "' WHERE USE_ID = 'U01' AND COMPOSE_ID = 2 AND PROGRAM_ID = 2");
        MessageRecorder messages;
        openOn("001001", "E01", command == "edit" ? editing : browsing, [&](TEditEmployeeForm* editor) {
            QVERIFY(editor->button_Ok->isHidden());
            TestInput::press(editor, Qt::Key_F3);
            QCOMPARE(!editor->isVisible(), closes);
        });
        QCOMPARE(messages.texts(), QStringList());
    }

    // Enter in an empty date control or in a value-list control opens its picker while the
    // record is being edited; a choice fills the field, a cancel keeps the focus there.
    void pickersOnEnter_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("choose");
        QTest::addColumn<QString>("stored");
        QTest::newRow("birthday chosen") << "QVDBComboEdit_EMPLOYEE_BIRTHDAY" << true << "2026-03-02";
        QTest::newRow("birthday cancelled") << "QVDBComboEdit_EMPLOYEE_BIRTHDAY" << false << "";
        QTest::newRow("籍贯 chosen") << "QVDBComboEdit_EMPLOYEE_TEXT_FIELD1" << true << "江苏";
        QTest::newRow("籍贯 cancelled") << "QVDBComboEdit_EMPLOYEE_TEXT_FIELD1" << false << "";
    }
    void pickersOnEnter() {
        QFETCH(QString, control);
        QFETCH(bool, choose);
        QFETCH(QString, stored);
        m_db->exec("INSERT INTO QV_EMPLOYEE_TEXT_FIELD1_TABLE (EMPLOYEE_TEXT_FIELD1) VALUES ('江苏')");
        openOn("003", {}, adding, [&](TEditEmployeeForm* editor) {
            auto* combo = editor->Slots().Control<TQVDBComboEdit>(control);
            QVERIFY(combo);
            QVERIFY(combo->y() < 194);
            QString opened;
            QTimer poll;
            poll.setInterval(10);
            QObject::connect(&poll, &QTimer::timeout, [&] {
                auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (!dialog || dialog == editor)
                    return;
                opened = dialog->windowTitle();
                if (!choose)
                    dialog->reject();
                else if (auto* date = qobject_cast<TDateForm*>(dialog))
                    click(date->button_ok);
                else if (auto* list = qobject_cast<TSelectEditForm*>(dialog))
                    click(list->button_Ok);
            });
            poll.start();
            combo->setFocus();
            TestInput::press(editor, Qt::Key_Return);
            poll.stop();
            QVERIFY2(!opened.isEmpty(), "no picker opened");
            QCOMPARE(editor->ShowDataSet->FieldByName(combo->DataField())->AsString(), stored);
            QCOMPARE(editor->focusWidget() == combo, !choose);
        });
    }

    // Loading a photograph: the file copied whole under the record identifier in the database
    // folder and its upper-case extension stored; a picture of another kind is stored without a
    // preview, a file without an extension not at all, each silently.
    void loadPhoto_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("reason");
        const QString taken = QStringLiteral("只能是 JPEG 或 BMP 图片（扩展名 .JPG、.JPEG 或 .BMP）");
        const QByteArray jpeg = pictureBytes("JPG");
        QTest::newRow("bmp") << "photo.bmp" << pictureBytes("BMP") << ".BMP" << true << "";
        QTest::newRow("jpeg") << "photo.Jpeg" << jpeg << ".JPEG" << true << "";
        // A kind the program never shows, or a picture that cannot be read whole, is refused
        // before anything is stored, naming the file and why.
        QTest::newRow("gif") << "photo.gif" << pictureBytes("PNG") << "" << false
                             << QString(taken + "，不能是 .GIF 文件");
        QTest::newRow("no extension")
            << "photo" << jpeg << "" << false << QString("文件名没有扩展名，" + taken);
        QTest::newRow("empty") << "photo.jpg" << QByteArray() << "" << false
                               << "文件是空的（0 字节），没有图片";
        QTest::newRow("a PDF named .jpg")
            << "photo.jpg" << QByteArray("%PDF-1.4\n") << "" << false << "文件的内容不是 JPEG 图片";
        QTest::newRow("jpeg cut short") << "photo.jpg" << jpeg.chopped(2) << "" << false
                                        << "图片不完整：文件在图片结束之前就断了（可能没有复制或下载完整）";
    }
    void loadPhoto() {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, stored);
        QFETCH(bool, shown);
        QFETCH(QString, reason);
        const QString chosen = m_files.filePath(file);
        const QString message = reason.isEmpty() ? QString()
                                                 : QStringLiteral("照片文件装载过程发生错误\r\n照片文件：") +
                                                       chosen + "\r\n" + reason;
        writeFile(chosen, bytes);
        MessageRecorder messages;
        openOn("001001", "E01", browsing, [&](TEditEmployeeForm* editor) {
            whenChoice(1, [chosen] { TypeFileWhenAsked(chosen); });
            click(editor->button_photo);
            QCOMPARE(editor->Image->isVisible(), shown);
            QCOMPARE(stateName(editor->ShowDataSet), QStringLiteral("browse"));
        });
        QCOMPARE(messages.texts().join('\n'), message);
        QCOMPARE(cell("SELECT EMPLOYEE_PICTURE FROM QV_EMPLOYEE_TABLE WHERE EMPLOYEE_RECORD_ID = 'E01'"),
                 stored);
        QCOMPARE(readFile(photoFile("E01")), stored.isEmpty() ? QByteArray() : bytes);
        // The photograph is the program's own change: no stamp.
        QVERIFY(
            m_db->value("SELECT EDIT_NAME FROM QV_EMPLOYEE_TABLE WHERE EMPLOYEE_RECORD_ID = 'E01'").isNull());
    }

    // A member deleted in the editor takes the photograph file only when the delete was
    // confirmed; the register's delete takes the documents with it.
    void deleteTakesThePhotograph_data() {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("confirmed") << true;
        QTest::newRow("declined") << false;
    }
    void deleteTakesThePhotograph() {
        QFETCH(bool, confirmed);
        m_db->exec("UPDATE QV_EMPLOYEE_TABLE SET EMPLOYEE_PICTURE = '.BMP' WHERE EMPLOYEE_RECORD_ID = 'E01'");
        writeFile(photoFile("E01"), pictureBytes("BMP"));
        m_db->exec("INSERT INTO QV_EMPLOYEE_MASTER_FILE_TABLE (FILE_RECORD_ID, EMPLOYEE_RECORD_ID, "
                   "FILE_TITLE_NAME, FILE_ORDER) VALUES ('F1', 'E01', 'a.doc', 1)");
        writeFile(GDataPath + "/DataFile/F1", "doc");
        MessageRecorder messages;
        messages.answer({confirmed});
        openOn("001001", "E01", browsing, [&](TEditEmployeeForm* editor) {
            click(editor->button_delete);
            QVERIFY2(messages.last().startsWith(QStringLiteral("请确认是否删除")),
                     qPrintable(messages.last()));
            QCOMPARE(editor->QVDBEdit5->text(), confirmed ? QStringLiteral("孙七") : QStringLiteral("张三"));
        });
        QCOMPARE(QFile::exists(photoFile("E01")), !confirmed);
        QCOMPARE(QFile::exists(GDataPath + "/DataFile/F1"), !confirmed);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_EMPLOYEE_TABLE WHERE EMPLOYEE_RECORD_ID = 'E01'"),
                 confirmed ? 0 : 1);
    }

    // The editor as the clerk sees it, on the register's default catalogue and on one that places
    // every staff field: the captions shown are those of the placed slots, the widened text
    // controls stay inside the panel beside the photograph, the note under the last used row.
    void screenshots_data() {
        QTest::addColumn<bool>("full");
        QTest::addColumn<int>("captions");
        QTest::addColumn<int>("noteTop");
        QTest::newRow("default") << false << 20 << 110;
        QTest::newRow("full") << true << 33 << 170;
    }
    void screenshots() {
        QFETCH(bool, full);
        QFETCH(int, captions);
        QFETCH(int, noteTop);
        if (full) {
            QStringList rows{
                "'EMPLOYEE_ID', 'T', '教师编号', 1",      "'EMPLOYEE_NAME', 'T', '教师姓名', 2",
                "'EMPLOYEE_SEX', 'B', '性别', 3",         "'EMPLOYEE_BIRTHDAY', 'D', '出生日期', 4",
                "'EMPLOYEE_CARD_ID', 'T', '身份证号', 5", "'EMPLOYEE_TEXT_NOTE', 'T', '备注', 37"};
            for (int n = 1; n <= 16; ++n)
                rows << QStringLiteral("'EMPLOYEE_TEXT_FIELD%1', '%2', '字符%1', %3")
                            .arg(n)
                            .arg(n % 2 ? "DT" : "T")
                            .arg(5 + n);
            for (int n = 1; n <= 5; ++n)
                rows << QStringLiteral("'EMPLOYEE_DATE_FIELD%1', 'D', '日期%1', %2").arg(n).arg(21 + n);
            for (int n = 1; n <= 6; ++n)
                rows << QStringLiteral("'EMPLOYEE_NUMBER_FIELD%1', 'T', '数据%1', %2").arg(n).arg(26 + n);
            for (const QString& row : rows)
                m_db->exec(
                    "INSERT INTO SYS_EMPLOYEE_FIELD_TABLE (FIELD_NAME, FIELD_FIND_TYPE, FIELD_DISPLAY_NAME, "
                    "FIELD_ORDER) VALUES (" +
                    row + ")");
            m_db->exec("UPDATE QV_EMPLOYEE_TABLE SET EMPLOYEE_TEXT_FIELD15 = '南京市玄武区北京东路1号', "
                       "EMPLOYEE_DATE_FIELD1 = '2001-09-01', EMPLOYEE_NUMBER_FIELD6 = 12.5 WHERE "
                       "EMPLOYEE_RECORD_ID = 'E01'");
        }
        m_db->exec(
            "UPDATE QV_EMPLOYEE_TABLE SET EMPLOYEE_PICTURE = '.BMP', EMPLOYEE_TEXT_NOTE = '市级骨干教师' "
            "WHERE EMPLOYEE_RECORD_ID = 'E01'");
        writeFile(photoFile("E01"), pictureBytes("BMP"));
        openOn("001001", "E01", browsing, [&](TEditEmployeeForm* editor) {
            int shown = 0;
            for (int slot = 1; slot <= 37; ++slot)
                shown += editor->Slots().Caption(slot)->isVisibleTo(editor) ? 1 : 0;
            QCOMPARE(shown, captions);
            QCOMPARE(editor->Slots().Control("QVDBEdit_EMPLOYEE_TEXT_NOTE")->y(), noteTop);
            // Nothing placed reaches under the photograph's frame.
            for (QWidget* control : editor->Panel1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (control != editor->Panel3 && control->isVisibleTo(editor) && control->y() < 190)
                    QVERIFY2(control->geometry().right() < editor->Panel3->x(),
                             qPrintable(control->objectName()));
            }
            QVERIFY(editor->Image->isVisible());
            QVERIFY(editor->grab().save(TestFiles::picturePath(
                QStringLiteral("qv_EditEmployeeForm_%1.png").arg(full ? "full" : "default"))));
        });
    }
};

QV_TEST_QVAPP_MAIN(TestEditEmployeeForm)
#include "tst_editemployeeform.moc"
