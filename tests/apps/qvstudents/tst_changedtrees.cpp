#include "platform/db/TDatabase.h"
#include "platform/db/TTransaction.h"
#include "records/kinds/KindDelete.h"
#include "staff/DeptFormUnit.h"
#include "students/EditStudentsFormUnit.h"
#include "students/StudentsBatch.h"
#include "students/StudentsFormUnit.h"
#include "students/YearClassFormUnit.h"
#include "students/profiles/StudentsKinds.h"
#include "tests/apps/qvstudents/ListWindowsFixture.h"
#include "tests/staff/DeptFixture.h"
#include "tests/students/StudentsFixture.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestInput.h"
#include "tests/support/TestMain.h"
#include "tests/support/WhenModal.h"

#include <QAction>
#include <QPointer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <memory>

// A window reads its tree (the school years, grades and classes; the departments), another copy
// of the program changes a node meanwhile (a node added under it, a student or member of staff
// moved into it, the node itself deleted, or deleted and its code given to a node of its own),
// and then the window deletes the node, renames it, or adds a node or a student under it: the
// write goes by what the table holds, not by the tree the window read. A delete that would take
// more than the office was asked about, a node gone or another now, and an add under a parent
// gone or another, are refused with a word that says so, the tables stay as the other copy left
// them, and the tree shows what the table holds; an add under a parent that still stands is
// written.

using namespace TestInput;

namespace changed_trees {

enum class Tree { Classes, Departments };
enum class Change { ChildAdded, MemberMovedIn, NodeDeleted, CodeGivenAgain };
enum class Write { Delete, AddUnder, Rename, AddMember };

// What the windows say of a node gone, and of a node whose code the other copy gave to its own.
const QString classGone = QStringLiteral("该学年班级(节点)已被其它用户删除或在其它窗口被删除");
const QString classAnother = QStringLiteral("该学年班级(节点)已被其它用户修改，现名为“别的”，本次操作未执行");
const QString departmentGone = QStringLiteral("该部门已被其它用户删除或在其它窗口被删除");
const QString departmentAnother = QStringLiteral("该部门已被其它用户修改，现名为“别的”，本次操作未执行");

} // namespace changed_trees

Q_DECLARE_METATYPE(changed_trees::Tree)
Q_DECLARE_METATYPE(changed_trees::Change)
Q_DECLARE_METATYPE(changed_trees::Write)

namespace changed_trees {

class TestChangedTrees : public QObject, ListWindowsFixture::ListWindowsTest {
    Q_OBJECT

    std::unique_ptr<MessageRecorder> m_messages;
    QPointer<TDeptForm> m_departments;

    // Every row of the trees and of what is placed in their nodes.
    QStringList stored() const {
        QStringList rows;
        for (const char* table :
             {"QV_YEAR_CLASS_TABLE", "QV_STUDENTS_TABLE", "SYS_COMPANY_TABLE", "QV_EMPLOYEE_TABLE"}) {
            QSqlQuery all = m_db->database().exec(QStringLiteral("SELECT * FROM ") + QLatin1String(table));
            while (all.next()) {
                QStringList row;
                for (int i = 0; i < all.record().count(); ++i)
                    row << all.value(i).toString();
                rows << QLatin1String(table) + QLatin1Char(':') + row.join(QLatin1Char('|'));
            }
        }
        rows.sort();
        return rows;
    }

    // The other copy's change of the node, in a transaction of its own as its window writes it.
    void otherCopy(Tree tree, Change change, const QString& node) {
        TDatabase& database = m_db->database();
        TTransaction transaction(database);
        const bool classes = tree == Tree::Classes;
        switch (change) {
        case Change::ChildAdded:
            database.exec(
                QStringLiteral("INSERT INTO %1 (%2, PRIOR_ID, %3, ORDER_ID) VALUES (?, ?, '新增', 9)")
                    .arg(QLatin1String(classes ? "QV_YEAR_CLASS_TABLE" : "SYS_COMPANY_TABLE"),
                         QLatin1String(classes ? "YEAR_CLASS_ID" : "COMPANY_ID"),
                         QLatin1String(classes ? "YEAR_CLASS_NAME" : "COMPANY_NAME")),
                QVariantList{QString(node + QStringLiteral("009")), node});
            break;
        case Change::MemberMovedIn:
            if (classes)
                QVERIFY(MoveStudents(database, {QStringLiteral("E1")}, node).isEmpty());
            else
                database.exec(
                    QStringLiteral(
                        "UPDATE QV_EMPLOYEE_TABLE SET COMPANY_ID = ? WHERE EMPLOYEE_RECORD_ID = 'E01'"),
                    QVariantList{node});
            break;
        case Change::NodeDeleted:
        case Change::CodeGivenAgain:
            if (classes) {
                QStringList files;
                DeleteRecord(database, YearClassKind, node, files);
            } else {
                database.exec(QStringLiteral("DELETE FROM SYS_COMPANY_TABLE WHERE COMPANY_ID = ?"),
                              QVariantList{node});
            }
            // The other copy's new node under the same parent is given the freed code.
            if (change == Change::CodeGivenAgain)
                database.exec(
                    QStringLiteral("INSERT INTO %1 (%2, PRIOR_ID, %3, ORDER_ID) VALUES (?, ?, '别的', 9)")
                        .arg(QLatin1String(classes ? "QV_YEAR_CLASS_TABLE" : "SYS_COMPANY_TABLE"),
                             QLatin1String(classes ? "YEAR_CLASS_ID" : "COMPANY_ID"),
                             QLatin1String(classes ? "YEAR_CLASS_NAME" : "COMPANY_NAME")),
                    QVariantList{node, node.size() > 3 ? node.chopped(3) : QStringLiteral("G001")});
            break;
        }
        transaction.commit();
    }

    // The window on its tree, the node selected, and its write with the other copy's change
    // made meanwhile: a delete's while its question stands, an add's once the new node is begun.
    // Sets `before` to the rows just after the change.
    void writeAfter(Tree tree, Change change, Write write, const QString& node, QStringList& before) {
        const auto meanwhile = [&] {
            otherCopy(tree, change, node);
            before = stored();
        };
        if (tree == Tree::Classes) {
            open();
            select(node);
            if (write == Write::Delete) {
                m_messages->whenAsked(meanwhile);
                m_messages->answer({true});
                part<QAction>(m_form.get(), "MenuItem3")->trigger();
                return;
            }
            if (write == Write::AddMember) {
                StudentsFixture::whenEditor([&](TEditStudentsForm* editor) {
                    meanwhile();
                    editor->QVDBEdit41->setFocus();
                    typeText(editor->QVDBEdit41, QStringLiteral("00009"));
                    editor->QVDBEdit5->setFocus();
                    typeText(editor->QVDBEdit5, QStringLiteral("加生"));
                    click(editor->button_save);
                    if (editor->ShowDataSet->Editing())
                        click(editor->button_cancel);
                    click(editor->button_close);
                });
                click(m_form->button_add);
                return;
            }
            WhenModal<TYearClassForm>([&](TYearClassForm* editor) {
                meanwhile();
                editor->QVDBEdit2->setFocus();
                typeText(editor->QVDBEdit2, QStringLiteral("加班"));
                click(editor->button_save);
                if (editor->QyYearClass->Editing())
                    click(editor->button_cancel);
                click(editor->button_close);
            });
            part<QAction>(m_form.get(), "MenuItem1")->trigger();
            return;
        }
        m_departments = DeptFixture::openDepartmentWindow(m_main.get());
        DeptFixture::select(m_departments->QVTreeView, node);
        if (write == Write::Delete) {
            m_messages->whenAsked(meanwhile);
            m_messages->answer({true});
            click(m_departments->button_delete);
            return;
        }
        click(m_departments->button_add);
        meanwhile();
        typeText(m_departments->QVDBEdit1, QStringLiteral("加组"));
        click(m_departments->button_save);
    }

    // The window on its tree, the node selected, the other copy's change made, and the write
    // the office then asks for on the node as the tree shows it.
    void writeOnAStaleTree(Tree tree, Change change, Write write, const QString& node, QStringList& before) {
        const auto typeAndSave = [](QWidget* edit, QAbstractButton* save) {
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            typeText(edit, QStringLiteral("加的"));
            click(save);
        };
        if (tree == Tree::Classes) {
            open();
            select(node);
            otherCopy(tree, change, node);
            before = stored();
            const auto answer = [&](TYearClassForm* editor) {
                typeAndSave(editor->QVDBEdit2, editor->button_save);
                if (editor->QyYearClass->Editing())
                    click(editor->button_cancel);
                click(editor->button_close);
            };
            switch (write) {
            case Write::Delete:
                m_messages->answer({true});
                part<QAction>(m_form.get(), "MenuItem3")->trigger();
                return;
            case Write::Rename:
            case Write::AddUnder:
                WhenModal<TYearClassForm>(answer);
                part<QAction>(m_form.get(), write == Write::Rename ? "MenuItem2" : "MenuItem1")->trigger();
                return;
            case Write::AddMember:
                StudentsFixture::whenEditor([&](TEditStudentsForm* editor) {
                    editor->QVDBEdit41->setFocus();
                    typeText(editor->QVDBEdit41, QStringLiteral("00009"));
                    typeAndSave(editor->QVDBEdit5, editor->button_save);
                    if (editor->ShowDataSet->Editing())
                        click(editor->button_cancel);
                    click(editor->button_close);
                });
                click(m_form->button_add);
                return;
            }
        }
        m_departments = DeptFixture::openDepartmentWindow(m_main.get());
        DeptFixture::select(m_departments->QVTreeView, node);
        otherCopy(tree, change, node);
        before = stored();
        switch (write) {
        case Write::Delete:
            m_messages->answer({true});
            click(m_departments->button_delete);
            return;
        case Write::Rename:
        case Write::AddUnder:
            click(write == Write::Rename ? m_departments->button_edit : m_departments->button_add);
            if (m_departments->Query->Editing())
                typeAndSave(m_departments->QVDBEdit1, m_departments->button_save);
            return;
        case Write::AddMember:
            QFAIL("the department window adds no member of staff");
        }
    }

    QStringList said() const {
        QStringList texts;
        for (const MessageRecorder::Message& message : m_messages->messages())
            if (message.kind != TMessageKind::DeleteQuestion && message.kind != TMessageKind::Question)
                texts << message.text;
        return texts;
    }

    TQVTreeView* treeOf(Tree tree) const {
        return tree == Tree::Classes ? m_form->Tree() : m_departments->QVTreeView;
    }

private Q_SLOTS:
    void init() {
        openSchool();
        m_messages = std::make_unique<MessageRecorder>();
        addClasses();
        SchoolFixture::addStudents(*m_db);
        grantStudents();
        // An empty grade and an empty class besides.
        m_db->exec(
            "INSERT INTO QV_YEAR_CLASS_TABLE (YEAR_CLASS_ID, PRIOR_ID, YEAR_CLASS_NAME, ORDER_ID) VALUES "
            "('001002', '001', '二年级', 2), ('001001003', '001001', '三班', 3)");
        addStaff();
        // 后勤处, with no department under it and no member of staff.
        m_db->exec("INSERT INTO SYS_COMPANY_TABLE (COMPANY_ID, PRIOR_ID, COMPANY_NAME, ORDER_ID) VALUES "
                   "('004', 'G001', '后勤处', 4)");
        DeptFixture::grantDepartments(*m_db);
    }
    void cleanup() {
        if (m_departments && m_departments->Query->Editing())
            m_departments->Query->CancelRecord();
        delete m_departments.data();
        closeWindows();
        m_messages.reset();
        closeSchool();
    }

    void writtenByWhatTheTableHolds_data() {
        QTest::addColumn<Tree>("tree");
        QTest::addColumn<Change>("change");
        QTest::addColumn<Write>("write");
        QTest::addColumn<QString>("node");
        // The refusal, or empty where the write is made.
        QTest::addColumn<QString>("word");
        const QString classChanged =
            QStringLiteral("该学年班级(节点)的下级学年班级(节点)或学生资料已被其它用户修改，不能删除");
        const QString classParentGone =
            QStringLiteral("上级学年班级(节点)已被其它用户删除或在其它窗口被删除，不能保存");
        const QString departmentChanged =
            QStringLiteral("该部门的下级部门或教师资料已被其它用户修改，不能删除");
        const QString departmentParentGone =
            QStringLiteral("上级部门已被其它用户删除或在其它窗口被删除，不能保存");

        QTest::newRow("empty grade deleted, a class added under it")
            << Tree::Classes << Change::ChildAdded << Write::Delete << "001002" << classChanged;
        QTest::newRow("empty class deleted, a student moved into it")
            << Tree::Classes << Change::MemberMovedIn << Write::Delete << "001001003" << classChanged;
        QTest::newRow("empty class deleted, the class deleted")
            << Tree::Classes << Change::NodeDeleted << Write::Delete << "001001003" << classGone;
        QTest::newRow("empty class deleted, its code given again")
            << Tree::Classes << Change::CodeGivenAgain << Write::Delete << "001001003" << classAnother;
        QTest::newRow("class added under the grade, another class added")
            << Tree::Classes << Change::ChildAdded << Write::AddUnder << "001002" << QString();
        QTest::newRow("class added under the grade, the grade deleted")
            << Tree::Classes << Change::NodeDeleted << Write::AddUnder << "001002" << classParentGone;
        QTest::newRow("class added under the grade, its code given again")
            << Tree::Classes << Change::CodeGivenAgain << Write::AddUnder << "001002" << classAnother;
        QTest::newRow("student added to the class, its code given again")
            << Tree::Classes << Change::CodeGivenAgain << Write::AddMember << "001001003" << classAnother;

        QTest::newRow("empty department deleted, a department added under it")
            << Tree::Departments << Change::ChildAdded << Write::Delete << "004" << departmentChanged;
        QTest::newRow("empty department deleted, a member moved into it")
            << Tree::Departments << Change::MemberMovedIn << Write::Delete << "004" << departmentChanged;
        QTest::newRow("empty department deleted, the department deleted")
            << Tree::Departments << Change::NodeDeleted << Write::Delete << "004" << departmentGone;
        QTest::newRow("empty department deleted, its code given again")
            << Tree::Departments << Change::CodeGivenAgain << Write::Delete << "004" << departmentAnother;
        QTest::newRow("department added under it, another added")
            << Tree::Departments << Change::ChildAdded << Write::AddUnder << "004" << QString();
        QTest::newRow("department added under it, a member moved into it")
            << Tree::Departments << Change::MemberMovedIn << Write::AddUnder << "004" << QString();
        QTest::newRow("department added under it, the department deleted")
            << Tree::Departments << Change::NodeDeleted << Write::AddUnder << "004" << departmentParentGone;
        QTest::newRow("department added under it, its code given again")
            << Tree::Departments << Change::CodeGivenAgain << Write::AddUnder << "004" << departmentAnother;
    }
    void writtenByWhatTheTableHolds() {
        QFETCH(Tree, tree);
        QFETCH(Change, change);
        QFETCH(Write, write);
        QFETCH(QString, node);
        QFETCH(QString, word);
        QStringList before;
        writeAfter(tree, change, write, node, before);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!before.isEmpty());
        if (!word.isEmpty()) {
            QCOMPARE(said(), QStringList{word});
            QCOMPARE(stored(), before);
            return;
        }
        QVERIFY2(said().isEmpty(), qPrintable(said().join('\n')));
        // The new node beside the other copy's, under the node.
        const bool classes = tree == Tree::Classes;
        QCOMPARE(m_db->count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PRIOR_ID = '%2' AND %3 = '%4'")
                                 .arg(QLatin1String(classes ? "QV_YEAR_CLASS_TABLE" : "SYS_COMPANY_TABLE"),
                                      node, QLatin1String(classes ? "YEAR_CLASS_NAME" : "COMPANY_NAME"),
                                      classes ? QStringLiteral("加班") : QStringLiteral("加组"))),
                 1);
        QCOMPARE(stored().size(), before.size() + 1);
    }

    // The tree still shows the node as it read it; the other copy deleted it, or deleted it and
    // gave its code to a node of its own. A write to the node as the tree shows it writes
    // nothing, says why, and the tree then shows what the table holds.
    void writtenOnlyToTheNodeShown_data() {
        QTest::addColumn<Tree>("tree");
        QTest::addColumn<Change>("change");
        QTest::addColumn<Write>("write");
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("word");

        QTest::newRow("class deleted, its code given again")
            << Tree::Classes << Change::CodeGivenAgain << Write::Delete << "001001003" << classAnother;
        QTest::newRow("class renamed, its code given again")
            << Tree::Classes << Change::CodeGivenAgain << Write::Rename << "001001003" << classAnother;
        QTest::newRow("class renamed, the class deleted")
            << Tree::Classes << Change::NodeDeleted << Write::Rename << "001001003" << classGone;
        QTest::newRow("student added to the class, its code given again")
            << Tree::Classes << Change::CodeGivenAgain << Write::AddMember << "001001003" << classAnother;
        QTest::newRow("class added under the grade, its code given again")
            << Tree::Classes << Change::CodeGivenAgain << Write::AddUnder << "001002" << classAnother;

        QTest::newRow("department deleted, its code given again")
            << Tree::Departments << Change::CodeGivenAgain << Write::Delete << "004" << departmentAnother;
        QTest::newRow("department deleted, the department deleted")
            << Tree::Departments << Change::NodeDeleted << Write::Delete << "004" << departmentGone;
        QTest::newRow("department renamed, the department deleted")
            << Tree::Departments << Change::NodeDeleted << Write::Rename << "004" << departmentGone;
        QTest::newRow("department added under it, its code given again")
            << Tree::Departments << Change::CodeGivenAgain << Write::AddUnder << "004" << departmentAnother;
    }
    void writtenOnlyToTheNodeShown() {
        QFETCH(Tree, tree);
        QFETCH(Change, change);
        QFETCH(Write, write);
        QFETCH(QString, node);
        QFETCH(QString, word);
        QStringList before;
        writeOnAStaleTree(tree, change, write, node, before);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(said(), QStringList{word});
        QCOMPARE(stored(), before);
        const QTreeWidgetItem* shown = treeOf(tree)->FindNodeByKey(node);
        if (change == Change::NodeDeleted)
            QVERIFY(!shown);
        else
            QCOMPARE(shown ? shown->text(0) : QString(), QStringLiteral("别的"));
    }

    // A child the other copy deleted is refused as gone; the tree drops it, and the parent,
    // empty in the table, is then deleted.
    void parentDeletedAfterAGoneChild_data() {
        QTest::addColumn<Tree>("tree");
        QTest::addColumn<QString>("parent");
        QTest::newRow("grade") << Tree::Classes << "001002";
        QTest::newRow("department") << Tree::Departments << "004";
    }
    void parentDeletedAfterAGoneChild() {
        QFETCH(Tree, tree);
        QFETCH(QString, parent);
        const QString child = parent + QStringLiteral("001");
        const bool classes = tree == Tree::Classes;
        m_db->exec(QStringLiteral("INSERT INTO %1 (%2, PRIOR_ID, %3, ORDER_ID) VALUES ('%4', '%5', '甲', 1)")
                       .arg(QLatin1String(classes ? "QV_YEAR_CLASS_TABLE" : "SYS_COMPANY_TABLE"),
                            QLatin1String(classes ? "YEAR_CLASS_ID" : "COMPANY_ID"),
                            QLatin1String(classes ? "YEAR_CLASS_NAME" : "COMPANY_NAME"), child, parent));
        QStringList before;
        writeAfter(tree, Change::NodeDeleted, Write::Delete, child, before);
        const auto deleteParent = [&] {
            m_messages->answer({true});
            if (classes) {
                select(parent);
                part<QAction>(m_form.get(), "MenuItem3")->trigger();
            } else {
                DeptFixture::select(m_departments->QVTreeView, parent);
                click(m_departments->button_delete);
            }
        };
        deleteParent();
        QCOMPARE(said().size(), 1);
        QVERIFY(!treeOf(tree)->FindNodeByKey(child));
        QVERIFY(!treeOf(tree)->FindNodeByKey(parent));
        QCOMPARE(m_db->count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 LIKE '%3%'")
                                 .arg(QLatin1String(classes ? "QV_YEAR_CLASS_TABLE" : "SYS_COMPANY_TABLE"),
                                      QLatin1String(classes ? "YEAR_CLASS_ID" : "COMPANY_ID"), parent)),
                 0);
    }

    // Both copies rename 三班 to 四班: this copy is told the other's rename, not that the name is
    // another class's, and the tree shows the name stored.
    void renamedToTheSameNameByBoth() {
        open();
        select(QStringLiteral("001001003"));
        QStringList before;
        WhenModal<TYearClassForm>([&](TYearClassForm* editor) {
            m_db->exec(
                "UPDATE QV_YEAR_CLASS_TABLE SET YEAR_CLASS_NAME = '四班' WHERE YEAR_CLASS_ID = '001001003'");
            before = stored();
            editor->QVDBEdit2->setFocus();
            QTest::keyClick(editor->QVDBEdit2, Qt::Key_A, Qt::ControlModifier);
            typeText(editor->QVDBEdit2, QStringLiteral("四班"));
            click(editor->button_save);
            if (editor->QyYearClass->Editing())
                click(editor->button_cancel);
            click(editor->button_close);
        });
        part<QAction>(m_form.get(), "MenuItem2")->trigger();
        QCOMPARE(said(), QStringList{QStringLiteral(
                             "该学年班级(节点)已被其它用户修改，现名为“四班”，本次操作未执行")});
        QCOMPARE(stored(), before);
        QCOMPARE(m_form->Tree()->FindNodeByKey(QStringLiteral("001001003"))->text(0), QStringLiteral("四班"));
    }
};

} // namespace changed_trees

QV_TEST_QVAPP_MAIN(changed_trees::TestChangedTrees)
#include "tst_changedtrees.moc"
