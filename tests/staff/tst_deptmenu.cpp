/*
 * Each test fires the main form's N14 action against a freshly built database and examines the
 * child window, the recorded messages or the caption that results. init fills the tables, sets the
 * global user state and registers the staff windows. A test then picks its user through GUserId
 * before it constructs TMainForm. cleanup undoes this once the test's local main form has been
 * destroyed.
 */
#include "app/MainFormUnit.h"
#include "app/QVMainUnit.h"
#include "framework/QVApplication.h"
#include "framework/QVEditUnit.h"
#include "framework/QVGlobal.h"
#include "framework/QVQueryUnit.h"
#include "staff/DeptFormUnit.h"
#include "staff/StaffWindows.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ProgramDatabase.h"
#include "tests/support/TestInput.h"
#include "tests/support/TestMain.h"
#include "windowkit/forms/QVProductTitle.h"
#include "windowkit/forms/QVWindowRegistry.h"

#include <QAction>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// The department window reached from the main menu: opened once and raised on the next
// command, refused without the right to browse it, and the main window's caption following the
// school's new name as soon as it is saved.
class TestDeptMenu : public QObject {
    Q_OBJECT

    QTemporaryDir m_settings;
    std::unique_ptr<TestDatabase> m_db;

    // Looks only among the direct children after the command has run, so the result is null when
    // no window was opened and the existing form when one was already there.
    static TDeptForm* openDepartments(TMainForm& main) {
        main.N14->trigger();
        return main.findChild<TDeptForm*>(QString(), Qt::FindDirectChildrenOnly);
    }

private Q_SLOTS:
    // Redirects user-scope INI settings to a temporary directory, so the run neither reads nor
    // changes those of the person running it.
    void initTestCase() { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path()); }

    void init() {
        m_db = std::make_unique<ProgramDatabase>();
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        m_db->exec("UPDATE SYS_COMPANY_TABLE SET COMPANY_NAME = '第一中学' WHERE COMPANY_ID = 'G001'");
        m_db->exec("INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, USE_PASSWORD, SYS_USER, STOP_RIGHT) VALUES "
                   "('002', '职员', 'b', '否', '有效'), ('003', '门卫', 'c', '否', '有效')");
        m_db->grant("002", "学校部门录入编辑", {.Add = "是", .Browse = "是"});
        // User 003 holds Add but not Browse, so the refusal shows that Add alone does not open the
        // window.
        m_db->grant("003", "学校部门录入编辑", {.Add = "是", .Browse = "否"});
        GIsSysUser = false;
        GUserName = QStringLiteral("职员");
        QVWindowRegistry::Clear();
        RegisterStaffWindows();
    }

    void cleanup() {
        QVWindowRegistry::Clear();
        // Forms waiting for deferred deletion are destroyed here, while the database still exists;
        // the reset below must stay last.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_db.reset();
    }

    void openedOnceAndRaised() {
        GUserId = "002";
        MessageRecorder messages;
        TMainForm main;
        main.show();
        QVERIFY(main.N14->isEnabled());
        QPointer<TDeptForm> form = openDepartments(main);
        QVERIFY(form);
        QVERIFY(form->isVisible());
        QVERIFY(main.QVMain->FindChildByName("DeptForm"));
        // Minimized first so that the second command has a visible effect to check: the same
        // pointer comes back, restored, and the child count stays at one.
        form->showMinimized();
        QCOMPARE(openDepartments(main), form.data());
        QVERIFY(!form->isMinimized());
        QCOMPARE(main.findChildren<TDeptForm*>().size(), 1);
        QCOMPARE(messages.texts(), QStringList());
        form->close();
        // Deferred deletes are not run by the test function itself, so they are delivered by hand
        // before the QPointer is expected to be null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(form.isNull());
    }

    void refusedWithoutTheBrowseRight() {
        GUserId = "003";
        MessageRecorder messages;
        TMainForm main;
        main.show();
        QVERIFY(!openDepartments(main));
        QCOMPARE(messages.texts(), QStringList{"您没有在程序\"学校部门录入编辑\"中的权限"});
    }

    // The school renamed at the root: the main window's caption changes with the save.
    void mainCaptionFollowsTheSchool() {
        GUserId = "002";
        TMainForm main;
        main.show();
        QCOMPARE(main.windowTitle(), QStringLiteral("第一中学") + QVProductTitle::ProductTitle);
        QPointer<TDeptForm> form = openDepartments(main);
        QVERIFY(form);
        QVERIFY(QTest::qWaitForWindowActive(form));
        TestInput::press(form, Qt::Key_F6);
        form->QVDBEdit4->setFocus();
        // Selects the old name so that the typed text replaces it instead of being added to it.
        QTest::keyClick(form->QVDBEdit4, Qt::Key_A, Qt::ControlModifier);
        TestInput::typeText(form->QVDBEdit4, QStringLiteral("第一中学（新校区）"));
        // Typing alone must leave the caption unchanged; only the F8 below may change it.
        QCOMPARE(main.windowTitle(), QStringLiteral("第一中学") + QVProductTitle::ProductTitle);
        MessageRecorder messages;
        TestInput::press(form, Qt::Key_F8);
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(main.windowTitle(), QStringLiteral("第一中学（新校区）") + QVProductTitle::ProductTitle);
        form->close();
    }
};

QV_TEST_QVAPP_MAIN(TestDeptMenu)

#include "tst_deptmenu.moc"
