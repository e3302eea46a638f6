#include "app/maintenance/BackupCommandsUnit.h"
#include "app/maintenance/DataRebuildFormUnit.h"
#include "app/maintenance/DeleteFormUnit.h"
#include "archive/QVbackupUnit.h"
#include "framework/ErrorMsgUnit.h"
#include "framework/QVApplication.h"
#include "framework/QVGlobal.h"
#include "framework/QVQueryUnit.h"
#include "framework/QVTreeView.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSession.h"
#include "students/SelectStudentsYearClassFormUnit.h"
#include "students/StudentsFormUnit.h"
#include "tests/apps/qvstudents/ListWindowsFixture.h"
#include "tests/scores/ScoresFixture.h"
#include "tests/support/AnotherAccount.h"
#include "tests/support/ChoiceAnswer.h"
#include "tests/support/FindAnswer.h"
#include "tests/support/LoggedOnUser.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/SchoolFixture.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestInput.h"
#include "tests/support/TestMain.h"
#include "tests/support/WhenModal.h"
#include "windowkit/forms/QV3DLABELUnit.h"
#include "windowkit/forms/QVExceptionUnit.h"
#include "windowkit/forms/QVRadioGroup.h"
#include "windowkit/forms/QVSettingsKey.h"

#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>

// Every refusal of the database, met through a window, says what was refused: the database's
// disk, the temporary folder, the database's folder (refused or moved), another copy at work.
// Nothing is half stored, and the same action once the refusal is gone goes through.

using namespace TestInput;

namespace refused_places {

enum class PlaceRefusal {
    DatabaseDiskFull,
    TemporaryFolderFull,
    TemporaryFolderOfAnotherAccount,
    TemporaryFolderImmutable,
    FolderOfAnotherAccount,
    FolderImmutable,
    FolderMoved,
    Busy,
    Damaged,
    Replaced
};

enum class PlaceRoad { Save, List, Find, StaffList, ScoreStatistics, Tree, Backup, Purge, Repair, BatchMove };

// The commands that replace the database's file.
enum class Replacing { Restore, Repair };

// A second copy of the program at work on the database, as its import is: its connection holds
// the database's lock (exclusive, or the write lock with a student written and not committed)
// until it commits or lets go.
class OtherCopy {
public:
    enum class Hold { Exclusive, Importing };

    explicit OtherCopy(const QString& file, Hold hold = Hold::Exclusive) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Name);
        db.setDatabaseName(file);
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        QSqlQuery work(db);
        QVERIFY2(work.exec(hold == Hold::Exclusive ? QStringLiteral("BEGIN EXCLUSIVE")
                                                   : QStringLiteral("BEGIN IMMEDIATE")),
                 qPrintable(work.lastError().text()));
        m_holding = true;
        if (hold == Hold::Importing)
            QVERIFY2(work.exec(ImportedStudent), qPrintable(work.lastError().text()));
    }
    ~OtherCopy() {
        LetGo();
        QSqlDatabase::removeDatabase(Name);
    }
    void LetGo() {
        if (!m_holding)
            return;
        QSqlDatabase db = QSqlDatabase::database(Name);
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        db.close();
        m_holding = false;
    }
    // Its import stored: the student written, if not yet, and committed. The error, empty when
    // SQLite took the commit.
    QString Commit(Hold hold) {
        QSqlQuery work(QSqlDatabase::database(Name));
        if ((hold == Hold::Exclusive && !work.exec(ImportedStudent)) || !work.exec(QStringLiteral("COMMIT")))
            return work.lastError().text();
        m_holding = false;
        return {};
    }

private:
    static inline const QString Name = QStringLiteral("other_copy");
    static inline const QString ImportedStudent =
        QStringLiteral("INSERT INTO QV_STUDENTS_TABLE (STUDENTS_RECORD_ID, STUDENTS_NAME, YEAR_CLASS_ID) "
                       "VALUES ('IMP1', '导入的学生', '001001002')");
    bool m_holding = false;
};

// Another copy's restore: a whole database file, a student added and one gone, renamed over the
// database in one step while this copy runs; the file this copy opened put back when destroyed.
class ReplacedFile {
public:
    explicit ReplacedFile(const QString& file)
        : m_file(file) {
        const QString restored = m_file + QStringLiteral(".restored");
        QVERIFY(QFile::copy(m_file, restored));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Name);
            db.setDatabaseName(restored);
            QVERIFY(db.open());
            QSqlQuery change(db);
            QVERIFY(change.exec(QStringLiteral(
                "INSERT INTO QV_STUDENTS_TABLE (STUDENTS_RECORD_ID, STUDENTS_NAME, YEAR_CLASS_ID) "
                "VALUES ('R1', '恢复的学生', '001001002')")));
            QVERIFY(
                change.exec(QStringLiteral("DELETE FROM QV_STUDENTS_TABLE WHERE STUDENTS_NAME = '王五'")));
            db.close();
        }
        QSqlDatabase::removeDatabase(Name);
        // The opened file kept by a second name, the file itself, to be put back.
        QVERIFY(::link(QFile::encodeName(m_file).constData(), QFile::encodeName(kept()).constData()) == 0);
        QVERIFY(::rename(QFile::encodeName(restored).constData(), QFile::encodeName(m_file).constData()) ==
                0);
    }
    ~ReplacedFile() {
        ::rename(QFile::encodeName(kept()).constData(), QFile::encodeName(m_file).constData());
    }

private:
    QString kept() const { return m_file + QStringLiteral(".kept"); }
    static inline const QString Name = QStringLiteral("restored_copy");
    QString m_file;
};

QByteArray bytesOf(const QString& file) {
    QFile read(file);
    return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
}

// A page of the database's file overwritten, as a failing disk leaves it, and the file marked
// changed so that every connection reads it afresh; put back as it was when destroyed.
class DamagedPage {
public:
    DamagedPage(const QString& file, qint64 page, qint64 pageSize)
        : m_file(file)
        , m_at((page - 1) * pageSize) {
        QFile database(m_file);
        QVERIFY(database.open(QIODevice::ReadWrite));
        QVERIFY(database.seek(m_at));
        m_kept = database.read(pageSize);
        QVERIFY(database.seek(m_at));
        QVERIFY(database.write(QByteArray(pageSize, '\xFF')) == pageSize);
        markChanged(database);
    }
    ~DamagedPage() {
        QFile database(m_file);
        if (!database.open(QIODevice::ReadWrite) || !database.seek(m_at))
            return;
        database.write(m_kept);
        markChanged(database);
    }

private:
    // The file change counter of the database's header, which a connection compares before it
    // trusts the pages it keeps.
    static void markChanged(QFile& database) {
        database.seek(24);
        QByteArray counter = database.read(4);
        counter[3] = char(counter[3] + 1);
        database.seek(24);
        database.write(counter);
    }

    QString m_file;
    qint64 m_at;
    QByteArray m_kept;
};

// The database's folder moved onto a small disk of its own (its files copied there), so that
// the database's own disk fills for real; put back as it was when destroyed.
class DatabaseOnSmallDisk {
public:
    explicit DatabaseOnSmallDisk(const QString& folder)
        : m_folder(folder)
        , m_away(folder + QStringLiteral(".away")) {
        TDatabase::closeAll();
        QVERIFY(QDir().rename(m_folder, m_away));
        QVERIFY(QDir().mkdir(m_folder));
        qint64 size = 0;
        const QFileInfoList files = QDir(m_away).entryInfoList(QDir::Files);
        for (const QFileInfo& file : files)
            size += file.size();
        m_disk.emplace(size + 1024 * 1024, m_folder);
        if (!m_disk->error().isEmpty())
            return;
        for (const QFileInfo& file : files)
            QVERIFY(QFile::copy(file.filePath(), QDir(m_folder).filePath(file.fileName())));
    }
    ~DatabaseOnSmallDisk() {
        TDatabase::closeAll();
        m_disk.reset();
        QDir(m_folder).removeRecursively();
        QDir().rename(m_away, m_folder);
    }
    SmallDisk& disk() { return *m_disk; }

private:
    QString m_folder;
    QString m_away;
    std::optional<SmallDisk> m_disk;
};

// The immutable mark of the file system on a folder, which even root may not write; taken off
// when destroyed. error() says why the mark could not be set.
class ImmutableFolder {
public:
    explicit ImmutableFolder(const QString& folder)
        : m_folder(folder) {
        QProcess chattr;
        chattr.start(QStringLiteral("chattr"), {QStringLiteral("+i"), folder});
        if (!chattr.waitForFinished() || chattr.exitStatus() != QProcess::NormalExit ||
            chattr.exitCode() != 0)
            m_error = QStringLiteral("the file system refuses the immutable mark: ") +
                      QString::fromLocal8Bit(chattr.readAllStandardError()).trimmed() + chattr.errorString();
        else
            m_set = true;
    }
    ~ImmutableFolder() {
        if (m_set)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_folder});
    }
    const QString& error() const { return m_error; }

private:
    QString m_folder;
    QString m_error;
    bool m_set = false;
};

} // namespace refused_places

using namespace refused_places;

Q_DECLARE_METATYPE(refused_places::PlaceRefusal)
Q_DECLARE_METATYPE(refused_places::PlaceRoad)
Q_DECLARE_METATYPE(refused_places::Replacing)
Q_DECLARE_METATYPE(refused_places::OtherCopy::Hold)

class TestRefusedPlaces : public QObject, ListWindowsFixture::ListWindowsTest {
    Q_OBJECT

    std::unique_ptr<MessageRecorder> m_messages;
    QTemporaryDir m_settings;

    QString databaseFile() const { return TSession::databaseFile(m_db->databaseFolder()); }
    QString folder() const { return QDir::toNativeSeparators(m_db->databaseFolder()); }
    QString value(const QString& sql) const { return m_db->value(sql).toString(); }

    // The boxes shown since the last call, questions aside.
    QStringList said() {
        QStringList texts;
        for (const MessageRecorder::Message& box : m_messages->messages())
            if (box.kind != TMessageKind::Question && box.kind != TMessageKind::DeleteQuestion)
                texts << box.text;
        m_messages->clear();
        return texts;
    }

    // What each refusal is said as, wherever it is met.
    QString words(PlaceRefusal refusal, const QString& temporary = QString()) const {
        switch (refusal) {
        case PlaceRefusal::DatabaseDiskFull:
            return QStringLiteral("数据库“%1”不能写入：磁盘已满").arg(databaseFile());
        case PlaceRefusal::TemporaryFolderFull:
            return QStringLiteral("数据库“%1”的临时文件不能写入：临时文件夹“%2”所在的磁盘已满")
                .arg(databaseFile(), QDir::toNativeSeparators(temporary));
        case PlaceRefusal::TemporaryFolderOfAnotherAccount:
        case PlaceRefusal::TemporaryFolderImmutable:
            return QStringLiteral("数据库“%1”的临时文件不能写入：临时文件夹“%2”不允许写入（没有权限）")
                .arg(databaseFile(), QDir::toNativeSeparators(temporary));
        case PlaceRefusal::FolderOfAnotherAccount:
            return QStringLiteral("数据库“%1”不能写入：数据库文件夹“%2”不允许写入（没有权限）")
                .arg(databaseFile(), folder());
        case PlaceRefusal::FolderImmutable:
            return QStringLiteral("数据库“%1”不能写入：数据库文件夹“%2”不允许写入（")
                .arg(databaseFile(), folder());
        case PlaceRefusal::FolderMoved:
            return DatabaseFolderMovedText(m_db->databaseFolder());
        case PlaceRefusal::Damaged:
            return QStringLiteral(
                       "数据库“%1”已损坏，不能读取\n请先将数据库文件夹复制一份，再用系统管理菜单下的数据修复")
                .arg(databaseFile());
        case PlaceRefusal::Busy:
            return QStringLiteral("数据库“%1”正被本程序的另一个副本使用（导入、备份或清理），请稍后再试")
                .arg(databaseFile());
        case PlaceRefusal::Replaced:
            return QStringLiteral("数据库文件“%1”已不是本程序打开时的文件（它已被替换，例如本程序的另一个副本"
                                  "恢复或修复了数据库），请关闭程序后重新启动")
                .arg(QDir::toNativeSeparators(databaseFile()));
        }
        return {};
    }

    // Students enough that their list, sorted, and the database's pack take more than SQLite
    // keeps in memory: both then go through temporary files.
    void addManyStudents() {
        m_db->exec(
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 20000) "
            "INSERT INTO QV_STUDENTS_TABLE (STATUS, STUDENTS_ID, STUDENTS_NAME, YEAR_CLASS_ID, "
            "STUDENTS_RECORD_ID, STUDENTS_TEXT_NOTE) SELECT '未审核', printf('B%05d', x), '学生' || x, "
            "'001001002', 'B' || x, hex(randomblob(150)) FROM n");
    }

    // The students window with the first class's list, the list of its first student.
    TStudentsForm& openOnTheFirstClass() {
        TStudentsForm& form = open();
        select("001001001");
        return form;
    }

    // A remark typed on the first student and saved, what comes before the save done just before
    // it: true when the editor left its edit. A save refused is cancelled.
    bool saveRemark(const QString& remark, const std::function<void()>& beforeSave = {}) {
        bool saved = false;
        if (!m_form->Query->Locate("STUDENTS_RECORD_ID", QStringLiteral("E1")))
            return false;
        StudentsFixture::whenEditor([&](TEditStudentsForm* editor) {
            click(editor->button_edit);
            typeInto(editor->QVDBEdit_STUDENTS_TEXT_NOTE, QString());
            QTest::keyClick(textBox(editor->QVDBEdit_STUDENTS_TEXT_NOTE), Qt::Key_A, Qt::ControlModifier);
            typeText(textBox(editor->QVDBEdit_STUDENTS_TEXT_NOTE), remark);
            if (beforeSave)
                beforeSave();
            click(editor->button_save);
            saved = !editor->ShowDataSet->Editing();
            if (!saved)
                click(editor->button_cancel);
        });
        click(m_form->button_edit);
        return saved;
    }

    QString remark() const {
        return value(
            "SELECT ifnull(STUDENTS_TEXT_NOTE, '') FROM QV_STUDENTS_TABLE WHERE STUDENTS_RECORD_ID = 'E1'");
    }

    // The names a list shows, in the grid's order.
    static QStringList listed(TQVQuery* list, const char* nameField) {
        QStringList names;
        if (!list->Active())
            return names;
        list->First();
        while (!list->Eof()) {
            names << list->FieldByName(QLatin1String(nameField))->AsString();
            list->Next();
        }
        return names;
    }
    QStringList listed() const { return listed(m_form->Query, "STUDENTS_NAME"); }

    static QString selectedKey(TQVTreeView* tree) {
        return tree->currentItem() ? tree->GetNodeKey(tree->currentItem()) : QString();
    }

    // The tree's node of the key clicked, the levels above it opened.
    void clickNode(const QString& key) { clickNode(m_form->Tree(), key); }
    void clickNode(TQVTreeView* tree, const QString& key) {
        QTreeWidgetItem* node = SchoolFixture::node(tree, key);
        QVERIFY2(node, qPrintable(key));
        tree->scrollToItem(node);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
    }

    // The node's arrow clicked, as the user opens a node without selecting it.
    void clickArrow(TQVTreeView* tree, QTreeWidgetItem* node) {
        tree->scrollToItem(node);
        const QRect row = tree->visualItemRect(node);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          QPoint(row.left() - tree->indentation() / 2, row.center().y()));
    }
    QStringList children(QTreeWidgetItem* node) const {
        QStringList texts;
        for (int i = 0; i < node->childCount(); ++i)
            texts << node->child(i)->text(0);
        return texts;
    }

    // A click on another node of a list's tree, refused: its one box carries the words, the tree
    // goes back to the node it showed and the list stays; the refusal gone, the same click
    // selects the other node without a box.
    void treeClickRefusedThenWhole(TQVTreeView* tree, TQVQuery* list, const char* nameField,
                                   const QString& from, const QString& to, const QString& expected,
                                   const std::function<void()>& refuse, const std::function<void()>& letGo) {
        const QStringList shown = listed(list, nameField);
        m_messages->clear();
        refuse();
        clickNode(tree, to);
        QTRY_COMPARE(selectedKey(tree), from);
        const QStringList boxes = said();
        letGo();
        QCOMPARE(boxes, QStringList{QStringLiteral("数据库操作过程发生错误\n") + expected});
        QCOMPARE(listed(list, nameField), shown);
        clickNode(tree, to);
        QCOMPARE(said(), QStringList());
        QCOMPARE(selectedKey(tree), to);
    }

    // The action refused: each box it shows carries the words; then, the refusal gone, the same
    // action goes through.
    void refusedThenWhole(PlaceRefusal refusal, PlaceRoad road, const QString& temporary,
                          const std::function<void()>& refuse, const std::function<void()>& letGo) {
        const QString expected = words(refusal, temporary);
        switch (road) {
        case PlaceRoad::Save: {
            openOnTheFirstClass();
            const bool saved = saveRemark(QStringLiteral("夜班"), refuse);
            const QStringList boxes = said();
            letGo();
            QVERIFY2(!saved, qPrintable(boxes.join(QLatin1Char('|'))));
            QCOMPARE(boxes.size(), 1);
            // The save's checks read before it writes: either says what stopped it.
            QVERIFY2((boxes.first().startsWith(QStringLiteral("数据保存过程发生错误\n")) ||
                      boxes.first().startsWith(QStringLiteral("数据库操作过程发生错误\n"))) &&
                         boxes.first().contains(QLatin1Char('\n') + expected),
                     qPrintable(boxes.first()));
            QCOMPARE(remark(), QString());
            QVERIFY(saveRemark(QStringLiteral("夜班")));
            QCOMPARE(said(), QStringList());
            QCOMPARE(remark(), QStringLiteral("夜班"));
            return;
        }
        case PlaceRoad::List: {
            openOnTheFirstClass();
            QCOMPARE(listed(), (QStringList{QStringLiteral("张三"), QStringLiteral("李四")}));
            treeClickRefusedThenWhole(m_form->Tree(), m_form->Query, "STUDENTS_NAME",
                                      QStringLiteral("001001001"), QStringLiteral("001001002"), expected,
                                      refuse, letGo);
            if (!QTest::currentTestFailed())
                QVERIFY(listed().contains(QStringLiteral("王五")));
            return;
        }
        case PlaceRoad::Find: {
            openOnTheFirstClass();
            // A find drops the orders: the next read asks its order again.
            const ScoresFixture::SortQuestions sorts;
            const auto* findTitle = part<TQV3DLabel>(m_form.get(), "QV3DLabel1");
            const QString titled = findTitle->Caption();
            // The other copy takes the database once the find window is open: the click itself
            // asks the user's rights of the database, the find's read is what meets the refusal.
            WhenModal<TQVFindForm>([&](TQVFindForm* form) {
                refuse();
                FindAnswer::findOne(form, QStringLiteral("姓名"), [form] {
                    TestInput::choose(form->ComboBox2, QStringLiteral("等于"));
                    TestInput::typeText(form->TextEdit, QStringLiteral("张三"));
                });
            });
            click(m_form->button_find);
            const QStringList boxes = said();
            letGo();
            QCOMPARE(boxes, QStringList{QStringLiteral("数据库操作过程发生错误\n") + expected});
            // The rows shown stay, and so does the find said over them.
            QCOMPARE(listed(), (QStringList{QStringLiteral("张三"), QStringLiteral("李四")}));
            QCOMPARE(findTitle->Caption(), titled);
            // The find window keeps the condition typed: confirmed again, it goes through.
            WhenModal<TQVFindForm>([](TQVFindForm* find) { click(find->SureButton); });
            click(m_form->button_find);
            QCOMPARE(said(), QStringList());
            QCOMPARE(listed(), QStringList{QStringLiteral("张三")});
            QVERIFY(findTitle->Caption() != titled);
            return;
        }
        case PlaceRoad::StaffList: {
            addStaff();
            TEmployeeForm* staff = openStaff();
            TQVTreeView* tree = staff->Tree();
            clickNode(tree, "001001");
            QVERIFY(listed(staff->Query, "EMPLOYEE_NAME").contains(QStringLiteral("张三")));
            treeClickRefusedThenWhole(tree, staff->Query, "EMPLOYEE_NAME", QStringLiteral("001001"),
                                      QStringLiteral("003"), expected, refuse, letGo);
            if (!QTest::currentTestFailed())
                QCOMPARE(listed(staff->Query, "EMPLOYEE_NAME"), QStringList{QStringLiteral("赵六")});
            return;
        }
        case PlaceRoad::ScoreStatistics: {
            m_db->exec("INSERT INTO QV_STUDENTS_SUBJECT_TABLE (SUBJECT_RECORD_ID, STUDENTS_RECORD_ID, "
                       "SUBJECT_YEAR_FIELD, SUBJECT_NUMBER_FIELD1) VALUES ('S1', 'E1', '第一学期', 90), "
                       "('S2', 'E2', '第一学期', 70), ('S3', 'E3', '第一学期', 60)");
            const ScoresFixture::SortQuestions sorts;
            ScoresFixture::grantStatistics(*m_db);
            auto* statistics = keep(ScoresFixture::ShowStatistics(m_main.get(), QStringLiteral("001"), true));
            TQVTreeView* tree = statistics->Tree();
            clickNode(tree, "001001001");
            QCOMPARE(listed(statistics->Query, "STUDENTS_NAME").size(), 2);
            treeClickRefusedThenWhole(tree, statistics->Query, "STUDENTS_NAME", QStringLiteral("001001001"),
                                      QStringLiteral("001001002"), expected, refuse, letGo);
            if (!QTest::currentTestFailed())
                QCOMPARE(listed(statistics->Query, "STUDENTS_NAME"), QStringList{QStringLiteral("王五")});
            return;
        }
        case PlaceRoad::Tree: {
            m_db->exec("INSERT INTO QV_YEAR_CLASS_TABLE (YEAR_CLASS_ID, PRIOR_ID, YEAR_CLASS_NAME, ORDER_ID) "
                       "VALUES ('002', 'G001', '2027学年', 2), ('002001', '002', '一年级', 1)");
            openOnTheFirstClass();
            TQVTreeView* tree = m_form->Tree();
            QTreeWidgetItem* year = tree->FindNodeByKey(QStringLiteral("002"));
            QVERIFY(year);
            refuse();
            clickArrow(tree, year);
            const QStringList boxes = said();
            letGo();
            QCOMPARE(boxes.size(), 1);
            QVERIFY2(boxes.first().contains(expected), qPrintable(boxes.first()));
            // The year keeps what it holds, to be read when next opened.
            QVERIFY(!year->isExpanded());
            clickArrow(tree, year);
            QCOMPARE(said(), QStringList());
            QVERIFY(year->isExpanded());
            QCOMPARE(children(year), QStringList{QStringLiteral("一年级")});
            return;
        }
        case PlaceRoad::BatchMove: {
            openOnTheFirstClass();
            const QString classOfE1 =
                QStringLiteral("SELECT YEAR_CLASS_ID FROM QV_STUDENTS_TABLE WHERE STUDENTS_RECORD_ID = 'E1'");
            // One student moved into the second class, what comes first done as the class is picked.
            const auto moveOne = [this](const std::function<void()>& asPicked) {
                QVERIFY(m_form->Query->Locate("STUDENTS_RECORD_ID", QStringLiteral("E1")));
                ChoiceAnswer::whenChoice(2);
                WhenModal<TSelectStudentsYearClassForm>([asPicked](TSelectStudentsYearClassForm* picker) {
                    SchoolFixture::select(picker->QVTreeView, QStringLiteral("001001002"));
                    if (asPicked)
                        asPicked();
                    click(picker->Button_ok);
                });
                click(m_form->button_save);
            };
            moveOne(refuse);
            const QStringList boxes = said();
            letGo();
            QCOMPARE(boxes, QStringList{QStringLiteral("数据读取过程发生错误\n") + expected});
            QCOMPARE(value(classOfE1), QStringLiteral("001001001"));
            moveOne({});
            QCOMPARE(said(), QStringList());
            QCOMPARE(value(classOfE1), QStringLiteral("001001002"));
            return;
        }
        case PlaceRoad::Backup: {
            QTemporaryDir backups;
            OpenSettingsKey()->setValue(QStringLiteral("QVStudentsData"),
                                        QString(backups.path() + QLatin1Char('/')));
            TBackupCommands commands([] { return false; });
            refuse();
            m_messages->answer({true});
            const bool done = commands.BackupDatabase();
            const QStringList boxes = said();
            letGo();
            QVERIFY(!done);
            QCOMPARE(boxes, QStringList{QStringLiteral("数据备份失败，没有写入备份文件，数据库没有改动\r\n"
                                                       "数据库整理过程发生错误\n") +
                                        expected});
            QCOMPARE(QDir(backups.path()).entryList(QDir::Files), QStringList());
            m_messages->answer({true, false});
            QVERIFY(commands.BackupDatabase());
            QCOMPARE(QDir(backups.path()).entryList(QDir::Files).size(), 1);
            return;
        }
        case PlaceRoad::Purge: {
            // The staff purged, the students kept: the pack has the students to write anew.
            addStaff();
            m_db->grant("U01", "过时数据删除", {.Add = "是", .Browse = "是"});
            const int students = m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_TABLE");
            TDeleteDataForm form;
            form.show();
            form.RadioGroup1->Button(1)->setChecked(true);
            refuse();
            m_messages->answer({true});
            click(form.Button_ok);
            const QStringList boxes = said();
            letGo();
            // The rows went; only the pack that would make the file smaller was refused.
            QCOMPARE(boxes, QStringList{QStringLiteral(
                                            "数据成功删除，但数据库整理过程发生错误，数据库文件没有变小\n") +
                                        expected});
            QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_EMPLOYEE_TABLE"), 0);
            QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_TABLE"), students);
            return;
        }
        case PlaceRoad::Repair: {
            QTemporaryDir copies;
            TDataRebuildForm form;
            form.show();
            ChooseFolderWhenAsked(copies.path());
            QVERIFY(form.BackupData());
            m_messages->clear();
            bool listed = false;
            const WhileModal<TErrorMsgForm> tables([&listed](TErrorMsgForm* list) {
                listed = true;
                click(list->Button_Close);
            });
            const int students = m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_TABLE");
            refuse();
            form.RebuildTables();
            const QStringList boxes = said();
            letGo();
            QVERIFY2(!listed, "a table was called damaged");
            // The repair writes its fresh file beside the database and keeps no temporary file
            // of SQLite's: a full temporary folder is no reason for it to stop.
            for (const QString& box : boxes)
                QVERIFY2(!box.contains(QStringLiteral("失败")) && !box.contains(QStringLiteral("错误")),
                         qPrintable(box));
            QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_TABLE"), students);
            QCOMPARE(value("PRAGMA integrity_check"), QString("ok"));
            return;
        }
        }
    }

private Q_SLOTS:
    void initTestCase() {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
        QVApplication::SetExceptionHandler([](const std::exception& error) { HandleAppException(error); });
    }
    void init() {
        openSchool();
        grantStudents();
        // The backup asks its right as it takes the moment.
        m_db->grant("U01", "数据备份管理", {.Browse = "是"});
        addClasses();
        SchoolFixture::addStudents(*m_db);
        GCompanyName = QStringLiteral("第一中学");
        m_messages = std::make_unique<MessageRecorder>();
    }
    void cleanup() {
        closeWindows();
        m_messages.reset();
        closeSchool();
    }

    void refusalSaysWhatWasRefused_data() {
        QTest::addColumn<PlaceRefusal>("refusal");
        QTest::addColumn<PlaceRoad>("road");
        QTest::newRow("database's disk full: a save") << PlaceRefusal::DatabaseDiskFull << PlaceRoad::Save;
        QTest::newRow("temporary folder full: the backup's pack")
            << PlaceRefusal::TemporaryFolderFull << PlaceRoad::Backup;
        QTest::newRow("temporary folder full: the purge's pack")
            << PlaceRefusal::TemporaryFolderFull << PlaceRoad::Purge;
        QTest::newRow("temporary folder full: the repair")
            << PlaceRefusal::TemporaryFolderFull << PlaceRoad::Repair;
        QTest::newRow("temporary folder full: a large list")
            << PlaceRefusal::TemporaryFolderFull << PlaceRoad::List;
        QTest::newRow("temporary folder of another account: the backup's pack")
            << PlaceRefusal::TemporaryFolderOfAnotherAccount << PlaceRoad::Backup;
        QTest::newRow("temporary folder of another account: the purge's pack")
            << PlaceRefusal::TemporaryFolderOfAnotherAccount << PlaceRoad::Purge;
        QTest::newRow("temporary folder of another account: the repair")
            << PlaceRefusal::TemporaryFolderOfAnotherAccount << PlaceRoad::Repair;
        QTest::newRow("temporary folder of another account: a large list")
            << PlaceRefusal::TemporaryFolderOfAnotherAccount << PlaceRoad::List;
        QTest::newRow("immutable temporary folder: the backup's pack")
            << PlaceRefusal::TemporaryFolderImmutable << PlaceRoad::Backup;
        QTest::newRow("immutable temporary folder: a large list")
            << PlaceRefusal::TemporaryFolderImmutable << PlaceRoad::List;
        QTest::newRow("another account's folder: a save")
            << PlaceRefusal::FolderOfAnotherAccount << PlaceRoad::Save;
        QTest::newRow("immutable folder: a save") << PlaceRefusal::FolderImmutable << PlaceRoad::Save;
        QTest::newRow("folder moved while running: a save") << PlaceRefusal::FolderMoved << PlaceRoad::Save;
        QTest::newRow("damaged database: a list") << PlaceRefusal::Damaged << PlaceRoad::List;
        QTest::newRow("another copy at work: a list") << PlaceRefusal::Busy << PlaceRoad::List;
        QTest::newRow("another copy at work: a find") << PlaceRefusal::Busy << PlaceRoad::Find;
        QTest::newRow("another copy at work: the staff of a department")
            << PlaceRefusal::Busy << PlaceRoad::StaffList;
        QTest::newRow("another copy at work: the score statistics of a class")
            << PlaceRefusal::Busy << PlaceRoad::ScoreStatistics;
        QTest::newRow("another copy at work: the tree") << PlaceRefusal::Busy << PlaceRoad::Tree;
        QTest::newRow("another copy at work: a save") << PlaceRefusal::Busy << PlaceRoad::Save;
        QTest::newRow("another copy at work: a batch move") << PlaceRefusal::Busy << PlaceRoad::BatchMove;
        QTest::newRow("another copy at work: a backup") << PlaceRefusal::Busy << PlaceRoad::Backup;
        QTest::newRow("file replaced by another copy's restore: a save")
            << PlaceRefusal::Replaced << PlaceRoad::Save;
        QTest::newRow("file replaced by another copy's restore: a list")
            << PlaceRefusal::Replaced << PlaceRoad::List;
    }
    void refusalSaysWhatWasRefused() {
        QFETCH(PlaceRefusal, refusal);
        QFETCH(PlaceRoad, road);
        switch (refusal) {
        case PlaceRefusal::DatabaseDiskFull: {
            DatabaseOnSmallDisk moved(m_db->databaseFolder());
            if (QTest::currentTestFailed())
                return;
            if (!moved.disk().error().isEmpty())
                QSKIP(qPrintable(moved.disk().error()));
            return refusedThenWhole(
                refusal, road, QString(), [&moved] { QVERIFY(moved.disk().Fill()); },
                [&moved] { moved.disk().Free(); });
        }
        case PlaceRefusal::TemporaryFolderFull: {
            SmallDisk temporary(256 * 1024);
            if (!temporary.error().isEmpty())
                QSKIP(qPrintable(temporary.error()));
            addManyStudents();
            QVERIFY(temporary.Fill());
            std::optional<TemporaryFolder> full;
            return refusedThenWhole(
                refusal, road, temporary.path(), [&] { full.emplace(temporary.path()); },
                [&] { full.reset(); });
        }
        case PlaceRefusal::TemporaryFolderOfAnotherAccount: {
            // Root writes every folder.
            QV_AS_ANOTHER_ACCOUNT();
            const QTemporaryDir temporary;
            addManyStudents();
            std::optional<TemporaryFolder> refused;
            return refusedThenWhole(
                refusal, road, temporary.path(),
                [&] {
                    QFile::setPermissions(temporary.path(), QFile::ReadOwner | QFile::ExeOwner);
                    refused.emplace(temporary.path());
                },
                [&] {
                    refused.reset();
                    QFile::setPermissions(temporary.path(),
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                });
        }
        case PlaceRefusal::TemporaryFolderImmutable: {
            const QTemporaryDir temporary;
            if (const QString refused = ImmutableFolder(temporary.path()).error(); !refused.isEmpty())
                QSKIP(qPrintable(refused));
            addManyStudents();
            std::optional<ImmutableFolder> mark;
            std::optional<TemporaryFolder> refused;
            return refusedThenWhole(
                refusal, road, temporary.path(),
                [&] {
                    mark.emplace(temporary.path());
                    refused.emplace(temporary.path());
                },
                [&] {
                    refused.reset();
                    mark.reset();
                });
        }
        case PlaceRefusal::FolderOfAnotherAccount: {
            // Root writes every folder.
            QV_AS_ANOTHER_ACCOUNT();
            const QFile::Permissions was = QFile::permissions(m_db->databaseFolder());
            return refusedThenWhole(
                refusal, road, QString(),
                [&] { QFile::setPermissions(m_db->databaseFolder(), QFile::ReadOwner | QFile::ExeOwner); },
                [&] { QFile::setPermissions(m_db->databaseFolder(), was); });
        }
        case PlaceRefusal::FolderImmutable: {
            if (const QString refused = ImmutableFolder(m_db->databaseFolder()).error(); !refused.isEmpty())
                QSKIP(qPrintable(refused));
            std::optional<ImmutableFolder> mark;
            return refusedThenWhole(
                refusal, road, QString(), [&] { mark.emplace(m_db->databaseFolder()); },
                [&] { mark.reset(); });
        }
        case PlaceRefusal::FolderMoved: {
            const QString aside = m_db->databaseFolder() + QStringLiteral(".moved");
            return refusedThenWhole(
                refusal, road, QString(), [&] { QVERIFY(QDir().rename(m_db->databaseFolder(), aside)); },
                [&] { QVERIFY(QDir().rename(aside, m_db->databaseFolder())); });
        }
        case PlaceRefusal::Damaged: {
            std::optional<DamagedPage> damaged;
            return refusedThenWhole(
                refusal, road, QString(),
                [&] {
                    damaged.emplace(databaseFile(),
                                    m_db->value("SELECT rootpage FROM sqlite_master WHERE name = "
                                                "'QV_STUDENTS_TABLE'")
                                        .toLongLong(),
                                    m_db->value("PRAGMA page_size").toLongLong());
                },
                [&] { damaged.reset(); });
        }
        case PlaceRefusal::Busy: {
            std::optional<OtherCopy> other;
            return refusedThenWhole(
                refusal, road, QString(), [&] { other.emplace(databaseFile()); }, [&] { other.reset(); });
        }
        case PlaceRefusal::Replaced: {
            std::optional<ReplacedFile> restored;
            return refusedThenWhole(
                refusal, road, QString(), [&] { restored.emplace(databaseFile()); },
                [&] { restored.reset(); });
        }
        }
    }

    // The restore and the repair replace the database's file: another copy at work on it (its
    // import) is waited for, then refused, so that its work is neither lost nor half replaced.
    void replacingWaitsForAnotherCopysWork_data() {
        QTest::addColumn<Replacing>("road");
        QTest::addColumn<OtherCopy::Hold>("hold");
        QTest::newRow("restore, the database held whole") << Replacing::Restore << OtherCopy::Hold::Exclusive;
        QTest::newRow("restore, an import writing") << Replacing::Restore << OtherCopy::Hold::Importing;
        QTest::newRow("repair, the database held whole") << Replacing::Repair << OtherCopy::Hold::Exclusive;
        QTest::newRow("repair, an import writing") << Replacing::Repair << OtherCopy::Hold::Importing;
    }
    void replacingWaitsForAnotherCopysWork() {
        QFETCH(Replacing, road);
        QFETCH(OtherCopy::Hold, hold);
        const LoggedOnUser user(QStringLiteral("ADM"), QStringLiteral("管理员"), true);
        const QString archive = m_db->root() + QStringLiteral("/archive");
        QVERIFY(TQVBackupFile().Backup(m_db->databaseFolder() + QLatin1Char('/'), archive, true));
        QTemporaryDir backups;
        OpenSettingsKey()->setValue(QStringLiteral("QVStudentsData"),
                                    QString(backups.path() + QLatin1Char('/')));
        QTemporaryDir copies;
        TDataRebuildForm repair;
        if (road == Replacing::Repair) {
            repair.show();
            ChooseFolderWhenAsked(copies.path());
            QVERIFY(repair.BackupData());
            said();
        }
        TDatabase::closeAll();
        const QByteArray before = bytesOf(databaseFile());
        std::optional<OtherCopy> other;
        other.emplace(databaseFile(), hold);
        if (QTest::currentTestFailed())
            return;

        QString expected;
        if (road == Replacing::Restore) {
            TBackupCommands commands([] { return false; });
            m_messages->answer({true});
            ChooseFileWhenAsked(archive);
            QVERIFY(!commands.RestoreDatabase());
            expected = QStringLiteral("备份的数据库文件恢复失败\r\n备份文件：") +
                       QDir::toNativeSeparators(archive) + QStringLiteral("\r\n数据库没有改动。\n") +
                       words(PlaceRefusal::Busy);
        } else {
            bool listed = false;
            const WhileModal<TErrorMsgForm> tables([&listed](TErrorMsgForm* list) {
                listed = true;
                click(list->Button_Close);
            });
            repair.RebuildTables();
            QVERIFY2(!listed, "a table was called damaged");
            expected = QStringLiteral("数据库修复失败，数据库没有改动\r\n") + words(PlaceRefusal::Busy);
        }
        QCOMPARE(said(), QStringList{expected});
        QVERIFY(bytesOf(databaseFile()) == before);
        // The other copy's import is stored in the database the program goes on with.
        QCOMPARE(other->Commit(hold), QString());
        other.reset();
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_TABLE WHERE STUDENTS_RECORD_ID = 'IMP1'"), 1);
        QVERIFY(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_TABLE WHERE STUDENTS_NAME = '王五'") == 1);
    }
};

QV_TEST_QVAPP_MAIN(TestRefusedPlaces)

#include "tst_refusedplaces.moc"
