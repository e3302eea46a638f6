/*
 * Exercises the main window with fake child windows and counting commands registered in place of
 * the real programs, and checks what opens, what is refused and what a start does to files and
 * settings. Before each test row, init builds a new database, logs on a clerk with few rights and
 * refills the shared QVWindowRegistry. Tests then trigger menu items, buttons or desktop labels
 * and compare the recorded messages, the counters and the main window's list of children. A test
 * that needs the administrator logs on again before it makes the main window. The settings folder,
 * by contrast, is shared by the whole run, so a stored colour or picture lasts until a test
 * replaces it.
 */
#include "app/AboutFormUnit.h"
#include "app/EnrolFormUnit.h"
#include "app/LogonFormUnit.h"
#include "app/MainFormUnit.h"
#include "app/QVMainUnit.h"
#include "framework/OpenDirFormUnit.h"
#include "framework/QVFormMemo.h"
#include "framework/QVGlobal.h"
#include "framework/SelectDateUnit.h"
#include "framework/SelectReportFormUnit.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TSession.h"
#include "platform/files/OwnerOnly.h"
#include "tests/support/LoggedOnUser.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ProgramDatabase.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestMain.h"
#include "tests/support/WhenModal.h"
#include "windowkit/choose/SetAutoIDFormUnit.h"
#include "windowkit/forms/QVChildUnit.h"
#include "windowkit/forms/QVProductTitle.h"
#include "windowkit/forms/QVWindowRegistry.h"

#include <QAction>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QWindow>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace {

// A child window as the subsystems build theirs: owned by the main window, with its child
// component, telling the main window when it closes.
class FakeChild : public QWidget {
public:
    // Qt::Window makes this a top-level window although it has a parent, so openWindow finds it
    // among the top-level widgets and the parent still owns it.
    FakeChild(QWidget* owner, const QString& name)
        : QWidget(owner, Qt::Window)
        , QVChild(new TQVChild(this)) {
        setObjectName(name);
        // Closing posts a deferred deletion rather than deleting at once, so a test has to let
        // events run before it looks at what is left.
        setAttribute(Qt::WA_DeleteOnClose);
        resize(400, 300);
        QVChild->AttachToForm();
    }
    TQVChild* QVChild;

protected:
    // A close event arrives accepted, so only the refusal needs handling. An ignored event keeps
    // the window open and also prevents its deletion on close.
    void closeEvent(QCloseEvent* event) override {
        if (!QVChild->FormCloseQuery())
            event->ignore();
    }
};

// Each name serves as the registry key, as the object name of the fake window and as the key in
// m_created. HelpForm is not listed, so it gets no fake and closeChildren does not close it.
const QStringList FormNames{"StudentsForm", "StudentsSubjectSumForm", "DeptForm",      "EmployeeForm",
                            "UserForm",     "PasswordChangeForm",     "DeleteDataForm"};
// These commands open no window here; a run only raises a counter in m_commandRuns.
const QStringList CommandNames{"BackupDatabase", "RestoreDatabase", "DataRebuild"};

// Leaves an empty file at the path, emptying one that is already there. The folder must exist. The
// file is closed when the QFile object goes out of scope.
void touch(const QString& path) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
}

} // namespace

// The main window's menu as a user works it: the rights, one window per program, the purge
// window's exclusive rule, the guards of the modal steps, and the window's own start.
class TestMainForm : public QObject {
    Q_OBJECT

    QTemporaryDir m_settings;
    std::unique_ptr<TestDatabase> m_db;
    // Holds the current user for the test; init puts the clerk here and logOnAs exchanges it.
    std::optional<LoggedOnUser> m_user;
    // Counts how often the factory of each window ran. A name never made reads as 0 through
    // value(), which is what the refusal checks rely on.
    QHash<QString, int> m_created;
    QHash<QString, int> m_commandRuns;

    // The caller owns the window. The child windows opened from it are its Qt children, so they
    // are destroyed with it at the end of the test.
    std::unique_ptr<TMainForm> mainForm() {
        auto form = std::make_unique<TMainForm>();
        form->show();
        return form;
    }
    // Returns the first visible top-level window with this object name, or null. A minimised
    // window still counts as visible in Qt, so the tests can find one before they check that it
    // was restored.
    QWidget* openWindow(const QString& name) const {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible())
                return w;
        return nullptr;
    }
    void logOnAs(const QString& userId, bool administrator) {
        // emplace destroys the previous user object before it makes the new one, so two never
        // exist together.
        m_user.emplace(userId, QString(), administrator);
    }
    void closeChildren() {
        for (const QString& name : FormNames)
            if (QWidget* w = openWindow(name))
                w->close();
        QCoreApplication::processEvents();
        // Deferred deletions can stay queued through processEvents when no event loop is running,
        // so they are delivered here outright. The null receiver means the objects of every
        // receiver are covered.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private Q_SLOTS:
    // Set before any main window reads its settings. init does not clear the folder, so a test
    // that depends on a stored value writes that value itself.
    void initTestCase() { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path()); }

    void init() {
        m_db = std::make_unique<ProgramDatabase>();
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        // The administrator has every right; the clerk may browse the students and the purge,
        // has a row that says no for the staff, and none at all for the rest.
        m_db->exec("INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, USE_PASSWORD, SYS_USER, STOP_RIGHT) VALUES "
                   "('ADM', '管理员', 'a', '是', '有效'), ('002', '职员', 'b', '否', '有效')");
        // Only Browse is named; the other members of the rights keep their default values.
        m_db->grantEveryProgram("ADM", {.Browse = "是"});
        m_db->grant("002", "学生资料录入编辑", {.Browse = "是"});
        m_db->grant("002", "过时数据删除", {.Browse = "是"});
        m_db->grant("002", "教师资料录入编辑", {.Browse = "否"});
        // The clerk is the user in every test that does not call logOnAs itself.
        logOnAs("002", false);
        m_created.clear();
        m_commandRuns.clear();
        // The registry outlives a test, and some tests empty it or register a failing factory, so
        // it is rebuilt from nothing each time.
        QVWindowRegistry::Clear();
        // The lambda copies the name and counts before it makes the window, so m_created records
        // each call of the factory.
        for (const QString& name : FormNames)
            QVWindowRegistry::RegisterWindow(name, [this, name](QWidget* owner) {
                ++m_created[name];
                return new FakeChild(owner, name);
            });
        for (const QString& name : CommandNames)
            QVWindowRegistry::RegisterCommand(name, [this, name] { ++m_commandRuns[name]; });
    }

    void cleanup() {
        // A main window held by a test is already gone here with its children. This closes any
        // listed window that remains and delivers pending deletions before the user and database
        // go.
        closeChildren();
        m_user.reset();
        m_db.reset();
    }

    // An empty refusal means that the window must open; otherwise the text is the one message
    // expected.
    void openCommands_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("administrator");
        QTest::addColumn<QString>("formName");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("students, browse right") << "N100" << false << "StudentsForm"
                                                << "";
        // A missing rights row refuses just as a row with 否 does; the staff case below covers the
        // latter.
        QTest::newRow("scores, no rights row") << "N1" << false << "StudentsSubjectSumForm"
                                               << "您没有在程序\"学生成绩统计查询\"中的权限";
        QTest::newRow("departments, no rights row") << "N14" << false << "DeptForm"
                                                    << "您没有在程序\"学校部门录入编辑\"中的权限";
        QTest::newRow("staff, a row that says no") << "N23" << false << "EmployeeForm"
                                                   << "您没有在程序\"教师资料录入编辑\"中的权限";
        QTest::newRow("users, not an administrator") << "USERMENU" << false << "UserForm"
                                                     << "您没有在程序\"用户管理\"中的权限";
        QTest::newRow("users, administrator") << "USERMENU" << true << "UserForm"
                                              << "";
        // Changing one's own password asks for no right, so the clerk succeeds without a rights
        // row.
        QTest::newRow("password, anyone") << "CHANGEPASSWORDMENU" << false << "PasswordChangeForm"
                                          << "";
        QTest::newRow("purge, browse right") << "N7" << false << "DeleteDataForm"
                                             << "";
        QTest::newRow("administrator, every program") << "N23" << true << "EmployeeForm"
                                                      << "";
    }

    void openCommands() {
        QFETCH(QString, item);
        QFETCH(bool, administrator);
        QFETCH(QString, formName);
        QFETCH(QString, refusal);
        logOnAs(administrator ? "ADM" : "002", administrator);
        MessageRecorder messages;
        const auto form = mainForm();
        // The menu actions carry their member names as object names, so a data row can name the
        // item to trigger.
        form->findChild<QAction*>(item)->trigger();
        QCoreApplication::processEvents();
        // A refusal must come before the factory is called: one message, a count of 0 and no entry
        // among the children.
        if (!refusal.isEmpty()) {
            QCOMPARE(messages.texts(), QStringList{refusal});
            QCOMPARE(m_created.value(formName), 0);
            QVERIFY(form->QVMain->Children().isEmpty());
            return;
        }
        QVERIFY(messages.texts().isEmpty());
        QCOMPARE(m_created.value(formName), 1);
        QWidget* child = openWindow(formName);
        QVERIFY(child);
        QCOMPARE(child->parentWidget(), static_cast<QWidget*>(form.get()));
        QCOMPARE(form->QVMain->Children().size(), 1);
        QCOMPARE(form->N3->title(), QString("打开的窗口"));
        // The entry in the menu of open windows bears the text of the command that opened the
        // window.
        QCOMPARE(form->N3->actions().first()->text(), form->findChild<QAction*>(item)->text());
    }

    void secondCommandRaisesTheSameWindow() {
        MessageRecorder messages;
        const auto form = mainForm();
        form->N100->trigger();
        QWidget* students = openWindow("StudentsForm");
        QVERIFY(students);
        // Minimised first, so that the next command has something visible to undo: it must restore
        // this window, not merely avoid making a second.
        students->showMinimized();
        form->ToolButton5->click();
        QCOMPARE(m_created.value("StudentsForm"), 1);
        QVERIFY(!students->isMinimized());
        QVERIFY(students->isVisible());
        students->showMinimized();
        // The entry in the window menu is another way back to the same window and must restore it
        // too.
        form->N3->actions().first()->trigger();
        QCOMPARE(m_created.value("StudentsForm"), 1);
        QVERIFY(!students->isMinimized());
        // Raising a window again adds no second entry for it.
        QCOMPARE(form->N3->actions().size(), 1);
        QVERIFY(messages.texts().isEmpty());

        students->close();
        QCoreApplication::processEvents();
        QVERIFY(form->QVMain->Children().isEmpty());
        // With its last entry gone the menu of open windows is hidden altogether.
        QVERIFY(!form->N3->menuAction()->isVisible());
        form->N100->trigger();
        // After a close the command makes a new window, so the count goes from 1 to 2.
        QCOMPARE(m_created.value("StudentsForm"), 2);
    }

    void purgeWindowIsExclusive() {
        MessageRecorder messages;
        const auto form = mainForm();
        form->N7->trigger();
        QVERIFY(openWindow("DeleteDataForm"));
        QVERIFY(form->QVMain->Exclusive);
        // Both commands are refused while the purge window is open, so the same message is
        // recorded twice. The clerk lacks the right to the second program, yet the exclusive rule
        // is the one reported.
        form->N100->trigger();
        form->N1->trigger();
        QCOMPARE(messages.texts(),
                 QStringList(2, "当数据备份与恢复窗口或过时数据删除窗口打开时,不能打开其它的窗口"));
        QCOMPARE(m_created.value("StudentsForm"), 0);
        // The purge command itself brings its window back.
        form->N7->trigger();
        QCOMPARE(m_created.value("DeleteDataForm"), 1);

        openWindow("DeleteDataForm")->close();
        QCoreApplication::processEvents();
        // Closing the purge window must release the flag, or no other program could be opened for
        // the rest of the session.
        QVERIFY(!form->QVMain->Exclusive);
        // Drops the two earlier refusals, so that the next comparison sees only what follows.
        messages.clear();
        form->N100->trigger();
        QVERIFY(openWindow("StudentsForm"));
        // The rule holds in the other direction as well: an open window keeps the purge from
        // starting. The count stays at the 1 from its first opening.
        form->N7->trigger();
        QCOMPARE(messages.texts(), QStringList{"请先关闭其它的窗口"});
        QCOMPARE(m_created.value("DeleteDataForm"), 1);
    }

    // A purge window that cannot be made must not lock every other command out.
    void failedPurgeWindowLeavesNoLock() {
        // Registering under a name already taken replaces the fake that init put there.
        QVWindowRegistry::RegisterWindow("DeleteDataForm", [](QWidget*) -> QWidget* {
            throw EDatabaseError(QStringLiteral("cannot open"));
        });
        MessageRecorder messages;
        const auto form = mainForm();
        // The handler is called directly so that the exception comes straight back to the test and
        // does not have to pass through Qt's signal delivery.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, form->N7Click(form->N7));
        QVERIFY(!form->QVMain->Exclusive);
        form->N100->trigger();
        QVERIFY(openWindow("StudentsForm"));
        QVERIFY(messages.texts().isEmpty());
    }

    void mainWindowStaysWhileAChildIsOpen() {
        MessageRecorder messages;
        const auto form = mainForm();
        form->N100->trigger();
        // With a child open the exit is refused by a message and the window stays. Once the child
        // has closed, the exit button on the tool bar does close it.
        form->EXITMENU->trigger();
        QVERIFY(form->isVisible());
        QCOMPARE(messages.texts(), QStringList{"请先关闭打开的全部子程序后,才能退出系统"});
        QCOMPARE(form->EXITMENU->shortcut(), QKeySequence("Ctrl+T"));
        openWindow("StudentsForm")->close();
        QCoreApplication::processEvents();
        form->ToolButton4->click();
        QVERIFY(!form->isVisible());
    }

    // Each command has three rows: a user without the right, an open child window, and a run that
    // succeeds. The child rows use the administrator, so the open window is the only possible
    // reason for the refusal.
    void modalCommandGuards_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("administrator");
        QTest::addColumn<bool>("childOpen");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("command");
        QTest::newRow("backup without the right")
            << "N5" << false << false << "您没有在程序\"数据备份管理\"中的权限"
            << "BackupDatabase";
        QTest::newRow("backup with a child open") << "N5" << true << true << "请先关闭其它的窗口"
                                                  << "BackupDatabase";
        QTest::newRow("backup") << "N5" << true << false << ""
                                << "BackupDatabase";
        // The restore and the numbering refuse with a sentence about administrators, whereas the
        // backup and the repair name the program in the message.
        QTest::newRow("restore, not an administrator")
            << "N22" << false << false << "只有系统管理员才能有恢复数据库的权限"
            << "RestoreDatabase";
        QTest::newRow("restore with a child open") << "N22" << true << true << "请先关闭其它的窗口"
                                                   << "RestoreDatabase";
        QTest::newRow("restore") << "N22" << true << false << ""
                                 << "RestoreDatabase";
        QTest::newRow("repair, not an administrator")
            << "N26" << false << false << "您没有在程序\"数据修复\"中的权限"
            << "DataRebuild";
        QTest::newRow("repair with a child open") << "N26" << true << true << "请先关闭其它的窗口"
                                                  << "DataRebuild";
        QTest::newRow("repair") << "N26" << true << false << ""
                                << "DataRebuild";
        QTest::newRow("numbering, not an administrator")
            << "N28" << false << false << "只有系统管理员才能有设置修改编号方式的权限"
            << "SetAutoID";
        QTest::newRow("numbering with a child open") << "N28" << true << true << "请先关闭其它的窗口"
                                                     << "SetAutoID";
        QTest::newRow("numbering") << "N28" << true << false << ""
                                   << "SetAutoID";
    }

    void modalCommandGuards() {
        QFETCH(QString, item);
        QFETCH(bool, administrator);
        QFETCH(bool, childOpen);
        QFETCH(QString, refusal);
        QFETCH(QString, command);
        logOnAs(administrator ? "ADM" : "002", administrator);
        MessageRecorder messages;
        const auto form = mainForm();
        // The password window needs no rights row, which makes it a child that opens for either
        // user.
        if (childOpen)
            form->CHANGEPASSWORDMENU->trigger();
        // The numbering options are a dialog of the shell itself, the others registered commands.
        int optionsShown = 0;
        // The handler has to be in place before the command is triggered, because a modal dialog
        // keeps trigger() from returning until it is closed. It is set only where the dialog is
        // expected to appear.
        if (command == "SetAutoID" && refusal.isEmpty())
            WhenModal<TSetAutoIDForm>([&optionsShown](TSetAutoIDForm* options) {
                ++optionsShown;
                options->Button_ok->click();
            });
        form->findChild<QAction*>(item)->trigger();
        QCOMPARE(messages.texts(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
        const int runs = command == "SetAutoID" ? optionsShown : m_commandRuns.value(command);
        // A refused command must not run at all, and an accepted one exactly once.
        QCOMPARE(runs, refusal.isEmpty() ? 1 : 0);
    }

    // Every command, shortcut and desktop entry is there for every user, whatever the program
    // registered: the rights decide when it is used. The clerk's double-click on the scores and
    // the staff entries, programs without their browse right, is refused with the menu's message.
    void commandsAreEnabledByRightsAlone() {
        // With nothing registered, an item whose state depended on the registry would be disabled
        // here.
        QVWindowRegistry::Clear();
        MessageRecorder messages;
        const auto form = mainForm();
        for (const TMenuCommand& command : TMainForm::MenuCommands())
            QVERIFY2(form->findChild<QAction*>(command.action)->isEnabled(), command.action);
        for (QWidget* shortcut :
             {static_cast<QWidget*>(form->ToolButton5), static_cast<QWidget*>(form->ToolButton6),
              static_cast<QWidget*>(form->ToolButton3)})
            QVERIFY2(shortcut->isEnabled(), qPrintable(shortcut->objectName()));
        // Labels among these that are only captions need to be enabled; the next loop asks a
        // tooltip and a hand cursor of the five that react to the mouse.
        for (QLabel* entry : {form->Image13, form->Image22, form->Image2, form->Label32, form->Label12,
                              form->Label1, form->Label4, form->Label6})
            QVERIFY2(entry->isEnabled(), qPrintable(entry->objectName()));
        for (QLabel* entry : {form->Image13, form->Image22, form->Image2, form->Label4, form->Label6}) {
            QVERIFY2(!entry->toolTip().isEmpty(), qPrintable(entry->objectName()));
            QCOMPARE(entry->cursor().shape(), Qt::PointingHandCursor);
        }
        // The label is drawn into an image and searched for one pixel of exactly Qt::blue; the
        // loops stop at the first found. This checks the colour on the screen rather than a
        // palette entry.
        const QImage link = form->Label4->grab().toImage();
        bool blue = false;
        for (int y = 0; y < link.height() && !blue; ++y)
            for (int x = 0; x < link.width() && !blue; ++x)
                blue = link.pixelColor(x, y) == QColor(Qt::blue);
        QVERIFY2(blue, "the link is not drawn in link blue");

        QTest::mouseDClick(form->Image22, Qt::LeftButton);
        QTest::mouseDClick(form->Label6, Qt::LeftButton);
        QCOMPARE(messages.texts(), QStringList({"您没有在程序\"学生成绩统计查询\"中的权限",
                                                "您没有在程序\"教师资料录入编辑\"中的权限"}));
    }

    // Every window the menu opens belongs to the main window: it stays above it, is never
    // hidden by a click on its desktop, and does not stay on top of other programs.
    void childWindowsAreTransientForTheMainWindow() {
        // The administrator is needed because the clerk would be refused most of the windows
        // below.
        logOnAs("ADM", true);
        MessageRecorder messages;
        const auto form = mainForm();
        // The comparison of window handles needs the main window's native window, which exists
        // only once it is shown.
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // A failed QVERIFY2 returns from the lambda alone. The failure is recorded, but the test
        // goes on with the next window.
        const auto check = [&form](const QString& name) {
            QWidget* child = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == name && w->isVisible())
                    child = w;
            QVERIFY2(child, qPrintable(name));
            QVERIFY2(child->windowHandle(), qPrintable(name));
            // The transient parent is what tells the window manager to keep the child above the
            // main window without a stay-on-top flag.
            QVERIFY2(child->windowHandle()->transientParent() == form->windowHandle(), qPrintable(name));
            QVERIFY2(!child->windowFlags().testFlag(Qt::WindowStaysOnTopHint), qPrintable(name));
        };
        // The purge window is left out of this list because it may open only when no other window
        // is.
        const QList<std::pair<QAction*, QString>> commands{
            {form->N100, "StudentsForm"}, {form->N1, "StudentsSubjectSumForm"},
            {form->N14, "DeptForm"},      {form->N23, "EmployeeForm"},
            {form->USERMENU, "UserForm"}, {form->CHANGEPASSWORDMENU, "PasswordChangeForm"}};
        for (const auto& [item, name] : commands) {
            item->trigger();
            check(name);
        }
        closeChildren();
        form->N7->trigger();
        check("DeleteDataForm");
        // The help opens although the purge window is still there, so the exclusive rule does not
        // cover it; the check for no messages below confirms this.
        form->F11->trigger();
        check("HelpForm");
        QVERIFY(messages.texts().isEmpty());
    }

    // The purge window, when it refuses another command, comes to the front to be found.
    void refusingPurgeWindowComesForward() {
        MessageRecorder messages;
        const auto form = mainForm();
        form->N7->trigger();
        QWidget* purge = openWindow("DeleteDataForm");
        QVERIFY(purge);
        // Minimised beforehand, so the checks at the end fail unless the refusal itself brings the
        // window back.
        purge->showMinimized();
        form->N100->trigger();
        QCOMPARE(messages.texts(),
                 QStringList{"当数据备份与恢复窗口或过时数据删除窗口打开时,不能打开其它的窗口"});
        QVERIFY(!purge->isMinimized());
        QVERIFY(purge->isVisible());
    }

    // Maximised on the screen's work area: the close button and the status bar stay on it.
    void mainWindowFitsTheScreen() {
        const auto form = mainForm();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        const QRect screen = form->screen()->availableGeometry();
        // mainForm() calls plain show(), so the maximising must come from the window itself.
        QVERIFY(form->isMaximized());
        // On failure the geometry is printed as position and size, for example 0,0 1920x1080.
        QVERIFY2(
            screen.contains(form->geometry()),
            qPrintable(
                QString("%1,%2 %3x%4").arg(form->x()).arg(form->y()).arg(form->width()).arg(form->height())));
        // A status bar that needs more width than the screen has would force the whole window
        // wider than the work area.
        QVERIFY2(form->QVStatusBar->minimumSizeHint().width() <= screen.width(),
                 qPrintable(QString::number(form->QVStatusBar->minimumSizeHint().width())));
        QVERIFY(form->StatusPanel0->width() > form->StatusPanel1->width());
    }

    // Windows with a dialog border keep their size and ask for their boxes themselves, the close
    // box and no minimise or maximise button: the window manager gives a title bar that leaves
    // its boxes to it every one.
    void dialogBordersHaveNoSizeButtons_data() {
        // A row holds a function that makes the dialog, not the dialog itself, because the rows
        // are set up before init has run for them. The dialog is then made with the database and
        // user in place.
        QTest::addColumn<std::function<QDialog*()>>("make");
        QTest::newRow("logon") << std::function<QDialog*()>([] { return new TLogonForm; });
        QTest::newRow("setup") << std::function<QDialog*()>([] { return new TEnrolForm; });
        QTest::newRow("about") << std::function<QDialog*()>([] { return new TAboutForm; });
        QTest::newRow("date") << std::function<QDialog*()>([] { return new TDateForm; });
        QTest::newRow("folder") << std::function<QDialog*()>([] { return new TDirOpenForm; });
        QTest::newRow("print choice") << std::function<QDialog*()>([] { return new TSelectReportForm; });
        QTest::newRow("memo") << std::function<QDialog*()>(
            []() -> QDialog* { return TFormMemo::Instance(); });
    }
    void dialogBordersHaveNoSizeButtons() {
        QFETCH(std::function<QDialog*()>, make);
        QDialog* dialog = make();
        // The memo is a shared instance that later callers get again, so it must not be deleted;
        // the dialogs made with new belong to this test.
        const bool owned = dialog != TFormMemo::Instance();
        // The values are copied and the dialog deleted before the checks, since a failing QVERIFY
        // returns at once and would leave it undeleted.
        const Qt::WindowFlags flags = dialog->windowFlags();
        const QSize minimum = dialog->minimumSize();
        const QSize maximum = dialog->maximumSize();
        if (owned)
            delete dialog;
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        // Equal minimum and maximum sizes mean that the dialog cannot be resized.
        QCOMPARE(minimum, maximum);
    }

    // "帮助" shows the program's README in a window of its own, with its pictures, none wider
    // than the page.
    void helpShowsTheReadme() {
        const auto form = mainForm();
        QVERIFY(form->F11->isEnabled());
        QCOMPARE(form->F11->shortcut(), QKeySequence(Qt::Key_F1));
        form->F11->trigger();
        QWidget* help = openWindow("HelpForm");
        QVERIFY(help);
        auto* text = help->findChild<QTextBrowser*>("HelpText");
        QVERIFY(text);
        QVERIFY(text->toPlainText().contains("qvinstall"));
        QList<QTextImageFormat> pictures;
        // In a text document a picture is a fragment whose character format is an image format, so
        // every fragment of every block is examined.
        for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next())
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
                if (fragment.fragment().charFormat().isImageFormat())
                    pictures << fragment.fragment().charFormat().toImageFormat();
        QVERIFY(!pictures.isEmpty());
        for (const QTextImageFormat& picture : pictures) {
            // The bytes are loaded through the browser itself, so a picture name that does not
            // resolve gives a null image and fails here.
            const QImage image = QImage::fromData(
                text->loadResource(QTextDocument::ImageResource, QUrl(picture.name())).toByteArray());
            QVERIFY2(!image.isNull(), qPrintable(picture.name()));
            // A width of 0 means the text sets none and the picture is drawn at its own size, so
            // that size is compared: a 1200 pixel picture without a width needs a page at least as
            // wide.
            const double drawn = picture.width() > 0 ? picture.width() : image.width();
            QVERIFY2(drawn <= text->viewport()->width(), qPrintable(picture.name()));
        }
        // Asking for help again must reuse its window. The count takes in hidden windows as well,
        // so a second one kept out of sight would be noticed.
        form->F11->trigger();
        int shown = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            shown += w->objectName() == "HelpForm";
        QCOMPARE(shown, 1);
    }

    // Each row of the table of commands belongs to one item of the menu.
    void everyCommandRowNamesOneMenuItem() {
        const auto form = mainForm();
        QStringList actions;
        for (const TMenuCommand& command : TMainForm::MenuCommands()) {
            // The search starts at the menu bar, so an action that exists elsewhere in the window
            // does not satisfy a row.
            QVERIFY2(form->MainMenu->findChild<QAction*>(command.action), command.action);
            actions << command.action;
        }
        actions.removeDuplicates();
        // Two rows naming the same action would leave the list shorter than the table once
        // duplicates are removed.
        QCOMPARE(actions.size(), TMainForm::MenuCommands().size());
    }

    // The tool bar's buttons and the desktop's icons and links run commands of the table, each
    // named by its row, so that the rights test reads every road to a program from the table; the
    // exit button alone runs none.
    void everyShortcutIsARowsShortcut() {
        const auto form = mainForm();
        QStringList entries;
        // Names beginning with qt_ belong to buttons that Qt adds to a tool bar on its own, such
        // as the one for items that do not fit.
        for (QToolButton* button : form->ToolBar1->findChildren<QToolButton*>())
            if (button != form->ToolButton4 && !button->objectName().startsWith("qt_"))
                entries << button->objectName();
        // The hand cursor marks the labels that react to the mouse; plain captions are passed
        // over.
        for (QLabel* entry : form->PanelArchives->findChildren<QLabel*>())
            if (entry->cursor().shape() == Qt::PointingHandCursor)
                entries << entry->objectName();
        QStringList shortcuts;
        for (const TMenuCommand& command : TMainForm::MenuCommands())
            for (const char* shortcut : command.shortcuts)
                shortcuts << shortcut;
        entries.sort();
        shortcuts.sort();
        // Comparing the sorted lists works both ways: a button or label without a row fails, and
        // so does a row naming a shortcut that is not there.
        QCOMPARE(entries, shortcuts);
    }

    void menuAndDesktop() {
        const auto form = mainForm();
        QStringList menus;
        for (QAction* top : form->MainMenu->actions())
            menus << top->text();
        QCOMPARE(menus, QStringList({"学生资料管理", "基本资料录入编辑", "系统管理", "帮助[F1]", " "}));
        QStringList system;
        // Hidden items and separators are skipped, so the list is what a user sees on opening the
        // menu.
        for (QAction* a : form->SYSMENU->actions())
            if (!a->isSeparator() && a->isVisible())
                system << a->text();
        QCOMPARE(system, QStringList({"用户管理", "用户口令修改", "数据备份管理", "数据恢复管理",
                                      "过时数据删除", "数据修复管理", "编号方式设置修改", "退出[T]"}));
        QCOMPARE(form->PanelArchives->size(), QSize(800, 580));
        QCOMPARE(form->Label4->text(), QString("学校部门录入编辑"));
        QCOMPARE(form->ToolButton3->toolTip(), QString("数据备份"));
    }

    // The school row titles the window even when a department comes first in the table. The
    // start leaves every file it did not make where it is: the folder above the database folder
    // may be the user's home. The copies an earlier run handed to viewers go.
    void startsInItsFolders() {
        const TestFiles::ScopedTempFolder temp;
        const QString viewing = TestFiles::viewingFolder(m_db->databaseFolder());
        // As an earlier run left it: the program makes its folder closed to others.
        TestFiles::writeFile(viewing + "/运动会.txt", "秩序册");
        QVERIFY(QFile::setPermissions(viewing, OwnerOnlyFolder));
        m_db->exec("DELETE FROM SYS_COMPANY_TABLE");
        // The department is inserted first and names G001 as its prior, so taking simply the first
        // row would title the window 教务处.
        m_db->exec("INSERT INTO SYS_COMPANY_TABLE (COMPANY_ID, PRIOR_ID, COMPANY_NAME) VALUES "
                   "('001', 'G001', '教务处'), ('G001', 'G002', '第一中学')");
        const QDir data(m_db->dataFolder());
        const QDir database(m_db->databaseFolder());
        // The same four files go into both folders, two of them named like database tables, and
        // all must survive the start.
        for (const QDir& dir : {data, database})
            for (const char* name : {"X.DB", "Y.mb", "SYS_BACK_TABLE.DB", "keep.txt"})
                touch(dir.filePath(name));
        // The colour is stored as a number with red in its lowest byte: 255 is 0x0000FF, so the
        // panel is expected to be pure red.
        QSettings(QSettings::IniFormat, QSettings::UserScope, "QVSOFTWARE", "QVSOFTWARE")
            .setValue("QVStudentsColor", "255");
        // What a repair killed before its end left beside the database.
        touch(database.filePath(TSession::DatabaseFileName + ".rebuild"));
        touch(database.filePath(TSession::DatabaseFileName + ".rebuild-journal"));
        // An installation made before its folders were the owner's alone.
        const QFile::Permissions open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                        QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                        QFile::ExeOther;
        // The folders are opened to group and others first, so that a later closed mode can only
        // come from the start.
        for (const QString& folder : {database.path(), data.filePath("DataFile"), data.path()})
            QVERIFY(QFile::setPermissions(folder, open));

        // Constructing the window is enough to run the start; it is never shown in this test.
        TMainForm form;
        QCOMPARE(form.windowTitle(), "第一中学" + QVProductTitle::ProductTitle);
        QCOMPARE(GCompanyName, QString("第一中学"));
        QCOMPARE(GDataBasePath, database.absolutePath());
        QCOMPARE(GDataPath, data.absolutePath());
        // QDir sorts by name without regard to case by default, which is why keep.txt stands
        // before SYS_BACK_TABLE.DB.
        for (const QDir& dir : {data, database})
            QCOMPARE(dir.entryList({"*.DB", "*.mb", "*.txt"}, QDir::Files),
                     QStringList({"keep.txt", "SYS_BACK_TABLE.DB", "X.DB", "Y.mb"}));
        QCOMPARE(form.Panel1->palette().color(QPalette::Window), QColor(255, 0, 0));
        QCOMPARE(database.entryList({"*.rebuild*"}, QDir::Files), QStringList());
        // The database folder and DataFile become the owner's alone; the folder above is left.
        const QFile::Permissions others =
            QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        // Masking with the bits for group and others leaves nothing when the folder is closed. For
        // the folder above, the same mask must come back whole.
        QCOMPARE(QFile::permissions(database.path()) & others, QFile::Permissions());
        QCOMPARE(QFile::permissions(data.filePath("DataFile")) & others, QFile::Permissions());
        QCOMPARE(QFile::permissions(data.path()) & others, others);
        QVERIFY(!QFile::exists(viewing));
    }

    // A database folder or DataFile that every account shares (the system's temporary folder
    // named by the alias) is no folder the program made: the start leaves its mode as it was.
    void startLeavesASharedFolderAsItIs_data() {
        QTest::addColumn<bool>("databaseFolder");
        QTest::newRow("the database folder") << true;
        QTest::newRow("DataFile") << false;
    }
    void startLeavesASharedFolderAsItIs() {
        QFETCH(bool, databaseFolder);
        const QString folder = databaseFolder ? m_db->databaseFolder() : m_db->dataFolder() + "/DataFile";
        // Mode 01777 lets every account read, write and enter, and adds the sticky bit, as is
        // usual for a system's temporary folder.
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 01777), 0);
        { TMainForm form; }
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(folder).constData(), &info), 0);
        // The mask drops the file type from st_mode but keeps the sticky bit, so losing that bit
        // alone would also fail.
        QCOMPARE(int(info.st_mode & 07777), 01777);
        const QString other = databaseFolder ? m_db->dataFolder() + "/DataFile" : m_db->databaseFolder();
        // The folder that is not shared must still be closed to 0700: sparing one does not spare
        // the other.
        QCOMPARE(TestFiles::mode(other), 0700);
    }

    // The hidden appearance commands keep their choices for the next start.
    void appearanceIsKeptForTheNextStart() {
        QTemporaryDir dir;
        const QString picture = dir.filePath("school.png");
        QPixmap pixmap(40, 30);
        pixmap.fill(Qt::green);
        QVERIFY(pixmap.save(picture));
        MessageRecorder messages;
        {
            const auto form = mainForm();
            // Replacing this function hands back the prepared path without opening a file dialog.
            form->QVMain->ChooseImageFile = [&picture](const QString&) { return picture; };
            // Installed before the trigger, because the choice window blocks until it is closed.
            // Its first option leads to choosing a picture, its second, used further down, to
            // removing it.
            WhenModal<TSelectReportForm>([](TSelectReportForm* choice) {
                QCOMPARE(choice->windowTitle(), QString("操作选择窗口"));
                choice->RadioButton1->click();
                choice->Button_ok->click();
            });
            form->N6->trigger();
            QVERIFY(!form->Image1->pixmap().isNull());
            WhenModal<QColorDialog>([](QColorDialog* colours) {
                // Qt's own dialog, never the desktop's, which speaks the session's language.
                QVERIFY(colours->testOption(QColorDialog::DontUseNativeDialog));
                // The three channels differ, so a stored colour with red and blue exchanged would
                // not compare equal in the next window.
                colours->setCurrentColor(QColor(0x12, 0x34, 0x56));
                colours->accept();
            });
            form->N11->trigger();
            // The message appears because a picture is set at this point and covers the colour
            // just chosen.
            QCOMPARE(
                messages.texts(),
                QStringList{
                    "如果有主窗口图像，只有在\"改变主窗口图像\"菜单里清除窗口背景图像，才能看到主窗口颜色"});
        }
        {
            TMainForm form;
            // The size of 40 by 30 is that of the file saved above, which shows that the path was
            // read back from the settings.
            QCOMPARE(form.Image1->pixmap().size(), QSize(40, 30));
            QCOMPARE(form.Panel1->palette().color(QPalette::Window), QColor(0x12, 0x34, 0x56));
            WhenModal<TSelectReportForm>([](TSelectReportForm* choice) {
                choice->RadioButton2->click();
                choice->Button_ok->click();
            });
            form.N6->trigger();
            QVERIFY(form.Image1->isHidden());
        }
        TMainForm form;
        // The picture file still exists, since its folder lasts until the test ends. An empty
        // pixmap therefore shows that the stored choice was removed, not that loading failed.
        QVERIFY(form.Image1->pixmap().isNull());
    }

    void colourThatIsNoNumberIsIgnored() {
        QSettings(QSettings::IniFormat, QSettings::UserScope, "QVSOFTWARE", "QVSOFTWARE")
            .setValue("QVStudentsColor", "blue");
        TMainForm form;
        // The default colour is used in place of the text. 12615680 is 0xC08000, which with red in
        // the lowest byte means red 0, green 128 and blue 192.
        QCOMPARE(form.Panel1->palette().color(QPalette::Window), TColorToQColor(12615680));
    }
};

QV_TEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
