#include "app/MainFormUnit.h"
#include "app/QVMainUnit.h"
#include "app/UserFormUnit.h"
#include "apps/qvstudents/ProgramWindows.h"
#include "framework/QVGlobal.h"
#include "platform/db/TDatabase.h"
#include "scores/SelectStudentsSubjectFormUnit.h"
#include "students/SelectStudentsYearRootFormUnit.h"
#include "students/StudentsFormUnit.h"
#include "tests/students/StudentsFixture.h"
#include "tests/support/LoggedOnUser.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ProgramDatabase.h"
#include "tests/support/SchoolFixture.h"
#include "tests/support/TestInput.h"
#include "tests/support/TestMain.h"
#include "tests/support/WhenModal.h"
#include "windowkit/choose/SelectItemFormUnit.h"
#include "windowkit/find/QVFindFormUnit.h"
#include "windowkit/forms/QVPageControl.h"
#include "windowkit/forms/QVProductTitle.h"

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <functional>
#include <memory>

// The rights an administrator gives in the users window are the rights the program keeps: every
// box the window offers for a program withholds something when it is left unticked, and a
// program none of whose rights a window reads offers no box.

using TestInput::click;
using TestInput::shown;

namespace {

const QString Clerk = QStringLiteral("U02");
const QString ClerkName = QStringLiteral("职员");

// The boxes of the users window and the columns of the rights table they write.
const QList<std::pair<QString, QString>> Boxes{{QStringLiteral("CB1"), QStringLiteral("ADD_RIGHT")},
                                               {QStringLiteral("CB2"), QStringLiteral("BROWSE_RIGHT")},
                                               {QStringLiteral("CB3"), QStringLiteral("PRINT_RIGHT")},
                                               {QStringLiteral("CB4"), QStringLiteral("VERIFY_RIGHT")},
                                               {QStringLiteral("CB5"), QStringLiteral("EDIT_RIGHT")}};

// The names of the window's controls and commands that are enabled.
QStringList enabledOf(QWidget* window, const QStringList& names) {
    QStringList enabled;
    for (const QString& name : names) {
        QObject* part = window->findChild<QObject*>(name);
        if (!part)
            qFatal("%s has no %s", qPrintable(window->objectName()), qPrintable(name));
        auto* command = qobject_cast<QAction*>(part);
        if (command ? command->isEnabled() : qobject_cast<QWidget*>(part)->isEnabled())
            enabled << name;
    }
    return enabled;
}

} // namespace

class TestUserRights : public QObject {
    Q_OBJECT

    QTemporaryDir m_settings;
    std::unique_ptr<ProgramDatabase> m_db;
    std::unique_ptr<TMainForm> m_main;
    std::unique_ptr<MessageRecorder> m_messages;

    // What a box of a program withholds: the actions it governs, and how the user tries them,
    // giving back those the program let the user take.
    struct Obeyer {
        QStringList actions;
        std::function<QStringList()> attempt;
    };
    QHash<QString, Obeyer> m_obeyers;

    static QString pair(const QString& program, const QString& box) {
        return program + QLatin1Char('/') + box;
    }

    static void settle() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    void closeWindows() {
        for (QWidget* window : m_main->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (window->isWindow() && window->isVisible())
                window->close();
        settle();
        QVERIFY2(m_main->QVMain->Children().isEmpty(), "a window stayed open");
    }

    // The menu command opens its window or runs, unless the clerk lacks the program's browse
    // right; the questions a window asks as it opens are closed unanswered.
    Obeyer menuCommand(QAction* command, const QString& program) {
        return {{command->objectName()}, [this, command, program] {
                    const DialogRefuser questions;
                    m_messages->clear();
                    command->trigger();
                    settle();
                    const bool refused = m_messages->texts().contains(
                        QStringLiteral("您没有在程序\"%1\"中的权限").arg(program));
                    const bool ran = !m_main->QVMain->Children().isEmpty() || questions.opened() > 0;
                    closeWindows();
                    return !refused && ran ? QStringList{command->objectName()} : QStringList();
                }};
    }

    TStudentsForm* openStudents() {
        StudentsFixture::answerStartUp({});
        m_main->N100->trigger();
        return shown<TStudentsForm>();
    }
    // The controls and commands of the students window that are enabled.
    Obeyer studentsWindow(const QStringList& actions) {
        return {actions, [this, actions] {
                    QWidget* students = openStudents();
                    const QStringList enabled = students ? enabledOf(students, actions) : QStringList();
                    closeWindows();
                    return enabled;
                }};
    }
    // The score records of the students list's first student, from its button: the button when the
    // window opened, or the controls of the window that are enabled.
    Obeyer scores(const QStringList& actions) {
        return {actions, [this, actions] {
                    QStringList enabled;
                    TStudentsForm* students = openStudents();
                    {
                        const WhileModal<TSelectStudentsSubjectForm> scoresWindow(
                            [&](TSelectStudentsSubjectForm* scores) {
                                enabled = actions == QStringList{"SpeedButton9"} ? actions
                                                                                 : enabledOf(scores, actions);
                                click(scores->button_close);
                            });
                        TestInput::clickButton(students, "SpeedButton9");
                    }
                    closeWindows();
                    return enabled;
                }};
    }
    // The tree's commands in the students window on a class that holds students: adding below it
    // and deleting it are refused for what the class is, unless first for the clerk's rights.
    Obeyer yearClassCommands() {
        const QStringList commands{"MenuItem1", "MenuItem3"};
        return {commands, [this, commands] {
                    QStringList taken;
                    TStudentsForm* students = openStudents();
                    SchoolFixture::select(students->Tree(), "001001001");
                    for (const QString& command : commands) {
                        m_messages->clear();
                        TestInput::part<QAction>(students, command)->trigger();
                        if (!m_messages->texts().contains("您没有学年班级的编辑权限，不能增加新的学年班级"))
                            taken << command;
                    }
                    closeWindows();
                    return taken;
                }};
    }
    // The statistics of 2026学年: every record found, in the first order.
    Obeyer statistics(const QStringList& actions) {
        return {actions, [this, actions] {
                    WhenModal<TSelectStudentsYearRootForm>([](TSelectStudentsYearRootForm* chooser) {
                        WhenModal<TQVFindForm>([](TQVFindForm* find) {
                            WhenModal<TSelectItemForm>([](TSelectItemForm* sort) { click(sort->Button_ok); });
                            click(find->AllDataButton);
                        });
                        chooser->QVTreeView->setCurrentItem(chooser->QVTreeView->FindNodeByKey("001"));
                        click(chooser->Button_ok);
                    });
                    m_main->N1->trigger();
                    const QStringList enabled = enabledOf(m_main->QVMain->Children().first().Handle, actions);
                    closeWindows();
                    return enabled;
                }};
    }
    // A window of the menu that asks nothing as it opens, or only the order of its list.
    Obeyer window(QAction* command, const QStringList& actions, bool asksOrder = false) {
        return {actions, [this, command, actions, asksOrder] {
                    if (asksOrder)
                        WhenModal<TSelectItemForm>([](TSelectItemForm* sort) { click(sort->Button_ok); });
                    command->trigger();
                    const QStringList enabled = enabledOf(m_main->QVMain->Children().first().Handle, actions);
                    closeWindows();
                    return enabled;
                }};
    }

    void obeyers() {
        const QString students = QStringLiteral("学生资料录入编辑");
        m_obeyers = {
            {pair(students, "浏览"), menuCommand(m_main->N100, students)},
            {pair(students, "编辑"),
             studentsWindow({"button_add", "button_edit", "button_delete", "button_save", "button_cancel",
                             "Panel5", "MenuItem1", "MenuItem2", "MenuItem3"})},
            {pair(students, "打印"), studentsWindow({"button_print"})},
            {pair(students, "审核"), studentsWindow({"button_check"})},
            {pair(students, "资料"), studentsWindow({"SpeedButton5", "SpeedButton6"})},
            {pair("学生成绩统计查询", "浏览"), menuCommand(m_main->N1, "学生成绩统计查询")},
            {pair("学生成绩统计查询", "打印"), statistics({"button_print"})},
            {pair("学生成绩统计查询", "资料"), statistics({"SpeedButton3", "SpeedButton2"})},
            {pair("学年班级录入编辑", "编辑"), yearClassCommands()},
            {pair("学生成绩录入编辑", "浏览"), scores({"SpeedButton9"})},
            {pair("学生成绩录入编辑", "编辑"), scores({"button_add", "button_edit", "button_delete"})},
            {pair("学生成绩录入编辑", "打印"), scores({"Button_Print"})},
            {pair("学生成绩录入编辑", "资料"), scores({"button_File", "button_Picture"})},
            {pair("学校部门录入编辑", "浏览"), menuCommand(m_main->N14, "学校部门录入编辑")},
            {pair("学校部门录入编辑", "编辑"),
             window(m_main->N14, {"button_add", "button_edit", "button_delete"})},
            {pair("学校部门录入编辑", "打印"), window(m_main->N14, {"button_print"})},
            {pair("教师资料录入编辑", "浏览"), menuCommand(m_main->N23, "教师资料录入编辑")},
            {pair("教师资料录入编辑", "编辑"),
             window(m_main->N23,
                    {"button_add", "button_edit", "button_delete", "button_check", "button_close"}, true)},
            {pair("教师资料录入编辑", "打印"), window(m_main->N23, {"button_print"}, true)},
            {pair("教师资料录入编辑", "资料"), window(m_main->N23, {"SpeedButton2", "SpeedButton3"}, true)},
            {pair("数据备份管理", "浏览"), menuCommand(m_main->N5, "数据备份管理")},
            {pair("过时数据删除", "浏览"), menuCommand(m_main->N7, "过时数据删除")},
            {pair("过时数据删除", "编辑"), window(m_main->N7, {"RadioGroup1"})},
        };
    }

    // The users window from the menu of the administrator logged on, on its rights page with the
    // clerk chosen.
    TUserForm* openUsers() {
        m_main->USERMENU->trigger();
        auto* users = shown<TUserForm>();
        if (!users)
            qFatal("the users window did not open");
        users->PageControl1->setCurrentWidget(users->SheetUserRight);
        TestInput::clickItem(users->QVDBListBoxUser, ClerkName);
        return users;
    }
    static void showProgram(TUserForm* users, const QString& group, const QString& program) {
        TestInput::pick(users->QVDBComboBoxCompose, group);
        TestInput::clickItem(users->QVDBListBoxProgram, program);
    }

    // The clerk holds every right in every program but the one withheld.
    void grantAllBut(const QString& program, const QString& column) {
        m_db->exec("DELETE FROM SYS_RIGHT_TABLE WHERE USE_ID = '" + Clerk + "'");
        const QString yes = QStringLiteral("是");
        m_db->grantEveryProgram(Clerk, {.Add = yes,
                                        .Edit = yes,
                                        .Delete = yes,
                                        .Browse = yes,
                                        .Print = yes,
                                        .Verify = yes,
                                        .Currency = yes});
        if (!column.isEmpty())
            m_db->database().exec(
                "UPDATE SYS_RIGHT_TABLE SET " + column +
                    " = '否' WHERE USE_ID = ? AND (COMPOSE_ID, PROGRAM_ID) = (SELECT COMPOSE_ID, "
                    "PROGRAM_ID FROM SYS_PROGRAM_TABLE WHERE PROGRAM_NAME = ?)",
                {Clerk, program});
    }

private Q_SLOTS:
    void initTestCase() {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
        QVProductTitle::SetApplicationTitle(QUuid::createUuid().toString());
        RegisterProgramWindows();
        m_messages = std::make_unique<MessageRecorder>();
        m_db = std::make_unique<ProgramDatabase>();
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        m_db->exec("INSERT INTO SYS_USER_TABLE (USE_ID, USE_NAME, USE_PASSWORD, SYS_USER, STOP_RIGHT) VALUES "
                   "('A01', '管理员', 'a', '是', '有效'), ('" +
                   Clerk + "', '" + ClerkName + "', 'b', '否', '有效')");
        SchoolFixture::addClasses(*m_db);
        SchoolFixture::addStudents(*m_db);
        SchoolFixture::addDepartments(*m_db);
        SchoolFixture::addStaff(*m_db);
        GFirstRun = true;
        m_main = std::make_unique<TMainForm>();
        m_main->resize(1280, 900);
        m_main->show();
        settle();
        GFirstRun = false;
        obeyers();
    }
    void cleanupTestCase() {
        m_main.reset();
        m_db.reset();
        m_messages.reset();
    }

    // Every box the users window offers, program by program: the clerk holds every right but
    // that one. The actions the box governs are the clerk's with it, and none of them without.
    void boxWithholds_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("column");
        const LoggedOnUser administrator(QStringLiteral("A01"), QStringLiteral("管理员"), true);
        TUserForm* users = openUsers();
        for (int group = 0; group < users->QVDBComboBoxCompose->count(); ++group) {
            const QString groupName = users->QVDBComboBoxCompose->itemText(group);
            TestInput::pick(users->QVDBComboBoxCompose, groupName);
            for (int row = 0; row < users->QVDBListBoxProgram->count(); ++row) {
                const QString program = users->QVDBListBoxProgram->item(row)->text();
                showProgram(users, groupName, program);
                for (const auto& [name, column] : Boxes) {
                    auto* box = users->findChild<QCheckBox*>(name);
                    if (box->isEnabled())
                        QTest::addRow("%s %s", qPrintable(program), qPrintable(box->text().trimmed()))
                            << program << box->text().trimmed() << column;
                }
            }
        }
        closeWindows();
    }

    void boxWithholds() {
        QFETCH(QString, program);
        QFETCH(QString, box);
        QFETCH(QString, column);
        const auto obeyer = m_obeyers.constFind(pair(program, box));
        QVERIFY2(obeyer != m_obeyers.cend(), "the users window offers a box that no window obeys");
        const LoggedOnUser clerk(Clerk, ClerkName);

        grantAllBut(program, QString());
        QCOMPARE(obeyer->attempt(), obeyer->actions);
        grantAllBut(program, column);
        QCOMPARE(obeyer->attempt(), QStringList());
    }

    // The class teachers take the students list's rights: their program offers the clerk, who
    // holds the students list, no box, and selecting all gives nothing.
    void classTeachersOfferNoBox() {
        m_db->exec("DELETE FROM SYS_RIGHT_TABLE WHERE USE_ID = '" + Clerk + "'");
        const LoggedOnUser administrator(QStringLiteral("A01"), QStringLiteral("管理员"), true);
        TUserForm* users = openUsers();
        showProgram(users, "学生资料管理", "学生资料录入编辑");
        click(users->SpeedButton3);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_RIGHT_TABLE WHERE USE_ID = '" + Clerk + "'"), 1);
        showProgram(users, "学生资料管理", "授课教师录入编辑");
        QVERIFY(users->Panel6->isEnabled());
        for (const auto& [name, column] : Boxes)
            QVERIFY2(!users->findChild<QCheckBox*>(name)->isEnabled(), qPrintable(name));
        click(users->SpeedButton3);
        for (const auto& [name, column] : Boxes)
            QVERIFY2(!users->findChild<QCheckBox*>(name)->isChecked(), qPrintable(name));
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_RIGHT_TABLE WHERE USE_ID = '" + Clerk + "'"), 1);
        closeWindows();
    }
};

QV_TEST_QVAPP_MAIN(TestUserRights)

#include "tst_userrights.moc"
