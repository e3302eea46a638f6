/*
 * Pins down program-wide values: the conversion of TColor numbers to Qt colours, the state of the
 * globals before a logon and the field names that the employee caption table accepts. No database
 * or window is involved. The globals are shared by all tests of this program, and nothing resets
 * them between tests.
 */
#include "framework/QVGlobal.h"
#include "tests/support/TestMain.h"

#include <QTest>

class TestQVGlobal : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void colours_data();
    void colours();
    void initialState();
    void fieldCaptions_data();
    void fieldCaptions();
};

// A TColor keeps red in its lowest byte and blue in its highest, the reverse of the #rrggbb text.
// 0xC08000 therefore has blue c0, green 80 and red 00, and reads #0080c0.
void TestQVGlobal::colours_data() {
    QTest::addColumn<uint>("color");
    QTest::addColumn<QString>("rgb");
    QTest::newRow("browse") << uint(GBrowseColor) << "#fefaf1";
    QTest::newRow("focus") << uint(GColorOnFocus) << "#c7f7f8";
    QTest::newRow("edit") << uint(GEditColor) << "#eefdfd";
    QTest::newRow("label") << uint(GLabelColor) << "#befdb7";
    QTest::newRow("data source browse") << 0xE2FCF8u << "#f8fce2";
    QTest::newRow("aqua") << 0xFFFF00u << "#00ffff";
    QTest::newRow("tree selection") << 0xC08000u << "#0080c0";
    QTest::newRow("red") << 0x0000FFu << "#ff0000";
    QTest::newRow("blue") << 0xFF0000u << "#0000ff";
    QTest::newRow("teal") << 0x808000u << "#008080";
}

void TestQVGlobal::colours() {
    QFETCH(uint, color);
    QFETCH(QString, rgb);
    QCOMPARE(TColorToQColor(color).name(), rgb);
}

// Holds only while no earlier test writes these globals; a new test that changes one must restore
// it.
void TestQVGlobal::initialState() {
    // Before the logon: the default user, no administrator, no working date yet.
    QCOMPARE(GUserId, QStringLiteral("G001"));
    QVERIFY(!GUserName.isEmpty());
    QVERIFY(!GIsSysUser);
    QVERIFY(GToday.isEmpty());
    QVERIFY(GDataPath.isEmpty());
    QCOMPARE(GLanguage, QStringLiteral("GB"));
    QCOMPARE(GSqlType, urStandard);
    QCOMPARE(GChildShowMode, 90);
    QCOMPARE(GTagGroup100Count + GTagGroup200Count + GTagGroup10Count + GTagGroup20Count, 0);
}

void TestQVGlobal::fieldCaptions_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("stored");
    QTest::newRow("staff number") << "EMPLOYEE_ID" << true;
    QTest::newRow("last text field") << "EMPLOYEE_TEXT_FIELD16" << true;
    QTest::newRow("note") << "EMPLOYEE_TEXT_NOTE" << true;
    QTest::newRow("identity card") << "EMPLOYEE_CARD_ID" << true;
    // The numbered text fields end at 16, so 17 is refused.
    QTest::newRow("past the family") << "EMPLOYEE_TEXT_FIELD17" << false;
    QTest::newRow("a student's field") << "STUDENTS_ID" << false;
    // Names are matched with their case, so a lower-case field name is not found.
    QTest::newRow("lower case") << "employee_id" << false;
}

// A catalogue row of a field outside the family stores nothing.
void TestQVGlobal::fieldCaptions() {
    QFETCH(QString, field);
    QFETCH(bool, stored);
    // The result of set tells whether the name belongs to the table. Reading a refused name gives
    // an empty string. Captions stay stored between data rows, which does no harm as each row uses
    // another field.
    QCOMPARE(GEmployeeFieldCaptions.set(field, QStringLiteral("工号")), stored);
    QCOMPARE(GEmployeeFieldCaptions.value(field), stored ? QStringLiteral("工号") : QString());
}

QV_TEST_APPLESS_MAIN(TestQVGlobal)
#include "tst_qvglobal.moc"
