/*
 * Drives the value-list window against a small test database and checks both what it shows and
 * what the table holds afterwards. A test hands run() a lambda; run() builds the form, opens its
 * query, arms the lambda and blocks in exec() until the window closes. init() gives every test the
 * same three rows, a fixed clock and an empty message recorder, so the row numbers in the lambdas
 * depend on those rows and on the order in which the query lists them. Expected results come from
 * the form inside the lambda and from count() on the table after it.
 */
#include "framework/QVApplication.h"
#include "framework/QVClock.h"
#include "framework/QVEditUnit.h"
#include "framework/QVFun.h"
#include "framework/QVGlobal.h"
#include "framework/QVModalResult.h"
#include "framework/QVNDBGrid.h"
#include "framework/QVQueryUnit.h"
#include "tests/support/LoggedOnUser.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestInput.h"
#include "tests/support/TestMain.h"
#include "tests/support/WhenModal.h"
#include "windowkit/choose/SelectEditFormUnit.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

// The value-list window as a record editor opens it for one field: values added, refused as
// duplicates, renamed, deleted, filtered and picked; the rows of the value table afterwards.

using TestInput::click;

namespace {

const QString Column = QStringLiteral("STUDENTS_TEXT_FIELD1");
const QString Table = QStringLiteral("QV_STUDENTS_TEXT_FIELD1_TABLE ");

// Reads the rows by index from the form's query, so the list follows the query's order and its
// present filter. A filter without matches gives an empty list.
QStringList shownValues(TSelectEditForm* form) {
    QStringList values;
    TQVQuery* query = form->Query;
    const TField* field = query->FieldByName(Column);
    for (int row = 0; row < query->RecordCount(); ++row)
        values << query->RowText(row, field);
    return values;
}

} // namespace

using TestInput::clickRow;
using TestInput::press;

class TestSelectEditForm : public QObject {
    Q_OBJECT

    LoggedOnUser m_user{QString(), QStringLiteral("管理员")};
    // Both are rebuilt by init() and dropped by cleanup(), so no row or message reaches the next
    // test. The logged-on user above stays for the whole run and is the name expected in the audit
    // columns.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<MessageRecorder> m_messages;

    // Opens the window as the record editors do and drives it; the modal result.
    int run(std::function<void(TSelectEditForm*)> drive, QString* picked = nullptr) {
        TSelectEditForm form;
        form.SetValueTable(Column, QStringLiteral("籍贯"), Table);
        form.Query->OpenQuery();
        // Has to be armed before exec(), which does not return until the window is closed.
        WhenModal<TSelectEditForm>(drive);
        ForceForegroundFocus(&form);
        const int result = form.exec();
        // The value is read while the form and its query still exist. On any result but mrOk the
        // caller's string is left as it was.
        if (picked && result == mrOk)
            *picked = form.Query->FieldByName(Column)->AsString();
        return result;
    }
    // The window was opened the evening before; the row is written after midnight.
    static void pastMidnight() {
        // Moves the clock from 23:50 on the 14th to 00:05 on the 15th and leaves GToday at the
        // 14th. A date taken from GToday would therefore fail the checks for 2024-06-15.
        QVClock::setSource([] { return QDateTime(QDate(2024, 6, 15), QTime(0, 5)); });
    }
    // The condition is pasted in as SQL text, so callers bring their own quotes. The default 1=1
    // counts the whole table.
    int count(const QString& where = "1=1") {
        return m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_TEXT_FIELD1_TABLE WHERE " + where);
    }

private Q_SLOTS:
    void init() {
        QVClock::setSource([] { return QDateTime(QDate(2024, 6, 14), QTime(23, 50)); });
        GToday = QStringLiteral("2024-06-14");
        m_db = std::make_unique<TestDatabase>();
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        // No column list is given, so the values must follow the table's column order. Creator and
        // editor are both 甲, which tells untouched audit columns from ones written by the
        // logged-on 管理员.
        m_db->exec("INSERT INTO QV_STUDENTS_TEXT_FIELD1_TABLE VALUES ('北京', '甲', '2020-01-01', '甲', "
                   "'2020-01-01');"
                   "INSERT INTO QV_STUDENTS_TEXT_FIELD1_TABLE VALUES ('上海', '甲', '2020-01-01', '甲', "
                   "'2020-01-01');"
                   "INSERT INTO QV_STUDENTS_TEXT_FIELD1_TABLE VALUES ('O''Brien街', '甲', '2020-01-01', "
                   "'甲', '2020-01-01')");
        m_messages = std::make_unique<MessageRecorder>();
    }
    void cleanup() {
        QVClock::setSource({});
        m_messages.reset();
        m_db.reset();
    }

    void addsAValueWithItsAuditColumns();
    void duplicateIsRefusedWithTheCaption();
    void renameChangesOnlyTheList();
    void deleteAsksFirst();
    void filterShowsTheMatchingValues();
    void filterWithAQuoteIsNoError();
    void pickReturnsTheChosenRow();
    void closeIsRefusedWhileEditing();
    void render();
};

void TestSelectEditForm::addsAValueWithItsAuditColumns() {
    // A failing QCOMPARE or QVERIFY in here returns from the lambda only; the checks after run()
    // are still carried out.
    const int result = run([this](TSelectEditForm* form) {
        QCOMPARE(form->windowTitle(), QString("籍贯数据选择编辑窗口"));
        QCOMPARE(form->Label1->text(), QString("按回车键进行查找"));
        // The window's order differs from the insert order: row 0 is O'Brien街, row 1 上海 and row 2
        // 北京. The clickRow() calls of the other tests count on this.
        QCOMPARE(shownValues(form), (QStringList{"O'Brien街", "上海", "北京"}));
        pastMidnight();
        press(form, Qt::Key_F5);
        QVERIFY(form->Query->Editing());
        // While a value is being added, the label and the data box take the place of the search
        // prompt and search box, and OK is locked until F8 saves.
        QCOMPARE(form->Label1->text(), QString("籍贯"));
        QVERIFY(form->QVDBEdit1->isVisible());
        QVERIFY(!form->QVEdit1->isVisible());
        QVERIFY(!form->button_Ok->isEnabled());
        TestInput::typeText(form->QVDBEdit1, "广州");
        press(form, Qt::Key_F8);
        QVERIFY(!form->Query->Editing());
        QCOMPARE(form->Label1->text(), QString("按回车键进行查找"));
        QVERIFY(form->button_Ok->isEnabled());
        QCOMPARE(
            count("STUDENTS_TEXT_FIELD1 = '广州' AND CREATE_NAME = '管理员' AND CREATE_DATE = '2024-06-15'"),
            1);
        QCOMPARE(m_messages->texts(), QStringList());
        press(form, Qt::Key_F12);
    });
    // The row was written by F8, so leaving with F12 gives mrCancel and still keeps it: three rows
    // plus one.
    QCOMPARE(result, int(mrCancel));
    QCOMPARE(count(), 4);
}

void TestSelectEditForm::duplicateIsRefusedWithTheCaption() {
    run([this](TSelectEditForm* form) {
        click(form->button_add);
        TestInput::typeText(form->QVDBEdit1, "北京");
        click(form->button_save);
        QCOMPARE(m_messages->texts(), QStringList{"籍贯重复"});
        // A refused save leaves the new row open, so it has to be cancelled before anything else
        // can be tried.
        QVERIFY(form->Query->Editing());
        click(form->button_cancel);
        QVERIFY(!form->Query->Editing());
        QCOMPARE(shownValues(form).size(), 3);

        // An empty value is refused before the table is asked.
        m_messages->clear();
        click(form->button_add);
        click(form->button_save);
        // texts() returns all messages since the last clear(). Without that call 籍贯重复 would still
        // stand first.
        QCOMPARE(m_messages->texts(), QStringList{"籍贯必须有一个值"});
        click(form->button_cancel);
    });
    QCOMPARE(count("STUDENTS_TEXT_FIELD1 = '北京'"), 1);
    QCOMPARE(count(), 3);
}

void TestSelectEditForm::renameChangesOnlyTheList() {
    // The student row holds the text 上海 itself, and the last check expects it unchanged after the
    // list value has become 深圳.
    m_db->exec("INSERT INTO QV_STUDENTS_TABLE (STUDENTS_ID, STUDENTS_TEXT_FIELD1) VALUES ('E1', '上海')");
    run([](TSelectEditForm* form) {
        clickRow(form->DBGrid, 1);
        QCOMPARE(form->QVEdit1->text(), QString("上海"));
        pastMidnight();
        click(form->button_edit);
        // Emptied first so that 深圳 alone is saved.
        form->QVDBEdit1->clear();
        TestInput::typeText(form->QVDBEdit1, "深圳");
        click(form->button_save);
        QVERIFY(!form->Query->Editing());
        press(form, Qt::Key_F12);
    });
    QCOMPARE(count("STUDENTS_TEXT_FIELD1 = '上海'"), 0);
    // The rename must update the existing row: the editor columns change while the creator stays
    // 甲.
    QCOMPARE(count("STUDENTS_TEXT_FIELD1 = '深圳' AND EDIT_NAME = '管理员' AND EDIT_DATE = '2024-06-15'"
                   " AND CREATE_NAME = '甲'"),
             1);
    QCOMPARE(
        m_db->value("SELECT STUDENTS_TEXT_FIELD1 FROM QV_STUDENTS_TABLE WHERE STUDENTS_ID = 'E1'").toString(),
        QString("上海"));
}

void TestSelectEditForm::deleteAsksFirst() {
    run([this](TSelectEditForm* form) {
        clickRow(form->DBGrid, 2);
        // The answer is set before the key press because the question comes up while F7 is being
        // handled.
        m_messages->answer({false});
        press(form, Qt::Key_F7);
        QCOMPARE(count(), 3);
        m_messages->answer({true});
        press(form, Qt::Key_F7);
        QCOMPARE(shownValues(form), (QStringList{"O'Brien街", "上海"}));
        press(form, Qt::Key_F12);
    });
    QCOMPARE(count("STUDENTS_TEXT_FIELD1 = '北京'"), 0);
    QCOMPARE(count(), 2);
}

void TestSelectEditForm::filterShowsTheMatchingValues() {
    run([](TSelectEditForm* form) {
        form->QVEdit1->clear();
        // The blanks around 京 must be dropped and the rest matched anywhere in the value, or 北京
        // would not be found.
        TestInput::typeText(form->QVEdit1, " 京 ");
        QTest::keyClick(form->QVEdit1, Qt::Key_Return);
        QCOMPARE(shownValues(form), QStringList{"北京"});
        QCOMPARE(QApplication::focusWidget(), form->QVEdit1);
        click(form->button_All);
        QCOMPARE(shownValues(form).size(), 3);

        form->QVEdit1->clear();
        TestInput::typeText(form->QVEdit1, "O'");
        QTest::keyClick(form->QVEdit1, Qt::Key_Return);
        QCOMPARE(shownValues(form), QStringList{"O'Brien街"});
        press(form, Qt::Key_F12);
    });
}

void TestSelectEditForm::filterWithAQuoteIsNoError() {
    const int result = run([this](TSelectEditForm* form) {
        form->QVEdit1->clear();
        // Read as SQL, this text would change the condition. It must be compared as plain text,
        // which matches none of the three values.
        TestInput::typeText(form->QVEdit1, "x' OR '1'='1");
        QTest::keyClick(form->QVEdit1, Qt::Key_Return);
        QCOMPARE(shownValues(form), QStringList());
        QVERIFY(m_messages->messages().isEmpty());
        // With no row to pick, OK gives a message and keeps the window open, so F12 is needed to
        // end it.
        click(form->button_Ok);
        QCOMPARE(m_messages->texts(), QStringList{"必须选择一个记录"});
        QVERIFY(form->isVisible());
        press(form, Qt::Key_F12);
    });
    QCOMPARE(result, int(mrCancel));
}

void TestSelectEditForm::pickReturnsTheChosenRow() {
    QString picked;
    int result = run(
        [](TSelectEditForm* form) {
            clickRow(form->DBGrid, 1);
            press(form, Qt::Key_F3);
        },
        &picked);
    QCOMPARE(result, int(mrOk));
    QCOMPARE(picked, QString("上海"));

    // Cleared so that 上海 from the first pick cannot pass for the result of the second.
    picked.clear();
    result = run([](TSelectEditForm* form) { TestInput::doubleClickRow(form->DBGrid, 2); }, &picked);
    QCOMPARE(result, int(mrOk));
    QCOMPARE(picked, QString("北京"));
}

void TestSelectEditForm::closeIsRefusedWhileEditing() {
    const int result = run([this](TSelectEditForm* form) {
        press(form, Qt::Key_F5);
        press(form, Qt::Key_F12);
        QCOMPARE(m_messages->texts(), QStringList{"必须保存或取消新增、修改的数据"});
        QVERIFY(form->isVisible());
        // F3 does not pick while a value is being added.
        press(form, Qt::Key_F3);
        QVERIFY(form->isVisible());
        // F9 drops the unsaved row; only then does F12 close the window.
        press(form, Qt::Key_F9);
        press(form, Qt::Key_F12);
    });
    QCOMPARE(result, int(mrCancel));
    QCOMPARE(count(), 3);
}

void TestSelectEditForm::render() {
    run([](TSelectEditForm* form) {
        clickRow(form->DBGrid, 1);
        // Only the saving of the picture is checked, not what it shows.
        QVERIFY(form->grab().save(TestFiles::picturePath("qv_TSelectEditForm.png")));
        click(form->button_add);
        TestInput::typeText(form->QVDBEdit1, "广州");
        QVERIFY(form->grab().save(TestFiles::picturePath("qv_TSelectEditForm_adding.png")));
        click(form->button_cancel);
    });
}

QV_TEST_QVAPP_MAIN(TestSelectEditForm)

#include "tst_selecteditform.moc"
