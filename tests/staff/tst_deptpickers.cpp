#include "staff/SelectDeptFormUnit.h"
#include "staff/SelectEmployeeFormUnit.h"
#include "tests/support/TestMain.h"

#include "framework/QVApplication.h"
#include "framework/QVGlobal.h"
#include "framework/QVModalResult.h"
#include "framework/QVNDBGrid.h"
#include "framework/QVQueryUnit.h"
#include "framework/QVTreeView.h"
#include "platform/db/TField.h"
#include "tests/staff/DeptFixture.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestInput.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTest>

// The two pickers over the department tree: the department picker and the serving-teacher
// picker with the routine a find dialog calls, their answers, their keys and how each is shown
// again, also after the departments or the staff changed in between.

using namespace DeptFixture;
using namespace TestInput;

namespace {

QStringList staffNumbers(const TSelectEmployeeForm& picker) {
    QStringList numbers;
    const TQVQuery* staff = picker.Query_Select;
    if (!staff->Active())
        return numbers;
    const TField* number = staff->FieldByName("EMPLOYEE_ID");
    for (int row = 0; row < staff->RecordCount(); ++row)
        numbers << staff->RowText(row, number);
    return numbers;
}

QStringList headings(const TQVNDBGrid* grid) {
    QStringList texts;
    for (int column = 0; column < grid->model()->columnCount(); ++column)
        if (!grid->isColumnHidden(column))
            texts << grid->model()->headerData(column, Qt::Horizontal).toString();
    return texts;
}

} // namespace

class TestDeptPickers : public QObject, public SchoolTest {
    Q_OBJECT

private Q_SLOTS:
    void init() { openSchool(); }
    void cleanup() { closeSchool(); }

    // OK takes the selected node, the root too, and so does Enter, as in the program's other
    // choosers; Esc and the close button leave the caller's choice alone; OK without a node
    // refuses.
    void departmentPickerAnswers_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("name");
        QTest::newRow("a department") << "001002"
                                      << "ok" << int(mrOk) << "数学组";
        QTest::newRow("by Enter") << "001001"
                                  << "enter" << int(mrOk) << "语文组";
        QTest::newRow("by a double click") << "003"
                                           << "double" << int(mrOk) << "政教处";
        QTest::newRow("the root") << "G001"
                                  << "ok" << int(mrOk) << "第一中学";
        QTest::newRow("Esc cancels") << "001002"
                                     << "esc" << int(mrCancel) << "数学组";
        QTest::newRow("closed") << "001002"
                                << "close" << int(mrCancel) << "数学组";
    }
    void departmentPickerAnswers() {
        QFETCH(QString, key);
        QFETCH(QString, how);
        QFETCH(int, result);
        QFETCH(QString, name);
        TSelectDeptForm picker;
        picker.RootId = "G001";
        picker.RootName = GCompanyName;
        WhenModal<TSelectDeptForm>([&](TSelectDeptForm* window) {
            select(window->QVTreeView, key);
            QTreeWidgetItem* item = window->QVTreeView->currentItem();
            if (how == "ok")
                QTest::mouseClick(window->Button_ok, Qt::LeftButton);
            else if (how == "double")
                Q_EMIT window->QVTreeView->itemDoubleClicked(item, 0);
            else if (how == "enter")
                QTest::keyClick(window->QVTreeView, Qt::Key_Return);
            else if (how == "esc")
                QTest::keyClick(window->QVTreeView, Qt::Key_Escape);
            else
                QTest::mouseClick(window->Button_Close, Qt::LeftButton);
        });
        QCOMPARE(picker.exec(), result);
        QCOMPARE(picker.DeptId, key);
        QCOMPARE(picker.DeptName, name);
    }

    void departmentPickerNeedsANode() {
        TSelectDeptForm picker;
        picker.RootId = "G001";
        picker.RootName = GCompanyName;
        MessageRecorder messages;
        WhenModal<TSelectDeptForm>([](TSelectDeptForm* window) {
            window->QVTreeView->setCurrentItem(nullptr);
            QTest::mouseClick(window->Button_ok, Qt::LeftButton);
            QVERIFY(window->isVisible());
            QTest::mouseClick(window->Button_Close, Qt::LeftButton);
        });
        QCOMPARE(picker.exec(), int(mrCancel));
        QCOMPARE(messages.texts(), QStringList{"必须选择一个单位部门节点"});
    }

    // Shown again after a department was picked it starts at the root with the tree read anew;
    // after the root was picked the tree stays as it was left.
    void departmentPickerShownAgain() {
        TSelectDeptForm picker;
        picker.RootId = "G001";
        picker.RootName = GCompanyName;
        const auto pick = [&picker](const QString& key) {
            WhenModal<TSelectDeptForm>([key](TSelectDeptForm* window) {
                select(window->QVTreeView, key);
                QTest::mouseClick(window->Button_ok, Qt::LeftButton);
            });
            return picker.exec();
        };
        QCOMPARE(pick("001001"), int(mrOk));
        m_db->exec("INSERT INTO SYS_COMPANY_TABLE (COMPANY_ID, PRIOR_ID, COMPANY_NAME, ORDER_ID) VALUES "
                   "('004', 'G001', '校办', 4)");
        WhenModal<TSelectDeptForm>([](TSelectDeptForm* window) {
            QTreeWidgetItem* root = window->QVTreeView->topLevelItem(0);
            QCOMPARE(window->QVTreeView->currentItem(), root);
            QCOMPARE(childTexts(root), (QStringList{"教务处", "总务处", "政教处", "校办"}));
            QVERIFY(!window->QVTreeView->FindNodeByKey("001001"));
            // The root picked, with a department opened on the way.
            node(window->QVTreeView, "001001");
            window->QVTreeView->setCurrentItem(root);
            QTest::mouseClick(window->Button_ok, Qt::LeftButton);
        });
        QCOMPARE(picker.exec(), int(mrOk));
        QCOMPARE(picker.DeptId, QStringLiteral("G001"));
        WhenModal<TSelectDeptForm>([](TSelectDeptForm* window) {
            QVERIFY(window->QVTreeView->FindNodeByKey("001001"));
            QTest::mouseClick(window->Button_Close, Qt::LeftButton);
        });
        picker.exec();
    }

    // A picker kept from an earlier showing, left at the root with a department opened, offers
    // the departments as they are now when the department window, open at the same time, has
    // deleted or added one; while nothing changed it keeps the tree as it was left.
    void departmentPickerFollowsTheDepartmentWindow_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("nothing changed") << "" << QStringList{"教务处", "总务处", "政教处"};
        QTest::newRow("a department deleted") << "delete" << QStringList{"教务处", "政教处"};
        QTest::newRow("a department added") << "add" << QStringList{"教务处", "总务处", "政教处", "校办"};
    }
    void departmentPickerFollowsTheDepartmentWindow() {
        QFETCH(QString, change);
        QFETCH(QStringList, offered);
        TDeptForm* departments = openDepartmentWindow(m_main.get());
        TSelectDeptForm picker;
        picker.RootId = "G001";
        picker.RootName = GCompanyName;
        WhenModal<TSelectDeptForm>([](TSelectDeptForm* window) {
            node(window->QVTreeView, "001001");
            window->QVTreeView->setCurrentItem(window->QVTreeView->topLevelItem(0));
            QTest::mouseClick(window->Button_ok, Qt::LeftButton);
        });
        QCOMPARE(picker.exec(), int(mrOk));
        MessageRecorder messages;
        if (change == "delete")
            deleteDepartment(departments, messages, "002");
        else if (change == "add")
            addDepartment(departments, "G001", "校办");
        QStringList shown;
        bool keptAsLeft = false;
        WhenModal<TSelectDeptForm>([&](TSelectDeptForm* window) {
            shown = childTexts(window->QVTreeView->topLevelItem(0));
            keptAsLeft = window->QVTreeView->FindNodeByKey("001001") != nullptr;
            QTest::mouseClick(window->Button_Close, Qt::LeftButton);
        });
        picker.exec();
        QCOMPARE(shown, offered);
        QCOMPARE(keptAsLeft, change.isEmpty());
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_COMPANY_TABLE"),
                 8 + (change == "add") - (change == "delete"));
    }

    // The serving teachers of the selected department and every department under it, by staff
    // number; all serving teachers at the root; never one who has left.
    void teacherPickerLists_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("the root") << "G001" << QStringList{"T01", "T02", "T04", "T05"};
        QTest::newRow("level 1 with its sub-tree") << "001" << QStringList{"T01", "T02", "T05"};
        QTest::newRow("level 2 with its sub-tree") << "001001" << QStringList{"T01", "T05"};
        QTest::newRow("level 4") << "001001001001" << QStringList{"T05"};
        QTest::newRow("nobody") << "002" << QStringList();
    }
    void teacherPickerLists() {
        QFETCH(QString, key);
        QFETCH(QStringList, numbers);
        TSelectEmployeeForm picker;
        QStringList listed;
        WhenModal<TSelectEmployeeForm>([&](TSelectEmployeeForm* window) {
            select(window->QVTreeView, key);
            listed = staffNumbers(*window);
            QCOMPARE(headings(window->DBGrid), (QStringList{"教师编号", "教师姓名", "部门名称"}));
            window->reject();
        });
        picker.exec();
        QCOMPARE(listed, numbers);
    }

    // The routine hands back the chosen name twice, the second with a closing quote; any other
    // answer leaves both as they were. OK needs a teacher, or only a node when the caller asks so.
    void pickServingTeacher_data() {
        QTest::addColumn<bool>("needNode");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("F3 on the second teacher") << false << "001"
                                                  << "F3" << QStringList() << "李四"
                                                  << "李四'";
        QTest::newRow("Enter") << false << "001"
                               << "Enter" << QStringList() << "李四"
                               << "李四'";
        QTest::newRow("a double click on the row") << false << "001"
                                                   << "double" << QStringList() << "李四"
                                                   << "李四'";
        QTest::newRow("F12") << false << "001"
                             << "F12" << QStringList() << "旧名"
                             << "旧名'";
        QTest::newRow("Esc") << false << "001"
                             << "Esc" << QStringList() << "旧名"
                             << "旧名'";
        QTest::newRow("nobody listed") << false << "002"
                                       << "F3" << QStringList{"必须选择一个人员记录"} << "旧名"
                                       << "旧名'";
        QTest::newRow("a node is enough") << true << "002"
                                          << "F3" << QStringList() << ""
                                          << "'";
    }
    void pickServingTeacher() {
        QFETCH(bool, needNode);
        QFETCH(QString, key);
        QFETCH(QString, how);
        QFETCH(QStringList, messages);
        QFETCH(QString, name);
        QFETCH(QString, quoted);
        TSelectEmployeeForm picker;
        picker.NeedDeptNode = needNode;
        MessageRecorder recorder;
        WhenModal<TSelectEmployeeForm>([&](TSelectEmployeeForm* window) {
            select(window->QVTreeView, key);
            if (!window->Query_Select->IsEmpty())
                clickRow(window->DBGrid, 1);
            if (how == "double") {
                doubleClickRow(window->DBGrid, 1);
                return;
            }
            window->DBGrid->setFocus();
            const Qt::Key pressed = how == "F3"      ? Qt::Key_F3
                                    : how == "Enter" ? Qt::Key_Return
                                    : how == "F12"   ? Qt::Key_F12
                                                     : Qt::Key_Escape;
            QTest::keyClick(window->DBGrid, pressed);
            if (window->isVisible())
                QTest::mouseClick(window->Button_Cancel, Qt::LeftButton);
        });
        QString chosen = QStringLiteral("旧名");
        QString chosenQuoted = QStringLiteral("旧名'");
        PickServingTeacher(picker, chosen, chosenQuoted);
        QCOMPARE(recorder.texts(), messages);
        QCOMPARE(chosen, name);
        QCOMPARE(chosenQuoted, quoted);
    }

    // Kept by its creator, the picker comes back at the department it was left at, with the
    // serving staff as they are now: a member added, deleted, departed or moved away since (in
    // another window or by another user) is offered or no more. A department deleted in the
    // department window, open at the same time, is gone, its selection passed to the school; one
    // added there is offered.
    void teacherPickerShownAgain_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QStringList>("departments");
        const QStringList school{"教务处", "总务处", "政教处"};
        QTest::newRow("nothing changed") << ""
                                         << "001" << QStringList{"T01", "T02", "T05"} << school;
        QTest::newRow("a member added")
            << "INSERT INTO QV_EMPLOYEE_TABLE (EMPLOYEE_RECORD_ID, EMPLOYEE_ID, EMPLOYEE_NAME, COMPANY_ID, "
               "EMPLOYEE_TYPE) VALUES ('E6', 'T06', '周八', '001001', '在职教师')"
            << "001" << QStringList{"T01", "T02", "T05", "T06"} << school;
        QTest::newRow("a member deleted") << "DELETE FROM QV_EMPLOYEE_TABLE WHERE EMPLOYEE_RECORD_ID = 'E2'"
                                          << "001" << QStringList{"T01", "T05"} << school;
        QTest::newRow("a member departed")
            << "UPDATE QV_EMPLOYEE_TABLE SET EMPLOYEE_TYPE = '离职教师' WHERE EMPLOYEE_RECORD_ID = 'E1'"
            << "001" << QStringList{"T02", "T05"} << school;
        QTest::newRow("a member moved away")
            << "UPDATE QV_EMPLOYEE_TABLE SET COMPANY_ID = '003' WHERE EMPLOYEE_RECORD_ID = 'E5'"
            << "001" << QStringList{"T01", "T02"} << school;
        QTest::newRow("its department deleted")
            << "delete"
            << "G001" << QStringList{"T01", "T02", "T04", "T05"} << QStringList{"教务处", "政教处"};
        QTest::newRow("a department added")
            << "add"
            << "001" << QStringList{"T01", "T02", "T05"} << (school + QStringList{"校办"});
    }
    void teacherPickerShownAgain() {
        QFETCH(QString, change);
        QFETCH(QString, selected);
        QFETCH(QStringList, numbers);
        QFETCH(QStringList, departments);
        const QString left = change == "delete" ? QStringLiteral("002") : QStringLiteral("001");
        TDeptForm* departmentWindow = openDepartmentWindow(m_main.get());
        TSelectEmployeeForm picker;
        WhenModal<TSelectEmployeeForm>([left](TSelectEmployeeForm* window) {
            select(window->QVTreeView, left);
            window->reject();
        });
        picker.exec();
        MessageRecorder messages;
        if (change == "delete")
            deleteDepartment(departmentWindow, messages, left);
        else if (change == "add")
            addDepartment(departmentWindow, "G001", "校办");
        else if (!change.isEmpty())
            m_db->exec(change);
        QString current;
        QStringList listed;
        QStringList offered;
        WhenModal<TSelectEmployeeForm>([&](TSelectEmployeeForm* window) {
            current = window->QVTreeView->GetNodeKey(window->QVTreeView->currentItem());
            listed = staffNumbers(*window);
            offered = childTexts(window->QVTreeView->topLevelItem(0));
            window->reject();
        });
        picker.exec();
        QCOMPARE(current, selected);
        QCOMPARE(picker.DeptId, selected);
        QCOMPARE(listed, numbers);
        QCOMPARE(offered, departments);
    }

    // The member left current is current again while he is still listed.
    void teacherPickerKeepsTheCurrentMember() {
        TSelectEmployeeForm picker;
        WhenModal<TSelectEmployeeForm>([](TSelectEmployeeForm* window) {
            select(window->QVTreeView, "001");
            clickRow(window->DBGrid, 2);
            window->reject();
        });
        picker.exec();
        QString current;
        WhenModal<TSelectEmployeeForm>([&](TSelectEmployeeForm* window) {
            current = window->Query_Select->FieldByName("EMPLOYEE_ID")->AsString();
            window->reject();
        });
        picker.exec();
        QCOMPARE(current, QStringLiteral("T05"));
    }

    // The staff catalogue's captions head the columns even before the staff register has
    // read them; the register's own captions win once it has.
    void teacherPickerCaptions() {
        m_db->exec(
            "INSERT INTO SYS_EMPLOYEE_FIELD_TABLE (FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_ORDER) VALUES "
            "('EMPLOYEE_ID', '工号', 1)");
        GEmployeeFieldCaptions.set("EMPLOYEE_NAME", "姓名");
        TSelectEmployeeForm picker;
        GEmployeeFieldCaptions.set("EMPLOYEE_NAME", QString());
        WhenModal<TSelectEmployeeForm>([](TSelectEmployeeForm* window) {
            QCOMPARE(headings(window->DBGrid), (QStringList{"工号", "姓名", "部门名称"}));
            window->reject();
        });
        picker.exec();
    }
};

QV_TEST_QVAPP_MAIN(TestDeptPickers)

#include "tst_deptpickers.moc"
