/*
 * Tests the manager of a main window, TQVMain, on a plain QMainWindow that MainFixture sets up.
 * Child windows are registered with AddChild and then report closing, hiding and showing through
 * events posted to the main window, which the manager watches as an event filter. The tests check
 * what follows from that in the menu of open windows, the panels, the tool bars and the closing of
 * the main window. The rest covers the background picture kept in the settings, and the lock that
 * lets one copy run per database and lets a later copy call the first one back.
 */
#include "app/QVMainUnit.h"
#include "platform/shell/ChildWindowEvent.h"
#include "platform/shell/TSingleInstance.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestMain.h"
#include "windowkit/forms/QVChildUnit.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFrame>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <memory>

namespace {

// A main window with the five top-level menus of the program, a panel and a tool bar, and its
// manager.
struct MainFixture {
    // Declared first because the members below take its address as their parent. It owns them, so
    // the fixture deletes nothing itself.
    QMainWindow window;
    QMenuBar* bar = new QMenuBar(&window);
    QFrame* panel = new QFrame(&window);
    QToolBar* tools = new QToolBar(&window);
    TQVMain* manager = nullptr;

    MainFixture() {
        window.setMenuBar(bar);
        // The order matters: the fifth menu, with a blank for its title, is the one the manager
        // fills with the open windows, and openWindows() fetches it by index 4.
        for (const char* title : {"学生资料管理", "基本资料录入编辑", "系统管理", "帮助[F1]", " "})
            bar->addMenu(QString::fromUtf8(title));
        manager = new TQVMain(&window);
        manager->MainMenu = bar;
        manager->IsHidePanel = false;
        // Also the name under which the picture is kept in the settings; backgroundPicture() looks
        // for this same key.
        manager->ImageFile = QStringLiteral("QVQVStudents");
        // The window is a plain QMainWindow that knows nothing of child messages, so the manager
        // has to see them, and the attempt to close, through this filter.
        window.installEventFilter(manager);
        window.show();
    }
    QMenu* openWindows() const { return bar->actions().at(4)->menu(); }
    // A child window of the main window, as the menu commands create them.
    QWidget* child(const QString& name) {
        // Qt::Window makes it a window of its own on the screen, though the main window still owns
        // it.
        auto* w = new QWidget(&window, Qt::Window);
        w->setObjectName(name);
        w->show();
        return w;
    }
    // The event queue takes over the event. Handling it before returning lets a test check the
    // result on its next line.
    void post(ChildWindowEvent::Message message, QWidget* child) {
        QCoreApplication::postEvent(&window, new ChildWindowEvent(message, child));
        QCoreApplication::processEvents();
    }
};

} // namespace

// The main window's manager as the menu commands and the child windows drive it.
class TestQVMain : public QObject {
    Q_OBJECT

    QTemporaryDir m_settings;

private Q_SLOTS:
    // Sends the user's INI settings to a temporary directory before any test runs, so the picture
    // test leaves the real ones alone.
    void initTestCase() { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path()); }

    void openWindowsMenuFollowsTheChildren() {
        MainFixture f;
        QWidget* students = f.child("StudentsForm");
        int runs = 0;
        // The callback is what the menu entry runs and the last text is its caption; triggering
        // the entry below must therefore raise runs from 0 to 1.
        f.manager->AddChild(
            "StudentsForm", students, [&runs] { ++runs; }, "学生资料录入编辑");
        QCOMPARE(f.openWindows()->title(), QString("打开的窗口"));
        QVERIFY(f.openWindows()->menuAction()->isVisible());
        QCOMPARE(f.openWindows()->actions().size(), 1);
        QCOMPARE(f.openWindows()->actions().first()->text(), QString("学生资料录入编辑"));
        f.openWindows()->actions().first()->trigger();
        QCOMPARE(runs, 1);

        // Set by hand, so that the check at the end shows the close message clearing it.
        f.manager->Exclusive = true;
        f.post(ChildWindowEvent::CloseForm, students);
        QVERIFY(f.manager->Children().isEmpty());
        QVERIFY(f.openWindows()->actions().isEmpty());
        // With the last child gone the menu loses its title as well as its entries and is hidden
        // from the bar.
        QCOMPARE(f.openWindows()->title(), QString());
        QVERIFY(!f.openWindows()->menuAction()->isVisible());
        QVERIFY(!f.manager->Exclusive);
    }

    // The stranger is a real child of the main window but never went through AddChild. Its message
    // must neither remove the registered window nor end the exclusive state.
    void closeMessageOfAnUnknownWindowChangesNothing() {
        MainFixture f;
        QWidget* purge = f.child("DeleteDataForm");
        QWidget* stranger = f.child("Other");
        f.manager->AddChild("DeleteDataForm", purge, {}, "过时数据删除");
        f.manager->Exclusive = true;
        f.post(ChildWindowEvent::CloseForm, stranger);
        QCOMPARE(f.manager->Children().size(), 1);
        QVERIFY(f.manager->Exclusive);
    }

    // The window went before its message was handled: the message names no window any more.
    void childGoneBeforeItsCloseMessage() {
        MainFixture f;
        QWidget* students = f.child("StudentsForm");
        QWidget* staff = f.child("EmployeeForm");
        f.manager->AddChild("StudentsForm", students, {}, "a");
        f.manager->AddChild("EmployeeForm", staff, {}, "b");
        // Built while the window lives and posted after it is deleted, so the manager cannot find
        // the entry by the window itself. The dead entry must still go, leaving one of the two,
        // and it must be the right one.
        auto* message = new ChildWindowEvent(ChildWindowEvent::CloseForm, students);
        delete students;
        QCoreApplication::postEvent(&f.window, message);
        QCoreApplication::processEvents();
        QCOMPARE(f.manager->Children().size(), 1);
        QCOMPARE(f.manager->Children().first().FormName, QString("EmployeeForm"));
        QCOMPARE(f.openWindows()->actions().size(), 1);
    }

    // A window comes back from the task bar as it went there, maximised or not.
    void activateRestoresOrForgetsTheWindow_data() {
        QTest::addColumn<bool>("maximised");
        QTest::newRow("normal") << false;
        QTest::newRow("maximised") << true;
    }
    void activateRestoresOrForgetsTheWindow() {
        QFETCH(bool, maximised);
        MainFixture f;
        QWidget* students = f.child("StudentsForm");
        f.manager->AddChild("StudentsForm", students, {}, "a");
        // Maximised before it is minimised, so the window carries both states and coming back must
        // clear only the second.
        if (maximised)
            students->showMaximized();
        students->showMinimized();
        QCOMPARE(f.manager->ActivateChild("StudentsForm"), 1);
        QVERIFY(!students->isMinimized());
        QVERIFY(students->isVisible());
        QCOMPARE(students->isMaximized(), maximised);
        // The name is matched by exact case; 0 means no window was activated.
        QCOMPARE(f.manager->ActivateChild("studentsform"), 0);

        delete students;
        // Asking for a deleted window is no error: the answer is 0, and afterwards the list is
        // empty and the menu hidden.
        QCOMPARE(f.manager->ActivateChild("StudentsForm"), 0);
        QVERIFY(f.manager->Children().isEmpty());
        QVERIFY(!f.openWindows()->menuAction()->isVisible());
    }

    void mainWindowStaysWhileAChildIsOpen() {
        MessageRecorder messages;
        MainFixture f;
        QWidget* students = f.child("StudentsForm");
        f.manager->AddChild("StudentsForm", students, {}, "a");
        QVERIFY(!f.window.close());
        QVERIFY(f.window.isVisible());
        QCOMPARE(messages.texts(), QStringList{"请先关闭打开的全部子程序后,才能退出系统"});
        // The child is still on the screen here. What frees the main window to close is the
        // message that takes the child off the manager's list.
        f.post(ChildWindowEvent::CloseForm, students);
        QVERIFY(f.window.close());
    }

    // The two settings work independently: in "panels only" the panel disappears while the tool
    // bar stays visible throughout.
    void panelsAndToolBarsWhileChildrenShow_data() {
        QTest::addColumn<bool>("hidePanels");
        QTest::addColumn<bool>("hideToolBars");
        QTest::newRow("both settings on") << true << true;
        QTest::newRow("panels only") << true << false;
        QTest::newRow("both off, as the program sets them") << false << false;
    }

    void panelsAndToolBarsWhileChildrenShow() {
        QFETCH(bool, hidePanels);
        QFETCH(bool, hideToolBars);
        MainFixture f;
        f.manager->IsHidePanel = hidePanels;
        f.manager->HideToolBar = hideToolBars;
        QWidget* one = f.child("One");
        QWidget* two = f.child("Two");
        f.manager->AddChild("One", one, {}, "1");
        f.manager->AddChild("Two", two, {}, "2");
        QCOMPARE(f.panel->isVisible(), !hidePanels);
        QCOMPARE(f.tools->isVisible(), !hideToolBars);
        // The test sends only the messages and hides no window itself. Children showing go from 2
        // to 1, 0 and back to 1: the panel stays hidden at 1, returns at 0 and is hidden again
        // when one child shows.
        f.post(ChildWindowEvent::HideForm, one);
        QCOMPARE(f.panel->isVisible(), !hidePanels);
        f.post(ChildWindowEvent::HideForm, two);
        QVERIFY(f.panel->isVisible());
        QVERIFY(f.tools->isVisible());
        f.post(ChildWindowEvent::ShowForm, one);
        QCOMPARE(f.panel->isVisible(), !hidePanels);
        QCOMPARE(f.tools->isVisible(), !hideToolBars);
    }

    void secondManagerOnOneWindowRefused() {
        MainFixture f;
        // The fixture has already put a manager on this window, so the constructor of the second
        // must throw.
        QVERIFY_THROWS_EXCEPTION(EInvalidOperation, TQVMain second(&f.window));
    }

    void backgroundPicture() {
        MessageRecorder messages;
        MainFixture f;
        QTemporaryDir dir;
        const QString picture = dir.filePath("back.jpg");
        // An empty file is enough, as the choice is expected to test that the file exists and not
        // that it holds a picture.
        QFile file(picture);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        // An empty name stands for a cancelled dialog. It must pass silently, which the list below
        // proves by holding only the message for the missing file.
        f.manager->ChooseImageFile = [](const QString&) { return QString(); };
        QCOMPARE(f.manager->SelectBackgroundImage(), QString());
        f.manager->ChooseImageFile = [&dir](const QString&) { return dir.filePath("missing.bmp"); };
        QCOMPARE(f.manager->SelectBackgroundImage(), QString());
        QCOMPARE(messages.texts(), QStringList{"图像文件不存在"});
        // Answers with the picture only if the filter offers both spellings, so a filter lacking
        // one makes the next comparison fail.
        f.manager->ChooseImageFile = [&picture](const QString& filter) {
            return filter.contains("*.JPG") && filter.contains("*.Jpeg") ? picture : QString();
        };
        QCOMPARE(f.manager->SelectBackgroundImage(), picture);
        QCOMPARE(f.manager->GetBackgroundImage(), picture);
        // The remembered name is checked against the disk each time it is asked for: once the file
        // is gone the answer is empty.
        QVERIFY(QFile::remove(picture));
        QCOMPARE(f.manager->GetBackgroundImage(), QString());
        f.manager->ClearBackgroundImage();
        QVERIFY(!QSettings(QSettings::IniFormat, QSettings::UserScope, "QVSOFTWARE", "QVSOFTWARE")
                     .contains("QVQVStudents"));
    }

    // A second copy on the same database is told so and brings the first copy back to the front.
    void secondCopyRaisesTheFirst() {
        MessageRecorder messages;
        // Both managers get this path, and it is the shared path that makes them copies of one
        // program.
        const QTemporaryDir database;
        MainFixture first;
        QVERIFY(first.manager->CheckSingleInstance(database.path()));
        first.window.showMinimized();
        {
            MainFixture second;
            QVERIFY(!second.manager->CheckSingleInstance(database.path()));
            QCOMPARE(messages.texts(), QStringList{"程序已经运行"});
        }
        // The request reaches the first copy through the event loop, so the test has to wait for
        // it.
        QTRY_VERIFY(!first.window.isMinimized());
        // The lock goes with the first copy.
        first.manager->deleteLater();
        // Each try makes a fresh lock object on the same path. It fails until the event loop has
        // carried out the deferred delete and the manager has let go of the lock.
        QTRY_VERIFY(TSingleInstance(database.path()).TryAcquire());
    }

    // The same lock without any window: a refused copy can reach the holder, whose callback counts
    // the request.
    void lockAndRaiseRequest() {
        const QTemporaryDir database;
        auto holder = std::make_unique<TSingleInstance>(database.path());
        int raised = 0;
        holder->OnRaiseRequest = [&raised] { ++raised; };
        QVERIFY(holder->TryAcquire());
        TSingleInstance later(database.path());
        QVERIFY(!later.TryAcquire());
        QVERIFY(later.RaiseRunning());
        QTRY_COMPARE(raised, 1);
        // Once the holder is gone there is nobody to raise, and the object refused before can take
        // the lock itself.
        holder.reset();
        QVERIFY(!later.RaiseRunning(200));
        QVERIFY(later.TryAcquire());
    }
};

QV_TEST_MAIN(TestQVMain)
#include "tst_qvmain.moc"
