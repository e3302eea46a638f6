#include "reports/designer/TMarginForm.h"
#include "reports/designer/TReportDesignForm.h"
#include "tests/apps/qvstudents/UserRightsFixture.h"

#include <QSpinBox>

// A box unticked or a user stopped, by an administrator at another copy, while a window stands
// open refuses the window's next write and hand-out, wherever it passes: the list's commands and
// the windows it opens, the print chooser with the templates, their designer and their preview,
// and the backup.

class TestRightsAsked : public UserRightsFixture {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUpSchool(); }
    void cleanupTestCase() { tearDown(); }

    // The rights the administrator withdraws while the clerk's list is open (the students list, or
    // the score records of its first student), written by another connection as the users window
    // of another copy writes them: the next window the list opens about its rows (the record
    // editor, the notes, the class teachers) and the next command of the list and of its tree
    // (增加, 编辑, 批处理, 导入Excel, 审核, 打印, the tree's add, edit and delete) are refused with a
    // word; no window opens and nothing is stored.
    void rightsWithdrawnWhileTheListIsOpen_data() {
        QTest::addColumn<bool>("scores");
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("withdrawn");
        QTest::addColumn<QString>("refusal");
        const QString students = QStringLiteral("学生资料录入编辑");
        const QString yearClass = QStringLiteral("学年班级录入编辑");
        const QString scoreRecords = QStringLiteral("学生成绩录入编辑");
        const QString list = NoRightPrompt(students);
        const QString tree = QStringLiteral("您没有学年班级的编辑权限，不能增加新的学年班级");
        const QStringList editAndBrowse{"ADD_RIGHT", "BROWSE_RIGHT"};
        const QStringList edit{"ADD_RIGHT"};
        const QStringList browse{"BROWSE_RIGHT"};
        QTest::newRow("record editor, double click")
            << false << RoadWalk::DoubleClick << students << editAndBrowse << list;
        QTest::newRow("增加") << false << "button_add" << students << edit << list;
        QTest::newRow("编辑") << false << "button_edit" << students << edit << list;
        QTest::newRow("学生附注") << false << "SpeedButton7" << students << browse << list;
        QTest::newRow("班级资料") << false << "SpeedButton2" << students << browse << list;
        QTest::newRow("授课教师资料") << false << "SpeedButton1" << students << browse << list;
        QTest::newRow("批处理") << false << "button_save" << students << edit << list;
        QTest::newRow("导入Excel") << false << "button_cancel" << students << edit << list;
        QTest::newRow("审核") << false << "button_check" << students << QStringList{"VERIFY_RIGHT"} << list;
        QTest::newRow("查找F10") << false << "button_find" << students << browse << list;
        for (const char* command : {"MenuItem1", "MenuItem2", "MenuItem3"}) {
            QTest::addRow("tree %s, the list's 编辑", command)
                << false << command << students << edit << list;
            QTest::addRow("tree %s, the years' 编辑", command)
                << false << command << yearClass << edit << tree;
        }
        const QString scoreList = NoRightPrompt(scoreRecords);
        QTest::newRow("score editor, double click")
            << true << RoadWalk::DoubleClick << scoreRecords << editAndBrowse << scoreList;
        QTest::newRow("score 新增") << true << "button_add" << scoreRecords << edit << scoreList;
        QTest::newRow("score 编辑") << true << "button_edit" << scoreRecords << edit << scoreList;
        QTest::newRow("score 打印") << true << "Button_Print" << scoreRecords << QStringList{"PRINT_RIGHT"}
                                    << scoreList;
        QTest::newRow("考试评语") << true << "Button_Note" << scoreRecords << browse << scoreList;
    }
    void rightsWithdrawnWhileTheListIsOpen() {
        QFETCH(bool, scores);
        QFETCH(QString, road);
        QFETCH(QString, program);
        QFETCH(QStringList, withdrawn);
        QFETCH(QString, refusal);
        std::optional<LoggedOnUser> clerk;
        TStudentsForm* students = openStudentsAsClerk(clerk);
        QVERIFY(students);
        const int studentRows = m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_TABLE");
        const int yearClassRows = m_db->count("SELECT COUNT(*) FROM QV_YEAR_CLASS_TABLE");
        const int scoreRows = m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_SUBJECT_TABLE");
        int opened = -1;
        QStringList said;
        // The road taken in the list, the rights withdrawn just before.
        auto take = [&](QWidget* list, TQVNDBGrid* rows) {
            withdrawElsewhere(program, withdrawn);
            m_messages->clear();
            const DialogRefuser windows({students, list});
            if (road == RoadWalk::DoubleClick)
                RoadWalk::doubleClickRow(rows);
            else if (auto* command = list->findChild<QAction*>(road))
                command->trigger();
            else
                TestInput::clickButton(list, road);
            settle();
            opened = windows.opened();
            said = m_messages->texts();
        };
        if (scores) {
            const WhileModal<TSelectStudentsSubjectForm> scoreList([&](TSelectStudentsSubjectForm* list) {
                take(list, list->DBGrid);
                click(list->button_close);
            });
            TestInput::clickButton(students, "SpeedButton9");
        } else {
            take(students, students->Grid());
        }
        closeWindows();
        QCOMPARE(opened, 0);
        QVERIFY2(said.contains(refusal), qPrintable(said.join('\n')));
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_TABLE"), studentRows);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_YEAR_CLASS_TABLE"), yearClassRows);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_SUBJECT_TABLE"), scoreRows);
    }

    // A window the list opened asks its commands' rights at the click as the list does: the
    // student's note, its 编辑 withdrawn while it is open, takes no edit and writes nothing.
    void noteAsksItsRightsAtTheClick() {
        std::optional<LoggedOnUser> clerk;
        TStudentsForm* students = openStudentsAsClerk(clerk);
        QVERIFY(students);
        bool couldEdit = false;
        QStringList said;
        TDataSetState state = TDataSetState::dsInactive;
        bool canEdit = true;
        const WhileModal<TOwnerNoteForm> noteOpen([&](TOwnerNoteForm* note) {
            couldEdit = note->button_edit->isEnabled();
            withdrawElsewhere(QStringLiteral("学生资料录入编辑"), {"ADD_RIGHT"});
            m_messages->clear();
            click(note->button_edit);
            said = m_messages->texts();
            state = note->Query->State();
            canEdit = note->button_edit->isEnabled();
            click(note->button_close);
        });
        TestInput::clickButton(students, "SpeedButton7");
        QVERIFY(couldEdit);
        QCOMPARE(said, QStringList{NoRightPrompt(QStringLiteral("学生资料录入编辑"))});
        QCOMPARE(state, TDataSetState::dsBrowse);
        QVERIFY(!canEdit);
        closeWindows();
    }

    // The rights withdrawn while a command's chooser is open, after its click asked them: the
    // command asks again where it writes, once the chooser has closed, and stores nothing.
    void rightsWithdrawnInTheChooser_data() {
        QTest::addColumn<QString>("command");
        // The batch's option; none for 审核.
        QTest::addColumn<int>("option");
        // 审核 of every student shown rather than the current one.
        QTest::addColumn<bool>("all");
        QTest::addColumn<QString>("withdrawn");
        QTest::newRow("批处理, move one") << "button_save" << 2 << false << "ADD_RIGHT";
        QTest::newRow("批处理, move all") << "button_save" << 1 << false << "ADD_RIGHT";
        QTest::newRow("审核, the current student") << "button_check" << 0 << false << "VERIFY_RIGHT";
        QTest::newRow("审核, every student shown") << "button_check" << 0 << true << "VERIFY_RIGHT";
    }
    void rightsWithdrawnInTheChooser() {
        QFETCH(QString, command);
        QFETCH(int, option);
        QFETCH(bool, all);
        QFETCH(QString, withdrawn);
        std::optional<LoggedOnUser> clerk;
        TStudentsForm* students = openStudentsAsClerk(clerk);
        QVERIFY(students);
        const QString stored =
            "SELECT group_concat(STUDENTS_RECORD_ID || ':' || YEAR_CLASS_ID || ':' || STATUS, ',') "
            "FROM (SELECT * FROM QV_STUDENTS_TABLE ORDER BY STUDENTS_RECORD_ID)";
        const QString before = m_db->value(stored).toString();
        const QString program = QStringLiteral("学生资料录入编辑");
        // The chooser may never show when the command fails: nothing left behind points into this row.
        const auto chooserShown = std::make_shared<bool>(false);
        if (option > 0) {
            ChoiceAnswer::whenChoice(option);
            WhenModal<TSelectStudentsYearClassForm>(
                [this, program, withdrawn, chooserShown](TSelectStudentsYearClassForm* picker) {
                    *chooserShown = true;
                    withdrawElsewhere(program, {withdrawn});
                    picker->QVTreeView->setCurrentItem(SchoolFixture::node(picker->QVTreeView, "001001002"));
                    click(picker->Button_ok);
                });
        } else {
            WhenModal<TSetStatusForm>([this, program, withdrawn, all, chooserShown](TSetStatusForm* chooser) {
                *chooserShown = true;
                withdrawElsewhere(program, {withdrawn});
                chooser->QVComboBox1->setCurrentIndex(
                    chooser->QVComboBox1->findText(QStringLiteral("已审核")));
                chooser->CheckBox1->setChecked(all);
                click(chooser->Button_ok);
            });
        }
        m_messages->clear();
        TestInput::clickButton(students, command);
        settle();
        const QStringList said = m_messages->texts();
        closeWindows();
        QVERIFY(*chooserShown);
        QCOMPARE(m_db->value(stored).toString(), before);
        QVERIFY2(said.contains(NoRightPrompt(program)), qPrintable(said.join('\n')));
    }

    // Every window that writes or hands out, open in the clerk's hands while the administrator
    // unticks the box of the program it serves, or stops (停用) the clerk, elsewhere: each of its
    // commands is refused with the word, and nothing is written, exported, printed or opened.
    void writesAndHandOutsAskTheRightsNow_data() {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("stopped");
        const QString students = QStringLiteral("学生资料录入编辑");
        const QString statistics = QStringLiteral("学生成绩统计查询");
        const QList<std::tuple<QString, QStringList, QString, QString>> places{
            {"students editor",
             {"Button_add", "button_edit", "button_delete", "save", "Button_Copy"},
             students,
             "ADD_RIGHT"},
            {"students editor", {"Button_Print"}, students, "PRINT_RIGHT"},
            {"score editor",
             {"Button_add", "button_edit", "button_delete", "save"},
             "学生成绩录入编辑",
             "ADD_RIGHT"},
            {"staff editor",
             {"Button_add", "button_edit", "button_delete", "save"},
             "教师资料录入编辑",
             "ADD_RIGHT"},
            {"node editor", {"save"}, "学年班级录入编辑", "ADD_RIGHT"},
            {"documents", {"export", "double click", "button_delete", "button_add"}, students, "EDIT_RIGHT"},
            {"pictures", {"export", "button_delete"}, students, "EDIT_RIGHT"},
            {"document editor", {"save"}, students, "EDIT_RIGHT"},
            {"statistics", {"SpeedButton1"}, statistics, "BROWSE_RIGHT"},
            {"viewer", {"button_Note", "Button_Picture", "Button_File"}, statistics, "BROWSE_RIGHT"},
            {"print chooser",
             {"Button_Print", "Button_Excel", "button_Add", "button_Edit", "Button_Delete", "CheckBox1"},
             students,
             "PRINT_RIGHT"},
            {"report preview", {"PrintBtn", "EditEptk"}, students, "PRINT_RIGHT"},
            {"list preview", {"PrintSB", "Button_Excel"}, "学校部门录入编辑", "PRINT_RIGHT"}};
        for (const auto& [place, commands, program, column] : places)
            for (const QString& command : commands)
                for (const bool stopped : {false, true})
                    QTest::addRow("%s %s, %s", qPrintable(place), qPrintable(command),
                                  stopped ? "the clerk stopped" : qPrintable(column + " withdrawn"))
                        << place << command << program << column << stopped;
    }
    void writesAndHandOutsAskTheRightsNow() {
        QFETCH(QString, place);
        QFETCH(QString, command);
        QFETCH(QString, program);
        QFETCH(QString, column);
        QFETCH(bool, stopped);
        const auto inForce = qScopeGuard([this] {
            m_db->database().exec("UPDATE SYS_USER_TABLE SET STOP_RIGHT = '有效' WHERE USE_ID = ?", {Clerk});
        });
        const QString exported = m_settings.path() + "/exported";
        const QString before = stored();
        QStringList said;
        int opened = -1;
        bool reached = false;
        reachPlace(place, [&](QWidget* window) {
            reached = true;
            // A save is of an edit begun before the withdrawal.
            if (command == "save") {
                if (auto* edit = window->findChild<QPushButton*>("button_edit"); edit && edit->isEnabled())
                    click(edit);
                if (auto* name =
                        window->findChild<TQVDBEdit*>(place == "node editor" ? "QVDBEdit2" : "QVDBEdit5")) {
                    name->setFocus();
                    QTest::keyClicks(name, "X");
                }
            }
            if (stopped)
                stopElsewhere(true);
            else
                withdrawElsewhere(program, {column});
            m_messages->clear();
            m_messages->answer({true});
            if (command == "export" || command == "double click") {
                // The export chosen, if the choice is asked at all.
                const QString option = place == "pictures" ? "导出图片" : "导出电子文档";
                const WhileModal<TSelectReportForm> choice([&](TSelectReportForm* asked) {
                    for (QRadioButton* offered : {asked->RadioButton1, asked->RadioButton2})
                        if (offered->text() == option)
                            offered->setChecked(true);
                    ChooseFileWhenAsked(exported);
                    click(asked->Button_ok);
                });
                if (command == "export")
                    TestInput::clickButton(window, "button_find");
                else
                    RoadWalk::doubleClickRow(static_cast<TSelectAttachmentForm*>(window)->DBGrid);
            } else {
                const DialogRefuser dialogs({window});
                const QString button = command == "save" ? QStringLiteral("button_save") : command;
                if (auto* tool = window->findChild<QToolButton*>(button))
                    tool->click();
                else
                    TestInput::clickButton(window, button);
                settle();
                opened = dialogs.opened();
            }
            settle();
            said = m_messages->texts();
        });
        renewMessages();
        QVERIFY(reached);
        const QString word = stopped ? QStringLiteral("您没有在程序") : NoRightPrompt(program);
        QVERIFY2(std::any_of(said.cbegin(), said.cend(),
                             [&word](const QString& text) { return text.startsWith(word); }),
                 qPrintable(said.join('\n')));
        QVERIFY2(opened <= 0, "a window opened");
        QVERIFY(QDir(m_settings.path()).entryList({"exported*"}, QDir::Files).isEmpty());
        QCOMPARE(stored(), before);
    }

    // A template opened for a change before the right to print went, from the print chooser into
    // the designer or from the preview into its page set-up: its save is refused with a word, and
    // the template's file keeps its bytes.
    void openTemplateIsNotWrittenOnceTheRightWent_data() {
        QTest::addColumn<QString>("place");
        QTest::addColumn<bool>("stopped");
        for (const char* place : {"designer", "page set-up"})
            for (const bool stopped : {false, true})
                QTest::addRow("%s, %s", place, stopped ? "the clerk stopped" : "PRINT_RIGHT withdrawn")
                    << QString(place) << stopped;
    }
    void openTemplateIsNotWrittenOnceTheRightWent() {
        QFETCH(QString, place);
        QFETCH(bool, stopped);
        const auto inForce = qScopeGuard([this] {
            m_db->database().exec("UPDATE SYS_USER_TABLE SET STOP_RIGHT = '有效' WHERE USE_ID = ?", {Clerk});
        });
        const QString file = m_db->databaseFolder() + "/200700000007";
        const QByteArray bytes = TestFiles::readFile(file);
        QVERIFY(!bytes.isEmpty());
        const auto withdraw = [&] {
            if (stopped)
                stopElsewhere(true);
            else
                withdrawElsewhere(QStringLiteral("学生资料录入编辑"), {"PRINT_RIGHT"});
            m_messages->clear();
        };
        QStringList said;
        bool opened = false;
        if (place == "designer") {
            reachPlace("print chooser", [&](QWidget* chooser) {
                const WhileModal<QDialog> designer([&](QDialog* window) {
                    auto* shown = qobject_cast<TReportDesignForm*>(window);
                    if (!shown)
                        return;
                    opened = true;
                    withdraw();
                    TestInput::part<QAction>(shown, "保存")->trigger();
                    settle();
                    said = m_messages->texts();
                    m_messages->answer({false});
                    shown->close();
                });
                TestInput::clickButton(chooser, "button_Edit");
                settle();
            });
        } else {
            reachPlace("report preview", [&](QWidget* preview) {
                const WhileModal<TMarginForm> setUp([&](TMarginForm* shown) {
                    opened = true;
                    withdraw();
                    shown->LeftMargin->setValue(shown->LeftMargin->value() + 5);
                    click(shown->OKBtn);
                    settle();
                    said = m_messages->texts();
                    shown->reject();
                });
                TestInput::clickButton(preview, "SpeedButton1");
                settle();
            });
        }
        renewMessages();
        QVERIFY(opened);
        const QString word = stopped ? QStringLiteral("您没有在程序") : NoRightPrompt("学生资料录入编辑");
        QVERIFY2(!said.isEmpty() && said.first().startsWith(word), qPrintable(said.join('\n')));
        QCOMPARE(TestFiles::readFile(file), bytes);
    }

    // The backup's questions answered after the administrator withdrew the clerk's 浏览 of
    // 数据备份管理, or stopped the clerk: no archive is written, for it would hand out every record,
    // the users' passwords among them, and the clerk is told why.
    void backupAsksItsRightAsTheMomentIsTaken_data() {
        QTest::addColumn<bool>("stopped");
        QTest::newRow("BROWSE_RIGHT withdrawn") << false;
        QTest::newRow("the clerk stopped") << true;
    }
    void backupAsksItsRightAsTheMomentIsTaken() {
        QFETCH(bool, stopped);
        const auto inForce = qScopeGuard([this] {
            m_db->database().exec("UPDATE SYS_USER_TABLE SET STOP_RIGHT = '有效' WHERE USE_ID = ?", {Clerk});
        });
        grantAllBut(QString(), QString());
        const LoggedOnUser clerk(Clerk, ClerkName);
        const QTemporaryDir folder;
        OpenSettingsKey()->setValue(QStringLiteral("QVStudentsData"),
                                    QString(folder.path() + QLatin1Char('/')));
        const auto setting = qScopeGuard([] { OpenSettingsKey()->remove(QStringLiteral("QVStudentsData")); });
        renewMessages();
        m_messages->whenAsked([this, stopped] {
            if (stopped)
                stopElsewhere(true);
            else
                withdrawElsewhere(QStringLiteral("数据备份管理"), {"BROWSE_RIGHT"});
        });
        m_messages->answer({true, true});
        m_main->N5->trigger();
        settle();
        const QStringList said = m_messages->texts();
        renewMessages();
        QVERIFY2(said.contains(NoRightPrompt(QStringLiteral("数据备份管理"))), qPrintable(said.join('\n')));
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    // A box ticked again while the window is open reaches the windows opened after, as the first
    // grant did: the open editor keeps what it was left with.
    void aRightGrantedAgainReachesTheNextOpen() {
        QList<bool> editable;
        reachPlace("students editor", [&](QWidget* editor) {
            withdrawElsewhere(QStringLiteral("学生资料录入编辑"), {"ADD_RIGHT"});
            click(TestInput::part<QPushButton>(editor, "button_edit"));
            grantAllBut(QString(), QString());
            editable << TestInput::part<QPushButton>(editor, "button_edit")->isEnabled();
        });
        reachPlace("students editor", [&](QWidget* editor) {
            auto* edit = TestInput::part<QPushButton>(editor, "button_edit");
            editable << edit->isEnabled();
            click(edit);
            editable << static_cast<TRecordEditorForm*>(editor)->ShowDataSet->Editing();
        });
        QCOMPARE(editable, QList<bool>({false, true, true}));
    }

    // 浏览 withdrawn while the students list is open: its first refusal leaves it refused on every
    // road after it, the tree's clicks included; the list keeps showing the class it showed.
    void aWithdrawnBrowseRefusesEveryLaterRoad() {
        std::optional<LoggedOnUser> clerk;
        TStudentsForm* students = openStudentsAsClerk(clerk);
        QVERIFY(students);
        withdrawElsewhere(QStringLiteral("学生资料录入编辑"), {"BROWSE_RIGHT"});
        const QString refusal = NoRightPrompt(QStringLiteral("学生资料录入编辑"));
        QStringList refused;
        int opened = 0;
        const QList<std::pair<QString, std::function<void()>>> roads{
            {"查找F10", [&] { TestInput::clickButton(students, "button_find"); }},
            {"查找F10 again", [&] { TestInput::clickButton(students, "button_find"); }},
            {"学生附注", [&] { TestInput::clickButton(students, "SpeedButton7"); }},
            {"double click", [&] { RoadWalk::doubleClickRow(students->Grid()); }},
            {"the tree's other class",
             [&] { students->Tree()->setCurrentItem(SchoolFixture::node(students->Tree(), "001001002")); }}};
        for (const auto& [name, take] : roads) {
            m_messages->clear();
            const DialogRefuser windows({students});
            take();
            settle();
            opened += windows.opened();
            if (m_messages->texts().contains(refusal))
                refused << name;
        }
        QStringList names;
        for (const auto& road : roads)
            names << road.first;
        QCOMPARE(refused, names);
        QCOMPARE(opened, 0);
        QTRY_COMPARE(students->Tree()->GetNodeKey(students->Tree()->currentItem()), QString("001001001"));
        const QAbstractItemModel* rows = students->Grid()->model();
        for (int row = 0; row < rows->rowCount(); ++row)
            for (int column = 0; column < rows->columnCount(); ++column)
                QVERIFY(rows->index(row, column).data().toString() != "王五");
        closeWindows();
    }
};

QV_TEST_QVAPP_MAIN(TestRightsAsked)

#include "tst_rightsasked.moc"
