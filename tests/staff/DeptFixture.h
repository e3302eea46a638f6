#pragma once

#include "framework/QVClock.h"
#include "framework/QVEditUnit.h"
#include "framework/QVGlobal.h"
#include "framework/QVTreeView.h"
#include "staff/DeptFormUnit.h"
#include "tests/support/ChoiceAnswer.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/SchoolFixture.h"
#include "tests/support/TestInput.h"
#include "tests/support/WhenModal.h"
#include "windowkit/choose/SelectItemQueryFormUnit.h"
#include "windowkit/forms/QVChildUnit.h"
#include "windowkit/forms/QVRadioGroup.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidgetItem>

// What the tests of the department windows share: the school of SchoolFixture with its
// departments and staff, and its clerk logged on with the right to edit and print the
// departments.
namespace DeptFixture {

using ChoiceAnswer::whenChoice;
using SchoolFixture::click;
using SchoolFixture::node;
using SchoolFixture::select;

// The clerk's rights in "学校部门录入编辑" (group 2, program 1).
inline void grantDepartments(const TestDatabase& db, const QString& add = QStringLiteral("是"),
                             const QString& print = QStringLiteral("是")) {
    db.grant("U01", "学校部门录入编辑", {.Add = add, .Browse = "是", .Print = print});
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
    click(form->button_add);
    TestInput::typeText(form->QVDBEdit1, name);
    click(form->button_save);
}

// A department deleted in the department window, its question answered Yes.
inline void deleteDepartment(TDeptForm* form, MessageRecorder& messages, const QString& key) {
    select(form->QVTreeView, key);
    messages.answer({true});
    click(form->button_delete);
}

// A school with its departments and staff, the clerk logged on, not an administrator.
class SchoolTest : public SchoolFixture::ClerkTest {
protected:
    void openSchool() {
        logOn(false);
        SchoolFixture::addDepartments(*m_db);
        SchoolFixture::addStaff(*m_db);
        grantDepartments(*m_db);
        GCompanyName = QStringLiteral("第一中学");
        QVClock::setSource([] { return QDateTime(QDate(2026, 3, 2), QTime(9, 30)); });
        GToday = QStringLiteral("2026-03-02");
    }
    void closeSchool() {
        QVClock::setSource({});
        logOff();
    }
};

} // namespace DeptFixture
