#include "scores/EditStudentsSubjectFormUnit.h"
#include "scores/SelectStudentsSubjectFormUnit.h"
#include "scores/StudentsSubjectSumFormUnit.h"
#include "tests/students/StudentsDesktop.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestInput.h"
#include "tests/support/WhenModal.h"
#include "tests/support/XDesktop.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>

// The score list on a real X server under a window manager, opened from the students list as the
// office opens it: the score editor opens over the score list, below the main window's menus, as
// the server and the manager hold them; and the score statistics' find windows, opened from the
// main menu.

using namespace XDesktop;

class TestScoresDesktop : public QObject, StudentsDesktop::StudentsDesktopTest {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { startDesktop(); }

    void init() {
        openSchool({QStringLiteral("学生成绩录入编辑"), QStringLiteral("学生成绩统计查询")});
        RegisterScoresWindows();
        RegisterScoreStatisticsWindow();
    }

    void cleanup() { closeSchool(); }

    // The score editor opens over the score list, within it and below the main window's menus.
    void editorOpensOverTheScoreList() {
        MessageRecorder messages;
        QVERIFY(openStudents());
        Held list;
        Held editor;
        WhenModal<TSelectStudentsSubjectForm>([&](TSelectStudentsSubjectForm* scores) {
            list = Hold(scores);
            WhenModal<TEditStudentsSubjectForm>([&](TEditStudentsSubjectForm* window) {
                editor = Hold(window);
                Screenshot("score-editor");
                // The new record is left unsaved, as with "取消[F9]".
                window->ShowDataSet->CancelRecord();
                window->done(0);
            });
            QTest::mouseClick(scores->button_add, Qt::LeftButton);
            scores->done(0);
        });
        TestInput::clickButton(m_students, "SpeedButton9");
        QVERIFY(list.Managed && editor.Managed);
        const QString misplaced = Misplaced(editor.Frame, menuBottom(), list.Frame);
        QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced));
        QCOMPARE(list.Owner, quint64(m_students->winId()));
        QCOMPARE(editor.Owner, list.Id);
        QVERIFY(editor.Above(list.Id));
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('\n')));
    }

    // The find window the score statistics ask with before they show is held over the main
    // window, the one their find command opens over the statistics: never over a window the user
    // cannot see.
    void statisticsFindWindowsStandOverAWindowShown() {
        QVERIFY(showMainForm());
        const FindWindows find = holdFindWindows(m_main->N1);
        if (auto* statistics = m_main->findChild<TStudentsSubjectSumForm*>())
            statistics->close();
        QVERIFY(find.AtStartUp.Managed && find.FromTheList.Managed);
        QCOMPARE(find.AtStartUp.Owner, quint64(m_main->winId()));
        QCOMPARE(find.FromTheList.Owner, find.List);
    }
};

QV_DESKTOP_TEST_MAIN(TestScoresDesktop)

#include "tst_scoresdesktop.moc"
