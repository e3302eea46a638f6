/*
 * Checks, without opening a find window, how a field description, an operator and the typed values
 * turn into an SQL condition. Small helpers build the inputs, the _data functions list them as
 * rows, and the matching test functions pass each row to BuildFindCondition, FindEditorRow or
 * CleanFindValueText. Accepted conditions from the two large tables are also run on one set of
 * tables, opened once and shared by the tests, so that the selected row IDs are compared too. Many
 * rows exist in a Multi and a Simple form because the two windows differ in spacing, closing
 * brackets and accepted codes.
 */
#include "tests/support/FindFixture.h"
#include "tests/support/TestMain.h"
#include "windowkit/find/QVFindCondition.h"

#include <QTest>

// The find type codes as the find windows turn them into conditions: the exact SQL text and
// the shown value of each code, each condition also run on a small table to see the rows it
// selects; then the checks that refuse a condition, the editor set-up of the codes and the
// clean-up of a typed value.

Q_DECLARE_METATYPE(TFieldsData)
Q_DECLARE_METATYPE(TFindValues)
Q_DECLARE_METATYPE(TFindWindow)
Q_DECLARE_METATYPE(TFindControl)
Q_DECLARE_METATYPE(TFindOperatorChange)
Q_DECLARE_METATYPE(TFindEditor)
Q_DECLARE_METATYPE(TFindOperators)
Q_DECLARE_METATYPE(TFindValueColor)

namespace {

// Short names for the data rows. In a built comparison Multi expects two blanks after the operator
// and Simple one, as in A.SCORE =  5 against A.SCORE = 5; the BT pattern has one blank in Multi as
// well.
const TFindWindow Multi = TFindWindow::Multi;
const TFindWindow Simple = TFindWindow::Simple;

TFieldsData field(const QString& code, const QString& kind, const QString& column, const QString& alias = {},
                  const QString& findCaption = {}) {
    TFieldsData f;
    f.FieldName = column;
    // One fixed caption for each description made here. The refusal rows pass the same text as the
    // chosen field, so changing it here alone would make them fail on the field and not on the
    // check they are about.
    f.Caption = QStringLiteral("查找项");
    f.Kind = kind;
    f.FindType = code;
    f.TableAlias = alias;
    f.FindCaption = findCaption;
    return f;
}

// The class sub-query of "DS": the key CLASS_ID of rows whose class name compares.
TFieldsData classField() {
    TFieldsData f = field(QStringLiteral("DS"), QStringLiteral("C"), QStringLiteral("CLASS_ID"),
                          QStringLiteral("A"), QStringLiteral("CLASS_ID"));
    // Together with the alias A and the key these three members give A.CLASS_ID IN (SELECT
    // CLASS_ID FROM T_FIND_CLASS WHERE CLASS_NAME ...), so the typed class name is compared in the
    // other table.
    f.SubTable = QStringLiteral("T_FIND_CLASS");
    f.SubField = QStringLiteral("CLASS_ID");
    f.SubWhereField = QStringLiteral("CLASS_NAME");
    return f;
}

// This helper and the next three fill the members of one kind of input and leave the others at
// their defaults. A row must use the helper that fits its code: T and LS read Text, D and DS read
// Value, B and S read List, Y reads Year and Month.
TFindValues text(const QString& t) {
    TFindValues v;
    v.Text = t;
    return v;
}
TFindValues value(const QString& t) {
    TFindValues v;
    v.Value = t;
    return v;
}
TFindValues list(const QString& t) {
    TFindValues v;
    v.List = t;
    return v;
}
TFindValues yearMonth(const QString& year, const QString& month) {
    TFindValues v;
    v.Year = year;
    v.Month = month;
    return v;
}
// What a pop-up handed back: the shown value and the key (or template).
TFindValues popup(const QString& shown, const QString& id) {
    TFindValues v;
    v.Value = shown;
    // Value and PopupValue start out equal, as after a pick nobody has edited. The refusal row for
    // a changed value alters Value alone to break that match.
    v.PopupValue = shown;
    v.PopupID = id;
    return v;
}

// Offers a single description and names it by its own caption, so the field is always found. Tests
// that need another field text or several descriptions call BuildFindCondition directly.
TFindCondition build(const TFieldsData& f, const QString& op, const TFindValues& values, TFindWindow window) {
    return BuildFindCondition(TFieldsDataArray{f}, f.Caption, op, DefaultFindConnectNames(), values, window);
}

// Turns a date into one number whose order is the order of the dates: 2000-08-08 gives 10000 *
// 2000 + 100 * 8 + 8 = 20000808.
const QString BirthExpression =
    QStringLiteral("(10000 * EXTRACT(YEAR FROM A.BIRTH) +100 * EXTRACT(Month FROM A.BIRTH)) "
                   "+ EXTRACT(DAY FROM A.BIRTH)");

} // namespace

class TestQVFindCondition : public QObject, FindFixture::Tables {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // The tables must be open before m_db can add the column. This class has no init, so the
        // added column stays for all tests and none of them may change the stored rows.
        openTables();
        // A number kept apart, which an earlier version stored with blanks round some; its
        // column ignores case, as a user's number does.
        m_db->exec("ALTER TABLE T_FIND ADD COLUMN NUMBER VARCHAR(10) COLLATE NOCASE;"
                   "UPDATE T_FIND SET NUMBER = '2026005 ' WHERE ID = 1;"
                   "UPDATE T_FIND SET NUMBER = ' 2026006' WHERE ID = 2;"
                   "UPDATE T_FIND SET NUMBER = 'ab7' || CHAR(9) WHERE ID = 3;"
                   "UPDATE T_FIND SET NUMBER = '2026004' WHERE ID = 4");
    }
    void cleanupTestCase() { closeTables(); }

    void fragments_data();
    void fragments();
    void keptApartComparedBare_data();
    void keptApartComparedBare();
    void refusals_data();
    void refusals();
    void twoDescriptionsOfOneCaptionTheLastDecides();
    void editorRows_data();
    void editorRows();
    void valueCleanUp_data();
    void valueCleanUp();
};

// Each row gives the exact fragment, the shown value and the IDs the fragment selects. Blanks
// inside the expected SQL count, since the text is compared character by character.
void TestQVFindCondition::fragments_data() {
    QTest::addColumn<TFindWindow>("window");
    QTest::addColumn<TFieldsData>("description");
    QTest::addColumn<QString>("op");
    QTest::addColumn<TFindValues>("values");
    QTest::addColumn<QString>("fragment");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<TFindOperatorChange>("operatorChange");

    const auto none = TFindOperatorChange::None;
    const TFieldsData name = field("T", "C", "NAME", "A");
    const TFieldsData score = field("T", "N", "SCORE", "A");
    // The codes ending in a bracket carry the opening one in the column (or key) name.
    const QString inSub = QStringLiteral("A.ID IN (SELECT ID FROM T_FIND WHERE ");

    QTest::newRow("T text 相似: two blanks after Like")
        << Multi << name << "相似" << text("张") << "A.NAME Like  '%张%'"
        << "张" << QList<int>{1, 2} << none;
    QTest::newRow("T text 等于 with a quote in the value")
        << Multi << name << "等于" << text("O'Brien") << "A.NAME =  'O''Brien'"
        << "O'Brien" << QList<int>{3} << none;
    QTest::newRow("T number 等于: two blanks before the number")
        << Multi << score << "等于" << text("5") << "A.SCORE =  5"
        << "5" << QList<int>{4} << none;
    QTest::newRow("T number 大于等于") << Multi << score << "大于等于" << text("75.5") << "A.SCORE >=  75.5"
                                       << "75.5" << QList<int>{1, 2} << none;
    // With no alias the column stands alone, without a leading dot.
    QTest::newRow("T number 小于等于, no alias")
        << Multi << field("T", "N", "SCORE") << "小于等于" << text("60") << "SCORE <=  60"
        << "60" << QList<int>{3, 4} << none;
    QTest::newRow("LS closes with a bracket and a blank")
        << Multi << field("LS", "C", inSub + "NAME") << "相似" << text("张") << inSub + "NAME Like  '%张%') "
        << "张" << QList<int>{1, 2} << none;
    // Year and month become one number, 100 * 2000 + 8 = 200008, while the shown value keeps the
    // form 2000年08月.
    QTest::newRow("Y on a date column")
        << Multi << field("Y", "D", "BIRTH", "A", "出生年月") << "等于" << yearMonth("2000", "08")
        << "(100 * EXTRACT(YEAR FROM A.BIRTH) + EXTRACT(MONTH FROM A.BIRTH)) =  200008"
        << "2000年08月" << QList<int>{1, 3} << none;
    // The same code on a text column compares the written form 2000年08月 as a quoted text and does
    // no arithmetic.
    QTest::newRow("Y on a text column") << Multi << field("Y", "C", "TERM", "A", "学期") << "不等于"
                                        << yearMonth("2000", "08") << "A.TERM <>  '2000年08月'"
                                        << "2000年08月" << QList<int>{2} << none;
    QTest::newRow("D on a date column 大于等于") << Multi << field("D", "D", "BIRTH", "A") << "大于等于"
                                                 << value("2000-08-08") << BirthExpression + " >=  20000808"
                                                 << "2000-08-08" << QList<int>{1, 3} << none;
    // Row 3 matched the >= row above but does not match here, so its birth date is later than
    // 2000-08-08. The kind C in the description, not the real column, makes the builder compare
    // text.
    QTest::newRow("D on a text column compares the text") << Multi << field("D", "C", "BIRTH", "A") << "等于"
                                                          << value("2000-08-08") << "A.BIRTH =  '2000-08-08'"
                                                          << "2000-08-08" << QList<int>{1} << none;
    // The description is trimmed, so the blank after WHERE is missing from it, yet the expected
    // fragment has that blank: the builder has to put it back before the date expression. The
    // closing bracket has no blank after it, unlike LS.
    QTest::newRow("DLS: the date column of the find caption inside the bracket")
        << Multi << field("DLS", "D", inSub.trimmed(), {}, "BIRTH") << "小于等于" << value("1999-12-31")
        << inSub + "(10000 * EXTRACT(YEAR FROM BIRTH) +100 * EXTRACT(Month FROM BIRTH)) + EXTRACT(DAY FROM "
                   "BIRTH) <=  19991231)"
        << "1999-12-31" << QList<int>{2} << none;
    // For B the last argument is the list of values to offer, not a column; the condition uses
    // just the chosen one.
    QTest::newRow("B: a fixed value")
        << Multi << field("B", "C", "SEX", "A", ";男;;女;") << "等于" << list("女") << "A.SEX =  '女'"
        << "女" << QList<int>{2, 4} << none;
    QTest::newRow("S: a number from the owner's list")
        << Multi << field("S", "N", "CLASS_ID", "A") << "不等于" << list("1") << "A.CLASS_ID <>  1"
        << "1" << QList<int>{2, 4} << none;
    QTest::newRow("BLS closes with a bracket and a blank")
        << Multi << field("BLS", "C", inSub + "SEX", {}, "男;女") << "等于" << list("男")
        << inSub + "SEX =  '男') "
        << "男" << QList<int>{1, 3} << none;
    QTest::newRow("DS 相似: the sub-query compares a pattern")
        << Multi << classField() << "相似" << value("一")
        << "A.CLASS_ID IN (SELECT CLASS_ID FROM T_FIND_CLASS WHERE CLASS_NAME Like  '%一%') "
        << "一" << QList<int>{1, 3} << none;
    QTest::newRow("DS 等于 on text")
        << Multi << classField() << "等于" << value("二班")
        << "A.CLASS_ID IN (SELECT CLASS_ID FROM T_FIND_CLASS WHERE CLASS_NAME =  '二班') "
        << "二班" << QList<int>{2, 4} << none;
    // Unlike DS this code compares the column itself, with no sub-query.
    QTest::newRow("DSF") << Multi << field("DSF", "C", "NAME", "A") << "等于" << value("李五")
                         << "A.NAME =  '李五'"
                         << "李五" << QList<int>{4} << none;
    // The quote is doubled inside the pattern as well, between the two percent signs.
    QTest::newRow("DT with a quote in the pattern")
        << Multi << field("DT", "C", "NAME", "A") << "相似" << value("O'B") << "A.NAME Like  '%O''B%'"
        << "O'B" << QList<int>{3} << none;
    QTest::newRow("LDT closes with a bracket")
        << Multi << field("LDT", "C", inSub + "NAME") << "等于" << value("张三") << inSub + "NAME =  '张三')"
        << "张三" << QList<int>{1} << none;
    // The key goes into the SQL and the picked name into the display. The compared column comes
    // from the find caption, CLASS_ID, and not from CLASS_NAME.
    QTest::newRow("ES: the number key the pop-up handed back")
        << Multi << field("ES", "N", "CLASS_NAME", "A", "CLASS_ID") << "等于" << popup("一班", "1")
        << "A.CLASS_ID =  1"
        << "一班" << QList<int>{1, 3} << none;
    // The kind of the description decides the quoting of the key: C puts 男 in quotes, whereas N in
    // the row above leaves 1 bare.
    QTest::newRow("ESB: a text key") << Multi << field("ESB", "C", "SEX_NAME", "A", "SEX") << "不等于"
                                     << popup("男生", "男") << "A.SEX <>  '男'"
                                     << "男生" << QList<int>{2, 4} << none;
    // Here the open sub-query sits in the find caption, because for this code that is where the
    // key column is named.
    QTest::newRow("ELS closes with a bracket")
        << Multi << field("ELS", "N", "CLASS_NAME", {}, inSub + "CLASS_ID") << "等于" << popup("二班", "2")
        << inSub + "CLASS_ID =  2)"
        << "二班" << QList<int>{2, 4} << none;
    // The * is replaced by the finished comparison, and the text from @ on is dropped together
    // with the blank before it. 张 alone matches rows 1 and 2 and 男 matches 1 and 3, so the two
    // joined leave row 1.
    QTest::newRow("BF template with * and @: 等于 fixed, comparison in the template")
        << Multi << field("BF", "C", "NAME", "A") << "相似"
        << popup("张", "A.ID IN (SELECT ID FROM T_FIND WHERE * AND SEX = '男') @rest")
        << "A.ID IN (SELECT ID FROM T_FIND WHERE A.NAME Like  '%张%' AND SEX = '男')"
        << "张" << QList<int>{1} << TFindOperatorChange::FixEqual;
    // With no * there is no place for a comparison, so the name, the operator and the shown value
    // leave no trace in the fragment, and the operator change is Enable instead of FixEqual.
    QTest::newRow("BF template without *: the template itself")
        << Multi << field("BF", "C", "NAME", "A") << "等于" << popup("女生", "A.SEX = '女'") << "A.SEX = '女'"
        << "女生" << QList<int>{2, 4} << TFindOperatorChange::Enable;
    QTest::newRow("BS: the whole condition from the pop-up")
        << Multi << field("BS", "C", "CLASS_ID", "A") << "等于" << popup("二班", "A.CLASS_ID = 2")
        << "A.CLASS_ID = 2"
        << "二班" << QList<int>{2, 4} << none;
    // The fragment is put together from three parts: the column text that opens the sub-query, the
    // pop-up's own condition, and the closing bracket.
    QTest::newRow("LBS: the column, the pop-up's text and a bracket")
        << Multi << field("LBS", "C", inSub) << "等于" << popup("一班", "CLASS_ID = 1")
        << inSub + "CLASS_ID = 1)"
        << "一班" << QList<int>{1, 3} << none;
    // The operator passed in is 等于, yet the result is a LIKE. The blanks round 张 are gone from the
    // pattern but stay in the display.
    QTest::newRow("BT: always a pattern on the trimmed value")
        << Multi << field("BT", "C", "NAME", "A") << "等于" << value(" 张 ") << "A.NAME LIKE '%张%'"
        << " 张 " << QList<int>{1, 2} << none;

    QTest::newRow("single window: T 相似 with one blank each side")
        << Simple << name << "相似" << text("张") << "A.NAME Like '%张%'"
        << "张" << QList<int>{1, 2} << none;
    QTest::newRow("single window: T number 等于") << Simple << score << "等于" << text("5") << "A.SCORE = 5"
                                                  << "5" << QList<int>{4} << none;
    // The same code in the Multi window ends in a bracket and a blank, so the two endings cannot
    // share one expected text.
    QTest::newRow("single window: LS closes without a blank")
        << Simple << field("LS", "C", inSub + "NAME") << "相似" << text("O'") << inSub + "NAME Like '%O''%')"
        << "O'" << QList<int>{3} << none;
    // In the Multi window this description compares plain text; here the kind C is passed over and
    // the date number is built as for a date column.
    QTest::newRow("single window: D on a text column is a date number too")
        << Simple << field("D", "C", "BIRTH", "A") << "等于" << value("2000-08-08")
        << BirthExpression + " = 20000808"
        << "2000-08-08" << QList<int>{1} << none;
    // DS keeps the blank after its closing bracket in this window too, although LS loses it.
    QTest::newRow("single window: DS 相似")
        << Simple << classField() << "相似" << value("二")
        << "A.CLASS_ID IN (SELECT CLASS_ID FROM T_FIND_CLASS WHERE CLASS_NAME Like '%二%') "
        << "二" << QList<int>{2, 4} << none;
    QTest::newRow("single window: ELS on a number key")
        << Simple << field("ELS", "N", "CLASS_NAME", {}, inSub + "CLASS_ID") << "等于" << popup("一班", "1")
        << inSub + "CLASS_ID = 1)"
        << "一班" << QList<int>{1, 3} << none;
}

void TestQVFindCondition::fragments() {
    QFETCH(TFindWindow, window);
    QFETCH(TFieldsData, description);
    QFETCH(QString, op);
    QFETCH(TFindValues, values);
    QFETCH(QString, fragment);
    QFETCH(QString, display);
    QFETCH(QList<int>, rows);
    QFETCH(TFindOperatorChange, operatorChange);

    const TFindCondition condition = build(description, op, values, window);
    // Checked first so that a refused condition fails with its prompt as the message, not with an
    // empty fragment that does not match.
    QVERIFY2(condition.Ok, qPrintable(condition.Prompt));
    QCOMPARE(condition.Fragment, fragment);
    QCOMPARE(condition.Display, display);
    QCOMPARE(condition.OperatorChange, operatorChange);
    // Running the fragment catches what a text comparison cannot: an expected text that is itself
    // broken SQL or selects the wrong rows.
    QCOMPARE(FindFixture::rows(condition.Fragment), rows);
}

// A value kept apart is compared without the blanks round the stored one, by every comparison of
// every code that compares the column itself, in the column's collation; a pattern finds it
// among its blanks.
void TestQVFindCondition::keptApartComparedBare_data() {
    QTest::addColumn<TFindWindow>("window");
    QTest::addColumn<TFieldsData>("description");
    QTest::addColumn<QString>("op");
    QTest::addColumn<TFindValues>("values");
    QTest::addColumn<QList<int>>("rows");

    // Takes the description by value, so the flag is set on a copy and the same call can wrap any
    // code.
    const auto keptApart = [](TFieldsData f) {
        f.KeptApart = true;
        return f;
    };
    const TFieldsData number = keptApart(field("T", "C", "NUMBER", "A"));
    const QString inSub = QStringLiteral("A.ID IN (SELECT ID FROM T_FIND WHERE ");

    QTest::newRow("等于, a blank after the stored one")
        << Multi << number << "等于" << text("2026005") << QList<int>{1};
    QTest::newRow("等于, a blank before the stored one")
        << Multi << number << "等于" << text("2026006") << QList<int>{2};
    // The stored value is ab7 followed by a tab. It matches only if the tab is removed and the
    // column still compares without regard to case.
    QTest::newRow("等于, a tab after the stored one, in other letters")
        << Multi << number << "等于" << text("AB7") << QList<int>{3};
    QTest::newRow("不等于") << Multi << number << "不等于" << text("2026005") << QList<int>{2, 3, 4};
    // Compared with its blanks, ' 2026006' would sort before the typed number and row 2 would slip
    // in, while '2026005 ' would sort after it and row 1 would be lost. Bare, 2026005 and 2026004
    // qualify.
    QTest::newRow("小于等于") << Multi << number << "小于等于" << text("2026005") << QList<int>{1, 4};
    // Row 3 belongs here because letters sort after digits, so ab7 is greater than 2026006.
    QTest::newRow("大于等于") << Multi << number << "大于等于" << text("2026006") << QList<int>{2, 3};
    // 0260 occurs inside 2026005, 2026006 and 2026004, and blanks at the ends do not disturb a
    // pattern open on both sides.
    QTest::newRow("相似") << Multi << number << "相似" << text("0260") << QList<int>{1, 2, 4};
    QTest::newRow("DT: the value box")
        << Multi << keptApart(field("DT", "C", "NUMBER", "A")) << "等于" << value("2026006") << QList<int>{2};
    QTest::newRow("B: a fixed value") << Multi << keptApart(field("B", "C", "NUMBER", "A", "2026005;2026006"))
                                      << "等于" << list("2026005") << QList<int>{1};
    // The column text is a whole opened sub-query ending in NUMBER, so the blanks have to be taken
    // off that last name and not off the text as a whole.
    QTest::newRow("LS: the column inside the sub-query")
        << Multi << keptApart(field("LS", "C", inSub + "NUMBER")) << "等于" << text("2026006")
        << QList<int>{2};
    // The bare comparison has to survive being put in place of the *, and the sub-query's own SEX
    // test still applies to it.
    QTest::newRow("BF: the comparison in the template")
        << Multi << keptApart(field("BF", "C", "NUMBER", "A")) << "等于"
        << popup("2026005", "A.ID IN (SELECT ID FROM T_FIND WHERE * AND SEX = '男') @") << QList<int>{1};
    QTest::newRow("single window: 等于") << Simple << number << "等于" << text("2026005") << QList<int>{1};
    QTest::newRow("single window: LS") << Simple << keptApart(field("LS", "C", inSub + "NUMBER")) << "不等于"
                                       << text("2026006") << QList<int>{1, 3, 4};
}

// Checks the selected rows and leaves the SQL text open, so the way the blanks are removed may
// change as long as the same rows come back.
void TestQVFindCondition::keptApartComparedBare() {
    QFETCH(TFindWindow, window);
    QFETCH(TFieldsData, description);
    QFETCH(QString, op);
    QFETCH(TFindValues, values);
    QFETCH(QList<int>, rows);

    const TFindCondition condition = build(description, op, values, window);
    QVERIFY2(condition.Ok, qPrintable(condition.Prompt));
    QCOMPARE(FindFixture::rows(condition.Fragment), rows);
}

// Each row has one thing wrong and names the prompt and the control that should get the focus for
// it. The other inputs are valid where possible, so that no different check answers first.
void TestQVFindCondition::refusals_data() {
    QTest::addColumn<TFindWindow>("window");
    QTest::addColumn<TFieldsData>("description");
    QTest::addColumn<QString>("fieldText");
    QTest::addColumn<QString>("op");
    QTest::addColumn<TFindValues>("values");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<TFindControl>("focus");

    const TFieldsData name = field("T", "C", "NAME", "A");
    const TFieldsData score = field("T", "N", "SCORE", "A");
    const TFieldsData birth = field("D", "D", "BIRTH", "A");
    const TFieldsData month = field("Y", "D", "BIRTH", "A", "查找项");
    const TFieldsData key = field("ES", "N", "CLASS_NAME", "A", "CLASS_ID");
    const QString valueMissing = QStringLiteral("必须有一个查找的值");
    const QString wrongDate = QStringLiteral("错误的日期格式,正确的日期格式如2000年8月8日是:“2000-08-08”");
    const QString pick = QStringLiteral("必须从弹出的窗口里选择一个值");
    const QString noCondition = QStringLiteral("该字段不能作为查找条件");
    const QString notNumber = QStringLiteral("查找的值必须是一个数字");

    QTest::newRow("no field") << Multi << name << ""
                              << "等于" << text("x") << "必须有一个查找字段" << TFindControl::FieldBox;
    QTest::newRow("no operator") << Multi << name << "查找项"
                                 << "" << text("x") << "必须有一个查找关系" << TFindControl::OperatorBox;
    // A text of blanks alone counts as missing.
    QTest::newRow("blank text") << Multi << name << "查找项"
                                << "等于" << text("  ") << valueMissing << TFindControl::TextEdit;
    // A number goes into the SQL without quotes, so text after the 5 would become part of the
    // condition; the whole value has to be a number.
    QTest::newRow("number field, no number")
        << Multi << score << "查找项"
        << "等于" << text("5 or 1=1") << notNumber << TFindControl::TextEdit;
    // The same number check applies to a value from the list, with the focus on ComboBox3 instead
    // of the text box.
    QTest::newRow("number list value, no number")
        << Simple << field("S", "N", "CLASS_ID", "A") << "查找项"
        << "等于" << list("1)") << notNumber << TFindControl::ComboBox3;
    QTest::newRow("empty list") << Multi << field("B", "C", "SEX", "A", "男;女") << "查找项"
                                << "等于" << list("") << valueMissing << TFindControl::ComboBox3;
    QTest::newRow("no year") << Multi << month << "查找项"
                             << "等于" << yearMonth("", "08") << "必须有一个查找的年份"
                             << TFindControl::YearEdit;
    QTest::newRow("year of three digits")
        << Multi << month << "查找项"
        << "等于" << yearMonth("200", "08") << "错误的年份,正确的年份如2000年是:“2000”"
        << TFindControl::YearEdit;
    QTest::newRow("no month") << Multi << month << "查找项"
                              << "等于" << yearMonth("2000", "") << "必须有一个查找的月份"
                              << TFindControl::MonthEdit;
    // The leading zero is required: on a text column 8 would give 2000年8月, which never equals a
    // stored 2000年08月.
    QTest::newRow("month of one digit")
        << Multi << month << "查找项"
        << "等于" << yearMonth("2000", "8") << "错误的月份,正确的月份如8月是:“08”" << TFindControl::MonthEdit;
    QTest::newRow("no date") << Multi << birth << "查找项"
                             << "等于" << value(" ") << "必须有一个查找的日期" << TFindControl::DateEdit;
    QTest::newRow("date without leading zeros")
        << Multi << birth << "查找项"
        << "等于" << value("2000-8-08") << wrongDate << TFindControl::DateEdit;
    // Length and dashes are right here, so this is refused because there is no month 13.
    QTest::newRow("ten characters, no date")
        << Multi << birth << "查找项"
        << "等于" << value("2000-13-01") << wrongDate << TFindControl::DateEdit;
    // The date itself is fine; the field is what does not fit, so the focus goes to the field box.
    QTest::newRow("date against a number column")
        << Multi << field("D", "N", "SCORE", "A") << "查找项"
        << "等于" << value("2000-08-08") << noCondition << TFindControl::FieldBox;
    // The name is right but was typed, not picked, so there is no key to compare with.
    QTest::newRow("ES not picked") << Multi << key << "查找项"
                                   << "等于" << value("一班") << pick << TFindControl::DateEdit;
    // The key 1 still belongs to 一班 while the box now shows 二班. Accepting this would search for
    // one class and display the other.
    TFindValues changed = popup("一班", "1");
    changed.Value = QStringLiteral("二班");
    QTest::newRow("ES value changed after the pick")
        << Multi << key << "查找项"
        << "等于" << changed << "选择出来的值不能改变" << TFindControl::DateEdit;
    QTest::newRow("BS shown value without its key")
        << Multi << field("BS", "C", "CLASS_ID", "A") << "查找项"
        << "等于" << popup("二班", "") << pick << TFindControl::DateEdit;
    // The editor set-up turns LT into T, as its row in editorRows_data shows, so the condition
    // builder meets LT only if that step was left out.
    QTest::newRow("LT has no condition form")
        << Multi << field("LT", "C", "NAME", "A") << "查找项"
        << "等于" << text("张") << noCondition << TFindControl::FieldBox;
    // The Multi window accepts LBS and BLS, as the fragment rows show; this window refuses both.
    QTest::newRow("single window: LBS has no condition form")
        << Simple << field("LBS", "C", "NAME") << "查找项"
        << "等于" << popup("一班", "x") << noCondition << TFindControl::FieldBox;
    QTest::newRow("single window: BLS has no condition form")
        << Simple << field("BLS", "C", "SEX", {}, "男;女") << "查找项"
        << "等于" << list("男") << noCondition << TFindControl::FieldBox;
}

void TestQVFindCondition::refusals() {
    QFETCH(TFindWindow, window);
    QFETCH(TFieldsData, description);
    QFETCH(QString, fieldText);
    QFETCH(QString, op);
    QFETCH(TFindValues, values);
    QFETCH(QString, prompt);
    QFETCH(TFindControl, focus);

    const TFindCondition condition = BuildFindCondition(TFieldsDataArray{description}, fieldText, op,
                                                        DefaultFindConnectNames(), values, window);
    QVERIFY(!condition.Ok);
    QCOMPARE(condition.Prompt, prompt);
    QCOMPARE(condition.Focus, focus);
    // A refusal must leave no partial SQL behind that a caller could pick up.
    QVERIFY(condition.Fragment.isEmpty());
}

void TestQVFindCondition::twoDescriptionsOfOneCaptionTheLastDecides() {
    // Captions identify the field: both descriptions take part, the second one's condition
    // is the one built; a description not offered (no code) takes no part.
    const TFieldsData first = field("T", "C", "NAME", "A");
    // field() gives all three descriptions the same caption, so just their order and their code
    // can decide between them. The value 男 fits this one, but the builder goes by position, not by
    // the value.
    const TFieldsData second = field("T", "C", "SEX", "A");
    TFieldsData notOffered = field("", "C", "TERM", "A");
    const TFindCondition condition =
        BuildFindCondition(TFieldsDataArray{first, second, notOffered}, QStringLiteral("查找项"),
                           QStringLiteral("等于"), DefaultFindConnectNames(), text("男"), Multi);
    QVERIFY(condition.Ok);
    QCOMPARE(condition.Fragment, QString("A.SEX =  '男'"));
}

// One row for each editor set-up: which boxes show, which operators are offered, whether the value
// can be typed, its colour, the code passed on and the list items.
void TestQVFindCondition::editorRows_data() {
    QTest::addColumn<TFindWindow>("window");
    QTest::addColumn<TFieldsData>("description");
    QTest::addColumn<TFindEditor>("editor");
    QTest::addColumn<TFindOperators>("operators");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<TFindValueColor>("color");
    QTest::addColumn<QString>("findType");
    QTest::addColumn<QStringList>("items");

    using E = TFindEditor;
    using O = TFindOperators;
    using C = TFindValueColor;
    QTest::newRow("T text") << Multi << field("T", "C", "NAME") << E::Text << O::All << false << C::WindowText
                            << "T" << QStringList();
    QTest::newRow("LT text is a T") << Multi << field("LT", "C", "NAME") << E::Text << O::All << false
                                    << C::WindowText << "T" << QStringList();
    // 相似 needs a text pattern, so a number column is offered the other operators without it.
    QTest::newRow("T number: no 相似") << Multi << field("T", "N", "SCORE") << E::Text << O::NoLike << false
                                       << C::WindowText << "T" << QStringList();
    QTest::newRow("DT number: no 相似") << Multi << field("DT", "N", "SCORE") << E::Value << O::NoLike
                                        << false << C::WindowText << "DT" << QStringList();
    QTest::newRow("Y") << Multi << field("Y", "D", "BIRTH") << E::YearMonth << O::NoLike << false
                       << C::WindowText << "Y" << QStringList();
    QTest::newRow("D") << Multi << field("D", "D", "BIRTH") << E::Value << O::NoLike << false << C::WindowText
                       << "D" << QStringList();
    QTest::newRow("DS all five") << Multi << classField() << E::Value << O::All << false << C::WindowText
                                 << "DS" << QStringList();
    // Red marks a value that must come from a pick but can still be typed over; the blue ones
    // below are read-only. The refusal for a changed value covers the red case.
    QTest::newRow("ES red") << Multi << field("ES", "N", "CLASS_NAME") << E::Value << O::NoLike << false
                            << C::Red << "ES" << QStringList();
    QTest::newRow("ESB read-only blue") << Multi << field("ESB", "C", "SEX") << E::Value << O::NoLike << true
                                        << C::Blue << "ESB" << QStringList();
    // The pop-up hands back the whole condition for BS, so a choice of operator would have no
    // effect and 等于 is locked.
    QTest::newRow("BS 等于 locked") << Multi << field("BS", "C", "SEX") << E::Value << O::EqualLocked << true
                                    << C::Blue << "BS" << QStringList();
    // The operator stays open because a BF template may hold a *, and the comparison put there
    // uses the chosen operator.
    QTest::newRow("BF 等于 open") << Multi << field("BF", "C", "SEX") << E::Value << O::EqualOpen << true
                                  << C::Blue << "BF" << QStringList();
    // The operator is locked because BT builds a pattern whatever is chosen, yet the value is
    // typed by the user and so is not read-only.
    QTest::newRow("BT 等于 locked, typed") << Multi << field("BT", "C", "NAME") << E::Value << O::EqualLocked
                                           << false << C::WindowText << "BT" << QStringList();
    // Leading, doubled and trailing semicolons make no empty items: ;男;;女; yields two.
    QTest::newRow("B: the items of the value list")
        << Multi << field("B", "C", "SEX", {}, ";男;;女;") << E::List << O::NoLike << false << C::WindowText
        << "B" << QStringList{"男", "女"};
    QTest::newRow("S: all five, filled by the owner")
        << Multi << field("S", "N", "CLASS_ID") << E::List << O::All << false << C::WindowText << "S"
        << QStringList();
    // For a code this window does not know, the editor stays as it is and the find type comes back
    // empty.
    QTest::newRow("single window: no row for BT") << Simple << field("BT", "C", "NAME") << E::Unchanged
                                                  << O::All << false << C::WindowText << "" << QStringList();
}

void TestQVFindCondition::editorRows() {
    QFETCH(TFindWindow, window);
    QFETCH(TFieldsData, description);
    QFETCH(TFindEditor, editor);
    QFETCH(TFindOperators, operators);
    QFETCH(bool, readOnly);
    QFETCH(TFindValueColor, color);
    QFETCH(QString, findType);
    QFETCH(QStringList, items);

    const TFindEditorRow row = FindEditorRow(description, window);
    QCOMPARE(row.Editor, editor);
    QCOMPARE(row.Operators, operators);
    QCOMPARE(row.ValueReadOnly, readOnly);
    QCOMPARE(row.ValueColor, color);
    QCOMPARE(row.FindType, findType);
    QCOMPARE(row.ListItems, items);
}

// Each row gives a typed text and what should be left of it: the part after the last semicolon,
// cut before a question mark, without blanks at the ends.
void TestQVFindCondition::valueCleanUp_data() {
    QTest::addColumn<TFindWindow>("window");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");

    QTest::newRow("blanks around") << Multi << "  张三 "
                                   << "张三";
    // The cut leaves 张 with a blank after it, so the blanks must be trimmed after the cut and not
    // just before.
    QTest::newRow("cut before ?") << Multi << "张 ?三"
                                  << "张";
    QTest::newRow("after the last semicolon") << Multi << "a;b;c;d;e"
                                              << "e";
    // The last part is 丙 with a blank before it, which has to go as well.
    QTest::newRow("full-width semicolons") << Multi << "甲；乙； 丙"
                                           << "丙";
    // This row and the next use the same text, so the window alone decides whether the full-width
    // mark cuts.
    QTest::newRow("full-width ? stays in the multi window") << Multi << "张？三"
                                                            << "张？三";
    QTest::newRow("full-width ? cuts in the single window") << Simple << "张？三"
                                                            << "张";
}

void TestQVFindCondition::valueCleanUp() {
    QFETCH(TFindWindow, window);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QCOMPARE(CleanFindValueText(typed, window), kept);
}

QV_TEST_MAIN(TestQVFindCondition)
#include "tst_qvfindcondition.moc"
