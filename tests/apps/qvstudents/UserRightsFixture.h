#pragma once

#include "app/MainFormUnit.h"
#include "app/QVMainUnit.h"
#include "app/UserFormUnit.h"
#include "apps/qvstudents/ProgramWindows.h"
#include "framework/QVEditUnit.h"
#include "framework/QVGlobal.h"
#include "install/TShippedTemplates.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSession.h"
#include "records/attachments/EditAttachmentFormUnit.h"
#include "records/attachments/SelectAttachmentFormUnit.h"
#include "records/editor/RecordEditorFormUnit.h"
#include "records/listwindow/TreeListFormUnit.h"
#include "records/notes/OwnerNoteFormUnit.h"
#include "reports/listpreview/OwnPrintForm.h"
#include "reports/register/SelectPrintTableFormUnit.h"
#include "reports/run/Preview.h"
#include "scores/EditStudentsSubjectFormUnit.h"
#include "scores/SelectStudentsSubjectFormUnit.h"
#include "students/SelectStudentsYearClassFormUnit.h"
#include "students/SelectStudentsYearRootFormUnit.h"
#include "students/StudentsFormUnit.h"
#include "students/YearClassFormUnit.h"
#include "students/viewer/ShowStudentsFormUnit.h"
#include "tests/apps/qvstudents/RoadWalk.h"
#include "tests/students/StudentsFixture.h"
#include "tests/support/ChoiceAnswer.h"
#include "tests/support/FileChoice.h"
#include "tests/support/LoggedOnUser.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ProgramDatabase.h"
#include "tests/support/SchoolFixture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestInput.h"
#include "tests/support/TestMain.h"
#include "tests/support/WhenModal.h"
#include "windowkit/choose/SelectItemFormUnit.h"
#include "windowkit/choose/SetStatusFormUnit.h"
#include "windowkit/find/QVFindFormUnit.h"
#include "windowkit/forms/QVAppFun.h"
#include "windowkit/forms/QVDFormUnit.h"
#include "windowkit/forms/QVPageControl.h"
#include "windowkit/forms/QVSettingsKey.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSet>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>
#include <optional>

// The program's main window over a school with an administrator and a clerk, and the clerk's
// roads to the places that write or hand out, for the tests of the rights the administrator
// gives in the users window: what a box withholds, and the rights asked where a window writes.

using TestInput::click;
using TestInput::shown;

inline const QString Clerk = QStringLiteral("U02");
inline const QString ClerkName = QStringLiteral("职员");

class UserRightsFixture : public QObject {
protected:
    QTemporaryDir m_settings;
    std::unique_ptr<ProgramDatabase> m_db;
    std::unique_ptr<TMainForm> m_main;
    std::unique_ptr<MessageRecorder> m_messages;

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
    // Messages recorded afresh, with no answer left from an attempt before.
    void renewMessages() {
        m_messages.reset();
        m_messages = std::make_unique<MessageRecorder>();
    }

    TStudentsForm* openStudents() {
        StudentsFixture::answerStartUp({});
        m_main->N100->trigger();
        return shown<TStudentsForm>();
    }

    // The students list with every right, opened by the clerk on the first class's first student;
    // the clerk stays logged on while `clerk` holds them.
    TStudentsForm* openStudentsAsClerk(std::optional<LoggedOnUser>& clerk) {
        grantAllBut(QString(), QString());
        clerk.emplace(Clerk, ClerkName);
        renewMessages();
        TStudentsForm* students = openStudents();
        if (students) {
            SchoolFixture::select(students->Tree(), "001001001");
            TestInput::clickRow(students->Grid(), 0);
        }
        return students;
    }

    // The statistics of 2026学年: every record found, in the first order; what the window lets the
    // user take.
    QStringList inStatistics(const std::function<QStringList(QWidget*)>& read) {
        WhenModal<TSelectStudentsYearRootForm>([](TSelectStudentsYearRootForm* chooser) {
            WhenModal<TQVFindForm>([](TQVFindForm* find) {
                WhenModal<TSelectItemForm>([](TSelectItemForm* sort) { click(sort->Button_ok); });
                click(find->AllDataButton);
            });
            chooser->QVTreeView->setCurrentItem(chooser->QVTreeView->FindNodeByKey("001"));
            click(chooser->Button_ok);
        });
        m_main->N1->trigger();
        const QStringList taken = read(m_main->QVMain->Children().first().Handle);
        closeWindows();
        return taken;
    }

    // The window of a menu item as its user opens it: the school year, the find and the order it
    // asks answered with the first year, all records and the first order; null when none opened.
    QWidget* openFromMenu(const QString& action) {
        {
            const WhileModal<QDialog> questions([](QDialog* question) {
                if (auto* year = qobject_cast<TSelectStudentsYearRootForm*>(question)) {
                    year->QVTreeView->setCurrentItem(year->QVTreeView->FindNodeByKey("001"));
                    click(year->Button_ok);
                } else if (auto* find = qobject_cast<TQVFindForm*>(question)) {
                    click(find->AllDataButton);
                } else if (auto* sort = qobject_cast<TSelectItemForm*>(question)) {
                    click(sort->Button_ok);
                }
            });
            m_main->findChild<QAction*>(action)->trigger();
            settle();
        }
        const QList<TChildForm> open = m_main->QVMain->Children();
        return open.isEmpty() ? nullptr : open.first().Handle;
    }

    // The window of a place that writes or hands out, reached by the clerk with every right:
    // `inside` runs on it, and every window is closed after.
    void reachPlace(const QString& place, const std::function<void(QWidget*)>& inside) {
        std::optional<LoggedOnUser> clerk;
        const auto closing = qScopeGuard([this] { closeWindows(); });
        // A window left editing by a refused save is cancelled, so that it closes.
        auto within = [&inside](QWidget* window) {
            inside(window);
            auto* cancel = window->findChild<QPushButton*>("button_cancel");
            if (cancel && cancel->isEnabled())
                click(cancel);
        };
        if (place == "statistics" || place == "viewer") {
            grantAllBut(QString(), QString());
            clerk.emplace(Clerk, ClerkName);
            renewMessages();
            inStatistics([&](QWidget* statistics) {
                if (place == "statistics") {
                    within(statistics);
                } else {
                    const WhileModal<TShowStudentsForm> viewer([&](TShowStudentsForm* shown) {
                        within(shown);
                        click(shown->button_close);
                    });
                    TestInput::clickButton(statistics, "SpeedButton1");
                }
                return QStringList();
            });
            return;
        }
        if (place == "staff editor" || place == "list preview") {
            grantAllBut(QString(), QString());
            clerk.emplace(Clerk, ClerkName);
            renewMessages();
            auto* list = static_cast<TQVDForm*>(openFromMenu(place == "staff editor" ? "N23" : "N14"));
            QVERIFY(list);
            SchoolFixture::select(list->findChild<TQVTreeView*>(), "001001");
            if (place == "staff editor") {
                TestInput::clickRow(static_cast<TTreeListForm*>(list)->Grid(), 0);
                const WhileModal<TRecordEditorForm> editor([&](TRecordEditorForm* shown) {
                    within(shown);
                    click(shown->button_close);
                });
                static_cast<TTreeListForm*>(list)->Grid()->OnDblClick();
            } else {
                ChoiceAnswer::whenChoice(1);
                click(list->button_print);
                settle();
                for (QWidget* window : QApplication::topLevelWidgets())
                    if (auto* preview = qobject_cast<TPrevForm*>(window); preview && preview->isVisible()) {
                        within(preview);
                        preview->close();
                    }
            }
            return;
        }
        TStudentsForm* students = openStudentsAsClerk(clerk);
        QVERIFY(students);
        if (place == "students editor") {
            const WhileModal<TRecordEditorForm> editor([&](TRecordEditorForm* shown) {
                within(shown);
                click(shown->button_close);
            });
            students->Grid()->OnDblClick();
        } else if (place == "score editor") {
            const WhileModal<TSelectStudentsSubjectForm> scores([&](TSelectStudentsSubjectForm* list) {
                const WhileModal<TEditStudentsSubjectForm> editor([&](TEditStudentsSubjectForm* shown) {
                    within(shown);
                    click(shown->button_close);
                });
                RoadWalk::doubleClickRow(list->DBGrid);
                click(list->button_close);
            });
            TestInput::clickButton(students, "SpeedButton9");
        } else if (place == "node editor") {
            const WhileModal<TYearClassForm> editor([&](TYearClassForm* shown) {
                within(shown);
                click(shown->button_close);
            });
            TestInput::part<QAction>(students, "MenuItem2")->trigger();
        } else if (place == "documents" || place == "pictures" || place == "document editor") {
            const WhileModal<TSelectAttachmentForm> files([&](TSelectAttachmentForm* list) {
                if (place == "document editor") {
                    const WhileModal<TEditAttachmentForm> editor([&](TEditAttachmentForm* shown) {
                        within(shown);
                        click(shown->button_close);
                    });
                    click(list->button_edit);
                } else {
                    within(list);
                }
                click(list->button_close);
            });
            TestInput::clickButton(students, place == "pictures" ? "SpeedButton5" : "SpeedButton6");
        } else {
            // The print chooser of the students list, and the preview of its list template.
            ChoiceAnswer::whenChoice(1);
            const WhileModal<TSelectPrintTableForm> chooser([&](TSelectPrintTableForm* shown) {
                for (int i = 0; i < shown->RadioGroup->Count(); ++i)
                    if (shown->RadioGroup->Button(i)->text().contains("学生资料报表"))
                        shown->RadioGroup->Button(i)->click();
                if (place == "print chooser") {
                    within(shown);
                } else {
                    const WhileModal<TPreviewForm> preview([&](TPreviewForm* opened) {
                        within(opened);
                        opened->CloseBtn->click();
                    });
                    click(shown->Button_Pre);
                }
                click(shown->Button_Close);
            });
            click(students->button_print);
        }
    }

    // The clerk holds every right in every program but the one withheld.
    void grantAllBut(const QString& program, const QString& column) {
        m_db->exec("DELETE FROM SYS_RIGHT_TABLE WHERE USE_ID = '" + Clerk + "'");
        m_db->grantEveryRight(Clerk);
        if (!column.isEmpty())
            withhold(program, column);
    }
    // A change of the administrator's, written by another connection to the database as the
    // users window of another copy of the program writes it: one row changed.
    void writeElsewhere(const QString& sql, const QVariantList& values) {
        {
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "administrator");
            other.setDatabaseName(TSession::databaseFile(m_db->databaseFolder()));
            QVERIFY(other.open());
            QSqlQuery update(other);
            update.prepare(sql);
            for (const QVariant& value : values)
                update.addBindValue(value);
            QVERIFY2(update.exec() && update.numRowsAffected() == 1, qPrintable(sql));
        }
        QSqlDatabase::removeDatabase("administrator");
    }
    // The clerk's boxes of the program unticked elsewhere.
    void withdrawElsewhere(const QString& program, const QStringList& columns) {
        for (const QString& column : columns)
            writeElsewhere("UPDATE SYS_RIGHT_TABLE SET " + column +
                               " = '否' WHERE USE_ID = ? AND (COMPOSE_ID, PROGRAM_ID) = (SELECT COMPOSE_ID, "
                               "PROGRAM_ID FROM SYS_PROGRAM_TABLE WHERE PROGRAM_NAME = ?)",
                           {Clerk, program});
    }
    // The clerk stopped (停用) elsewhere, or put back in force.
    void stopElsewhere(bool stopped) {
        writeElsewhere("UPDATE SYS_USER_TABLE SET STOP_RIGHT = ? WHERE USE_ID = ?",
                       {stopped ? QStringLiteral("停用") : QStringLiteral("有效"), Clerk});
    }
    // Every row of the program's records and of its register of templates, the printing's
    // whole-page option and the files of its data folder: what a refused command leaves as it was.
    QString stored() const {
        QStringList rows{
            m_db->value("SELECT AUTO_ID FROM SYS_ID_TABLE WHERE NAME_ID = '整页打印'").toString()};
        QSqlQuery tables(m_db->database().connection());
        tables.exec("SELECT name FROM sqlite_master WHERE type = 'table' AND (name LIKE 'QV%' OR name = "
                    "'SYS_PRINT_NAME_TABLE') ORDER BY name");
        while (tables.next()) {
            QSqlQuery table(m_db->database().connection());
            table.exec("SELECT * FROM " + tables.value(0).toString());
            while (table.next()) {
                QStringList values;
                for (int column = 0; column < table.record().count(); ++column)
                    values << table.value(column).toString();
                rows << tables.value(0).toString() + ':' + values.join('|');
            }
        }
        rows.sort();
        return rows.join('\n') + '\n' + QDir(GDataPath + "/DataFile").entryList(QDir::Files).join(',');
    }

    // The clerk's box of the program unticked, as the administrator leaves it in the users window.
    void withhold(const QString& program, const QString& column) {
        m_db->database().exec(
            "UPDATE SYS_RIGHT_TABLE SET " + column +
                " = '否' WHERE USE_ID = ? AND (COMPOSE_ID, PROGRAM_ID) = (SELECT COMPOSE_ID, "
                "PROGRAM_ID FROM SYS_PROGRAM_TABLE WHERE PROGRAM_NAME = ?)",
            {Clerk, program});
    }

    // The school of the rights' tests: the administrator and the clerk, a class of students with a
    // score record, a document, a picture, a class teacher and the students list's template, under
    // the program's main window.
    void setUpSchool() {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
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
        // The first student's score record, a document of the student, and a teacher of the
        // class: what the windows open stands behind every road.
        m_db->exec("INSERT INTO QV_STUDENTS_SUBJECT_TABLE (SUBJECT_RECORD_ID, STUDENTS_RECORD_ID, "
                   "SUBJECT_YEAR_FIELD) VALUES ('S1', 'E1', '2026上学期')");
        m_db->exec("INSERT INTO QV_STUDENTS_MASTER_FILE_TABLE (FILE_RECORD_ID, STUDENTS_RECORD_ID, "
                   "FILE_TITLE_NAME, FILE_ORDER) VALUES ('Y1', 'E1', '体检报告.txt', 1)");
        m_db->exec("INSERT INTO QV_STUDENTS_MASTER_PICTURE_TABLE (PICTURE_RECORD_ID, STUDENTS_RECORD_ID, "
                   "PICTURE_TITLE_NAME, PICTURE_ORDER) VALUES ('X1', 'E1', '合影.png', 1)");
        // The students list's template, to print and preview.
        m_db->exec("INSERT INTO SYS_PRINT_NAME_TABLE (PRINT_INDEX, PRINT_ID, PRINT_TYPE, PRINT_NAME) VALUES "
                   "('StudentsForm1', '200700000007', 'M', '学生资料报表')");
        QCOMPARE(TShippedTemplates::WriteMissing(m_db->databaseFolder(), false), QString());
        m_db->exec("INSERT INTO QV_STUDENTS_EMPLOYEE_TABLE (STUDENTS_EMPLOYEE_ID, YEAR_CLASS_ID, "
                   "STUDENTS_EMPLOYEE_NAME) VALUES ('SE1', '001001001', '陈老师')");
        GFirstRun = true;
        m_main = std::make_unique<TMainForm>();
        m_main->resize(1280, 900);
        m_main->show();
        settle();
        GFirstRun = false;
        TestFiles::writeFile(GDataPath + "/DataFile/Y1", "体检报告");
        TestFiles::writeFile(GDataPath + "/DataFile/X1", "合影");
    }
    void tearDown() {
        m_main.reset();
        m_db.reset();
        m_messages.reset();
    }
};
