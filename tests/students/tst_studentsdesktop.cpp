#include "app/MainFormUnit.h"
#include "app/choose/SelectItemFormUnit.h"
#include "app/find/QVFindFormUnit.h"
#include "app/forms/QVProductTitle.h"
#include "app/forms/QVWindowRegistry.h"
#include "framework/QVApplication.h"
#include "framework/QVGlobal.h"
#include "framework/QVGridFooter.h"
#include "framework/QVNDBGrid.h"
#include "framework/QVTreeView.h"
#include "students/EditStudentsFormUnit.h"
#include "students/SelectStudentsYearRootFormUnit.h"
#include "students/StudentsFormUnit.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/WhenModal.h"
#include "tests/support/XDesktop.h"

#include <QAction>
#include <QDir>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUuid>
#include <memory>

// The students window on a real X server under a window manager, as the school office's
// desktop shows it: what the server holds for the child windows (their owner, their place in
// the stacking after a click on the main window, where their frames start), read back with
// xprop and xwininfo, and a screenshot of the screen to look at. The test starts its own
// server (Xvfb) and window manager (openbox); without them it skips.

using namespace XDesktop;

class TestStudentsDesktop : public QObject {
    Q_OBJECT

    QTemporaryDir m_settings;
    std::unique_ptr<TestDatabase> m_db;

private Q_SLOTS:
    void initTestCase() {
        if (const QString why = Unavailable(); !why.isEmpty())
            QSKIP(qPrintable(why));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
        QVProductTitle::SetApplicationTitle(QUuid::createUuid().toString());
    }

    void init() {
        m_db = std::make_unique<TestDatabase>();
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        m_db->exec("INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, USE_PASSWORD, SYS_USER, STOP_RIGHT) VALUES "
                   "('002', '职员', 'b', '否', '有效')");
        m_db->exec(
            "INSERT INTO SYS_RIGHT_TABLE (USE_ID, COMPOSE_ID, PROGRAM_ID, ADD_RIGHT, BROWSE_RIGHT) VALUES "
            "('002', 1, 1, '是', '是')");
        m_db->exec(
            "INSERT INTO QV_YEAR_CLASS_TABLE (YEAR_CLASS_ID, PRIOR_ID, YEAR_CLASS_NAME, ORDER_ID) VALUES "
            "('001', 'G001', '2026学年', 1), ('001001', '001', '一年级', 1), ('001001001', '001001', '一班', "
            "1)");
        m_db->exec("INSERT INTO QV_STUDENTS_TABLE (STATUS, STUDENTS_ID, STUDENTS_NAME, YEAR_CLASS_ID, "
                   "STUDENTS_RECORD_ID) "
                   "VALUES ('未审核', '00001', '张三', '001001001', 'E1')");
        GIsSysUser = false;
        GUserId = "002";
        GUserName = "职员";
        QVWindowRegistry::Clear();
        RegisterStudentsWindows();
    }

    void cleanup() {
        if (GStudentsForm)
            GStudentsForm->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_db.reset();
    }

    // The students window and the record editor over it name their owners to the window
    // manager; after a click on the maximised main window both are still above it, and both
    // frames start below the main window's menu bar.
    void childWindowsStayAboveTheMainWindow() {
        MessageRecorder messages;
        TMainForm form;
        form.showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(QTest::qWaitFor([&form] { return Managed(&form); }, 5000));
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
        QPointer<TStudentsForm> students = GStudentsForm.data();
        QVERIFY(students);
        QVERIFY(QTest::qWaitFor([&students] { return Managed(students); }, 5000));
        QTest::qWait(300);

        QCOMPARE(TransientFor(students), quint64(form.winId()));
        const int menuBottom = form.MainMenu->mapToGlobal(QPoint(0, form.MainMenu->height())).y();
        QVERIFY2(Frame(students).top() >= menuBottom,
                 qPrintable(QString("frame %1, menu bar to %2").arg(Frame(students).top()).arg(menuBottom)));

        // A click on the main window's status bar, which the students window leaves free.
        const QPoint free = form.QVStatusBar->mapToGlobal(form.QVStatusBar->rect().center());
        ClickAt(free);
        QTest::qWait(300);
        QVERIFY(Above(students, &form));
        Screenshot("students-window");

        // The list's footer stands between its rows and its horizontal scroll bar.
        TQVNDBGrid* grid = students->DBGrid1;
        auto* footer = grid->findChild<TQVGridFooter*>();
        QVERIFY(footer && footer->isVisible());
        QScrollBar* bar = grid->horizontalScrollBar();
        if (bar->isVisible()) {
            const int barTop = bar->mapTo(grid, QPoint(0, 0)).y();
            QVERIFY2(footer->geometry().bottom() < barTop, qPrintable(QString("footer %1..%2, bar from %3")
                                                                          .arg(footer->geometry().top())
                                                                          .arg(footer->geometry().bottom())
                                                                          .arg(barTop)));
        }
        grid->grab().save(QDir::temp().filePath("qvstudents-desktop-grid.png"));

        bool checked = false;
        int editorTop = -1;
        WhenModal<TEditStudentsForm>([&](TEditStudentsForm* editor) {
            QVERIFY(QTest::qWaitFor([editor] { return Managed(editor); }, 5000));
            QTest::qWait(300);
            // The editor opens below the main window's menus, over the list it edits.
            editorTop = Frame(editor).top();
            ClickAt(free);
            QTest::qWait(300);
            QVERIFY(Above(students, &form));
            QVERIFY(Above(editor, students));
            Screenshot("editor-over-the-list");
            checked = true;
            editor->done(0);
        });
        QTest::mouseClick(students->button_edit, Qt::LeftButton);
        QVERIFY(checked);
        QVERIFY2(editorTop >= menuBottom,
                 qPrintable(QString("frame %1, menu bar to %2").arg(editorTop).arg(menuBottom)));
        QVERIFY(messages.texts().isEmpty());
    }
};

QV_DESKTOP_TEST_MAIN(TestStudentsDesktop)

#include "tst_studentsdesktop.moc"
