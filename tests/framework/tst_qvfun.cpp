/*
 * Exercises the message routines, the SQL text helpers, the database readers and the folder
 * queries. Message tests either collect the messages in a MessageRecorder or let the real box open
 * and answer it from a WhenModal callback. Database tests share one TestDatabase, created once in
 * initTestCase, and reach it both directly through m_db and by name through Db. T_PEOPLE is
 * emptied before each test run, so a test inserts the rows it needs itself.
 */
#include "framework/QVFun.h"
#include "framework/QVMessageSink.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TSession.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestMain.h"
#include "tests/support/WhenModal.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using TestFiles::writeFile;

namespace {

// Calls made with this name work on the same tables as m_db, which is why rows written by ExecSql
// can be counted through m_db.
const QString Db = TSession::MainDatabaseName;

} // namespace

using MessageRoutine = std::function<bool()>;
// Lets a std::function be stored in a test table column. It has to stand at namespace scope, ahead
// of the first addColumn or QFETCH with this type.
Q_DECLARE_METATYPE(MessageRoutine)

class TestQVFun : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void messages_data();
    void messages();
    void askYesNoAnswers_data();
    void askYesNoAnswers();
    void boxOwner();
    void dialogSink_data();
    void dialogSink();
    void boxFitsItsCaption();

    void quotedStr_data();
    void quotedStr();
    void formatSql_data();
    void formatSql();
    void sqlDateLiteral();

    void textSurvivesEveryRoutine_data();
    void textSurvivesEveryRoutine();
    void execSqlFailsQuietly_data();
    void execSqlFailsQuietly();
    void getSqlString_data();
    void getSqlString();
    void getSqlNumber_data();
    void getSqlNumber();
    void getSqlRowValues();
    void readersPassFailures();
    void fillComboFromField();

    void folderQueries();

private:
    // Lives as long as the test object, so tables and rows outlast a single test; only init
    // removes the rows of T_PEOPLE.
    std::unique_ptr<TestDatabase> m_db;
};

// AMOUNT is a text column, so reading it as a number means parsing strings such as 1,234.5, while
// SCORE holds real numbers. T_EMPTY gets no rows in these tests and serves the queries over an
// empty table.
void TestQVFun::initTestCase() {
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    m_db->exec(QStringLiteral(
        "CREATE TABLE T_PEOPLE (ID INTEGER, NAME VARCHAR(40), AMOUNT VARCHAR(20), SCORE FLOAT);"
        "CREATE TABLE T_EMPTY (ID INTEGER, NAME VARCHAR(20))"));
}

// Runs before each function and data row. ID is no key in T_PEOPLE, so leftover rows would not
// make an insert fail; they would silently change counts and first-row results.
void TestQVFun::init() {
    m_db->exec(QStringLiteral("DELETE FROM T_PEOPLE"));
}

// Wrapping the calls as MessageRoutine lets one test body run functions with different parameters.
// Routines without an answer return true as a filler. The lambdas must capture by value: they run
// after this function has returned, when its local strings are gone.
void TestQVFun::messages_data() {
    QTest::addColumn<MessageRoutine>("routine");
    QTest::addColumn<TMessageKind>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shown");
    const QString text = QStringLiteral("请确认是否删除");
    QTest::newRow("prompt") << MessageRoutine([=] {
        ShowPrompt(text);
        return true;
    }) << TMessageKind::Prompt
                            << "提示信息" << text;
    QTest::newRow("error") << MessageRoutine([=] {
        ShowError(text);
        return true;
    }) << TMessageKind::Error
                           << "错误信息" << text;
    // AskYesNo adds a blank and a question mark to the text it is given, so callers pass the
    // question without them.
    QTest::newRow("question") << MessageRoutine([=] { return AskYesNo(text); }) << TMessageKind::Question
                              << "提示信息"
                              << "请确认是否删除 ?";
    QTest::newRow("prompt for") << MessageRoutine([=] {
        ShowPromptFor(nullptr, text);
        return true;
    }) << TMessageKind::Prompt << "提示信息"
                                << text;
    QTest::newRow("error for") << MessageRoutine([=] {
        ShowErrorFor(nullptr, text);
        return true;
    }) << TMessageKind::Error << "错误信息"
                               << text;
    // The separators stay in the text; only the program's box turns them into line breaks.
    const QString lines = QStringLiteral("数据库成功备份到：a\r\n电子文档需要手工备份\n\r完");
    QTest::newRow("separators kept") << MessageRoutine([=] {
        ShowPrompt(lines);
        return true;
    }) << TMessageKind::Prompt << "提示信息"
                                     << lines;
}

void TestQVFun::messages() {
    QFETCH(MessageRoutine, routine);
    QFETCH(TMessageKind, kind);
    QFETCH(QString, caption);
    QFETCH(QString, shown);
    // The recorder must exist before the routine runs, so that it receives the message. No answer
    // is queued, even for the question row, whose result is ignored here.
    MessageRecorder recorder;
    routine();
    QCOMPARE(recorder.messages().size(), 1);
    QCOMPARE(recorder.messages().first().kind, kind);
    QCOMPARE(recorder.messages().first().caption, caption);
    QCOMPARE(recorder.messages().first().text, shown);
}

// With no answer queued the question counts as No, so code that acts on true does nothing when the
// box is merely closed.
void TestQVFun::askYesNoAnswers_data() {
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<bool>("expected");
    QTest::newRow("yes") << QList<bool>{true} << true;
    QTest::newRow("no") << QList<bool>{false} << false;
    QTest::newRow("closed without an answer") << QList<bool>{} << false;
}

void TestQVFun::askYesNoAnswers() {
    QFETCH(QList<bool>, answers);
    QFETCH(bool, expected);
    MessageRecorder recorder;
    for (bool answer : answers)
        recorder.answer({answer});
    QCOMPARE(AskYesNo(QStringLiteral("是否删除学年班级：一年级")), expected);
}

// ShowPrompt takes no window and uses the active one as owner, whereas ShowErrorFor names its
// owner. Two visible windows are needed to tell the cases apart.
void TestQVFun::boxOwner() {
    QWidget active;
    active.setWindowTitle(QStringLiteral("active"));
    active.show();
    QWidget other;
    other.show();
    active.activateWindow();
    // Activation reaches the application through events, so the test waits for it; ShowPrompt
    // called too early could find another active window or none.
    QTRY_COMPARE(QApplication::activeWindow(), &active);

    MessageRecorder recorder;
    ShowPrompt(QStringLiteral("必须选择一个选项"));
    QCOMPARE(recorder.messages().last().owner, &active);

    // A box for a given window brings that window to the front first.
    ShowErrorFor(&other, QStringLiteral("数据库操作过程发生错误"));
    QCOMPARE(recorder.messages().last().owner, &other);
    QTRY_COMPARE(QApplication::activeWindow(), &other);
}

// The press column is the button the test clicks, defaultButton the one Enter would trigger. They
// are separate because the default must not depend on the answer given.
void TestQVFun::dialogSink_data() {
    QTest::addColumn<MessageRoutine>("routine");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("press");
    QTest::addColumn<bool>("expected");
    QTest::addColumn<int>("defaultButton");
    // The breaks are a lone CR, an LF CR pair and a CR LF pair. Each must come out as one line
    // feed, so a pair may not turn into two. The <b> tags have to stay visible as characters.
    const QString text = QStringLiteral("第一行\r第二行\n\r第三行\r\n<b>第四行</b>");
    const QString shown = QStringLiteral("第一行\n第二行\n第三行\n<b>第四行</b>");
    QTest::newRow("prompt") << MessageRoutine([=] {
        ShowPrompt(text);
        return true;
    }) << "提示信息" << int(QMessageBox::Warning)
                            << shown << int(QMessageBox::Ok) << true << int(QMessageBox::Ok);
    QTest::newRow("error") << MessageRoutine([=] {
        ShowError(text);
        return true;
    }) << "错误信息" << int(QMessageBox::Critical)
                           << shown << int(QMessageBox::Ok) << true << int(QMessageBox::Ok);
    // A plain question has Yes as its default button, also in the next row, where No is pressed.
    // The delete questions further down use the same icon and caption but default to No.
    QTest::newRow("question, yes") << MessageRoutine([=] { return AskYesNo(text); }) << "提示信息"
                                   << int(QMessageBox::Question) << shown + " ?" << int(QMessageBox::Yes)
                                   << true << int(QMessageBox::Yes);
    QTest::newRow("question, no") << MessageRoutine([=] { return AskYesNo(text); }) << "提示信息"
                                  << int(QMessageBox::Question) << shown + " ?" << int(QMessageBox::No)
                                  << false << int(QMessageBox::Yes);
    // A question whose Yes deletes data: Enter alone must not delete.
    QTest::newRow("delete question, yes")
        << MessageRoutine([=] { return AskDeleteYesNo(text); }) << "提示信息" << int(QMessageBox::Question)
        << shown + " ?" << int(QMessageBox::Yes) << true << int(QMessageBox::No);
    QTest::newRow("delete question, no")
        << MessageRoutine([=] { return AskDeleteYesNo(text); }) << "提示信息" << int(QMessageBox::Question)
        << shown + " ?" << int(QMessageBox::No) << false << int(QMessageBox::No);
    QTest::newRow("success") << MessageRoutine([=] {
        ShowSuccess(text);
        return true;
    }) << "提示信息" << int(QMessageBox::Information)
                             << shown << int(QMessageBox::Ok) << true << int(QMessageBox::Ok);
}

// The program's own sink: a Qt message box with the caption, icon and buttons of its kind, the
// text's separators shown as line breaks and nothing read as markup.
void TestQVFun::dialogSink() {
    QFETCH(MessageRoutine, routine);
    QFETCH(QString, caption);
    QFETCH(int, icon);
    QFETCH(QString, shown);
    QFETCH(int, press);
    QFETCH(bool, expected);
    QFETCH(int, defaultButton);
    QString seenCaption;
    QString seenText;
    // No icon or button has the value -1, so a callback that never ran cannot pass for a match.
    int seenIcon = -1;
    int seenDefault = -1;
    // AutoText is Qt's own default for a message box, under which <b> could be rendered as markup.
    // Starting from it means that PlainText can only have come from the box.
    Qt::TextFormat format = Qt::AutoText;
    // Must be set up before the routine is called: the routine blocks in the modal box until this
    // callback presses a button. Capturing by reference works because the locals outlive that
    // call.
    WhenModal<QMessageBox>([&](QMessageBox* box) {
        seenCaption = box->windowTitle();
        seenText = box->text();
        seenIcon = int(box->icon());
        format = box->textFormat();
        // A box without a default button returns a null pointer here, which is recorded as -1
        // instead of being looked up.
        seenDefault = box->defaultButton() ? int(box->standardButton(box->defaultButton())) : -1;
        if (QAbstractButton* button = box->button(QMessageBox::StandardButton(press)))
            button->click();
    });
    // This call opens the box and fills the seen values, so it has to come before the comparisons
    // below.
    QCOMPARE(routine(), expected);
    QCOMPARE(seenCaption, caption);
    QCOMPARE(seenIcon, icon);
    QCOMPARE(seenText, shown);
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(seenDefault, defaultButton);
}

// A short text does not cut the caption off on the title bar.
void TestQVFun::boxFitsItsCaption() {
    // The caption is far longer than the one-character text, so a box sized by its text alone
    // would be too narrow.
    const QString caption = QStringLiteral("当数据备份与恢复窗口打开时的提示信息");
    const auto box = CreateMessageBox(TMessageKind::Prompt, caption, QStringLiteral("好"), nullptr);
    box->show();
    // The box settles its size while it is being shown, so its width is read only after the window
    // is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    // The caption's text width is measured in the box's font, and 60 pixels more are required
    // beside it.
    QVERIFY2(box->width() > QFontMetrics(box->font()).horizontalAdvance(caption) + 60,
             qPrintable(QString::number(box->width())));
}

// Quotes inside the text are doubled and one is put at either end. The empty text therefore gives
// two quotes, and a text of two quotes gives 2 * 2 + 2 = 6.
void TestQVFun::quotedStr_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("quote") << "O'Neil"
                           << "'O''Neil'";
    QTest::newRow("empty") << ""
                           << "''";
    QTest::newRow("only quotes") << "''"
                                 << "''''''";
    QTest::newRow("chinese") << "张三"
                             << "'张三'";
}

void TestQVFun::quotedStr() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(QuotedStr(text), expected);
}

void TestQVFun::formatSql_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QVariantList>("args");
    QTest::addColumn<QString>("expected");
    QTest::newRow("in order") << "SELECT %1 FROM %2" << QVariantList{"NAME", "T"} << "SELECT NAME FROM T";
    QTest::newRow("out of order") << "%2-%1" << QVariantList{"a", "b"} << "b-a";
    // Numbers are written as plain text without quotes, so 7 and 1.5 appear as they would in an
    // SQL condition.
    QTest::newRow("numbers") << "ID = %1 AND SCORE > %2" << QVariantList{7, 1.5} << "ID = 7 AND SCORE > 1.5";
    // Arguments are not searched for placeholders again. Replacing %1 first and then %2 over the
    // whole result would give 'x' x instead of '%2' x.
    QTest::newRow("argument holding a placeholder") << "%1 %2" << QVariantList{"'%2'", "x"} << "'%2' x";
    // A number beyond the argument list leaves its placeholder in the text; it is neither dropped
    // nor treated as an error.
    QTest::newRow("placeholder without argument") << "%1 %3" << QVariantList{"a"} << "a %3";
    // A percent sign without a digit after it is ordinary text, so LIKE patterns need no escaping.
    QTest::newRow("like patterns") << "NAME LIKE '%张%' AND ID = %1" << QVariantList{3}
                                   << "NAME LIKE '%张%' AND ID = 3";
    QTest::newRow("percent at the end") << "100%" << QVariantList{} << "100%";
    // A null argument becomes empty text, not the word NULL; the quotes around it come from the
    // format.
    QTest::newRow("null argument") << "X = '%1'" << QVariantList{QVariant()} << "X = ''";
}

void TestQVFun::formatSql() {
    QFETCH(QString, format);
    QFETCH(QVariantList, args);
    QFETCH(QString, expected);
    QCOMPARE(FormatSql(format, args), expected);
}

// A valid date is quoted, with month and day padded to two digits. An invalid date gives the bare
// word NULL, so the result goes into a statement without further quotes.
void TestQVFun::sqlDateLiteral() {
    QCOMPARE(SqlDateLiteral(QDate(2024, 3, 5)), QStringLiteral("'2024-03-05'"));
    QCOMPARE(SqlDateLiteral(QDate()), QStringLiteral("NULL"));
}

void TestQVFun::textSurvivesEveryRoutine_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("quote") << "O'Neil";
    QTest::newRow("chinese") << "张三丰";
    // Combines what could upset text building: a single quote, a doubled one, a placeholder, a
    // statement separator and a comment mark.
    QTest::newRow("mixed") << "O'Neil 李四 '' %1 ; --";
}

// User text reaches SQL as bound values, or quoted where a condition stays text; either way it
// arrives as written, and a quote cannot end the literal early.
void TestQVFun::textSurvivesEveryRoutine() {
    QFETCH(QString, name);
    const QString byValue = QStringLiteral("SELECT NAME FROM T_PEOPLE WHERE NAME = ?");
    const QString byText = QStringLiteral("SELECT NAME FROM T_PEOPLE WHERE NAME = %1");
    // The first row binds the name, the second splices it in through QuotedStr. Both must store
    // the same text, so the queries by name below can find either row.
    QVERIFY(ExecSql(Db, QStringLiteral("INSERT INTO T_PEOPLE (ID, NAME, AMOUNT) VALUES (1, ?, ?)"),
                    {name, QStringLiteral("1,234.5")}));
    QVERIFY(ExecSqlFmt(Db, QStringLiteral("INSERT INTO T_PEOPLE (ID, NAME) VALUES (%1, %2)"),
                       {2, QuotedStr(name)}));
    QCOMPARE(m_db->count(QStringLiteral("SELECT COUNT(*) FROM T_PEOPLE")), 2);

    QCOMPARE(GetSqlString(Db, byValue, {name}), name);
    QCOMPARE(GetSqlStringFmt(Db, byText, {QuotedStr(name)}), name);
    // AMOUNT was stored as the text 1,234.5; the reader drops the thousands comma and returns
    // 1234.5.
    QCOMPARE(
        GetSqlNumber(Db, QStringLiteral("SELECT AMOUNT FROM T_PEOPLE WHERE NAME = ? AND ID = 1"), {name}),
        1234.5);
    // Two selected columns come back as a list in SELECT order. The single column of the next
    // check comes back as the bare value, without a list around it.
    QCOMPARE(GetSqlRowValues(Db, QStringLiteral("SELECT NAME, ID FROM T_PEOPLE WHERE NAME = ? AND ID = 2"),
                             {name}),
             QVariant(QVariantList{name, 2}));
    QCOMPARE(GetSqlRowValuesFmt(Db, byText + QStringLiteral(" AND ID = %2"), {QuotedStr(name), 1}),
             QVariant(name));
    // The query is used after the helper has returned, positioned before the first row. Both rows
    // carry the name, hence the two next calls.
    QSqlQuery query =
        OpenSqlQuery(Db, QStringLiteral("SELECT NAME FROM T_PEOPLE WHERE NAME = ? ORDER BY ID"), {name});
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), name);
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), name);

    // The first list fills the numbered placeholders in the text, the second is bound to the
    // question marks. Both rows match the name, so only the bound ID 2 decides which one goes.
    QVERIFY(ExecSqlFmt(Db, QStringLiteral("DELETE FROM T_PEOPLE WHERE NAME = %1 AND ID = ?"),
                       {QuotedStr(name)}, {2}));
    QCOMPARE(m_db->count(QStringLiteral("SELECT COUNT(*) FROM T_PEOPLE")), 1);
}

void TestQVFun::execSqlFailsQuietly_data() {
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("sql");
    QTest::newRow("syntax") << Db << "INSERT INTO T_PEOPLE VALUES (";
    QTest::newRow("missing table") << Db << "DELETE FROM T_MISSING";
    QTest::newRow("unknown database") << "NoSuchDatabase"
                                      << "DELETE FROM T_PEOPLE";
}

// ExecSql reports a bad statement or an unknown database through its result alone: no exception
// and no message. A caller that ignores the result does not notice the failure, unlike with the
// readers tested further down.
void TestQVFun::execSqlFailsQuietly() {
    QFETCH(QString, database);
    QFETCH(QString, sql);
    MessageRecorder recorder;
    QVERIFY(!ExecSql(database, sql));
    QVERIFY(recorder.messages().isEmpty());
}

void TestQVFun::getSqlString_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    // MAX over no rows still returns one row, holding NULL. That differs from a query that finds
    // no row, yet both give the empty text.
    QTest::newRow("max over an empty table") << "SELECT MAX(NAME) FROM T_EMPTY"
                                             << "";
    QTest::newRow("count over an empty table") << "SELECT COUNT(*) FROM T_EMPTY"
                                               << "0";
    QTest::newRow("no row") << "SELECT NAME FROM T_PEOPLE WHERE ID = 99"
                            << "";
    QTest::newRow("null") << "SELECT AMOUNT FROM T_PEOPLE WHERE ID = 1"
                          << "";
    // Both people match, and only the first row in ID order is returned.
    QTest::newRow("text of the first row") << "SELECT NAME FROM T_PEOPLE ORDER BY ID"
                                           << "王五";
    QTest::newRow("float") << "SELECT SCORE FROM T_PEOPLE WHERE ID = 1"
                           << "1234.5";
    QTest::newRow("integer") << "SELECT ID FROM T_PEOPLE WHERE ID = 2"
                             << "2";
    // Positions count from 1, so taking one character from position 2 of 赵六 gives 六.
    QTest::newRow("rewritten local sql") << "SELECT SUBSTRING(NAME FROM 2 FOR 1) FROM T_PEOPLE WHERE ID = 2"
                                         << "六";
}

void TestQVFun::getSqlString() {
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    // AMOUNT is left out of both inserts, which supplies the null case. The second row has no
    // SCORE either.
    m_db->exec(QStringLiteral("INSERT INTO T_PEOPLE (ID, NAME, SCORE) VALUES (1, '王五', 1234.5);"
                              "INSERT INTO T_PEOPLE (ID, NAME) VALUES (2, '赵六')"));
    QCOMPARE(GetSqlString(Db, sql), expected);
}

// Thousands commas and a leading yuan sign are skipped and a minus sign is kept. Text that is no
// number, including a number written in Chinese characters, gives 0.
void TestQVFun::getSqlNumber_data() {
    QTest::addColumn<QString>("amount");
    QTest::addColumn<double>("expected");
    QTest::newRow("thousands comma") << "1,234.5" << 1234.5;
    QTest::newRow("yuan sign") << "￥2,000" << 2000.0;
    QTest::newRow("negative") << "-12.5" << -12.5;
    QTest::newRow("not a number") << "一千" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
}

void TestQVFun::getSqlNumber() {
    QFETCH(QString, amount);
    QFETCH(double, expected);
    QVERIFY(ExecSql(Db, QStringLiteral("INSERT INTO T_PEOPLE (ID, AMOUNT) VALUES (1, ?)"), {amount}));
    QCOMPARE(GetSqlNumber(Db, QStringLiteral("SELECT AMOUNT FROM T_PEOPLE")), expected);
    // A missing row and a NULL result also read as 0, so a caller cannot tell them from a stored
    // zero.
    QCOMPARE(GetSqlNumber(Db, QStringLiteral("SELECT AMOUNT FROM T_PEOPLE WHERE ID = 99")), 0.0);
    QCOMPARE(GetSqlNumber(Db, QStringLiteral("SELECT MAX(ID) FROM T_EMPTY")), 0.0);
}

void TestQVFun::getSqlRowValues() {
    m_db->exec(QStringLiteral("INSERT INTO T_PEOPLE (ID, NAME) VALUES (1, '甲');"
                              "INSERT INTO T_PEOPLE (ID, NAME) VALUES (2, '乙');"
                              "INSERT INTO T_PEOPLE (ID, NAME) VALUES (3, '丙')"));
    // The result has three shapes: a null variant when no row matches, the bare value for one
    // column and a list for several. Callers must know how many columns they selected.
    QVERIFY(GetSqlRowValues(Db, QStringLiteral("SELECT ID FROM T_PEOPLE WHERE ID > 5")).isNull());
    QCOMPARE(GetSqlRowValues(Db, QStringLiteral("SELECT NAME FROM T_PEOPLE ORDER BY ID")),
             QVariant(QStringLiteral("甲")));
    // Only the first row is read, and the descending order makes that ID 3.
    QCOMPARE(GetSqlRowValues(Db, QStringLiteral("SELECT ID, NAME FROM T_PEOPLE ORDER BY ID DESC")),
             QVariant(QVariantList{3, QStringLiteral("丙")}));
    // A column list cannot be bound as a value, so it goes in through %1 while the ID is bound to
    // the question mark.
    QCOMPARE(GetSqlRowValuesFmt(Db, QStringLiteral("SELECT %1 FROM T_PEOPLE WHERE ID = ?"),
                                {QStringLiteral("ID, NAME")}, {2}),
             QVariant(QVariantList{2, QStringLiteral("乙")}));
}

// The readers leave a database failure to the caller, whose error handler shows it.
void TestQVFun::readersPassFailures() {
    const QString bad = QStringLiteral("SELECT NAME FROM T_MISSING");
    QVERIFY_THROWS_EXCEPTION(EDBEngineError, OpenSqlQuery(Db, bad));
    QVERIFY_THROWS_EXCEPTION(EDBEngineError, GetSqlString(Db, bad));
    QVERIFY_THROWS_EXCEPTION(EDBEngineError, GetSqlNumber(Db, bad));
    QVERIFY_THROWS_EXCEPTION(EDBEngineError, GetSqlRowValues(Db, bad));
    // Here the formatted text itself names an unknown column; the error has to pass through the
    // Fmt variant as well.
    QVERIFY_THROWS_EXCEPTION(EDBEngineError,
                             GetSqlStringFmt(Db, QStringLiteral("SELECT %1 FROM T_PEOPLE"), {"NOPE"}));
}

// Filling replaces the items already in the combo and keeps duplicates and empty names, one item
// per row in query order. An item's index therefore matches its row.
void TestQVFun::fillComboFromField() {
    m_db->exec(QStringLiteral("INSERT INTO T_PEOPLE (ID, NAME) VALUES (1, '张三');"
                              "INSERT INTO T_PEOPLE (ID, NAME) VALUES (2, '');"
                              "INSERT INTO T_PEOPLE (ID, NAME) VALUES (3, '张三');"
                              "INSERT INTO T_PEOPLE (ID, NAME) VALUES (4, 'O''Neil')"));
    QComboBox combo;
    combo.addItems({QStringLiteral("old")});
    QSqlQuery query = OpenSqlQuery(Db, QStringLiteral("SELECT ID, NAME FROM T_PEOPLE ORDER BY ID"));
    // Two steps put the query on its second row; a walk from there would miss the first name.
    QVERIFY(query.next());
    QVERIFY(query.next());
    // The walk starts from the first row wherever the query stands.
    FillComboFromField(&combo, query, QStringLiteral("NAME"));
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    QCOMPARE(items, (QStringList{"张三", "", "张三", "O'Neil"}));
    // The query is left behind its last row, so a caller has to reposition it before reading
    // values.
    QCOMPARE(query.at(), int(QSql::AfterLastRow));

    // An unknown field throws and leaves the four items in place, so a failed call does not empty
    // the combo.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, FillComboFromField(&combo, query, QStringLiteral("NO_FIELD")));
    QCOMPARE(combo.count(), 4);
}

// IsDirectory is true only for an existing folder: a plain file, a missing name and an empty path
// all give false.
void TestQVFun::folderQueries() {
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("file.txt")), "x");
    QVERIFY(IsDirectory(dir.path()));
    QVERIFY(!IsDirectory(dir.filePath(QStringLiteral("file.txt"))));
    QVERIFY(!IsDirectory(dir.filePath(QStringLiteral("missing"))));
    QVERIFY(!IsDirectory(QString()));

    // Both sides are made canonical, because the same folder may be spelled differently through
    // links or separators.
    QCOMPARE(QDir(GetAliasPath(TSession::MainAlias)).canonicalPath(),
             QDir(m_db->databaseFolder()).canonicalPath());
    // An unknown alias gives an empty path instead of an exception, so callers have to test for
    // it.
    QCOMPARE(GetAliasPath(QStringLiteral("NoSuchAlias")), QString());
}

QV_TEST_MAIN(TestQVFun)
#include "tst_qvfun.moc"
