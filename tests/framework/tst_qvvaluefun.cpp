/*
 * Checks the text, money, rounding, date and tag-switching helpers, mostly through data tables: a
 * _data slot fills the rows, and the slot of the same name fetches one row per run and compares
 * the helper's result with it. Column names and types must agree between the two, because QFETCH
 * looks them up at run time. The Chinese capital tests also record message boxes, and the tag
 * tests work on real menus and tool bars.
 */
#include "framework/QVClock.h"
#include "framework/QVValueFun.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestMain.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>

class TestQVValueFun : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs this after each slot and each data row, even when a failed QCOMPARE left the
    // test early, so a clock set by textToDate can't leak into the next row.
    void cleanup() { QVClock::setSource({}); }

    void getDelimitedPart_data();
    void getDelimitedPart();
    void zeroPad_data();
    void zeroPad();
    void moneyStrToFloat_data();
    void moneyStrToFloat();
    void roundToText_data();
    void roundToText();
    void moneyToChineseCapital_data();
    void moneyToChineseCapital();
    void capitalOutOfRangePrompts();
    void textToDate_data();
    void textToDate();
    void tagGroups_data();
    void tagGroups();
    void tagGroupsNest();
};

// Part n is the text after the nth separator: in a,b,c 1 gives b and 2 gives c, while 0 gives an
// empty text, not a. The value -1 asks for the last part, and other negative numbers or numbers
// past the end give an empty text.
void TestQVValueFun::getDelimitedPart_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first") << "a,b,c"
                           << "," << 1 << "b";
    QTest::newRow("second") << "a,b,c"
                            << "," << 2 << "c";
    QTest::newRow("last") << "a,b,c"
                          << "," << -1 << "c";
    QTest::newRow("zero") << "a,b,c"
                          << "," << 0 << "";
    QTest::newRow("past the end") << "a,b,c"
                                  << "," << 3 << "";
    QTest::newRow("other negative") << "a,b,c"
                                    << "," << -2 << "";
    QTest::newRow("last without separator") << "abc"
                                            << "," << -1 << "abc";
    QTest::newRow("long separator") << "甲::乙::丙"
                                    << "::" << 1 << "乙";
    QTest::newRow("empty parts") << ",,x"
                                 << "," << 1 << "";
    QTest::newRow("empty text") << ""
                                << "," << 1 << "";
    QTest::newRow("empty separator") << "a,b"
                                     << "" << 1 << "";
    QTest::newRow("empty separator, last") << "a,b"
                                           << "" << -1 << "a,b";
}

void TestQVValueFun::getDelimitedPart() {
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(int, n);
    QFETCH(QString, expected);
    QCOMPARE(GetDelimitedPart(text, separator, n), expected);
}

// The expected texts are the last width characters of nine zeros followed by the text. So 1234 at
// width 3 loses its leading 1, and 5 at width 12 gets just ten characters. A width of zero or less
// gives an empty text.
void TestQVValueFun::zeroPad_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");
    QTest::newRow("padded") << "7" << 3 << "007";
    QTest::newRow("cut from the front") << "1234" << 3 << "234";
    QTest::newRow("exact") << "123" << 3 << "123";
    QTest::newRow("empty text") << "" << 3 << "000";
    QTest::newRow("wider than nine zeros") << "5" << 12 << "0000000005";
    QTest::newRow("width 0") << "5" << 0 << "";
    QTest::newRow("negative width") << "5" << -3 << "";
}

void TestQVValueFun::zeroPad() {
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, expected);
    QCOMPARE(ZeroPad(text, width), expected);
}

// Commas, outer blanks and text before the yuan sign are dropped, but a minus on either side of
// that sign counts. Text that is no finite number as a whole gives 0, without using a leading
// part: 12abc is 0, not 12.
void TestQVValueFun::moneyStrToFloat_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("plain") << "1234.5" << 1234.5;
    QTest::newRow("yuan, commas, blanks") << "  ￥ 1,234,567.89 " << 1234567.89;
    QTest::newRow("text before the yuan sign") << "金额￥12.5" << 12.5;
    QTest::newRow("negative") << "-1,234.5" << -1234.5;
    QTest::newRow("minus after the yuan sign") << "￥-5" << -5.0;
    QTest::newRow("minus before the yuan sign") << "-￥5" << -5.0;
    QTest::newRow("exponent") << "1e3" << 1000.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("blanks") << "   " << 0.0;
    QTest::newRow("no digits") << "abc" << 0.0;
    QTest::newRow("trailing letters") << "12abc" << 0.0;
    QTest::newRow("blank inside") << "1 234" << 0.0;
    QTest::newRow("only commas") << ",," << 0.0;
    QTest::newRow("yuan sign only") << "￥" << 0.0;
    QTest::newRow("not a finite number") << "inf" << 0.0;
    QTest::newRow("overflow") << "1e999" << 0.0;
}

void TestQVValueFun::moneyStrToFloat() {
    QFETCH(QString, text);
    QFETCH(double, expected);
    // Both functions must agree on each row. QCOMPARE on doubles allows a tiny relative
    // difference, but gives no leeway against an expected 0.
    QCOMPARE(MoneyStrToFloat(text), expected);
    QCOMPARE(MoneyTextToFloat(text), expected);
}

void TestQVValueFun::roundToText_data() {
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("expected");
    // Each rule names the largest digit dropped and the smallest that rounds up: the first drops 5
    // and raises from 6, the last drops 1 and raises from 2. The digit after the kept decimals is
    // tested, so 1.235 at 2 decimals turns on its 5.
    const QString r56 = QStringLiteral("五舍六入");
    const QString r34 = QStringLiteral("三舍四入");
    const QString r23 = QStringLiteral("二舍三入");
    const QString r12 = QStringLiteral("一舍二入");
    QTest::newRow("5 down under 五舍六入") << 2 << r56 << 1.235 << "1.23";
    QTest::newRow("6 up under 五舍六入") << 2 << r56 << 1.236 << "1.24";
    QTest::newRow("4 up under 三舍四入") << 2 << r34 << 1.234 << "1.24";
    QTest::newRow("3 down under 三舍四入") << 2 << r34 << 1.233 << "1.23";
    QTest::newRow("5 up under 三舍四入") << 2 << r34 << 1.235 << "1.24";
    QTest::newRow("2 down under 二舍三入") << 2 << r23 << 1.232 << "1.23";
    QTest::newRow("3 up under 二舍三入") << 2 << r23 << 1.233 << "1.24";
    QTest::newRow("1 down under 一舍二入") << 2 << r12 << 1.231 << "1.23";
    QTest::newRow("2 up under 一舍二入") << 2 << r12 << 1.232 << "1.24";
    // The digit after the two kept ones is 5, but the 9 behind it matters here: 1.24 fits a value
    // first brought to three decimals, 1.236, whose 6 rounds up.
    QTest::newRow("only the next digit counts") << 2 << r56 << 1.2359 << "1.24";
    QTest::newRow("no rule: half away from zero") << 2 << QString() << 1.235 << "1.24";
    QTest::newRow("unknown rule") << 2 << QStringLiteral("四舍五入") << 1.235 << "1.24";
    // The double nearest 2.675 lies just below it, so rounding the binary value would give 2.67;
    // the expected 2.68 needs rounding on the decimal digits.
    QTest::newRow("decimal tie the binary value misses") << 2 << QString() << 2.675 << "2.68";
    // Negative values don't follow the named rule: -1.25 goes to -1.3 although the rule drops a 5,
    // and -1.24 below goes to -1.2 although its rule raises a 4. Both match plain
    // half-away-from-zero rounding.
    QTest::newRow("negative under 五舍六入") << 1 << r56 << -1.25 << "-1.3";
    QTest::newRow("positive under 五舍六入") << 1 << r56 << 1.25 << "1.2";
    QTest::newRow("negative, no rule") << 1 << QString() << -1.25 << "-1.3";
    QTest::newRow("negative under 三舍四入") << 1 << r34 << -1.24 << "-1.2";
    QTest::newRow("0 decimals") << 0 << QString() << 2.5 << "3";
    QTest::newRow("0 decimals negative") << 0 << QString() << -2.5 << "-3";
    // Decimals outside 0 to 9 count as 0, so 2.5 comes out as 3.
    QTest::newRow("10 decimals count as 0") << 10 << QString() << 2.5 << "3";
    QTest::newRow("negative decimals count as 0") << -1 << QString() << 1.4 << "1";
    QTest::newRow("6 decimals: unit 0.0000001") << 6 << r34 << 0.0000004 << "0.000001";
    QTest::newRow("6 decimals: 5 down") << 6 << r56 << 1.0000005 << "1.000000";
    QTest::newRow("9 decimals") << 9 << QString() << 0.1234567895 << "0.123456790";
    QTest::newRow("carry into a new digit") << 2 << QString() << 999.995 << "1000.00";
    QTest::newRow("zero") << 2 << r56 << 0.0 << "0.00";
    QTest::newRow("rounds to zero: no sign") << 2 << QString() << -0.004 << "0.00";
    QTest::newRow("large") << 2 << QString() << 123456789012.345 << "123456789012.35";
    QTest::newRow("not a number") << 2 << QString() << qQNaN() << "0";
}

void TestQVValueFun::roundToText() {
    QFETCH(int, decimals);
    QFETCH(QString, rule);
    QFETCH(double, x);
    QFETCH(QString, expected);
    QCOMPARE(RoundToText(decimals, rule, x), expected);
}

// The texts are compared literally, zeros included. An amount without fen ends in 整, a missing
// yuan part is left out, and a minus becomes 负 in front.
void TestQVValueFun::moneyToChineseCapital_data() {
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("expected");
    QTest::newRow("1234.56") << "1234.56"
                             << "壹仟贰佰叁拾肆元伍角陆分";
    QTest::newRow("100") << "100"
                         << "壹佰元整";
    QTest::newRow("0.5") << "0.5"
                         << "伍角整";
    QTest::newRow("-3") << "-3"
                        << "负叁元整";
    QTest::newRow("10.05") << "10.05"
                           << "壹拾元零伍分";
    QTest::newRow("0") << "0"
                       << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("not a number") << "abc"
                                  << "";
    // 10120 and 10123 both have a zero in the thousands place, but 零 after 万 is expected just for
    // the second; a change to the zero handling must keep both.
    QTest::newRow("10120") << "10120"
                           << "壹万壹佰贰拾元整";
    QTest::newRow("10123") << "10123"
                           << "壹万零壹佰贰拾叁元整";
    QTest::newRow("100000") << "100000"
                            << "壹拾万元整";
    QTest::newRow("20000001") << "20000001"
                              << "贰仟万零壹元整";
    // The 万 stays even when its four digits are all zero, which gives 亿万 here.
    QTest::newRow("empty ten-thousands group") << "100000000"
                                               << "壹亿万元整";
    QTest::newRow("120034005.6") << "120034005.6"
                                 << "壹亿贰仟零叁万肆仟零伍元陆角整";
    QTest::newRow("largest") << "999999999999.99"
                             << "玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分";
    QTest::newRow("largest negative") << "-999999999999.99"
                                      << "负玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分";
    QTest::newRow("money text") << "￥1,234.56"
                                << "壹仟贰佰叁拾肆元伍角陆分";
    QTest::newRow("negative money text") << "-￥1,234.56"
                                         << "负壹仟贰佰叁拾肆元伍角陆分";
    QTest::newRow("minus after the yuan sign") << "￥-3"
                                               << "负叁元整";
    QTest::newRow("negative fraction only") << "-0.5"
                                            << "负伍角整";
    // 0.005 rounds up to 0.01; with no yuan part, the empty jiao place is written as 零.
    QTest::newRow("rounded to cents") << "0.005"
                                      << "零壹分";
    QTest::newRow("padded blanks") << " -3 "
                                   << "负叁元整";
}

void TestQVValueFun::moneyToChineseCapital() {
    QFETCH(QString, amount);
    QFETCH(QString, expected);
    MessageRecorder messages;
    QCOMPARE(MoneyToChineseCapital(amount), expected);
    QVERIFY(messages.messages().isEmpty());
}

// The yuan part may have at most twelve digits. Beyond that the result is empty and exactly one
// message box appears, which the recorder must be in place to catch before the call.
void TestQVValueFun::capitalOutOfRangePrompts() {
    MessageRecorder messages;
    QCOMPARE(MoneyToChineseCapital(QStringLiteral("1000000000000")), QString());
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("所处理数据超出范围!")});
    QCOMPARE(messages.messages().first().caption, QStringLiteral("提示信息"));
    // Rounding to cents can carry into the thirteenth digit.
    messages.clear();
    QCOMPARE(MoneyToChineseCapital(QStringLiteral("999999999999.996")), QString());
    QCOMPARE(messages.texts().size(), 1);
}

// Parts are year, month and day joined by hyphens. With the clock in 2024, two-digit years fall
// between 1954 and 2053: 54 becomes 1954, 53 becomes 2053. Other separators, a time, a sign or an
// impossible day give an invalid QDate instead of a nearby date.
void TestQVValueFun::textToDate_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("iso") << "2024-03-05" << QDate(2024, 3, 5);
    QTest::newRow("one-digit month and day") << "2024-3-5" << QDate(2024, 3, 5);
    QTest::newRow("blanks around") << " 2024-03-05 " << QDate(2024, 3, 5);
    QTest::newRow("two-digit year, this century") << "24-03-05" << QDate(2024, 3, 5);
    QTest::newRow("two-digit year, window start") << "54-01-01" << QDate(1954, 1, 1);
    QTest::newRow("two-digit year, before the window") << "53-01-01" << QDate(2053, 1, 1);
    QTest::newRow("leap day") << "2024-02-29" << QDate(2024, 2, 29);
    QTest::newRow("no leap day") << "2023-02-29" << QDate();
    QTest::newRow("day 30 of February") << "2024-02-30" << QDate();
    QTest::newRow("month 13") << "2024-13-01" << QDate();
    QTest::newRow("slashes") << "2024/03/05" << QDate();
    QTest::newRow("with a time") << "2024-03-05 12:00" << QDate();
    QTest::newRow("letters") << "abcd-ef-gh" << QDate();
    QTest::newRow("signs") << "2024-+3-05" << QDate();
    QTest::newRow("two parts") << "03-05" << QDate();
    QTest::newRow("empty") << "" << QDate();
}

void TestQVValueFun::textToDate() {
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    QVClock::setSource([] { return QDateTime(QDate(2024, 6, 1), QTime(9, 0)); });
    QCOMPARE(TextToDate(text), expected);
}

// A main menu with one top-level menu and a tool bar, each holding one action per tag.
struct TagFixture {
    QMenuBar menuBar;
    QToolBar toolBar;
    // Both maps go from tag to action. The menu and the tool bar own the actions; the maps just
    // point to them.
    QMap<int, QAction*> menuItems;
    QMap<int, QAction*> buttons;
    QAction* untagged = nullptr;

    TagFixture() {
        QMenu* menu = menuBar.addMenu(QStringLiteral("文件"));
        // Tag 0 is set as a property but belongs to no group, so it must stay enabled like the
        // action without a tag.
        for (int tag : {0, 10, 20, 100, 200, 300}) {
            menuItems[tag] = menu->addAction(QString::number(tag));
            menuItems[tag]->setProperty(TagProperty, tag);
            buttons[tag] = toolBar.addAction(QString::number(tag));
            buttons[tag]->setProperty(TagProperty, tag);
        }
        untagged = menu->addAction(QStringLiteral("untagged"));
    }
};

using TagSwitch = void (*)(QToolBar*, QMenuBar*, bool, int&, int&, bool);
// Lets a function pointer travel through a test data column. The rows cast with TagSwitch(...) so
// that the stored type is this pointer type and not the function's own type.
Q_DECLARE_METATYPE(TagSwitch)

void TestQVValueFun::tagGroups_data() {
    QTest::addColumn<TagSwitch>("routine");
    QTest::addColumn<bool>("secondGroup");
    QTest::addColumn<QList<int>>("menuTags");
    QTest::addColumn<QList<int>>("buttonTags");
    QTest::newRow("group 100") << TagSwitch(EnableTagGroups) << false << QList<int>{100, 300}
                               << QList<int>{100, 300};
    // This is the row that needs two tag columns: tag 300 is switched in the menu but stays
    // enabled on the tool bar, while the other rows treat both alike.
    QTest::newRow("group 200") << TagSwitch(EnableTagGroups) << true << QList<int>{200, 300}
                               << QList<int>{200};
    QTest::newRow("group 10") << TagSwitch(EnableTagGroups10) << false << QList<int>{10, 300}
                              << QList<int>{10, 300};
    QTest::newRow("group 20") << TagSwitch(EnableTagGroups10) << true << QList<int>{20, 300}
                              << QList<int>{20, 300};
}

// One disable switches exactly the group's items; the enable brings them back.
void TestQVValueFun::tagGroups() {
    QFETCH(TagSwitch, routine);
    QFETCH(bool, secondGroup);
    QFETCH(QList<int>, menuTags);
    QFETCH(QList<int>, buttonTags);
    TagFixture f;
    int first = 0;
    int second = 0;
    routine(&f.toolBar, &f.menuBar, false, first, second, secondGroup);
    for (auto it = f.menuItems.cbegin(); it != f.menuItems.cend(); ++it)
        QCOMPARE(it.value()->isEnabled(), !menuTags.contains(it.key()));
    for (auto it = f.buttons.cbegin(); it != f.buttons.cend(); ++it)
        QCOMPARE(it.value()->isEnabled(), !buttonTags.contains(it.key()));
    QVERIFY(f.untagged->isEnabled());
    QCOMPARE(secondGroup ? second : first, 1);
    QCOMPARE(secondGroup ? first : second, 0);

    routine(&f.toolBar, &f.menuBar, true, first, second, secondGroup);
    for (QAction* action : f.menuItems)
        QVERIFY(action->isEnabled());
    for (QAction* action : f.buttons)
        QVERIFY(action->isEnabled());
}

// Disables nest: two of them need two enables. The counter goes 1, 2, 1, 0, and the item stays
// disabled until it is back at 0.
void TestQVValueFun::tagGroupsNest() {
    TagFixture f;
    int counter100 = 0;
    int counter200 = 0;
    QAction* item = f.menuItems[100];

    EnableTagGroups(&f.toolBar, &f.menuBar, false, counter100, counter200, false);
    EnableTagGroups(&f.toolBar, &f.menuBar, false, counter100, counter200, false);
    EnableTagGroups(&f.toolBar, &f.menuBar, true, counter100, counter200, false);
    QVERIFY(!item->isEnabled());
    EnableTagGroups(&f.toolBar, &f.menuBar, true, counter100, counter200, false);
    QVERIFY(item->isEnabled());
    QCOMPARE(counter100, 0);

    // An enable without a disable before it must not make the next disable a no-op.
    EnableTagGroups(&f.toolBar, &f.menuBar, true, counter100, counter200, false);
    // If the spare enable had pushed the counter to -1, this disable would only reach 0 and might
    // leave the item enabled.
    EnableTagGroups(&f.toolBar, &f.menuBar, false, counter100, counter200, false);
    QVERIFY(!item->isEnabled());

    // Without a main menu nothing happens, not even to the counter.
    int untouched = 0;
    EnableTagGroups(&f.toolBar, nullptr, false, untouched, counter200, false);
    QCOMPARE(untouched, 0);
}

QV_TEST_MAIN(TestQVValueFun)
#include "tst_qvvaluefun.moc"
