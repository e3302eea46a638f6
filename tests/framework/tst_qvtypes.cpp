/*
 * Pins down how the framework's dynamic arrays behave: assignment makes a second holder of the
 * same storage, fresh elements come up cleared, and an empty array can be looped over. Each slot
 * builds its own local arrays, so the slots share no state and can run in any order.
 */
#include "framework/QVTypes.h"
#include "tests/support/TestMain.h"

#include <QTest>

// The arrays are shared by assignment: the grid layout rewrites widths in the window's array.
class TestQVTypes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void holdersShareOneArray();
    void newElementsStartEmpty();
    void emptyArray();
};

void TestQVTypes::holdersShareOneArray() {
    TFieldsDataArray window;
    window.setLength(2);
    window[0].FieldName = QStringLiteral("STUDENTS_ID");
    window[0].Width = 10;

    TFieldsDataArray grid = window;
    grid[0].Width = 25;
    grid[0].Visible = true;
    QCOMPARE(window[0].Width, 25);
    QVERIFY(window[0].Visible);

    // A length change is seen by every holder, and keeps the elements that fit.
    grid.setLength(3);
    QCOMPARE(window.length(), 3);
    QCOMPARE(window[0].FieldName, QStringLiteral("STUDENTS_ID"));
    // Shrinking through one holder cuts the other as well, so an index kept from before, such as
    // window[2], is no longer valid.
    grid.setLength(1);
    QCOMPARE(window.length(), 1);
}

void TestQVTypes::newElementsStartEmpty() {
    TCheckDataArray checks;
    checks.setLength(1);
    const TCheckData& check = checks[0];
    QVERIFY(check.BaseSQL.isEmpty());
    QVERIFY(!check.RefuseIfFound && !check.Ask && !check.SkipIfEmpty && !check.NoRenumber);
    QVERIFY(check.FocusControl == nullptr);
    for (const TCheckFieldsData& group : check.Groups)
        QVERIFY(group.FieldName.isEmpty() && group.OldValue.isEmpty());

    TFieldsDataArray fields;
    fields.setLength(1);
    QVERIFY(!fields[0].Visible);
    QCOMPARE(fields[0].Width, 0);

    // The braces fill members by position: the 3 lands in Width as the fourth, so reordering the
    // struct's members breaks this row.
    TInsertDataArray rules{{QStringLiteral("ORDER_ID"), {}, {}, 3, {}, nullptr, QStringLiteral("C"), {}}};
    QCOMPARE(rules.length(), 1);
    QCOMPARE(rules[0].Width, 3);
}

void TestQVTypes::emptyArray() {
    TEditDataArray none;
    QVERIFY(none.isEmpty());
    int visited = 0;
    for (const TEditData& item : none) {
        Q_UNUSED(item);
        ++visited;
    }
    QCOMPARE(visited, 0);
    // A negative length counts as zero.
    none.setLength(-1);
    QCOMPARE(none.length(), 0);
}

QV_TEST_APPLESS_MAIN(TestQVTypes)
#include "tst_qvtypes.moc"
