#include "framework/QVApplication.h"
#include "framework/QVDataSourceUnit.h"
#include "framework/QVEditUnit.h"
#include "framework/QVNDBGrid.h"
#include "framework/QVPlaceWidget.h"
#include "framework/QVQueryUnit.h"
#include "platform/db/TUpdateSQL.h"
#include "platform/shell/ChildWindowEvent.h"
#include "tests/support/ChildWindowFixture.h"
#include "tests/support/LoggedOnUser.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestInput.h"
#include "tests/support/TestMain.h"
#include "tests/windowkit/forms/example/OptionsFormUnit.h"
#include "windowkit/forms/QVChildUnit.h"
#include "windowkit/forms/QVDFormUnit.h"
#include "windowkit/forms/QVPageControl.h"

#include <QPointer>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

namespace {

using ChildWindowFixture::clerkRights;
using ChildWindowFixture::grantClerk;
using TestInput::press;

// The example window of the page on writing a window, with what the tests need besides: a
// window of no program, and a count of the print button's presses.
class OptionsForm : public TOptionsForm {
public:
    OptionsForm(QWidget* owner, bool withProgram)
        : TOptionsForm(owner) {
        if (!withProgram) {
            ComposeName.clear();
            ProgramName.clear();
        }
        connect(button_print, &QToolButton::clicked, this, [this] { ++Prints; });
    }

    int Prints = 0;
};

} // namespace

class TestQVDForm : public QObject, ChildWindowFixture::ChildWindowTest {
    Q_OBJECT

    LoggedOnUser m_user{QStringLiteral("U01")};

    QPointer<OptionsForm> open(bool withProgram = true) {
        QPointer<OptionsForm> form = new OptionsForm(m_main.get(), withProgram);
        form->QVChild->ShowChild(1);
        if (!QTest::qWaitForWindowActive(form))
            qWarning("the window did not become active");
        return form;
    }
    void release(QPointer<OptionsForm>& form) {
        if (form && form->Query->Editing())
            form->Query->CancelRecord();
        delete form.data();
    }

private Q_SLOTS:
    void init() { openMainForm(QSize(1024, 700)); }
    void cleanup() { closeMainForm(); }

    void rightsOnTheToolBar_data();
    void rightsOnTheToolBar();
    void rightsGivenLater();
    void rightsOfGivenControls_data();
    void rightsOfGivenControls();
    void functionKeys_data();
    void functionKeys();
    void editAndSave();
    void navigation_data();
    void navigation();
    void closeWhileEditing();
    void pageChanges_data();
    void pageChanges();
    void render();
};

// The tool bar follows the user's rights in the window's program: adding, editing and
// deleting all follow the add right.
void TestQVDForm::rightsOnTheToolBar_data() {
    QTest::addColumn<bool>("withProgram");
    QTest::addColumn<TestDatabase::Rights>("rights"); // none given: no rights row
    QTest::addColumn<QString>("enabled");             // add, edit, delete, print, check as 1/0

    QTest::newRow("browse and print only") << true << clerkRights("否", "是", "否") << "00010";
    QTest::newRow("add right") << true << clerkRights("是", "否", "否") << "11100";
    QTest::newRow("every right") << true << clerkRights("是", "是", "是") << "11111";
    QTest::newRow("no rights row") << true << TestDatabase::Rights() << "00000";
    QTest::newRow("no program named") << false << TestDatabase::Rights() << "11100";
}

void TestQVDForm::rightsOnTheToolBar() {
    QFETCH(bool, withProgram);
    QFETCH(TestDatabase::Rights, rights);
    QFETCH(QString, enabled);
    if (rights != TestDatabase::Rights())
        grantClerk(*m_db, rights);
    MessageRecorder recorder;
    QPointer<OptionsForm> form = open(withProgram);
    const QList<QToolButton*> buttons = {form->button_add, form->button_edit, form->button_delete,
                                         form->button_print, form->button_check};
    QString actual;
    for (QToolButton* button : buttons)
        actual += button->isEnabled() ? '1' : '0';
    QCOMPARE(actual, enabled);
    QVERIFY(!form->button_save->isEnabled());
    QVERIFY(!form->button_cancel->isEnabled());
    QVERIFY(recorder.texts().isEmpty());
    release(form);
}

// Rights the window gives itself after its show reach the tool bar and the data source, which
// keeps the buttons within them when the state changes.
void TestQVDForm::rightsGivenLater() {
    grantClerk(*m_db, clerkRights("是", "否"));
    MessageRecorder recorder;
    QPointer<OptionsForm> form = open();
    QVERIFY(form->button_add->isEnabled());
    QVERIFY(!form->button_print->isEnabled());

    form->ApplyRights({.Browse = true, .Print = true});
    QCOMPARE(form->Rights.Add, false);
    for (QToolButton* button : {form->button_add, form->button_edit, form->button_delete})
        QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
    QVERIFY(form->button_print->isEnabled());
    QVERIFY(!form->DS->RightAdd);
    QVERIFY(form->DS->RightPrint);

    form->Query->CloseQuery();
    form->Query->OpenQuery();
    QVERIFY(!form->button_add->isEnabled());
    QVERIFY(recorder.texts().isEmpty());
    release(form);
}

// A button under the list that waits while a record is edited and goes with a right of its own:
// the rights enable it by that right, and the end of an edit enables it again only with the
// right.
void TestQVDForm::rightsOfGivenControls_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("with the right") << "是" << true;
    QTest::newRow("without the right") << "否" << false;
}

void TestQVDForm::rightsOfGivenControls() {
    QFETCH(QString, edit);
    QFETCH(bool, enabled);
    grantClerk(*m_db, clerkRights("是", "是"));
    m_db->exec("UPDATE SYS_RIGHT_TABLE SET EDIT_RIGHT = '" + edit + "'");
    QPointer<OptionsForm> form = open();
    auto* pictures = PlaceWidget<QToolButton>(form->Panel1, "Pictures", QRect(4, 360, 75, 25));
    form->DS->ButtonOther = pictures;
    form->GiveRight(pictures, rcEdit);
    form->ApplyRights(form->Rights);
    QCOMPARE(pictures->isEnabled(), enabled);

    press(form, Qt::Key_F6);
    QCOMPARE(form->Query->State(), TDataSetState::dsEdit);
    QVERIFY(!pictures->isEnabled());
    press(form, Qt::Key_F9);
    QCOMPARE(form->Query->State(), TDataSetState::dsBrowse);
    QCOMPARE(pictures->isEnabled(), enabled);
    release(form);
}

// A function key presses its button only while the button is enabled and shown.
void TestQVDForm::functionKeys_data() {
    QTest::addColumn<QString>("add");
    QTest::addColumn<bool>("hidePrint");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("prints");
    QTest::addColumn<int>("rows");

    const int browse = int(TDataSetState::dsBrowse);
    QTest::newRow("F5 without the add right") << "否" << false << int(Qt::Key_F5) << browse << 0 << 5;
    QTest::newRow("F5 with the add right")
        << "是" << false << int(Qt::Key_F5) << int(TDataSetState::dsInsert) << 0 << 6;
    QTest::newRow("F6 without the add right") << "否" << false << int(Qt::Key_F6) << browse << 0 << 5;
    QTest::newRow("F6 with the add right")
        << "是" << false << int(Qt::Key_F6) << int(TDataSetState::dsEdit) << 0 << 5;
    QTest::newRow("F7 without the add right") << "否" << false << int(Qt::Key_F7) << browse << 0 << 5;
    QTest::newRow("F11 print hidden") << "是" << true << int(Qt::Key_F11) << browse << 0 << 5;
    QTest::newRow("F11 print shown") << "是" << false << int(Qt::Key_F11) << browse << 1 << 5;
    QTest::newRow("F8 save disabled while browsing") << "是" << false << int(Qt::Key_F8) << browse << 0 << 5;
}

void TestQVDForm::functionKeys() {
    QFETCH(QString, add);
    QFETCH(bool, hidePrint);
    QFETCH(int, key);
    QFETCH(int, state);
    QFETCH(int, prints);
    QFETCH(int, rows);
    grantClerk(*m_db, clerkRights(add, "是", "否"));
    MessageRecorder recorder;
    recorder.answer({true}); // a delete that gets through asks first
    QPointer<OptionsForm> form = open();
    if (hidePrint)
        form->button_print->setVisible(false);
    press(form, Qt::Key(key));
    QCOMPARE(int(form->Query->State()), state);
    QCOMPARE(form->Prints, prints);
    QCOMPARE(form->Query->RecordCount(), rows);
    QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_ID_TABLE"), 5);
    QVERIFY(recorder.texts().isEmpty());
    release(form);
}

// F6, a typed value and F8 write the row; the save button is off again afterwards.
void TestQVDForm::editAndSave() {
    grantClerk(*m_db, clerkRights("是", "是", "否"));
    MessageRecorder recorder;
    QPointer<OptionsForm> form = open();
    QVERIFY(form->Query->Locate("NAME_ID", QString("小学")));
    press(form, Qt::Key_F6);
    QCOMPARE(form->Query->State(), TDataSetState::dsEdit);
    QVERIFY(form->button_save->isEnabled());
    QVERIFY(!form->button_add->isEnabled());
    form->Value->setFocus();
    form->Value->selectAll();
    TestInput::typeText(form->Value, "是");
    press(form, Qt::Key_F8);
    QCOMPARE(form->Query->State(), TDataSetState::dsBrowse);
    QCOMPARE(m_db->value("SELECT AUTO_ID FROM SYS_ID_TABLE WHERE NAME_ID = '小学'").toString(),
             QString("是"));
    QVERIFY(!form->button_save->isEnabled());
    QVERIFY(form->button_edit->isEnabled());
    QVERIFY(recorder.texts().isEmpty());
    release(form);
}

void TestQVDForm::navigation_data() {
    QTest::addColumn<bool>("empty");
    QTest::addColumn<int>("startRow");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("endRow");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("prior on the first row")
        << false << 1 << "button_Prior" << 1 << QStringList{"已到第一个纪录"};
    QTest::newRow("prior on the second row") << false << 2 << "button_Prior" << 1 << QStringList{};
    QTest::newRow("next on the last row")
        << false << 5 << "button_next" << 5 << QStringList{"已到最后一个纪录"};
    QTest::newRow("next on the first row") << false << 1 << "button_next" << 2 << QStringList{};
    QTest::newRow("first") << false << 4 << "button_First" << 1 << QStringList{};
    QTest::newRow("last") << false << 2 << "button_Last" << 5 << QStringList{};
    QTest::newRow("prior on an empty list")
        << true << 0 << "button_Prior" << 0 << QStringList{"没有数据记录"};
    QTest::newRow("last on an empty list") << true << 0 << "button_Last" << 0 << QStringList{"没有数据记录"};
}

void TestQVDForm::navigation() {
    QFETCH(bool, empty);
    QFETCH(int, startRow);
    QFETCH(QString, button);
    QFETCH(int, endRow);
    QFETCH(QStringList, messages);
    if (empty)
        m_db->exec("DELETE FROM SYS_ID_TABLE");
    MessageRecorder recorder;
    QPointer<OptionsForm> form = open();
    if (startRow > 0)
        form->Query->SetRecNo(startRow);
    TestInput::clickButton(form, button);
    QCOMPARE(form->Query->RecNo(), endRow);
    QCOMPARE(recorder.texts(), messages);
    release(form);
}

// The window stays open while its record is edited, and closes once it is saved or cancelled.
void TestQVDForm::closeWhileEditing() {
    grantClerk(*m_db, clerkRights("是", "是", "否"));
    MessageRecorder recorder;
    QPointer<OptionsForm> form = open();
    press(form, Qt::Key_F5);
    QCOMPARE(form->Query->State(), TDataSetState::dsInsert);

    press(form, Qt::Key_F12);
    QCOMPARE(recorder.texts(), QStringList{"必须先保存或取消新增的数据或修改后的数据"});
    QVERIFY(!form->close()); // the window's close box asks the same
    QCOMPARE(recorder.texts().size(), 2);
    QCoreApplication::processEvents();
    QVERIFY(form && form->isVisible());
    QVERIFY(!m_main->received.contains(ChildWindowEvent::CloseForm));

    press(form, Qt::Key_F9);
    QCOMPARE(form->Query->State(), TDataSetState::dsBrowse);
    press(form, Qt::Key_F12);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QVERIFY(form.isNull());
    QVERIFY(m_main->received.contains(ChildWindowEvent::CloseForm));
    QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_ID_TABLE"), 5);
}

// The pages do not change while a record is edited, nor away from the first page while the
// master list is empty.
void TestQVDForm::pageChanges_data() {
    QTest::addColumn<bool>("editing");
    QTest::addColumn<bool>("emptyMaster");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("browsing") << false << false << 0 << 1 << 1 << QStringList{};
    QTest::newRow("editing") << true << false << 0 << 1 << 0
                             << QStringList{"必须先保存或取消新增的数据或修改后的数据"};
    QTest::newRow("empty master, first page")
        << false << true << 0 << 1 << 0 << QStringList{"没有主档数据记录，不能改变页面"};
    QTest::newRow("empty master, back to the first page") << false << true << 1 << 0 << 0 << QStringList{};
}

void TestQVDForm::pageChanges() {
    QFETCH(bool, editing);
    QFETCH(bool, emptyMaster);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, expected);
    QFETCH(QStringList, messages);
    grantClerk(*m_db, clerkRights("是", "是", "否"));
    MessageRecorder recorder;
    QPointer<OptionsForm> form = open();
    TQVQuery master;
    master.SetSQLText("SELECT * FROM SYS_ID_TABLE WHERE NAME_ID = 'none'");
    if (emptyMaster) {
        master.OpenQuery();
        form->Pages->QyMaster = &master;
    }
    form->Pages->setCurrentIndex(from);
    if (editing)
        press(form, Qt::Key_F6);
    QTabBar* tabs = form->Pages->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(to).center());
    QCOMPARE(form->Pages->currentIndex(), expected);
    QCOMPARE(recorder.texts(), messages);
    form->Pages->QyMaster = nullptr;
    release(form);
}

void TestQVDForm::render() {
    grantClerk(*m_db, clerkRights("否", "是", "否"));
    QPointer<OptionsForm> form = open();
    for (QToolButton* button : {form->button_First, form->button_Prior, form->button_next, form->button_Last})
        button->setVisible(false);
    QCoreApplication::processEvents();
    // The list refreshes once more, as the dataset's open leaves it before the open has ended.
    form->Query->DisableControls();
    form->Query->EnableControls();
    const QImage image = form->grab().toImage();
    QVERIFY(!image.isNull());
    QVERIFY(image.save(TestFiles::picturePath("qvdform.png")));
    release(form);
}

QV_TEST_QVAPP_MAIN(TestQVDForm)

#include "tst_qvdform.moc"
