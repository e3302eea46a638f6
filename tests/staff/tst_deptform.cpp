#include "staff/DeptFormUnit.h"
#include "tests/support/TestMain.h"

#include "framework/QVApplication.h"
#include "framework/QVEditUnit.h"
#include "framework/QVGlobal.h"
#include "framework/QVQueryUnit.h"
#include "framework/QVTreeView.h"
#include "platform/db/TField.h"
#include "tests/staff/DeptFixture.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestInput.h"
#include "windowkit/forms/QVChildUnit.h"
#include "windowkit/forms/QVProductTitle.h"

#include <QDir>
#include <QGroupBox>
#include <QIcon>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QToolButton>
#include <QTreeWidgetItemIterator>

// The department window as the school's clerk works it: the codes and order numbers of new
// departments at every level and the refusals of a fifth level and of a full level, the order
// of the delete refusals, editing a department and the school, and the tree held still while a
// row is edited.

using namespace DeptFixture;
using namespace TestInput;

class TestDeptForm : public QObject, public SchoolTest {
    Q_OBJECT

    QPointer<TDeptForm> m_form;

    TDeptForm* open() {
        m_form = openDepartmentWindow(m_main.get());
        return m_form;
    }
    QString value(const QString& column, const QString& key) const {
        return m_db->value("SELECT " + column + " FROM SYS_COMPANY_TABLE WHERE COMPANY_ID = '" + key + "'")
            .toString();
    }
    // Types a new text into the box over what it holds, as a person who rubs the old one out.
    static void retype(TQVDBEdit* box, const QString& text) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_End);
        for (qsizetype i = box->text().size(); i > 0; --i)
            QTest::keyClick(box, Qt::Key_Backspace);
        typeText(box, text);
    }

private Q_SLOTS:
    void init() { openSchool(); }
    void cleanup() {
        if (m_form && m_form->Query->Editing())
            m_form->Query->CancelRecord();
        delete m_form.data();
        closeSchool();
    }

    // The window opens on the school: the root selected and named after the school, its record
    // in the school panel, the first level in the order of the order numbers.
    void opensOnTheSchool() {
        m_db->exec("UPDATE SYS_COMPANY_TABLE SET ORDER_ID = 5 WHERE COMPANY_ID = '002'");
        TDeptForm* form = open();
        QCOMPARE(form->windowTitle(), QStringLiteral("公司部门资料录入编辑窗口"));
        QTreeWidgetItem* root = form->QVTreeView->topLevelItem(0);
        QCOMPARE(form->QVTreeView->currentItem(), root);
        QCOMPARE(root->text(0), QStringLiteral("第一中学"));
        QCOMPARE(childTexts(root), (QStringList{"教务处", "政教处", "总务处"}));
        QVERIFY(form->Panel5->isVisible());
        QVERIFY(!form->Panel4->isVisible());
        QCOMPARE(form->QVDBEdit4->text(), QStringLiteral("第一中学"));
        QVERIFY(!form->button_find->isVisible());

        select(form->QVTreeView, "001002");
        QVERIFY(form->Panel4->isVisible());
        QCOMPARE(form->QVDBEdit1->text(), QStringLiteral("数学组"));
        QCOMPARE(form->QVDBEdit3->text(), QStringLiteral("2"));
    }

    void unnamedSchoolRoot() {
        GCompanyName.clear();
        QCOMPARE(open()->QVTreeView->topLevelItem(0)->text(0), QStringLiteral("公司名称"));
    }

    // A new department's code is its parent's followed by one more than the highest three
    // digits among the parent's children; its order number one more than theirs.
    void newDepartmentCodes_data() {
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("order");
        QTest::newRow("later at level 1") << ""
                                          << "G001"
                                          << "004" << 4;
        QTest::newRow("first at level 2") << ""
                                          << "002"
                                          << "002001" << 1;
        QTest::newRow("later at level 2") << ""
                                          << "001"
                                          << "001003" << 3;
        QTest::newRow("after a gap at level 2")
            << "INSERT INTO SYS_COMPANY_TABLE (COMPANY_ID, PRIOR_ID, COMPANY_NAME, ORDER_ID) VALUES "
               "('001007', '001', '音乐组', 9)"
            << "001"
            << "001008" << 10;
        QTest::newRow("first at level 3") << ""
                                          << "001002"
                                          << "001002001" << 1;
        QTest::newRow("later at level 3") << ""
                                          << "001001"
                                          << "001001002" << 2;
        QTest::newRow("first at level 4")
            << "INSERT INTO SYS_COMPANY_TABLE (COMPANY_ID, PRIOR_ID, COMPANY_NAME, ORDER_ID) VALUES "
               "('001002001', '001002', '初一数学', 1)"
            << "001002001"
            << "001002001001" << 1;
        QTest::newRow("later at level 4") << ""
                                          << "001001001"
                                          << "001001001002" << 2;
        // Members of staff who still name a code no department holds (written into a department
        // deleted meanwhile, or into one below it) keep that code from being given again; the
        // school's own members and the members of other parents change nothing.
        QTest::newRow("past a code a member still names at level 1")
            << "INSERT INTO QV_EMPLOYEE_TABLE (EMPLOYEE_RECORD_ID, EMPLOYEE_ID, EMPLOYEE_NAME, COMPANY_ID, "
               "EMPLOYEE_TYPE) VALUES ('E8', 'T08', '周八', '005', '离职教师'), "
               "('E9', 'T09', '吴九', 'G001', '在职教师')"
            << "G001"
            << "006" << 4;
        QTest::newRow("past a member below a deleted department")
            << "INSERT INTO QV_EMPLOYEE_TABLE (EMPLOYEE_RECORD_ID, EMPLOYEE_ID, EMPLOYEE_NAME, COMPANY_ID, "
               "EMPLOYEE_TYPE) VALUES ('E8', 'T08', '周八', '001004002', '在职教师')"
            << "001"
            << "001005" << 3;
        QTest::newRow("past a code a member names, a code of letters beside it")
            << "INSERT INTO QV_EMPLOYEE_TABLE (EMPLOYEE_RECORD_ID, EMPLOYEE_ID, EMPLOYEE_NAME, COMPANY_ID, "
               "EMPLOYEE_TYPE) VALUES ('E8', 'T08', '周八', '001003', '离职教师'), "
               "('E9', 'T09', '吴九', '0010a1', '在职教师')"
            << "001"
            << "001004" << 3;
        QTest::newRow("a member of another parent")
            << "INSERT INTO QV_EMPLOYEE_TABLE (EMPLOYEE_RECORD_ID, EMPLOYEE_ID, EMPLOYEE_NAME, COMPANY_ID, "
               "EMPLOYEE_TYPE) VALUES ('E8', 'T08', '周八', '002007', '在职教师')"
            << "001"
            << "001003" << 3;
    }
    void newDepartmentCodes() {
        QFETCH(QString, extra);
        QFETCH(QString, parent);
        QFETCH(QString, code);
        QFETCH(int, order);
        if (!extra.isEmpty())
            m_db->exec(extra);
        MessageRecorder messages;
        TDeptForm* form = open();
        select(form->QVTreeView, parent);
        press(form, Qt::Key_F5);
        QCOMPARE(form->Query->State(), TDataSetState::dsInsert);
        QVERIFY(form->Panel6->isEnabled() == false);
        QCOMPARE(QApplication::focusWidget(), form->QVDBEdit1);
        typeText(form->QVDBEdit1, QStringLiteral("新部门"));
        press(form, Qt::Key_F8);
        QCOMPARE(messages.texts(), QStringList());
        QVERIFY(form->Query->Done);

        QCOMPARE(value("COMPANY_NAME", code), QStringLiteral("新部门"));
        QCOMPARE(value("PRIOR_ID", code), parent);
        QCOMPARE(value("ORDER_ID", code).toInt(), order);
        QCOMPARE(value("CREATE_NAME", code), QStringLiteral("教务员"));
        QCOMPARE(value("CREATE_DATE", code), QStringLiteral("2026-03-02"));
        // The parent stays current with its own record shown; the new node stands under it.
        QCOMPARE(form->CurrentKey, parent);
        QCOMPARE(form->Query->FieldByName("COMPANY_ID")->AsString(), parent);
        QVERIFY(form->Panel6->isEnabled());
        QTreeWidgetItem* added = node(form->QVTreeView, code);
        QVERIFY(added);
        QCOMPARE(added->text(0), QStringLiteral("新部门"));
        QCOMPARE(form->QVTreeView->GetNodeKey(added->parent()), parent);
    }

    // Every row of the tree carries its picture from the start, a new department's too (a page,
    // for it has none below it, under the open folder of its parent), and every row is as tall as
    // the others.
    void everyRowCarriesItsPicture_data() {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<bool>("openFirst");
        QTest::newRow("as the window opens") << "" << false;
        QTest::newRow("a department under the school") << "G001" << false;
        QTest::newRow("the first under a department") << "002" << false;
        QTest::newRow("one more under an open department") << "001" << true;
    }
    void everyRowCarriesItsPicture() {
        QFETCH(QString, parent);
        QFETCH(bool, openFirst);
        MessageRecorder messages;
        TDeptForm* form = open();
        TQVTreeView* tree = form->QVTreeView;
        QTreeWidgetItem* added = nullptr;
        if (!parent.isEmpty()) {
            select(tree, parent);
            tree->currentItem()->setExpanded(openFirst || tree->currentItem()->isExpanded());
            press(form, Qt::Key_F5);
            typeText(form->QVDBEdit1, QStringLiteral("新部门"));
            press(form, Qt::Key_F8);
            QCOMPARE(messages.texts(), QStringList());
            const QString code = m_db->value("SELECT COMPANY_ID FROM SYS_COMPANY_TABLE WHERE COMPANY_NAME = "
                                             "'新部门'")
                                     .toString();
            added = tree->FindNodeByKey(code);
            QVERIFY2(added, qPrintable(code));
        }
        QStringList bare;
        QSet<int> heights;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            const QRect row = tree->visualItemRect(*it);
            if (row.isEmpty())
                continue;
            if ((*it)->data(0, Qt::DecorationRole).value<QIcon>().isNull())
                bare << (*it)->text(0);
            heights << row.height();
        }
        tree->grab().save(TestFiles::picturePath("qvstudents-department-tree.png"));
        QCOMPARE(bare, QStringList());
        QCOMPARE(heights.size(), 1);
        if (added) {
            QCOMPARE(tree->ImageIndex(added), 2);
            QCOMPARE(tree->ImageIndex(added->parent()), 1);
        }
    }

    // No new department without a node to put it under, below the fourth level, or where the
    // parent's three digits are all used: the counter never starts again at 000.
    void newDepartmentRefused_data() {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("staffCode");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("no node") << ""
                                 << ""
                                 << "" << QStringList{"必须选择一个节点"};
        QTest::newRow("below the fourth level") << "001001001001"
                                                << ""
                                                << "" << QStringList{"部门只能有四级"};
        QTest::newRow("a full first level")
            << "G001"
            << ""
            << "" << QStringList{"第一中学下的第1级部门编号已经用完，不能再增加新的编号", "数据插入错误"};
        QTest::newRow("a full second level")
            << "002"
            << "002"
            << "" << QStringList{"总务处下的第2级部门编号已经用完，不能再增加新的编号", "数据插入错误"};
        QTest::newRow("the last code of a level named by a member")
            << "002"
            << ""
            << "002999" << QStringList{"总务处下的第2级部门编号已经用完，不能再增加新的编号", "数据插入错误"};
    }
    void newDepartmentRefused() {
        QFETCH(QString, parent);
        QFETCH(QString, full);
        QFETCH(QString, staffCode);
        QFETCH(QStringList, messages);
        if (!staffCode.isEmpty())
            m_db->exec("INSERT INTO QV_EMPLOYEE_TABLE (EMPLOYEE_RECORD_ID, EMPLOYEE_ID, EMPLOYEE_NAME, "
                       "COMPANY_ID, EMPLOYEE_TYPE) VALUES ('E8', 'T08', '周八', '" +
                       staffCode + "', '在职教师')");
        if (QTest::currentDataTag() == QByteArray("a full first level"))
            m_db->exec("WITH RECURSIVE n(i) AS (SELECT 4 UNION ALL SELECT i + 1 FROM n WHERE i < 999) "
                       "INSERT INTO SYS_COMPANY_TABLE (COMPANY_ID, PRIOR_ID, COMPANY_NAME, ORDER_ID) "
                       "SELECT printf('%03d', i), 'G001', '部门' || i, i FROM n");
        if (!full.isEmpty())
            m_db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 999) "
                       "INSERT INTO SYS_COMPANY_TABLE (COMPANY_ID, PRIOR_ID, COMPANY_NAME, ORDER_ID) "
                       "SELECT '" +
                       full + "' || printf('%03d', i), '" + full + "', '小组' || i, i FROM n");
        const int rows = m_db->count("SELECT COUNT(*) FROM SYS_COMPANY_TABLE");
        TDeptForm* form = open();
        if (parent.isEmpty())
            form->QVTreeView->setCurrentItem(nullptr);
        else
            select(form->QVTreeView, parent);
        MessageRecorder recorder;
        press(form, Qt::Key_F5);
        QCOMPARE(recorder.texts(), messages);
        QVERIFY(!form->Query->Editing());
        QVERIFY(form->Panel6->isEnabled());
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_COMPANY_TABLE"), rows);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_COMPANY_TABLE WHERE COMPANY_ID LIKE '%000'"), 0);
    }

    // Refusals come in this order: the root, sub-departments (read or not yet read), staff; only
    // then the question, and a Yes deletes the row and its node.
    void deleteRefusalsInOrder_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("openIt");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("the root") << "G001" << false << true << QStringList{"根节点不能删除"} << false;
        QTest::newRow("sub-departments shown, a teacher who left")
            << "001" << true << true << QStringList{"请先删除该部门的下级部门"} << false;
        QTest::newRow("sub-departments not read yet")
            << "001001001" << false << true << QStringList{"请先删除该部门的下级部门"} << false;
        QTest::newRow("a teacher works there")
            << "003" << false << true << QStringList{"教师数据库中有对该记录的引用,记录不能删除"} << false;
        QTest::newRow("the question answered No")
            << "002" << false << false << QStringList{"请确认是否删除 ?"} << false;
        QTest::newRow("deleted after the question")
            << "002" << false << true << QStringList{"请确认是否删除 ?"} << true;
        QTest::newRow("a level-4 department")
            << "001001001001" << false << true << QStringList{"请确认是否删除 ?"} << true;
    }
    void deleteRefusalsInOrder() {
        QFETCH(QString, key);
        QFETCH(bool, openIt);
        QFETCH(bool, yes);
        QFETCH(QStringList, messages);
        QFETCH(bool, deleted);
        if (key == QLatin1String("001001001001"))
            m_db->exec("DELETE FROM QV_EMPLOYEE_TABLE WHERE COMPANY_ID = '001001001001'");
        TDeptForm* form = open();
        select(form->QVTreeView, key);
        if (openIt)
            form->QVTreeView->currentItem()->setExpanded(true);
        MessageRecorder recorder;
        recorder.answer({yes});
        press(form, Qt::Key_F7);
        QCOMPARE(recorder.texts(), messages);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_COMPANY_TABLE WHERE COMPANY_ID = '" + key + "'"),
                 deleted ? 0 : 1);
        QCOMPARE(form->QVTreeView->FindNodeByKey(key) == nullptr, deleted);
        if (!deleted)
            return;
        // Another node is current and its record shown.
        QVERIFY(form->CurrentNode);
        QCOMPARE(form->CurrentNode, form->QVTreeView->currentItem());
        QCOMPARE(form->Query->FieldByName("COMPANY_ID")->AsString(), form->CurrentKey);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_COMPANY_TABLE"), 8 - 1);
    }

    // A department renamed and renumbered: its node follows, the edit is stamped, and an order
    // number a sibling holds is drawn again among the department's own siblings.
    void editDepartment() {
        TDeptForm* form = open();
        select(form->QVTreeView, "001002");
        press(form, Qt::Key_F6);
        QVERIFY(!form->Panel6->isEnabled());
        QCOMPARE(QApplication::focusWidget(), form->QVDBEdit1);
        retype(form->QVDBEdit1, QStringLiteral("数学教研组"));
        retype(form->QVDBEdit3, QStringLiteral("1"));
        MessageRecorder messages;
        press(form, Qt::Key_F8);
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(value("COMPANY_NAME", "001002"), QStringLiteral("数学教研组"));
        QCOMPARE(value("ORDER_ID", "001002").toInt(), 3);
        QCOMPARE(value("EDIT_NAME", "001002"), QStringLiteral("教务员"));
        QCOMPARE(value("EDIT_DATE", "001002"), QStringLiteral("2026-03-02"));
        QCOMPARE(form->QVTreeView->currentItem()->text(0), QStringLiteral("数学教研组"));
        QCOMPARE(form->QVTreeView->GetNodeCaption(form->QVTreeView->currentItem()),
                 QStringLiteral("数学教研组"));
        QVERIFY(form->Panel6->isEnabled());
        QCOMPARE(GCompanyName, QStringLiteral("第一中学"));
    }

    // A department without a name is not saved: the row stays in the editor, the tree locked.
    void nameRequired() {
        TDeptForm* form = open();
        select(form->QVTreeView, "002");
        press(form, Qt::Key_F5);
        MessageRecorder messages;
        press(form, Qt::Key_F8);
        QCOMPARE(messages.texts(), QStringList{"单位名称必须有一个值"});
        QCOMPARE(form->Query->State(), TDataSetState::dsInsert);
        QVERIFY(!form->Panel6->isEnabled());
        press(form, Qt::Key_F9);
        QVERIFY(form->Panel6->isEnabled());
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_COMPANY_TABLE WHERE PRIOR_ID = '002'"), 0);
    }

    // A department's name takes 20 bytes, ten Chinese characters: the eleventh typed is not
    // taken, and the name is saved as the box shows it.
    void nameTakesTwentyBytes() {
        TDeptForm* form = open();
        select(form->QVTreeView, "001002");
        press(form, Qt::Key_F6);
        retype(form->QVDBEdit1, QStringLiteral("一二三四五六七八九十百"));
        QCOMPARE(form->QVDBEdit1->text(), QStringLiteral("一二三四五六七八九十"));
        MessageRecorder messages;
        press(form, Qt::Key_F8);
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(value("COMPANY_NAME", "001002"), QStringLiteral("一二三四五六七八九十"));
    }

    // Editing the root edits the school: its name titles the root node and the main window at
    // once; without a school row the first save writes one.
    void renameTheSchool_data() {
        QTest::addColumn<bool>("schoolRow");
        QTest::newRow("the school's row") << true;
        QTest::newRow("no school row yet") << false;
    }
    void renameTheSchool() {
        QFETCH(bool, schoolRow);
        if (!schoolRow)
            m_db->exec("DELETE FROM SYS_COMPANY_TABLE WHERE COMPANY_ID = 'G001'");
        m_main->setWindowTitle(QVProductTitle::MainCaption(GCompanyName));
        TDeptForm* form = open();
        press(form, Qt::Key_F6);
        QCOMPARE(form->Query->State(), schoolRow ? TDataSetState::dsEdit : TDataSetState::dsInsert);
        QVERIFY(form->EditingSchool);
        QVERIFY(form->Panel5->isVisible());
        QCOMPARE(QApplication::focusWidget(), form->QVDBEdit4);
        retype(form->QVDBEdit4, QStringLiteral("第二中学"));
        retype(form->QVDBEdit8, QStringLiteral("010-2000"));
        MessageRecorder messages;
        press(form, Qt::Key_F8);
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(GCompanyName, QStringLiteral("第二中学"));
        QCOMPARE(m_main->windowTitle(), QStringLiteral("第二中学") + QVProductTitle::ProductTitle);
        QCOMPARE(form->QVTreeView->topLevelItem(0)->text(0), QStringLiteral("第二中学"));
        QCOMPARE(m_db->count(
                     "SELECT COUNT(*) FROM SYS_COMPANY_TABLE WHERE COMPANY_ID = 'G001' AND PRIOR_ID = 'G002' "
                     "AND COMPANY_NAME = '第二中学' AND COMPANY_PHONE = '010-2000'"),
                 1);
        // The departments still hang under the school.
        QCOMPARE(childTexts(form->QVTreeView->topLevelItem(0)), (QStringList{"教务处", "总务处", "政教处"}));
    }

    // A department added while the root is current leaves the school's name as it is.
    void addingUnderTheRootKeepsTheCaption() {
        m_main->setWindowTitle(QVProductTitle::MainCaption(GCompanyName));
        TDeptForm* form = open();
        press(form, Qt::Key_F5);
        typeText(form->QVDBEdit1, QStringLiteral("校办"));
        press(form, Qt::Key_F8);
        QVERIFY(form->Query->Done);
        QCOMPARE(GCompanyName, QStringLiteral("第一中学"));
        QCOMPARE(m_main->windowTitle(), QStringLiteral("第一中学") + QVProductTitle::ProductTitle);
        QVERIFY(form->Panel5->isVisible());
        QCOMPARE(form->QVDBEdit4->text(), QStringLiteral("第一中学"));
    }

    // Without the right to edit, adding, editing and deleting stay off.
    void withoutTheEditRight() {
        m_db->exec("UPDATE SYS_RIGHT_TABLE SET ADD_RIGHT = '否' WHERE USE_ID = 'U01'");
        TDeptForm* form = open();
        for (QToolButton* button : {form->button_add, form->button_edit, form->button_delete})
            QVERIFY(!button->isEnabled());
        QVERIFY(form->button_print->isEnabled());
        MessageRecorder messages;
        press(form, Qt::Key_F5);
        QVERIFY(!form->Query->Editing());
    }
};

QV_TEST_QVAPP_MAIN(TestDeptForm)

#include "tst_deptform.moc"
