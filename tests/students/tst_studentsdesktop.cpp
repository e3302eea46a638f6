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

#include <QAction>
#include <QDir>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QToolButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <csignal>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

// The students window on a real X server under a window manager, as the school office's
// desktop shows it: what the server holds for the child windows (their owner, their place in
// the stacking after a click on the main window, where their frames start), read back with
// xprop and xwininfo, and a screenshot of the screen to look at. The test starts its own
// server (Xvfb) and window manager (openbox); without them it skips.

namespace {

// Xvfb and openbox, started before the application connects to the server.
struct Desktop {
    pid_t server = 0;
    pid_t manager = 0;
    QString missing;

    void start() {
        for (const char* program : {"Xvfb", "openbox", "xprop", "xwininfo", "xdotool"}) {
            if (QStandardPaths::findExecutable(QLatin1String(program)).isEmpty())
                missing += QLatin1String(program) + QLatin1Char(' ');
        }
        if (!missing.isEmpty())
            return;
        int pipe[2];
        if (::pipe(pipe) != 0) {
            missing = QStringLiteral("a pipe");
            return;
        }
        server = ::fork();
        if (server == 0) {
            ::close(pipe[0]);
            const QByteArray fd = QByteArray::number(pipe[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.constData(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipe[1]);
        // The server writes its display number once it takes connections.
        QByteArray number;
        char c = 0;
        while (::read(pipe[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(pipe[0]);
        if (number.isEmpty()) {
            missing = QStringLiteral("a running Xvfb");
            return;
        }
        qputenv("DISPLAY", ":" + number);
        qputenv("QT_QPA_PLATFORM", "xcb");
        manager = ::fork();
        if (manager == 0) {
            ::execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }

    void stop() {
        for (pid_t pid : {manager, server}) {
            if (pid > 0) {
                ::kill(pid, SIGTERM);
                ::waitpid(pid, nullptr, 0);
            }
        }
    }
};

Desktop g_desktop;

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

QString hexId(const QWidget* window) {
    return QStringLiteral("0x") + QString::number(window->winId(), 16);
}

// The windows the manager stacks, from the bottom up.
QList<quint64> stacking() {
    QList<quint64> ids;
    const QString text = run("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"});
    const QRegularExpression id(QStringLiteral("0x[0-9a-f]+"));
    for (auto it = id.globalMatch(text.section(QLatin1Char('#'), 1)); it.hasNext();)
        ids << it.next().captured().toULongLong(nullptr, 16);
    return ids;
}

bool managed(const QWidget* window) {
    return stacking().contains(window->winId());
}

// The top of a window's frame on the screen, from the server: its inside's place less the
// frame the manager put round it.
int frameTop(const QWidget* window) {
    const QString info = run("xwininfo", {"-id", hexId(window)});
    const int inside = QRegularExpression(QStringLiteral("Absolute upper-left Y:\\s+(-?\\d+)")).match(info).captured(1).toInt();
    const QString extents = run("xprop", {"-id", hexId(window), "_NET_FRAME_EXTENTS"});
    const QStringList parts = extents.section(QLatin1Char('='), 1).split(QLatin1Char(','));
    return inside - (parts.size() == 4 ? parts.at(2).trimmed().toInt() : 0);
}

void clickAt(QPoint global) {
    run("xdotool", {"mousemove", "--sync", QString::number(global.x()), QString::number(global.y()), "click", "1"});
}

bool above(const QWidget* upper, const QWidget* lower) {
    const QList<quint64> ids = stacking();
    return ids.indexOf(upper->winId()) > ids.indexOf(lower->winId()) && ids.indexOf(lower->winId()) >= 0;
}

void screenshot(const QString& name) {
    const QString path = QDir::temp().filePath(QStringLiteral("qvstudents-desktop-") + name + QStringLiteral(".png"));
    QGuiApplication::primaryScreen()->grabWindow(0).save(path);
    qInfo("screenshot: %s", qPrintable(path));
}

} // namespace

class TestStudentsDesktop : public QObject {
    Q_OBJECT

    QTemporaryDir m_settings;
    std::unique_ptr<TestDatabase> m_db;

private Q_SLOTS:
    void initTestCase() {
        if (!g_desktop.missing.isEmpty())
            QSKIP(qPrintable("the desktop test needs " + g_desktop.missing + "(scripts/setup installs them)"));
        QVERIFY(QTest::qWaitFor([] { return run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("0x"); },
                                10000));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
        QVProductTitle::SetApplicationTitle(QUuid::createUuid().toString());
    }

    void init() {
        m_db = std::make_unique<TestDatabase>();
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        m_db->exec("INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, USE_PASSWORD, SYS_USER, STOP_RIGHT) VALUES "
                   "('002', '职员', 'b', '否', '有效')");
        m_db->exec("INSERT INTO SYS_RIGHT_TABLE (USE_ID, COMPOSE_ID, PROGRAM_ID, ADD_RIGHT, BROWSE_RIGHT) VALUES "
                   "('002', 1, 1, '是', '是')");
        m_db->exec("INSERT INTO QV_YEAR_CLASS_TABLE (YEAR_CLASS_ID, PRIOR_ID, YEAR_CLASS_NAME, ORDER_ID) VALUES "
                   "('001', 'G001', '2026学年', 1), ('001001', '001', '一年级', 1), ('001001001', '001001', '一班', 1)");
        m_db->exec("INSERT INTO QV_STUDENTS_TABLE (STATUS, STUDENTS_ID, STUDENTS_NAME, YEAR_CLASS_ID, STUDENTS_RECORD_ID) "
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
        QVERIFY(QTest::qWaitFor([&form] { return managed(&form); }, 5000));
        WhenModal<TSelectStudentsYearRootForm>([](TSelectStudentsYearRootForm* chooser) {
            chooser->QVTreeView->setCurrentItem(chooser->QVTreeView->FindNodeByKey("001"));
            WhenModal<TQVFindForm>([](TQVFindForm* find) {
                WhenModal<TSelectItemForm>([](TSelectItemForm* sort) { QTest::mouseClick(sort->Button_ok, Qt::LeftButton); });
                QTest::mouseClick(find->AllDataButton, Qt::LeftButton);
            });
            QTest::mouseClick(chooser->Button_ok, Qt::LeftButton);
        });
        form.N100->trigger();
        QPointer<TStudentsForm> students = GStudentsForm.data();
        QVERIFY(students);
        QVERIFY(QTest::qWaitFor([&students] { return managed(students); }, 5000));
        QTest::qWait(300);

        QVERIFY2(run("xprop", {"-id", hexId(students), "WM_TRANSIENT_FOR"}).contains(hexId(&form)),
                 qPrintable(run("xprop", {"-id", hexId(students), "WM_TRANSIENT_FOR"})));
        const int menuBottom = form.MainMenu->mapToGlobal(QPoint(0, form.MainMenu->height())).y();
        QVERIFY2(frameTop(students) >= menuBottom,
                 qPrintable(QString("frame %1, menu bar to %2").arg(frameTop(students)).arg(menuBottom)));

        // A click on the main window's status bar, which the students window leaves free.
        const QPoint free = form.QVStatusBar->mapToGlobal(form.QVStatusBar->rect().center());
        clickAt(free);
        QTest::qWait(300);
        QVERIFY(above(students, &form));
        screenshot("students-window");

        // The list's footer stands between its rows and its horizontal scroll bar.
        TQVNDBGrid* grid = students->Grid();
        auto* footer = grid->findChild<TQVGridFooter*>();
        QVERIFY(footer && footer->isVisible());
        QScrollBar* bar = grid->horizontalScrollBar();
        if (bar->isVisible()) {
            const int barTop = bar->mapTo(grid, QPoint(0, 0)).y();
            QVERIFY2(footer->geometry().bottom() < barTop,
                     qPrintable(QString("footer %1..%2, bar from %3")
                                    .arg(footer->geometry().top())
                                    .arg(footer->geometry().bottom())
                                    .arg(barTop)));
        }
        grid->grab().save(QDir::temp().filePath("qvstudents-desktop-grid.png"));

        bool checked = false;
        int editorTop = -1;
        WhenModal<TEditStudentsForm>([&](TEditStudentsForm* editor) {
            QVERIFY(QTest::qWaitFor([editor] { return managed(editor); }, 5000));
            QTest::qWait(300);
            // The editor opens below the main window's menus, over the list it edits.
            editorTop = frameTop(editor);
            clickAt(free);
            QTest::qWait(300);
            QVERIFY(above(students, &form));
            QVERIFY(above(editor, students));
            screenshot("editor-over-the-list");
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

int main(int argc, char* argv[]) {
    g_desktop.start();
    int result = 0;
    {
        QVApplication app(argc, argv);
        TestStudentsDesktop test;
        result = QTest::qExec(&test, argc, argv);
    }
    g_desktop.stop();
    return result;
}

#include "tst_studentsdesktop.moc"
