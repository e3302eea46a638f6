#include "app/ShellWindows.h"
#include "framework/QVModalResult.h"
#include "scores/EditStudentsSubjectFormUnit.h"
#include "scores/SelectStudentsSubjectFormUnit.h"
#include "students/EditStudentsFormUnit.h"
#include "students/SelectStudentsYearRootFormUnit.h"
#include "tests/students/StudentsDesktop.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestInput.h"
#include "tests/support/WhenModal.h"
#include "tests/support/XDesktop.h"
#include "windowkit/forms/QVWindowNames.h"

#include <QAbstractButton>
#include <QDebug>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <functional>

// The windows made at a size of their own, on the small screens offices have (1920x1080 at
// 200 % is 960x540 logical pixels, and the laptops' 1366x768), as a real X server under a window
// manager frames them: each frame, title bar included, lies on the screen, and every button of the
// window can be brought into sight and pressed.

using namespace XDesktop;

namespace {

enum class Window { YearChooser, Students, Users, StudentEditor, ScoreList, ScoreEditor };

// Why the window does not fit the screen: its frame off the screen, or a button that cannot be
// brought into the part of the window that shows; empty when it fits.
QString misfit(QWidget* window) {
    if (!WaitUntilManaged(window))
        return QStringLiteral("the window was never framed");
    const QRect screen(QPoint(0, 0), ScreenSize());
    if (const QRect frame = Frame(window); !screen.contains(frame))
        return QStringLiteral("frame %1 off the screen %2")
            .arg(QDebug::toString(frame), QDebug::toString(screen));
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(window) || button->window() != window)
            continue;
        // A scrolled inside is scrolled to the button, as the focus moving there scrolls it.
        for (QWidget* above = button->parentWidget(); above && above != window;
             above = above->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(above))
                area->ensureWidgetVisible(button, 0, 0);
        }
        QCoreApplication::processEvents();
        // What shows of the button where nothing scrolls: a control parked out of sight by design
        // (a slot's spare) is no button the user is meant to reach.
        const auto clipped = [button, window](bool byScrolling) {
            QRect shown(button->mapTo(window, QPoint(0, 0)), button->size());
            for (QWidget* above = button->parentWidget(); above; above = above->parentWidget()) {
                const bool scrolled = above->parentWidget() &&
                                      qobject_cast<QScrollArea*>(above->parentWidget()->parentWidget());
                if (scrolled && !byScrolling)
                    break;
                shown &= QRect(above->mapTo(window, QPoint(0, 0)), above->size());
                if (above == window)
                    break;
            }
            return shown;
        };
        const QRect place(button->mapTo(window, QPoint(0, 0)), button->size());
        if (place.isEmpty() || clipped(false) != place)
            continue;
        const QRect shown = clipped(true);
        if (shown != place)
            return QStringLiteral("%1 \"%2\" shows %3 of %4")
                .arg(button->objectName(), button->text(), QDebug::toString(shown), QDebug::toString(place));
    }
    return {};
}

} // namespace

Q_DECLARE_METATYPE(Window)

class TestScreenFitDesktop : public QObject, StudentsDesktop::StudentsDesktopTest {
    Q_OBJECT

    QString m_misfit;

    // Reads the modal window of that class once it shows, then closes it without saving.
    template <typename Form> void checkModal(const std::function<void(Form*)>& close = {}) {
        WhenModal<Form>([this, close](Form* window) {
            m_misfit = misfit(window);
            Screenshot(QStringLiteral("screen-fit-") + QTest::currentDataTag());
            if (close)
                close(window);
            window->done(mrCancel);
        });
    }

private Q_SLOTS:
    void initTestCase() { startDesktop(); }

    void init() {
        openSchool({QStringLiteral("学生成绩录入编辑")});
        RegisterScoresWindows();
        m_misfit = QStringLiteral("the window did not open");
    }

    void cleanup() { closeSchool(); }

    void windowsFitTheScreen_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<Window>("window");
        const QList<std::pair<const char*, Window>> windows{
            {"学年选择窗口", Window::YearChooser},
            {"学生资料窗口", Window::Students},
            {"用户窗口", Window::Users},
            {"学生资料录入编辑窗口", Window::StudentEditor},
            {"学生考试成绩窗口", Window::ScoreList},
            {"学生考试成绩录入编辑窗口", Window::ScoreEditor}};
        for (const QSize screen : {QSize(960, 540), QSize(1366, 768)}) {
            for (const auto& [name, window] : windows)
                QTest::addRow("%s on %dx%d", name, screen.width(), screen.height()) << screen << window;
        }
    }
    void windowsFitTheScreen() {
        QFETCH(QSize, screen);
        QFETCH(Window, window);
        if (ScreenSize() != screen) {
            const QString failure = RunCaseOnScreen(screen);
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            return;
        }
        MessageRecorder messages;
        switch (window) {
        case Window::YearChooser: {
            QVERIFY(showMainForm());
            TSelectStudentsYearRootForm chooser(m_main.get());
            checkModal<TSelectStudentsYearRootForm>();
            chooser.exec();
            break;
        }
        case Window::Students:
            QVERIFY(openStudents());
            m_misfit = misfit(m_students);
            break;
        case Window::Users: {
            m_user.emplace(QStringLiteral("002"), QStringLiteral("职员"), true);
            RegisterShellWindows();
            QVERIFY(showMainForm());
            m_main->USERMENU->trigger();
            QWidget* users = m_main->findChild<QWidget*>(QVWindowNames::UserForm);
            QVERIFY(users);
            m_misfit = misfit(users);
            users->close();
            break;
        }
        case Window::StudentEditor:
            QVERIFY(openStudents());
            checkModal<TEditStudentsForm>();
            TestInput::clickButton(m_students, "button_edit");
            break;
        case Window::ScoreList:
            QVERIFY(openStudents());
            checkModal<TSelectStudentsSubjectForm>();
            TestInput::clickButton(m_students, "SpeedButton9");
            break;
        case Window::ScoreEditor:
            QVERIFY(openStudents());
            WhenModal<TSelectStudentsSubjectForm>([this](TSelectStudentsSubjectForm* scores) {
                checkModal<TEditStudentsSubjectForm>(
                    [](TEditStudentsSubjectForm* editor) { editor->ShowDataSet->CancelRecord(); });
                QTest::mouseClick(scores->button_add, Qt::LeftButton);
                scores->done(mrCancel);
            });
            TestInput::clickButton(m_students, "SpeedButton9");
            break;
        }
        QVERIFY2(m_misfit.isEmpty(), qPrintable(m_misfit));
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('\n')));
    }
};

QV_DESKTOP_TEST_MAIN(TestScreenFitDesktop)

#include "tst_screenfitdesktop.moc"
