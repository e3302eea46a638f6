#include "app/maintenance/DeleteFormUnit.h"
#include "app/maintenance/StartupRecoveryUnit.h"
#include "archive/StagedFiles.h"
#include "framework/QVGlobal.h"
#include "framework/QVThreadUnit.h"
#include "platform/db/TDatabase.h"
#include "tests/support/AnotherAccount.h"
#include "tests/support/LoggedOnUser.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ProgramDatabase.h"
#include "tests/support/PurgeFixture.h"
#include "tests/support/TestInput.h"
#include "tests/support/TestMain.h"
#include "windowkit/forms/QVRadioGroup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

using TestInput::click;

namespace {

using namespace PurgeFixture;

// The tables each purge empties, and an attachment file of each kind it removes.
const QStringList StudentTables{
    "QV_STUDENTS_PRINT_TABLE",
    "QV_SHOW_STUDENTS_TABLE",
    "QV_YEAR_CLASS_TABLE",
    "QV_STUDENTS_SUBJECT_TABLE",
    "QV_STUDENTS_SUBJECT_MASTER_FILE_TABLE",
    "QV_STUDENTS_SUBJECT_MASTER_PICTURE_TABLE",
    "QV_CLASS_NOTE_TABLE",
    "QV_STUDENTS_EMPLOYEE_TABLE",
    "QV_STUDENTS_EMPLOYEE_MASTER_FILE_TABLE",
    "QV_STUDENTS_EMPLOYEE_MASTER_PICTURE_TABLE",
    "QV_STUDENTS_SUBJECT_NOTE_TABLE",
    "QV_SUBJECT_TEST_SCORES_TABLE",
    "QV_STUDENTS_TABLE",
    "QV_STUDENTS_MASTER_FILE_TABLE",
    "QV_STUDENTS_MASTER_PICTURE_TABLE",
    "QV_STUDENTS_NOTE_TABLE",
    "QV_CLASS_MASTER_FILE_TABLE",
    "QV_CLASS_MASTER_PICTURE_TABLE",
};
const QStringList StaffTables{"QV_EMPLOYEE_TABLE", "QV_EMPLOYEE_MASTER_FILE_TABLE",
                              "QV_EMPLOYEE_MASTER_PICTURE_TABLE", "QV_EMPLOYEE_NOTE_TABLE"};

} // namespace

// The data-purge window as a user with the purge right works it: a choice, "确定", Yes.
class TestDeleteDataForm : public QObject {
    Q_OBJECT

    LoggedOnUser m_user{QStringLiteral("ADM")};
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<MessageRecorder> m_messages;

    QString attachment(const QString& id) const { return m_db->dataFolder() + "/DataFile/" + id; }
    int rows(const QStringList& tables) const {
        int total = 0;
        for (const QString& table : tables)
            total += m_db->count("SELECT COUNT(*) FROM " + table);
        return total;
    }
    QStringList existingFiles(const QStringList& ids) const {
        return ExistingFiles(m_db->dataFolder() + "/DataFile", ids);
    }
    // What a purge makes on its way: the folder the files wait in, the list of them.
    QStringList leftovers() const {
        const auto hidden = [](const QString& folder, const QString& pattern) {
            return QDir(folder).entryList({pattern}, QDir::AllEntries | QDir::Hidden);
        };
        return hidden(m_db->dataFolder(), ".qv*") + hidden(m_db->dataFolder() + "/DataFile", ".qv*") +
               hidden(StagedFiles::WorkFolder(m_db->databaseFolder()), "purge");
    }
    // Opens the window, chooses the item, runs what comes between, presses "确定" and answers the
    // question.
    void purge(int choice, bool yes = true, const std::function<void()>& between = {}) {
        TDeleteDataForm form;
        form.show();
        if (choice >= 0) {
            // On the round mark in front of the caption.
            QRadioButton* item = form.RadioGroup1->Button(choice);
            QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(8, item->height() / 2));
        }
        if (between)
            between();
        m_messages->answer({yes});
        click(form.Button_ok);
        QVERIFY(!form.QVThread->Active);
    }

private Q_SLOTS:
    void init() {
        m_db = std::make_unique<ProgramDatabase>();
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        m_messages = std::make_unique<MessageRecorder>();
        m_db->grant("ADM", "过时数据删除", {.Add = "是", .Browse = "是"});
        for (const PurgedAttachment& a : PurgedAttachments) {
            m_db->exec("INSERT INTO " + a.table + " (" + a.column + ") VALUES ('" + a.id + "')");
            QFile file(attachment(a.id));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(a.id.toUtf8());
        }
        for (const QString& table : StudentTables + StaffTables) {
            if (m_db->count("SELECT COUNT(*) FROM " + table) == 0)
                m_db->exec("INSERT INTO " + table + " DEFAULT VALUES");
        }
        // A student's photograph, which no purge touches.
        QFile photo(attachment("E1"));
        QVERIFY(photo.open(QIODevice::WriteOnly));
    }

    void cleanup() {
        QFile::setPermissions(m_db->dataFolder() + "/DataFile",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_messages.reset();
        m_db.reset();
    }

    void purgeOneSide_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("purged");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<QStringList>("removedFiles");
        QTest::addColumn<QStringList>("keptFiles");
        QTest::newRow("all student data") << 0 << "删除全部学生资料 ?" << StudentTables << StaffTables
                                          << StudentFiles << (StaffFiles + QStringList{"E1"});
        QTest::newRow("all staff data") << 1 << "删除全部教师资料 ?" << StaffTables << StudentTables
                                        << StaffFiles << (StudentFiles + QStringList{"E1"});
    }

    // One side's rows and files go, classes with their documents on the students' side; the
    // other side, the users, the school and the field catalogues stay.
    void purgeOneSide() {
        QFETCH(int, choice);
        QFETCH(QString, question);
        QFETCH(QStringList, purged);
        QFETCH(QStringList, kept);
        QFETCH(QStringList, removedFiles);
        QFETCH(QStringList, keptFiles);
        const int keptRows = rows(kept);
        const int system = rows({"SYS_COMPANY_TABLE", "SYS_PROGRAM_TABLE", "SYS_RIGHT_TABLE"});
        purge(choice);
        QCOMPARE(m_messages->texts(), (QStringList{question, "数据成功删除"}));
        QCOMPARE(m_messages->messages().first().kind, TMessageKind::DeleteQuestion);
        QCOMPARE(m_messages->messages().last().kind, TMessageKind::Success);
        QCOMPARE(rows(purged), 0);
        QCOMPARE(rows(kept), keptRows);
        QCOMPARE(rows({"SYS_COMPANY_TABLE", "SYS_PROGRAM_TABLE", "SYS_RIGHT_TABLE"}), system);
        QCOMPARE(existingFiles(removedFiles), QStringList());
        QCOMPARE(existingFiles(keptFiles), keptFiles);
        QCOMPARE(leftovers(), QStringList());
    }

    void failureDeletesNothing_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("cause"); // the cause shown; %1: DataFile
        QTest::newRow("a statement fails") << "trigger"
                                           << "";
        // The files are moved aside into a folder made in DataFile, which the account may not write.
        QTest::newRow("a file cannot be removed") << "locked"
                                                  << "\n不能写入 %1：没有权限";
    }

    // A purge that fails anywhere leaves every row and every file where it was, and says so with
    // the cause where the system gave one.
    void failureDeletesNothing() {
        QFETCH(QString, failure);
        QFETCH(QString, cause);
        if (failure == "trigger") {
            // The last but two of the student statements.
            m_db->database().exec("CREATE TRIGGER KEEP_NOTES BEFORE DELETE ON QV_STUDENTS_NOTE_TABLE "
                                  "BEGIN SELECT RAISE(ABORT, 'notes are kept'); END");
        } else {
            // Root may make a folder in any folder: the row means an account that may not.
            QV_AS_ANOTHER_ACCOUNT();
            QVERIFY(
                QFile::setPermissions(m_db->dataFolder() + "/DataFile", QFile::ReadOwner | QFile::ExeOwner));
        }
        const int before = rows(StudentTables + StaffTables);
        purge(0);
        const QStringList said = m_messages->texts();
        QCOMPARE(said.size(), 2);
        QCOMPARE(said.first(), QString("删除全部学生资料 ?"));
        QCOMPARE(said.last(), "数据删除过程发生错误，没有删除任何数据" +
                                  cause.replace("%1", m_db->dataFolder() + "/DataFile"));
        QCOMPARE(rows(StudentTables + StaffTables), before);
        QCOMPARE(existingFiles(StudentFiles + StaffFiles), StudentFiles + StaffFiles);
        QCOMPARE(leftovers(), QStringList());
    }

    // The edit right withdrawn by the administrator once the choice is made, while the window is
    // open, is asked again at "确定".
    void refusals_data() {
        QTest::addColumn<bool>("addRight");
        QTest::addColumn<bool>("withdrawnAfterChoice");
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QStringList>("prompts");
        QTest::newRow("nothing chosen") << true << false << -1 << true << QStringList{"必须选择删除选项"};
        QTest::newRow("no edit right") << false << false << 0 << true << QStringList{"必须选择删除选项"};
        QTest::newRow("edit right withdrawn after the choice")
            << true << true << 0 << true << QStringList{"您没有在程序\"过时数据删除\"中的权限"};
        QTest::newRow("answered No") << true << false << 0 << false << QStringList{"删除全部学生资料 ?"};
    }

    void refusals() {
        QFETCH(bool, addRight);
        QFETCH(bool, withdrawnAfterChoice);
        QFETCH(int, choice);
        QFETCH(bool, yes);
        QFETCH(QStringList, prompts);
        const auto withdraw = [this] {
            m_db->exec("UPDATE SYS_RIGHT_TABLE SET ADD_RIGHT = '否' WHERE USE_ID = 'ADM'");
        };
        if (!addRight)
            withdraw();
        const int before = rows(StudentTables + StaffTables);
        purge(choice, yes, withdrawnAfterChoice ? std::function<void()>(withdraw) : std::function<void()>());
        QCOMPARE(m_messages->texts(), prompts);
        QCOMPARE(rows(StudentTables + StaffTables), before);
        QCOMPARE(existingFiles(StudentFiles), StudentFiles);
    }
};

QV_TEST_MAIN(TestDeleteDataForm)
#include "tst_deletedataform.moc"
