#include "app/MainFormUnit.h"
#include "framework/QVApplication.h"
#include "framework/QVGlobal.h"
#include "framework/QVTreeView.h"
#include "students/SelectStudentsYearRootFormUnit.h"
#include "students/StudentsFormUnit.h"
#include "tests/students/StudentsFixture.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ProgramDatabase.h"
#include "tests/support/TestMain.h"
#include "tests/support/WhenModal.h"
#include "windowkit/choose/SelectItemFormUnit.h"
#include "windowkit/find/QVFindFormUnit.h"
#include "windowkit/forms/QVWindowRegistry.h"

#include <QAction>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// The students window reached from the main menu: opened once and raised on the next command,
// and refused to a user without the right to browse the students.
class TestStudentsMenu : public QObject {
    Q_OBJECT

    QTemporaryDir m_settings;
    std::unique_ptr<TestDatabase> m_db;

private Q_SLOTS:
    void initTestCase() { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path()); }

    void init() {
        m_db = std::make_unique<ProgramDatabase>();
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        m_db->exec("INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, USE_PASSWORD, SYS_USER, STOP_RIGHT) VALUES "
                   "('002', '职员', 'b', '否', '有效'), ('003', '门卫', 'c', '否', '有效')");
        m_db->grant("002", "学生资料录入编辑", {.Browse = "是"});
        m_db->grant("003", "学生资料录入编辑", {.Browse = "否"});
        m_db->exec(
            "INSERT INTO QV_YEAR_CLASS_TABLE (YEAR_CLASS_ID, PRIOR_ID, YEAR_CLASS_NAME, ORDER_ID) VALUES "
            "('001', 'G001', '2026学年', 1)");
        GIsSysUser = false;
        QVWindowRegistry::Clear();
        RegisterStudentsWindows();
    }

    void cleanup() {
        // A students window left open goes with the test's main window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_db.reset();
    }

    void openedOnceAndRaised() {
        GUserId = "002";
        MessageRecorder messages;
        TMainForm form;
        form.show();
        WhenModal<TSelectStudentsYearRootForm>([](TSelectStudentsYearRootForm* chooser) {
            chooser->QVTreeView->setCurrentItem(chooser->QVTreeView->FindNodeByKey("001"));
            WhenModal<TQVFindForm>([](TQVFindForm* find) {
                WhenModal<TSelectItemForm>(
                    [](TSelectItemForm* sort) { QTest::mouseClick(sort->Button_ok, Qt::LeftButton); });
                QTest::mouseClick(find->AllDataButton, Qt::LeftButton);
            });
            QTest::mouseClick(chooser->Button_ok, Qt::LeftButton);
        });
        form.N100->trigger();
        QPointer<TStudentsForm> students = form.findChild<TStudentsForm*>();
        QVERIFY(students);
        QVERIFY(students->isVisible());
        QCOMPARE(StudentsFixture::selectedYear(students), QString("001"));
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_STUDENTS_FIELD_TABLE WHERE YEAR_CLASS_ID = '001'"), 9);

        students->showMinimized();
        form.N100->trigger();
        QCOMPARE(form.findChildren<TStudentsForm*>(), QList<TStudentsForm*>{students.data()});
        QVERIFY(!students->isMinimized());
        QVERIFY(messages.texts().isEmpty());
        // Still the one catalogue: the second command asked nothing and wrote nothing.
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_STUDENTS_FIELD_TABLE"), 9);

        students->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!form.findChild<TStudentsForm*>());
    }

    void refusedWithoutTheBrowseRight() {
        GUserId = "003";
        MessageRecorder messages;
        TMainForm form;
        form.show();
        form.N100->trigger();
        QVERIFY(!form.findChild<TStudentsForm*>());
        QCOMPARE(messages.texts(), QStringList{"您没有在程序\"学生资料录入编辑\"中的权限"});
    }
};

QV_TEST_QVAPP_MAIN(TestStudentsMenu)

#include "tst_studentsmenu.moc"
