/*
 * Drives the modal single-condition find window through its own boxes, buttons and keys, then
 * checks what m_find reports once the window has closed. A test hands its steps to WhenModal
 * before it calls Execute, because Execute does not return while the window is open. The outcome
 * is then read from Execute, GetAllData and GetSQL, and the OK test also runs the condition on the
 * tables to see which rows it selects.
 */
#include "framework/QVApplication.h"
#include "framework/QVEditUnit.h"
#include "tests/support/FindFixture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestInput.h"
#include "tests/support/TestMain.h"
#include "tests/support/WhenModal.h"
#include "windowkit/find/FindSimpleDialogUnit.h"
#include "windowkit/find/QVFindSimpleFormUnit.h"

#include <QPushButton>
#include <QTest>

// The single-condition find window as the users window drives it: one condition on OK, all
// data, cancel, the checks that keep it open and the keys that move between its boxes.

using TestInput::click;

class TestFindSimpleDialog : public QObject, FindFixture::DialogTest<TFindSimpleFormDialog> {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { openTables(); }
    void cleanupTestCase() { closeTables(); }
    // QTest calls init and cleanup around each data row as well as each plain test, so the three
    // rows of okBuildsOneCondition start and finish the dialog separately.
    void init() {
        startDialog();
        m_find->OffersAllData = true;
    }
    void cleanup() { finishDialog(); }

    void okBuildsOneCondition_data();
    void okBuildsOneCondition();
    void checksKeepTheWindowOpen();
    void allDataKeepsTheLastCondition();
    void cancelReturnsFalse();
    void arrowsAndEnterMoveBetweenTheBoxes();
    void render();
};

void TestFindSimpleDialog::okBuildsOneCondition_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QList<int>>("rows");

    QTest::newRow("相似 on text, one blank each side") << "姓名"
                                                       << "相似"
                                                       << "张"
                                                       << "A.NAME Like '%张%'" << QList<int>{1, 2};
    // The quote is doubled inside the SQL text, so O'Brien becomes 'O''Brien' and does not end the
    // literal early.
    QTest::newRow("a quote in the value") << "姓名"
                                          << "等于"
                                          << "O'Brien"
                                          << "A.NAME = 'O''Brien'" << QList<int>{3};
    // A number field puts the typed value into the condition without quotes.
    QTest::newRow("number") << "成绩"
                            << "大于等于"
                            << "75.5"
                            << "A.SCORE >= 75.5" << QList<int>{1, 2};
}

void TestFindSimpleDialog::okBuildsOneCondition() {
    QFETCH(QString, field);
    QFETCH(QString, op);
    QFETCH(QString, typed);
    QFETCH(QString, condition);
    QFETCH(QList<int>, rows);

    WhenModal<TQVFindSimpleForm>([&](TQVFindSimpleForm* form) {
        QCOMPARE(form->windowTitle(), QString("查找窗口"));
        TestInput::choose(form->ComboBox1, field);
        TestInput::choose(form->ComboBox2, op);
        TestInput::typeText(form->TextEdit, typed);
        // F3 pressed inside a box does the work of OK: the window closes and Execute returns true.
        QTest::keyClick(form->TextEdit, Qt::Key_F3);
    });
    QVERIFY(m_find->Execute());
    // Execute returns true for OK and for all data alike, so GetAllData is what tells the two
    // apart.
    QVERIFY(!m_find->GetAllData());
    QString sql;
    m_find->GetSQL(sql);
    QCOMPARE(sql, condition);
    QCOMPARE(FindFixture::rows(sql), rows);
    QVERIFY(m_messages->messages().isEmpty());
}

void TestFindSimpleDialog::checksKeepTheWindowOpen() {
    WhenModal<TQVFindSimpleForm>([this](TQVFindSimpleForm* form) {
        QTest::keyClick(form->ComboBox1, Qt::Key_F3);
        QCOMPARE(m_messages->last(), QString("必须有一个查找字段"));
        QVERIFY(form->isVisible());

        TestInput::choose(form->ComboBox1, "出生日期");
        TestInput::choose(form->ComboBox2, "等于");
        // The text has the right length and shape, but February 2000 ended on the 29th, so this
        // row needs a calendar check and not just a check of the pattern.
        TestInput::typeText(form->DateEdit, "2000-02-30");
        click(form->SureButton);
        QCOMPARE(m_messages->last(), QString("错误的日期格式,正确的日期格式如2000年8月8日是:“2000-08-08”"));
        QCOMPARE(QApplication::focusWidget(), form->DateEdit);
        QVERIFY(form->isVisible());
        QVERIFY(form->ResultSQL.isEmpty());
        // The refusals above left the window open, so the steps have to close it themselves; that
        // is also why Execute returns false.
        click(form->CloseButton);
    });
    QVERIFY(!m_find->Execute());
}

// Runs Execute twice on the same m_find: the first run leaves a condition behind, the second shows
// that choosing all data does not wipe it.
void TestFindSimpleDialog::allDataKeepsTheLastCondition() {
    WhenModal<TQVFindSimpleForm>([](TQVFindSimpleForm* form) {
        TestInput::choose(form->ComboBox1, "成绩");
        TestInput::choose(form->ComboBox2, "等于");
        TestInput::typeText(form->TextEdit, "5");
        click(form->SureButton);
    });
    QVERIFY(m_find->Execute());
    WhenModal<TQVFindSimpleForm>([](TQVFindSimpleForm* form) {
        // The boxes keep what they held.
        QCOMPARE(form->ComboBox1->currentText(), QString("成绩"));
        QCOMPARE(form->TextEdit->text(), QString("5"));
        QVERIFY(form->AllDataButton->isVisible());
        click(form->AllDataButton);
    });
    QVERIFY(m_find->Execute());
    QVERIFY(m_find->GetAllData());
    QString sql;
    m_find->GetSQL(sql);
    // GetSQL still hands back the first run's condition here, so a caller has to ask GetAllData
    // before it applies the text.
    QCOMPARE(sql, QString("A.SCORE = 5"));
}

void TestFindSimpleDialog::cancelReturnsFalse() {
    WhenModal<TQVFindSimpleForm>(
        [](TQVFindSimpleForm* form) { QTest::keyClick(form->ComboBox1, Qt::Key_F12); });
    QVERIFY(!m_find->Execute());
}

void TestFindSimpleDialog::arrowsAndEnterMoveBetweenTheBoxes() {
    WhenModal<TQVFindSimpleForm>([](TQVFindSimpleForm* form) {
        // This field is searched by year and month, which is why Enter in ComboBox2 is expected to
        // land in YearEdit.
        TestInput::choose(form->ComboBox1, "出生年月");
        QTest::keyClick(form->ComboBox1, Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), form->ComboBox2);
        QTest::keyClick(form->ComboBox2, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form->YearEdit);
        QTest::keyClick(form->YearEdit, Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), form->MonthEdit);
        QTest::keyClick(form->MonthEdit, Qt::Key_Left);
        QCOMPARE(QApplication::focusWidget(), form->YearEdit);
    });
    // The steps move the focus but never confirm the window, so Execute has to return false.
    QVERIFY(!m_find->Execute());
}

void TestFindSimpleDialog::render() {
    WhenModal<TQVFindSimpleForm>([](TQVFindSimpleForm* form) {
        TestInput::choose(form->ComboBox1, "姓名");
        TestInput::choose(form->ComboBox2, "相似");
        TestInput::typeText(form->TextEdit, "张");
        // The picture is not compared with another one; this check fails only when the file cannot
        // be saved.
        QVERIFY(form->grab().save(TestFiles::picturePath("qv_TQVFindSimpleForm.png")));
    });
    QVERIFY(!m_find->Execute());
}

// The class is declared in a .cpp file, so the moc output included below supplies the meta-object
// that Q_OBJECT needs.
QV_TEST_QVAPP_MAIN(TestFindSimpleDialog)

#include "tst_findsimpledialog.moc"
