#include "framework/QVModalResult.h"
#include "framework/SelectReportFormUnit.h"
#include "platform/gui/FontSubstitutes.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestInput.h"
#include "tests/support/TestMain.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using TestInput::click;

class TestSelectReportForm : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { InstallFontSubstitutes(); }
    void layout();
    void choice_data();
    void choice();
    void render();
};

void TestSelectReportForm::layout() {
    TSelectReportForm form;
    QCOMPARE(form.windowTitle(), QStringLiteral("打印选择窗口"));
    QCOMPARE(form.size(), QSize(371, 154));
    // A dialog's title bar: the close box, no minimise or maximise box.
    QVERIFY(form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!(form.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    for (const char* name : {"RadioButton1", "RadioButton2", "RadioButton3", "Button_ok", "Panel1", "Panel2"})
        QVERIFY2(form.findChild<QWidget*>(QLatin1String(name)), name);
    QCOMPARE(form.RadioButton1->text(), QStringLiteral("打印当前选中的工作凋令单"));
    QCOMPARE(form.RadioButton3->text(), QStringLiteral("打印该员工的全部工作凋令单"));
    QVERIFY(form.RadioButton1->isChecked());
    QVERIFY(form.RadioButton3->isHidden());
    QCOMPARE(form.Button_ok->text(), QStringLiteral("确定"));
}

void TestSelectReportForm::choice_data() {
    QTest::addColumn<bool>("firstVisible");
    QTest::addColumn<int>("checked"); // 0: none
    QTest::addColumn<int>("key");     // 0: a click on the button
    QTest::addColumn<bool>("accepted");
    QTest::newRow("first, click") << true << 1 << 0 << true;
    QTest::newRow("second, click") << true << 2 << 0 << true;
    QTest::newRow("second, Esc") << true << 2 << int(Qt::Key_Escape) << true;
    QTest::newRow("second, Enter") << true << 2 << int(Qt::Key_Return) << true;
    QTest::newRow("none, click") << true << 0 << 0 << false;
    QTest::newRow("none, Esc") << true << 0 << int(Qt::Key_Escape) << false;
    QTest::newRow("hidden third, first shown") << true << 3 << 0 << true;
    QTest::newRow("hidden third, first hidden") << false << 3 << 0 << false;
    QTest::newRow("second, first hidden") << false << 2 << 0 << true;
}

// OK closes only with a visible choice checked; Esc is the same button.
void TestSelectReportForm::choice() {
    QFETCH(bool, firstVisible);
    QFETCH(int, checked);
    QFETCH(int, key);
    QFETCH(bool, accepted);
    TSelectReportForm form;
    // The main window's background command sets its own captions.
    form.setWindowTitle(QStringLiteral("操作选择窗口"));
    form.RadioButton1->setText(QStringLiteral("设置新的窗口背景图像"));
    form.RadioButton2->setText(QStringLiteral("清除窗口背景图像"));
    form.RadioButton1->setVisible(firstVisible);
    const QList<QRadioButton*> buttons{form.RadioButton1, form.RadioButton2, form.RadioButton3};
    for (QRadioButton* button : buttons)
        button->setAutoExclusive(false);
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setChecked(i + 1 == checked);
    form.show();

    MessageRecorder recorder;
    if (key)
        QTest::keyClick(form.RadioButton2, Qt::Key(key));
    else
        click(form.Button_ok);
    QCOMPARE(form.isVisible(), !accepted);
    if (accepted) {
        QCOMPARE(form.result(), mrOk);
        QVERIFY(recorder.messages().isEmpty());
    } else {
        QCOMPARE(recorder.texts(), QStringList{QStringLiteral("必须选择一个选项")});
    }
}

void TestSelectReportForm::render() {
    TSelectReportForm form;
    form.show();
    QVERIFY(form.grab().save(TestFiles::picturePath(QStringLiteral("qv_TSelectReportForm.png"))));
}

QV_TEST_MAIN(TestSelectReportForm)
#include "tst_selectreportform.moc"
