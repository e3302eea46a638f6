/*
 * Drives three kinds of pop-up window over SYS_ID_TABLE: a list and a note that own their query,
 * and an editor that shows a dataset lent by its creator. Tests of modal behaviour hand WhenModal
 * an action before calling exec(); the action presses keys or buttons and must finally close the
 * window, after which the modal result and the recorded messages are compared. Every test row runs
 * on a fresh database made by init() and dropped by cleanup(), so edits in one row cannot affect
 * the next.
 */
#include "framework/QVApplication.h"
#include "framework/QVDataSourceUnit.h"
#include "framework/QVModalResult.h"
#include "framework/QVNDBGrid.h"
#include "framework/QVQueryUnit.h"
#include "platform/db/TUpdateSQL.h"
#include "tests/support/ChildWindowFixture.h"
#include "tests/support/LoggedOnUser.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestInput.h"
#include "tests/support/TestMain.h"
#include "tests/support/WhenModal.h"
#include "windowkit/forms/QVAppPopFormUnit.h"
#include "windowkit/forms/QVBasePopEditShowFormUnit.h"
#include "windowkit/forms/QVBasePopFormUnit.h"
#include "windowkit/forms/QVChildUnit.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <memory>

using TestInput::click;

namespace {

// The order makes row numbers predictable; the tests rely on the table's five rows, with row 5 the
// last.
const QString AllOptions = "SELECT NAME_ID, AUTO_ID FROM SYS_ID_TABLE ORDER BY NAME_ID";
// Selects the same columns but matches no row, which gives an empty list while the table itself
// stays filled.
const QString NoOptions = "SELECT NAME_ID, AUTO_ID FROM SYS_ID_TABLE WHERE NAME_ID = '-'";

// A list pop-up over the options table.
class OptionsList : public TQVAppPopForm {
    Q_OBJECT

public:
    OptionsList(const QString& sql, const QString& compose = {}, const QString& program = {}) {
        setObjectName("OptionsList");
        setWindowTitle("选项列表");
        ComposeName = compose;
        ProgramName = program;
        Query->SetTableName("SYS_ID_TABLE");
        Query->SetSQLText(sql);
        // The OLD_ prefix asks for the field's value before the edit, so the update finds the row
        // by the key it was read with.
        UpdateSQL1->ModifySQL =
            QStringList{"update SYS_ID_TABLE set AUTO_ID = :AUTO_ID where NAME_ID = :OLD_NAME_ID"};
        Create();
    }

protected:
    // The list opens its query before the base class's FormShow, whereas the note below opens its
    // own after it.
    void FormShow() override {
        Query->OpenQuery();
        TQVAppPopForm::FormShow();
    }
};

// A note-like pop-up editing a query of its own.
class OptionsNote : public TQVBasePopForm {
    Q_OBJECT

public:
    explicit OptionsNote(const QString& sql) {
        setObjectName("OptionsNote");
        Query->SetTableName("SYS_ID_TABLE");
        Query->SetSQLText(sql);
        Create();
    }

protected:
    void FormShow() override {
        TQVBasePopForm::FormShow();
        Query->OpenQuery();
    }
};

// Has no query to open: the test must set ShowDataSet before the window is shown.
class OptionEditor : public TQVBasePopEditShowForm {
    Q_OBJECT

public:
    OptionEditor() {
        setObjectName("OptionEditor");
        Create();
    }
};

using ChildWindowFixture::clerkRights;
using ChildWindowFixture::grantClerk;
using TestInput::press;

// The editor showing its creator's dataset, the options table open for editing, with the
// right to add.
void showOptions(OptionEditor& editor, TQVQuery& options) {
    options.SetTableName("SYS_ID_TABLE");
    options.SetSQLText(AllOptions);
    options.OpenQuery();
    // The editor only borrows the dataset. Callers declare the query before the editor, so the
    // editor is destroyed first and never outlives what it shows.
    editor.ShowDataSet = &options;
    editor.Rights.Add = true;
}

} // namespace

class TestQVPopForms : public QObject {
    Q_OBJECT

    LoggedOnUser m_user{QStringLiteral("U01")};

    std::unique_ptr<TestDatabase> m_db;

private Q_SLOTS:
    void init() {
        m_db = std::make_unique<TestDatabase>();
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    }
    // Runs after the test function has returned, so the windows and queries on its stack are gone
    // before their database is.
    void cleanup() { m_db.reset(); }

    void listOk_data();
    void listOk();
    void listRights_data();
    void listRights();
    void listGridHasTheFocus();
    void listCloseWhileEditing();
    void noteOkAndClose_data();
    void noteOkAndClose();
    void editorCancelsAnEditStartedElsewhere_data();
    void editorCancelsAnEditStartedElsewhere();
    void editorCloseWhileEditing();
    void editorMoves_data();
    void editorMoves();
};

// OK picks a row; on an empty list it says so and the window stays.
void TestQVPopForms::listOk_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("a row") << AllOptions << mrOk << QStringList{};
    QTest::newRow("empty list") << NoOptions << mrCancel << QStringList{"必须选择一个记录"};
}

// F3 is the OK key and F12 the close key. On the empty list F3 leaves the window open with one
// message, so F12 has to end exec(), which explains the mrCancel in that row.
void TestQVPopForms::listOk() {
    QFETCH(QString, sql);
    QFETCH(int, result);
    QFETCH(QStringList, messages);
    MessageRecorder recorder;
    OptionsList list(sql);
    bool stayed = false;
    WhenModal<OptionsList>([&](OptionsList* window) {
        press(window, Qt::Key_F3);
        stayed = window->isVisible();
        if (stayed)
            press(window, Qt::Key_F12);
    });
    QCOMPARE(list.exec(), result);
    QCOMPARE(stayed, result != mrOk);
    QCOMPARE(recorder.texts(), messages);
    QVERIFY(!list.isVisible());
}

// The creator's rights decide the buttons; a creator that sets none leaves adding on.
void TestQVPopForms::listRights_data() {
    QTest::addColumn<bool>("setRights");
    QTest::addColumn<bool>("add");
    QTest::addColumn<bool>("print");
    QTest::addColumn<TestDatabase::Rights>("rights"); // none given: no program, no rights row
    QTest::addColumn<QString>("enabled");             // add, edit, delete, print
    // Each digit is one button, 1 for enabled: "1110" means add, edit and delete are on and print
    // is off. The add and print columns count only where setRights is true.
    QTest::newRow("no rights set") << false << false << false << TestDatabase::Rights() << "1110";
    QTest::newRow("print only") << true << false << true << TestDatabase::Rights() << "0001";
    QTest::newRow("add only") << true << true << false << TestDatabase::Rights() << "1110";
    // Here the rights come from the database instead of the creator: no adding but printing
    // allowed, which gives the same "0001" as the "print only" row.
    QTest::newRow("own program") << false << false << false << clerkRights("否", "是") << "0001";
}

void TestQVPopForms::listRights() {
    QFETCH(bool, setRights);
    QFETCH(bool, add);
    QFETCH(bool, print);
    QFETCH(TestDatabase::Rights, rights);
    QFETCH(QString, enabled);
    // A default-constructed Rights value marks the rows without a program, so only a differing
    // value is granted and named to the list.
    const bool ownProgram = rights != TestDatabase::Rights();
    if (ownProgram)
        grantClerk(*m_db, rights);
    OptionsList list(AllOptions, ownProgram ? "学生资料管理" : QString(),
                     ownProgram ? "学生资料录入编辑" : QString());
    // Left untouched, the form keeps its own defaults, and the first row checks exactly those.
    if (setRights) {
        list.Rights.Add = add;
        list.Rights.Print = print;
    }
    list.show();
    QString actual;
    for (QPushButton* button : {list.button_add, list.button_edit, list.button_delete, list.Button_Print})
        actual += button->isEnabled() ? '1' : '0';
    QCOMPARE(actual, enabled);
}

void TestQVPopForms::listGridHasTheFocus() {
    OptionsList list(AllOptions);
    list.show();
    // QApplication::focusWidget() reports a widget only once the application has an active window,
    // so the check has to wait for it.
    QVERIFY(QTest::qWaitForWindowActive(&list));
    QVERIFY(list.button_Ok->isEnabled());
    QCOMPARE(QApplication::focusWidget(), list.DBGrid);
}

// A record being added holds the list open; the close button is off meanwhile.
void TestQVPopForms::listCloseWhileEditing() {
    MessageRecorder recorder;
    OptionsList list(AllOptions);
    WhenModal<OptionsList>([&](OptionsList* window) {
        press(window, Qt::Key_F5);
        QCOMPARE(window->Query->State(), TDataSetState::dsInsert);
        // With the close button off, this key does nothing and says nothing; the single message
        // checked below comes from close(), which is refused.
        press(window, Qt::Key_F12);
        QVERIFY(window->isVisible());
        QVERIFY(!window->close());
        QCOMPARE(recorder.texts(), QStringList{"必须先保存或取消新增的数据或修改后的数据"});
        QVERIFY(window->isVisible());
        // Cancelling the new record turns the close button on again, so the next F12 can end
        // exec().
        press(window, Qt::Key_F9);
        press(window, Qt::Key_F12);
    });
    QCOMPARE(list.exec(), mrCancel);
    QCOMPARE(recorder.texts().size(), 1);
    // The table still has its five rows, so the cancelled record was not stored.
    QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_ID_TABLE"), 5);
}

void TestQVPopForms::noteOkAndClose_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("OK with a row") << AllOptions << false << mrOk << QStringList{};
    QTest::newRow("OK without rows") << NoOptions << false << mrCancel << QStringList{"必须选择一个记录"};
    // OK is off while editing; the window's close box asks.
    QTest::newRow("editing") << AllOptions << true << mrCancel
                             << QStringList{"必须先保存或取消新增的数据或修改后的数据"};
}

// In the "editing" row the click on the disabled OK has no effect, close() brings the message, and
// the edit is cancelled before F12 ends the window. In the row without records OK itself brings
// the message, and F12 follows directly.
void TestQVPopForms::noteOkAndClose() {
    QFETCH(QString, sql);
    QFETCH(bool, editing);
    QFETCH(int, result);
    QFETCH(QStringList, messages);
    MessageRecorder recorder;
    OptionsNote note(sql);
    WhenModal<OptionsNote>([&](OptionsNote* window) {
        if (editing)
            window->Query->EditRecord();
        click(window->button_Ok);
        if (editing)
            window->close();
        // Skipped when OK has already ended the window; otherwise exec() would wait on without
        // this block.
        if (window->isVisible()) {
            if (window->Query->Editing())
                window->Query->CancelRecord();
            press(window, Qt::Key_F12);
        }
    });
    QCOMPARE(note.exec(), result);
    QCOMPARE(recorder.texts(), messages);
}

// The editor cancels, when it becomes active, an edit of the creator's dataset that was not
// started in the editor (its save button is off); its own edit stays.
void TestQVPopForms::editorCancelsAnEditStartedElsewhere_data() {
    QTest::addColumn<bool>("startedHere");
    QTest::addColumn<int>("state");
    QTest::newRow("started elsewhere") << false << int(TDataSetState::dsBrowse);
    QTest::newRow("started in the editor") << true << int(TDataSetState::dsEdit);
}

void TestQVPopForms::editorCancelsAnEditStartedElsewhere() {
    QFETCH(bool, startedHere);
    QFETCH(int, state);
    MessageRecorder recorder;
    TQVQuery options;
    OptionEditor editor;
    showOptions(editor, options);
    editor.show();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    if (startedHere) {
        press(&editor, Qt::Key_F6);
    } else {
        // The creator edits quietly, so the editor's buttons do not follow.
        editor.DS->ActiveColor = false;
        options.EditRecord();
    }
    // Confirms the starting point of both rows: the save button is what tells an edit begun in the
    // editor from one begun outside.
    QCOMPARE(editor.button_save->isEnabled(), startedHere);
    // The editor must lose activation first, since only a window that is not active can become
    // active again and run the check.
    QWidget other;
    other.show();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    editor.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    QCOMPARE(int(options.State()), state);
    // An edit begun in the editor survives the activation, so it is ended here before the window
    // is hidden.
    if (options.Editing())
        options.CancelRecord();
    editor.hide();
    QVERIFY(recorder.texts().isEmpty());
}

void TestQVPopForms::editorCloseWhileEditing() {
    MessageRecorder recorder;
    TQVQuery options;
    OptionEditor editor;
    showOptions(editor, options);
    // The refused close leaves the edit open; F9 cancels it, and only then does F3 end the window
    // with mrOk and the dataset back in browse state.
    WhenModal<OptionEditor>([&](OptionEditor* window) {
        press(window, Qt::Key_F6);
        QVERIFY(!window->close());
        QCOMPARE(recorder.texts(), QStringList{"必须先按“保存”或“取消”按钮后才能关闭窗口"});
        press(window, Qt::Key_F9);
        press(window, Qt::Key_F3);
    });
    QCOMPARE(editor.exec(), mrOk);
    QCOMPARE(options.State(), TDataSetState::dsBrowse);
    QCOMPARE(recorder.texts().size(), 1);
}

void TestQVPopForms::editorMoves_data() {
    QTest::addColumn<bool>("empty");
    QTest::addColumn<int>("startRow");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("endRow");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("prior on the first row")
        << false << 1 << "button1_prior" << 1 << QStringList{"已到第一个纪录"};
    QTest::newRow("next on the last row")
        << false << 5 << "button1_next" << 5 << QStringList{"已到最后一个纪录"};
    QTest::newRow("next in the middle") << false << 2 << "button1_next" << 3 << QStringList{};
    QTest::newRow("last") << false << 1 << "button1_last" << 5 << QStringList{};
    // Moving on an empty dataset is silent, unlike moving past the first row of a filled one.
    // RecNo is 0 when there are no rows.
    QTest::newRow("prior on an empty dataset") << true << 0 << "button1_prior" << 0 << QStringList{};
    QTest::newRow("OK on an empty dataset")
        << true << 0 << "button_Ok" << 0 << QStringList{"必须选择一个记录"};
}

void TestQVPopForms::editorMoves() {
    QFETCH(bool, empty);
    QFETCH(int, startRow);
    QFETCH(QString, button);
    QFETCH(int, endRow);
    QFETCH(QStringList, messages);
    MessageRecorder recorder;
    TQVQuery options;
    options.SetSQLText(empty ? NoOptions : AllOptions);
    options.OpenQuery();
    // Row numbers start at 1; a start of 0 marks the empty dataset, where there is no row to move
    // to.
    if (startRow > 0)
        options.SetRecNo(startRow);
    OptionEditor editor;
    editor.ShowDataSet = &options;
    editor.show();
    TestInput::clickButton(&editor, button);
    QCOMPARE(options.RecNo(), endRow);
    QCOMPARE(recorder.texts(), messages);
    // Holds for the OK row too: without a record to choose, OK gives its message and leaves the
    // window open.
    QVERIFY(editor.isVisible());
}

QV_TEST_QVAPP_MAIN(TestQVPopForms)

#include "tst_qvpopforms.moc"
