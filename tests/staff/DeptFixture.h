#pragma once

#include "app/choose/SelectItemQueryFormUnit.h"
#include "app/forms/QVChildUnit.h"
#include "app/forms/QVRadioGroup.h"
#include "framework/QVClock.h"
#include "framework/QVEditUnit.h"
#include "framework/QVGlobal.h"
#include "framework/QVTreeView.h"
#include "staff/DeptFormUnit.h"
#include "tests/support/ChildWindowFixture.h"
#include "tests/support/LoggedOnUser.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestInput.h"
#include "tests/support/WhenModal.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidgetItem>
#include <optional>

// What the tests of the department windows share: a school with four levels of departments
// and its staff, and its clerk logged on with the right to edit and print the departments.
namespace DeptFixture {

// 第一中学
//   001 教务处
//     001001 语文组
//       001001001 初一语文
//         001001001001 备课一组
//     001002 数学组
//   002 总务处          (nobody works here)
//   003 政教处          (one teacher, no departments below)
inline void addSchool(const TestDatabase& db) {
    db.exec("UPDATE SYS_COMPANY_TABLE SET COMPANY_NAME = '第一中学', COMPANY_PHONE = '010-1000' "
            "WHERE COMPANY_ID = 'G001'");
    db.exec("INSERT INTO SYS_COMPANY_TABLE (COMPANY_ID, PRIOR_ID, COMPANY_NAME, COMPANY_PHONE, ORDER_ID, "
            "NOTE) VALUES "
            "('001', 'G001', '教务处', '010-1001', 1, '主楼'), ('002', 'G001', '总务处', '010-1002', 2, ''), "
            "('003', 'G001', '政教处', '010-1003', 3, ''), ('001001', '001', '语文组', '010-1011', 1, ''), "
            "('001002', '001', '数学组', '010-1012', 2, ''), ('001001001', '001001', '初一语文', '', 1, ''), "
            "('001001001001', '001001001', '备课一组', '', 1, '')");
}

// Serving teachers in 语文组, 数学组, 政教处 and 备课一组, and one who has left 教务处.
inline void addStaff(const TestDatabase& db) {
    db.exec("INSERT INTO QV_EMPLOYEE_TABLE (EMPLOYEE_RECORD_ID, EMPLOYEE_ID, EMPLOYEE_NAME, COMPANY_ID, "
            "EMPLOYEE_TYPE) VALUES "
            "('E1', 'T01', '张三', '001001', '在职教师'), ('E2', 'T02', '李四', '001002', '在职教师'), "
            "('E3', 'T03', '王五', '001', '离职教师'), ('E4', 'T04', '赵六', '003', '在职教师'), "
            "('E5', 'T05', '孙七', '001001001001', '在职教师')");
}

// The clerk's rights in "学校部门录入编辑" (group 2, program 1).
inline void grantDepartments(const TestDatabase& db, const QString& add = QStringLiteral("是"),
                             const QString& print = QStringLiteral("是")) {
    db.exec(
        "INSERT INTO SYS_RIGHT_TABLE (USE_ID, COMPOSE_ID, PROGRAM_ID, ADD_RIGHT, BROWSE_RIGHT, PRINT_RIGHT) "
        "VALUES ('U01', 2, 1, '" +
        add + "', '是', '" + print + "')");
}

// The node of the key, the levels above it opened first as a person opens them.
inline QTreeWidgetItem* node(TQVTreeView* tree, const QString& key) {
    for (int length = 3; length < key.size(); length += 3) {
        if (QTreeWidgetItem* parent = tree->FindNodeByKey(key.left(length)))
            parent->setExpanded(true);
    }
    return tree->FindNodeByKey(key);
}

inline void select(TQVTreeView* tree, const QString& key) {
    QTreeWidgetItem* item = node(tree, key);
    QVERIFY2(item, qPrintable(key));
    tree->setCurrentItem(item);
}

inline QStringList childTexts(const QTreeWidgetItem* parent) {
    QStringList texts;
    for (int i = 0; i < parent->childCount(); ++i)
        texts << parent->child(i)->text(0);
    return texts;
}

// The department window as the clerk opens it from the menu, beside whatever window is open
// already; the main window owns it.
inline TDeptForm* openDepartmentWindow(QWidget* main) {
    auto* form = new TDeptForm(main);
    form->QVChild->ShowChild(1);
    if (!QTest::qWaitForWindowActive(form))
        qWarning("the window did not become active");
    return form;
}

// A department added in the department window under the parent, named as the clerk types it.
inline void addDepartment(TDeptForm* form, const QString& parent, const QString& name) {
    select(form->QVTreeView, parent);
    QTest::mouseClick(form->button_add, Qt::LeftButton);
    TestInput::typeText(form->QVDBEdit1, name);
    QTest::mouseClick(form->button_save, Qt::LeftButton);
}

// A department deleted in the department window, its question answered Yes.
inline void deleteDepartment(TDeptForm* form, MessageRecorder& messages, const QString& key) {
    select(form->QVTreeView, key);
    messages.answer({true});
    QTest::mouseClick(form->button_delete, Qt::LeftButton);
}

// The next choice between two (or more) options is answered with the option counted from 1.
inline void whenChoice(int option) {
    WhenModal<TSelectItemQueryForm>([option](TSelectItemQueryForm* form) {
        form->RadioGroup->SetItemIndex(option - 1);
        QTest::mouseClick(form->Button_ok, Qt::LeftButton);
    });
}

// A school with its departments and staff, the clerk U01 logged on over a main window.
class SchoolTest : public ChildWindowFixture::ChildWindowTest {
protected:
    void openSchool() {
        openMainForm(QSize(1280, 900));
        addSchool(*m_db);
        addStaff(*m_db);
        grantDepartments(*m_db);
        m_user.emplace(QStringLiteral("U01"), QStringLiteral("教务员"), false);
        GCompanyName = QStringLiteral("第一中学");
        QVClock::setSource([] { return QDateTime(QDate(2026, 3, 2), QTime(9, 30)); });
        GToday = QStringLiteral("2026-03-02");
    }
    void closeSchool() {
        QVClock::setSource({});
        m_user.reset();
        closeMainForm();
    }

    std::optional<LoggedOnUser> m_user;
};

} // namespace DeptFixture
