#include "tests/apps/qvstudents/UserRightsFixture.h"

// The rights an administrator gives in the users window are the rights the program keeps: every
// box the window offers for a program withholds something when it is left unticked, on every road
// the program gives to it (the menu, the tool bar, the desktop, the question after the log-on,
// the buttons of the windows and of the windows they open, the keys), and a program none of whose
// rights a window reads offers no box.

namespace {

// The boxes of the users window and the columns of the rights table they write.
const QList<std::pair<QString, QString>> Boxes{{QStringLiteral("CB1"), QStringLiteral("ADD_RIGHT")},
                                               {QStringLiteral("CB2"), QStringLiteral("BROWSE_RIGHT")},
                                               {QStringLiteral("CB3"), QStringLiteral("PRINT_RIGHT")},
                                               {QStringLiteral("CB4"), QStringLiteral("VERIFY_RIGHT")},
                                               {QStringLiteral("CB5"), QStringLiteral("EDIT_RIGHT")}};

// The boxes of the users window by the rights they give.
const QHash<TRightColumn, QString> BoxCaptions{{rcAdd, QStringLiteral("编辑")},
                                               {rcEdit, QStringLiteral("资料")},
                                               {rcBrowse, QStringLiteral("浏览")},
                                               {rcPrint, QStringLiteral("打印")},
                                               {rcVerify, QStringLiteral("审核")}};

// The columns of the rights table by the boxes' captions.
const QHash<QString, QString> BoxColumns{{QStringLiteral("编辑"), QStringLiteral("ADD_RIGHT")},
                                         {QStringLiteral("资料"), QStringLiteral("EDIT_RIGHT")},
                                         {QStringLiteral("浏览"), QStringLiteral("BROWSE_RIGHT")},
                                         {QStringLiteral("打印"), QStringLiteral("PRINT_RIGHT")},
                                         {QStringLiteral("审核"), QStringLiteral("VERIFY_RIGHT")}};

// The roads found that named nothing.
QStringList unnamedRoads(const QList<RoadWalk::Found>& roads) {
    QStringList unnamed;
    for (const RoadWalk::Found& road : roads)
        if (!road.Needs)
            unnamed << road.Name();
    return unnamed;
}

// The roads found that named a right, gathered by the box (program and caption) they named and
// the window they stand in: the buttons of one window under one box are tried together.
struct RoadGroup {
    QString Box;
    QString Command;
    QStringList Reaching;
    QString Window;
    QStringList Buttons;
};
QList<RoadGroup> roadGroups(const QList<RoadWalk::Found>& roads) {
    QList<RoadGroup> groups;
    for (const RoadWalk::Found& road : roads) {
        for (const TGuardRight& need : road.Needs.value_or(QList<TGuardRight>())) {
            const QString box = need.Program + QLatin1Char('/') + BoxCaptions.value(need.Right);
            auto same = std::find_if(groups.begin(), groups.end(), [&](const RoadGroup& group) {
                return group.Box == box && group.Command == road.Command && group.Reaching == road.Reaching();
            });
            if (same == groups.end())
                groups.append({box, road.Command, road.Reaching(), road.Window, {road.Path.last()}});
            else if (!same->Buttons.contains(road.Path.last()))
                same->Buttons << road.Path.last();
        }
    }
    return groups;
}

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

// A scratch list: the kit's add and a double click on a row of its list do what the test gives.
class TScratchListForm : public TQVAppPopForm {
public:
    std::function<void()> OnAdd;
    std::function<void()> OnDoubleClick;

protected:
    void button_addClick() override {
        if (OnAdd)
            OnAdd();
        else
            TQVAppPopForm::button_addClick();
    }
    void DBGridDblClick() override {
        if (OnDoubleClick)
            OnDoubleClick();
    }
};

// While it lives, the window of the name given gets two buttons whenever it shows, each opening a
// window: "ScratchRoad", which names nothing, and "NamedScratchRoad", which names the rights given.
class ScratchRoads : public QObject {
public:
    ScratchRoads(const QString& window, const QList<TGuardRight>& needs)
        : m_window(window)
        , m_needs(needs) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show && window && window->isWindow() &&
            window->objectName() == m_window && !window->findChild<QPushButton*>("ScratchRoad")) {
            road(window, "ScratchRoad");
            NameRoad(road(window, "NamedScratchRoad"), m_needs);
        }
        return false;
    }

private:
    static QPushButton* road(QWidget* window, const char* name) {
        auto* button = new QPushButton(QString::fromLatin1(name), window);
        button->setObjectName(name);
        button->setGeometry(0, 0, 10, 10);
        button->show();
        connect(button, &QPushButton::clicked, window, [window] {
            TQVAppPopForm other(window);
            other.setObjectName("ScratchOtherForm");
            other.exec();
        });
        return button;
    }

    QString m_window;
    QList<TGuardRight> m_needs;
};

} // namespace

class TestUserRights : public UserRightsFixture {
    Q_OBJECT

    // One road to what a box of a program withholds: the actions it governs there, and how the
    // user tries them, giving back those the program let the user take.
    struct Road {
        QString name;
        QStringList actions;
        std::function<QStringList()> attempt;
    };
    QHash<QString, QList<Road>> m_roads;
    // The roads of the program's windows to other windows, found from the menu.
    std::unique_ptr<RoadWalk::Walk> m_walk;

    static QString pair(const QString& program, const QString& box) {
        return program + QLatin1Char('/') + box;
    }

    // How the user takes a command of the main window: a menu command is chosen, a tool button
    // clicked, a desktop icon or link double-clicked.
    static void take(QObject* road) {
        if (auto* command = qobject_cast<QAction*>(road))
            command->trigger();
        else if (auto* button = qobject_cast<QAbstractButton*>(road))
            click(button);
        else
            QTest::mouseDClick(qobject_cast<QWidget*>(road), Qt::LeftButton);
    }

    // The command opens its window or runs, unless the clerk lacks the program's browse right;
    // the questions a window asks as it opens are closed unanswered.
    Road mainCommand(QObject* road, const QString& program) {
        const QString name = road->objectName();
        return {name, {name}, [this, road, name, program] {
                    const DialogRefuser questions;
                    m_messages->clear();
                    take(road);
                    settle();
                    const bool refused = m_messages->texts().contains(
                        QStringLiteral("您没有在程序\"%1\"中的权限").arg(program));
                    const bool ran = !m_main->QVMain->Children().isEmpty() || questions.opened() > 0;
                    closeWindows();
                    return !refused && ran ? QStringList{name} : QStringList();
                }};
    }

    // The question after the log-on, with a backup folder stored and the start-up backup on: it is
    // asked, and its Yes writes the archive into the folder.
    Road logOnQuestion() {
        const QStringList actions{QStringLiteral("是否备份数据"), QStringLiteral("备份文件")};
        return {QStringLiteral("logOnQuestion"), actions, [this, actions] {
                    const QTemporaryDir folder;
                    OpenSettingsKey()->setValue(QStringLiteral("QVStudentsData"),
                                                QString(folder.path() + QLatin1Char('/')));
                    SetSysOption(QStringLiteral("不自动数据备份"), QStringLiteral("否"));
                    renewMessages();
                    m_messages->answer({true});
                    // The log-on shows the main window.
                    m_main->hide();
                    m_main->show();
                    bool shown = false;
                    QTimer::singleShot(0, m_main.get(), [&shown] { shown = true; });
                    if (!QTest::qWaitFor([&shown] { return shown; }, TestLimit::Wait(5000)))
                        return QStringList{QStringLiteral("the log-on never came back to the main window")};
                    QStringList taken;
                    if (m_messages->texts().contains(actions.first() + QStringLiteral(" ?")))
                        taken << actions.first();
                    if (!QDir(folder.path()).entryList(QDir::Files).isEmpty())
                        taken << actions.last();
                    OpenSettingsKey()->remove(QStringLiteral("QVStudentsData"));
                    renewMessages();
                    return taken;
                }};
    }

    // The names of the actions the window lets the user take: its controls and commands that are
    // enabled.
    static std::function<QStringList(QWidget*)> enabled(const QStringList& actions) {
        return [actions](QWidget* window) { return enabledOf(window, actions); };
    }
    // The keys pressed in the window as the user presses them, each alone: those the window took,
    // opening a window or asking or saying something. The windows are closed unanswered and the
    // questions answered No.
    std::function<QStringList(QWidget*)> keys(const QList<Qt::Key>& keys) {
        return [this, keys](QWidget* window) {
            QStringList taken;
            for (const Qt::Key key : keys) {
                const DialogRefuser dialogs({window});
                m_messages->clear();
                QWidget* focused = QApplication::focusWidget();
                QTest::keyClick(focused && focused->window() == window ? focused : window, key);
                settle();
                if (dialogs.opened() > 0 || !m_messages->texts().isEmpty())
                    taken << QKeySequence(key).toString();
            }
            return taken;
        };
    }
    static QStringList keyNames(const QList<Qt::Key>& keys) {
        QStringList names;
        for (const Qt::Key key : keys)
            names << QKeySequence(key).toString();
        return names;
    }

    // What the students window lets the user take.
    Road studentsWindow(const QString& name, const QStringList& actions,
                        const std::function<QStringList(QWidget*)>& read) {
        return {name, actions, [this, read] {
                    QWidget* students = openStudents();
                    const QStringList taken = students ? read(students) : QStringList();
                    closeWindows();
                    return taken;
                }};
    }
    Road studentsWindow(const QStringList& actions) {
        return studentsWindow(QStringLiteral("StudentsForm"), actions, enabled(actions));
    }
    // The score records of the students list's first student, from its button: what the window
    // lets the user take.
    Road scores(const QString& name, const QStringList& actions,
                const std::function<QStringList(QWidget*)>& read) {
        return {name, actions, [this, read] {
                    QStringList taken;
                    TStudentsForm* students = openStudents();
                    {
                        const WhileModal<TSelectStudentsSubjectForm> scoresWindow(
                            [&](TSelectStudentsSubjectForm* scores) {
                                taken = read(scores);
                                click(scores->button_close);
                            });
                        TestInput::clickButton(students, "SpeedButton9");
                    }
                    closeWindows();
                    return taken;
                }};
    }
    Road scores(const QStringList& actions) {
        return scores(QStringLiteral("SelectStudentsSubjectForm"), actions, enabled(actions));
    }
    // The tree's commands in the students window on a class that holds students: adding below it
    // and deleting it are refused for what the class is, unless first for the clerk's rights.
    Road yearClassCommands() {
        const QStringList commands{"MenuItem1", "MenuItem3"};
        return {QStringLiteral("PopupMenu"), commands, [this, commands] {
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
    Road statistics(const QString& name, const QStringList& actions,
                    const std::function<QStringList(QWidget*)>& read) {
        return {name, actions, [this, read] { return inStatistics(read); }};
    }
    Road statistics(const QStringList& actions) {
        return statistics(QStringLiteral("StudentsSubjectSumForm"), actions, enabled(actions));
    }
    // The record editor a double click on the list's current row opens: what it lets the user take.
    static std::function<QStringList(QWidget*)> editor(const QStringList& actions) {
        return [actions](QWidget* list) {
            QStringList taken;
            {
                const WhileModal<TRecordEditorForm> opened([&](TRecordEditorForm* editor) {
                    taken = enabledOf(editor, actions);
                    click(editor->button_close);
                });
                static_cast<TTreeListForm*>(list)->Grid()->OnDblClick();
            }
            return taken;
        };
    }
    // A window of the menu that asks nothing as it opens, or only the order of its list; what it
    // lets the user take.
    Road window(QAction* command, const QString& name, const QStringList& actions,
                const std::function<QStringList(QWidget*)>& read, bool asksOrder = false) {
        return {name, actions, [this, command, read, asksOrder] {
                    if (asksOrder)
                        WhenModal<TSelectItemForm>([](TSelectItemForm* sort) { click(sort->Button_ok); });
                    command->trigger();
                    const QStringList taken = read(m_main->QVMain->Children().first().Handle);
                    closeWindows();
                    return taken;
                }};
    }
    Road window(QAction* command, const QStringList& actions, bool asksOrder = false) {
        return window(command, command->text(), actions, enabled(actions), asksOrder);
    }
    Road keysIn(QAction* command, const QList<Qt::Key>& pressed, bool asksOrder = false) {
        return window(command, command->text() + QStringLiteral(" keys"), keyNames(pressed), keys(pressed),
                      asksOrder);
    }

    // Every road of the program's windows to other windows, found by the clerk with every right.
    void walkRoads() {
        const LoggedOnUser clerk(Clerk, ClerkName);
        grantAllBut(QString(), QString());
        m_walk = std::make_unique<RoadWalk::Walk>(
            [this](const QString& action) { return openFromMenu(action); }, [this] { closeWindows(); });
        for (const TMenuCommand& command : TMainForm::MenuCommands())
            if (command.window && command.check != TMenuCheck::Administrator)
                m_walk->walkCommand(QString::fromLatin1(command.action));
    }
    // The buttons of a window reached from the menu that opened a window when the walk pressed
    // them: those that open one now.
    Road foundRoads(const RoadGroup& group) {
        return {(QStringList{group.Command} + group.Reaching + QStringList{group.Window}).join(" > "),
                group.Buttons, [this, group] {
                    QStringList taken;
                    m_walk->reach(group.Command, group.Reaching, [&](QWidget* window) {
                        for (const QString& name : group.Buttons) {
                            if (RoadWalk::wayOpens(window, name).Over)
                                taken << name;
                        }
                    });
                    return taken;
                }};
    }

    void roads() {
        const QString students = QStringLiteral("学生资料录入编辑");
        const QString statisticsProgram = QStringLiteral("学生成绩统计查询");
        // A key whose command asks at once and changes nothing as the test answers: the delete of a
        // list of rows.
        const QList<Qt::Key> deleteKey{Qt::Key_F7};
        // The record editor a double click opens: its commands that add, edit, delete and copy.
        const QStringList editing{"Button_add", "button_edit", "button_delete", "Button_Copy"};
        const QList<Qt::Key> printKey{Qt::Key_F11};
        m_roads = {
            {pair(students, "编辑"),
             {studentsWindow({"button_add", "button_edit", "button_delete", "button_save", "button_cancel",
                              "Panel5", "MenuItem1", "MenuItem2", "MenuItem3"}),
              studentsWindow(QStringLiteral("StudentsForm keys"), keyNames(deleteKey), keys(deleteKey)),
              studentsWindow(QStringLiteral("EditStudentsForm"), editing, editor(editing))}},
            {pair(students, "打印"),
             {studentsWindow({"button_print"}),
              studentsWindow(QStringLiteral("StudentsForm keys"), keyNames(printKey), keys(printKey))}},
            {pair(students, "审核"),
             {studentsWindow({"button_check"}),
              // The editor's verify is hidden and answers F3 while it is enabled.
              studentsWindow(QStringLiteral("EditStudentsForm"), {"button_Ok"}, editor({"button_Ok"}))}},
            {pair(statisticsProgram, "打印"),
             {statistics({"button_print"}),
              statistics(QStringLiteral("StudentsSubjectSumForm keys"), keyNames(printKey), keys(printKey))}},
            {pair("学年班级录入编辑", "编辑"), {yearClassCommands()}},
            {pair("学生成绩录入编辑", "编辑"),
             {scores({"button_add", "button_edit", "button_delete"}),
              scores(QStringLiteral("SelectStudentsSubjectForm keys"), keyNames(deleteKey),
                     keys(deleteKey))}},
            {pair("学生成绩录入编辑", "打印"),
             {scores({"Button_Print"}),
              scores(QStringLiteral("SelectStudentsSubjectForm keys"), keyNames(printKey), keys(printKey))}},
            {pair("学校部门录入编辑", "编辑"),
             {window(m_main->N14, {"button_add", "button_edit", "button_delete"}),
              keysIn(m_main->N14, deleteKey)}},
            {pair("学校部门录入编辑", "打印"),
             {window(m_main->N14, {"button_print"}), keysIn(m_main->N14, printKey)}},
            {pair("教师资料录入编辑", "编辑"),
             {window(m_main->N23,
                     {"button_add", "button_edit", "button_delete", "button_check", "button_close"}, true),
              keysIn(m_main->N23, deleteKey, true),
              window(m_main->N23, QStringLiteral("EditEmployeeForm"), editing, editor(editing), true)}},
            {pair("教师资料录入编辑", "打印"),
             {window(m_main->N23, {"button_print"}, true), keysIn(m_main->N23, printKey, true)}},
            {pair("数据备份管理", "浏览"), {logOnQuestion()}},
            {pair("过时数据删除", "编辑"), {window(m_main->N7, {"RadioGroup1"})}},
        };
        // The menu's, the tool bar's and the desktop's roads to the programs' windows and commands,
        // as the main window's table of commands connects them.
        for (const TMenuCommand& command : TMainForm::MenuCommands()) {
            if (command.check != TMenuCheck::BrowseRight)
                continue;
            QList<Road>& browse = m_roads[pair(command.program, "浏览")];
            browse << mainCommand(m_main->findChild<QAction*>(command.action), command.program);
            for (const char* shortcut : command.shortcuts)
                browse << mainCommand(m_main->findChild<QObject*>(shortcut), command.program);
        }
        // The windows' buttons to other windows, under every box they named.
        for (const RoadGroup& group : roadGroups(m_walk->Roads()))
            m_roads[group.Box] << foundRoads(group);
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

private Q_SLOTS:
    void initTestCase() {
        setUpSchool();
        walkRoads();
        roads();
    }
    void cleanupTestCase() { tearDown(); }

    // Every box the users window offers, program by program, on every road to what it withholds:
    // the clerk holds every right but that one. The actions the box governs on the road are the
    // clerk's with it, and none of them without.
    void boxWithholds_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("road");
        const LoggedOnUser administrator(QStringLiteral("A01"), QStringLiteral("管理员"), true);
        TUserForm* users = openUsers();
        QSet<QString> offered;
        for (int group = 0; group < users->QVDBComboBoxCompose->count(); ++group) {
            const QString groupName = users->QVDBComboBoxCompose->itemText(group);
            TestInput::pick(users->QVDBComboBoxCompose, groupName);
            for (int row = 0; row < users->QVDBListBoxProgram->count(); ++row) {
                const QString program = users->QVDBListBoxProgram->item(row)->text();
                showProgram(users, groupName, program);
                for (const auto& [name, column] : Boxes) {
                    auto* box = users->findChild<QCheckBox*>(name);
                    if (!box->isEnabled())
                        continue;
                    const QString caption = box->text().trimmed();
                    offered << pair(program, caption);
                    const QList<Road> roads = m_roads.value(pair(program, caption));
                    // A box no road obeys is a row of its own, which fails.
                    for (int road = 0; road < std::max(int(roads.size()), 1); ++road)
                        QTest::addRow("%s %s %s", qPrintable(program), qPrintable(caption),
                                      road < roads.size() ? qPrintable(roads.at(road).name) : "")
                            << program << caption << column << road;
                }
            }
        }
        closeWindows();
        // A road that names a box the users window does not offer is a row of its own, which fails.
        for (auto it = m_roads.cbegin(); it != m_roads.cend(); ++it)
            if (!offered.contains(it.key()))
                QTest::addRow("%s", qPrintable(it.key())) << it.key() << QString() << QString() << -1;
    }

    void boxWithholds() {
        QFETCH(QString, program);
        QFETCH(QString, box);
        QFETCH(QString, column);
        QFETCH(int, road);
        QVERIFY2(road >= 0, "a road names a box that the users window does not offer");
        const QList<Road> roads = m_roads.value(pair(program, box));
        QVERIFY2(road < roads.size(), "the users window offers a box that no window obeys");
        const Road& taken = roads.at(road);
        const LoggedOnUser clerk(Clerk, ClerkName);

        grantAllBut(program, QString());
        QCOMPARE(taken.attempt(), taken.actions);
        grantAllBut(program, column);
        QCOMPARE(taken.attempt(), QStringList());
    }

    // The question after the log-on backs up the whole database, every user's password with it:
    // a clerk who holds every right of the students' and the staff's programs and none of the
    // system's is not asked and gets no archive; the administrator is asked and gets it.
    void logOnBackupIsTheBackupRights_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("administrator");
        QTest::addColumn<bool>("backedUp");
        QTest::newRow("clerk") << Clerk << ClerkName << false << false;
        QTest::newRow("administrator") << "A01"
                                       << "管理员" << true << true;
    }
    void logOnBackupIsTheBackupRights() {
        QFETCH(QString, user);
        QFETCH(QString, name);
        QFETCH(bool, administrator);
        QFETCH(bool, backedUp);
        m_db->exec("DELETE FROM SYS_RIGHT_TABLE WHERE USE_ID IN ('A01', '" + Clerk + "')");
        m_db->grantEveryRight("A01");
        m_db->grantEveryRight(Clerk);
        m_db->exec(
            "DELETE FROM SYS_RIGHT_TABLE WHERE USE_ID = '" + Clerk +
            "' AND COMPOSE_ID = (SELECT COMPOSE_ID FROM SYS_COMPOSE_TABLE WHERE COMPOSE_NAME = '系统管理')");
        const LoggedOnUser loggedOn(user, name, administrator);
        const Road question = logOnQuestion();
        QCOMPARE(question.attempt(), backedUp ? question.actions : QStringList());
    }

    // Every button and command of the program's windows that opens another window names what it
    // needs: the walk from the menu found each by taking it, down to the roads of the student
    // record viewer and of the class note to the documents and pictures, and in the windows that
    // the kit's commands, a double click on a list's row and a record begun in its window open:
    // the record editors and their pickers, the class teachers' rows, the template chooser with
    // its designer and preview, a pop-up menu's command; and it went into the attachments'
    // editors and the find windows.
    void everyRoadNamesWhatItNeeds() {
        QStringList found;
        for (const RoadWalk::Found& road : m_walk->Roads())
            found << road.Name();
        for (const char* deep :
             {"ShowStudentsForm/Button_File", "ClassNoteForm/SpeedButton6", "StudentsForm/MenuItem1",
              "EditStudentsForm/button_photo", "EditStudentsForm/QVDBComboEdit_STUDENTS_BIRTHDAY.TEditButton",
              "EditEmployeeForm/Button_Type",
              "EditStudentsSubjectForm/QVDBComboEdit_SUBJECT_YEAR_FIELD.TEditButton",
              "SelectStudentsEmployeeForm/QVDBComboEdit_STUDENTS_EMPLOYEE_NAME.TEditButton",
              "SelectPrintTableForm/button_Add", "ReportDesignForm/新建表格(&N)", "PreviewForm/PrintBtn"})
            QVERIFY2(found.contains(deep), deep);
        for (const char* window :
             {"EditStudentsFileForm", "EditClassPictureForm", "EditStudentsSubjectFileForm",
              "EditEmployeeFileForm", "EditStudentsEmployeePictureForm", "QVFindForm"})
            QVERIFY2(m_walk->Windows().contains(window), window);
        const QStringList unnamed = unnamedRoads(m_walk->Roads());
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
    }

    // A button or a command that opens another window is a road the walk finds, wherever it
    // stands: in a window of the menu, or in a window that the kit's add or a double click on a
    // list's row opens. It fails the test until it names what it needs; once named, it is a road
    // of the box it named.
    void aNewRoadFailsUntilItNamesWhatItNeeds_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("road");
        QTest::newRow("button") << "button"
                                << "ScratchForm/SpeedButton1";
        QTest::newRow("command of a pop-up menu") << "command"
                                                  << "ScratchForm/MenuItem1";
        QTest::newRow("button of the window the kit's add opens") << "add"
                                                                  << "ScratchEditorForm/SpeedButton1";
        QTest::newRow("button of the window a double click opens") << "double click"
                                                                   << "ScratchEditorForm/SpeedButton1";
    }
    void aNewRoadFailsUntilItNamesWhatItNeeds() {
        QFETCH(QString, way);
        QFETCH(QString, road);
        const LoggedOnUser clerk(Clerk, ClerkName);
        grantAllBut(QString(), QString());
        TScratchListForm scratch;
        scratch.setObjectName("ScratchForm");
        TQVAppPopForm editor(&scratch);
        editor.setObjectName("ScratchEditorForm");
        auto openOther = [&scratch] {
            TQVAppPopForm other(&scratch);
            other.setObjectName("ScratchOtherForm");
            other.exec();
        };
        QObject* named = nullptr;
        if (way == "command") {
            auto* menu = new QMenu(&scratch);
            QAction* command = menu->addAction(QStringLiteral("相关资料"));
            command->setObjectName("MenuItem1");
            connect(command, &QAction::triggered, &scratch, openOther);
            named = command;
        } else {
            TQVAppPopForm& holder = way == "button" ? static_cast<TQVAppPopForm&>(scratch) : editor;
            auto* button = new QPushButton(QStringLiteral("相关资料"), holder.Panel2);
            button->setObjectName("SpeedButton1");
            holder.Panel2->layout()->addWidget(button);
            connect(button, &QPushButton::clicked, &holder, openOther);
            named = button;
        }
        (way == "add" ? scratch.OnAdd : scratch.OnDoubleClick) = [&editor] { editor.exec(); };
        scratch.show();
        // The double click needs a row of the list.
        if (way == "double click") {
            scratch.Query->SetSQLText("SELECT USE_ID, USE_NAME FROM SYS_USER_TABLE");
            scratch.Query->OpenQuery();
        }
        auto walked = [&scratch] {
            RoadWalk::Walk walk({}, {});
            walk.walkShown(&scratch);
            return walk.Roads();
        };
        QCOMPARE(unnamedRoads(walked()), QStringList({road}));

        NameRoad(named, {{QStringLiteral("学生资料管理"), QStringLiteral("学生资料录入编辑"), rcEdit}});
        const QList<RoadWalk::Found> roads = walked();
        QCOMPARE(unnamedRoads(roads), QStringList());
        const QList<RoadGroup> groups = roadGroups(roads);
        QCOMPARE(groups.size(), 1);
        QCOMPARE(groups.first().Box, QString("学生资料录入编辑/资料"));
        QCOMPARE(groups.first().Window + '/' + groups.first().Buttons.join(','), road);
    }

    // A button put on the students' record editor, which the list's double click opens, is found by
    // the walk from the menu: it fails until it names what it needs, as one beside it that names
    // its box shows.
    void aNewRoadOnARecordEditorFailsUntilItNamesWhatItNeeds() {
        const LoggedOnUser clerk(Clerk, ClerkName);
        grantAllBut(QString(), QString());
        const ScratchRoads scratch("EditStudentsForm", {{QStringLiteral("学生资料管理"),
                                                         QStringLiteral("学生资料录入编辑"), rcPrint}});
        RoadWalk::Walk walk([this](const QString& action) { return openFromMenu(action); },
                            [this] { closeWindows(); });
        walk.walkCommand("N100");
        const QStringList unnamed = unnamedRoads(walk.Roads());
        QVERIFY2(unnamed.contains("EditStudentsForm/ScratchRoad"), qPrintable(unnamed.join(' ')));
        QVERIFY(!unnamed.contains("EditStudentsForm/NamedScratchRoad"));
        const QList<RoadGroup> groups = roadGroups(walk.Roads());
        QVERIFY(std::any_of(groups.cbegin(), groups.cend(), [](const RoadGroup& group) {
            return group.Box == "学生资料录入编辑/打印" && group.Window == "EditStudentsForm" &&
                   group.Buttons == QStringList({"NamedScratchRoad"});
        }));
    }

    // The record viewer the statistics open shows a student's pictures and documents only to a
    // user whom the students list shows them: a clerk whose row of the list reads 浏览 否 and
    // 资料 是 (the users window leaves 资料 ticked when the other four are unticked) finds them
    // greyed, and a press that reaches them all the same opens nothing and exports nothing.
    void viewerKeepsTheStudentsFilesFromAUserTheListRefuses() {
        grantAllBut(QString(), QString());
        m_db->database().exec(
            "UPDATE SYS_RIGHT_TABLE SET ADD_RIGHT = '否', BROWSE_RIGHT = '否', PRINT_RIGHT = "
            "'否', VERIFY_RIGHT = '否', EDIT_RIGHT = '是' WHERE USE_ID = ? AND (COMPOSE_ID, "
            "PROGRAM_ID) = (SELECT COMPOSE_ID, PROGRAM_ID FROM SYS_PROGRAM_TABLE WHERE "
            "PROGRAM_NAME = '学生资料录入编辑')",
            {Clerk});
        const LoggedOnUser clerk(Clerk, ClerkName);
        renewMessages();
        QStringList greyed;
        QStringList opened;
        const QString exported = m_settings.path() + "/体检报告.txt";
        inStatistics([&](QWidget* statistics) {
            WhenModal<TShowStudentsForm>([&](TShowStudentsForm* viewer) {
                for (QPushButton* button : {viewer->Button_Picture, viewer->Button_File}) {
                    if (!button->isEnabled())
                        greyed << button->objectName();
                    const WhileModal<TSelectAttachmentForm> list([&](TSelectAttachmentForm* shown) {
                        opened << shown->objectName();
                        FileChoice::whenChoice(shown->Profile().Pictures ? "导出图片" : "导出电子文档",
                                               exported);
                        click(shown->button_find);
                        click(shown->button_close);
                    });
                    button->setEnabled(true);
                    click(button);
                }
                click(viewer->button_close);
            });
            TestInput::clickButton(statistics, "SpeedButton1");
            return QStringList();
        });
        QCOMPARE(greyed, QStringList({"Button_Picture", "Button_File"}));
        QCOMPARE(opened, QStringList());
        QVERIFY(!QFile::exists(exported));
        QVERIFY(m_messages->texts().contains("您没有在程序\"学生资料录入编辑\"中的权限"));
    }

    // The statistics' 学生考试电子文档 and 学生考试电子图片 open the documents and pictures of the
    // score records the statistics show, by the statistics' own 浏览 and 资料: a clerk who holds
    // every box of the statistics and none of the score records window finds both offered on
    // every record the statistics walk to and back from the averages, and opens them; a clerk
    // without the statistics' 资料 finds both greyed, and a press that reaches them all the same
    // opens nothing and says why.
    void statisticsOpenTheScoreRecordsFilesByTheirOwnBoxes_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("withheld");
        QTest::addColumn<bool>("offered");
        const QStringList everyBox{"ADD_RIGHT", "BROWSE_RIGHT", "PRINT_RIGHT", "VERIFY_RIGHT", "EDIT_RIGHT"};
        QTest::newRow("the statistics' boxes only") << "学生成绩录入编辑" << everyBox << true;
        QTest::newRow("statistics 资料 否") << "学生成绩统计查询" << QStringList{"EDIT_RIGHT"} << false;
        QTest::newRow("every right") << QString() << QStringList() << true;
    }
    void statisticsOpenTheScoreRecordsFilesByTheirOwnBoxes() {
        QFETCH(QString, program);
        QFETCH(QStringList, withheld);
        QFETCH(bool, offered);
        m_db->exec("INSERT INTO QV_STUDENTS_SUBJECT_TABLE (SUBJECT_RECORD_ID, STUDENTS_RECORD_ID, "
                   "SUBJECT_YEAR_FIELD) VALUES ('S2', 'E1', '2026下学期')");
        const auto secondRecord = qScopeGuard(
            [this] { m_db->exec("DELETE FROM QV_STUDENTS_SUBJECT_TABLE WHERE SUBJECT_RECORD_ID = 'S2'"); });
        grantAllBut(QString(), QString());
        for (const QString& column : withheld)
            withhold(program, column);
        const LoggedOnUser clerk(Clerk, ClerkName);
        renewMessages();
        const QStringList roads{"SpeedButton3", "SpeedButton2"};
        QStringList shown;
        QStringList opened;
        inStatistics([&](QWidget* statistics) {
            TQVNDBGrid* rows = static_cast<TTreeListForm*>(statistics)->Grid();
            for (int row = 0; row < rows->model()->rowCount(); ++row) {
                TestInput::clickRow(rows, row);
                shown << enabledOf(statistics, roads).join(',');
            }
            {
                const WhileModal<TSelectItemForm> order(
                    [](TSelectItemForm* sort) { click(sort->Button_ok); });
                TestInput::clickButton(statistics, "RadioButton4");
                TestInput::clickButton(statistics, "RadioButton3");
            }
            shown << enabledOf(statistics, roads).join(',');
            for (const QString& name : roads) {
                auto* road = TestInput::part<QPushButton>(statistics, name);
                const WhileModal<TSelectAttachmentForm> list([&](TSelectAttachmentForm* files) {
                    opened << name;
                    click(files->button_close);
                });
                road->setEnabled(true);
                click(road);
            }
            return QStringList();
        });
        QCOMPARE(shown, QStringList(3, offered ? roads.join(',') : QString()));
        QCOMPARE(opened, offered ? roads : QStringList());
        QCOMPARE(m_messages->texts().contains(NoRightPrompt(QStringLiteral("学生成绩统计查询"))), !offered);
        QVERIFY(!m_messages->texts().contains(NoRightPrompt(QStringLiteral("学生成绩录入编辑"))));
    }

    // Every road of the program's windows that named a box, found by the walk: the box unticked by
    // another connection while the window the road stands in is open (reached with every right),
    // the road opens nothing.
    void roadsAskTheirBoxAtTheClick_data() {
        QTest::addColumn<int>("group");
        const QList<RoadGroup> groups = roadGroups(m_walk->Roads());
        for (int group = 0; group < groups.size(); ++group)
            QTest::addRow("%s %s", qPrintable(groups.at(group).Box),
                          qPrintable(foundRoads(groups.at(group)).name))
                << group;
    }
    void roadsAskTheirBoxAtTheClick() {
        QFETCH(int, group);
        const RoadGroup road = roadGroups(m_walk->Roads()).at(group);
        const QString program = road.Box.section(QLatin1Char('/'), 0, 0);
        const QString column = BoxColumns.value(road.Box.section(QLatin1Char('/'), 1));
        QVERIFY2(!column.isEmpty(), qPrintable(road.Box));
        grantAllBut(QString(), QString());
        const LoggedOnUser clerk(Clerk, ClerkName);
        QStringList taken;
        const bool reached = m_walk->reach(road.Command, road.Reaching, [&](QWidget* window) {
            withdrawElsewhere(program, {column});
            for (const QString& name : road.Buttons)
                if (RoadWalk::wayOpens(window, name).Over)
                    taken << name;
        });
        QVERIFY2(reached, qPrintable(road.Window));
        QCOMPARE(taken, QStringList());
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
