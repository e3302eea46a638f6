#pragma once

#include "framework/QVClock.h"
#include "framework/QVGlobal.h"
#include "framework/QVQueryUnit.h"
#include "framework/QVTreeView.h"
#include "platform/db/TField.h"
#include "staff/EditEmployeeFormUnit.h"
#include "staff/EmployeeFormUnit.h"
#include "tests/staff/DeptFixture.h"
#include "tests/support/RecordEditorAnswer.h"
#include "tests/support/SchoolFixture.h"
#include "tests/support/WhenModal.h"
#include "windowkit/choose/SelectItemFormUnit.h"
#include "windowkit/forms/QVRadioGroup.h"

#include <QTest>
#include <functional>
#include <memory>

// What the tests of the staff register share: the school of the department tests with its
// members of staff in several departments and both states, the clerk logged on with the rights
// of the register, and the register opened as the clerk opens it.
namespace EmployeeFixture {

using SchoolFixture::click;

// 第一中学 (the departments of SchoolFixture::addDepartments):
//   record  number  name  department              state     birthday    order  籍贯
//   E01     T03     张三  001001 语文组           在职教师  1980-03-15  00003  江苏
//   E02     T01     李四  001002 数学组           在职教师  1985-07-01  00002  浙江
//   E03     T05     王五  001 教务处              离职教师  1990-03-15  00005  江苏
//   E04     T02     赵六  003 政教处              在职教师  1975-12-24  00001  山东
//   E05     T04     孙七  001001001001 备课一组   在职教师  1992-03-15  00004  江苏
//   E06     T06     周八  001001 语文组           离职教师  1988-03-16  00006  浙江
//   E07     T07     吴九  002 总务处              在职教师  2000-03-15  00007
inline void addStaff(const TestDatabase& db) {
    db.exec(
        "INSERT INTO QV_EMPLOYEE_TABLE (EMPLOYEE_RECORD_ID, EMPLOYEE_ID, EMPLOYEE_NAME, COMPANY_ID, "
        "EMPLOYEE_TYPE, EMPLOYEE_BIRTHDAY, EMPLOYEE_ORDER_ID, EMPLOYEE_TEXT_FIELD1, EMPLOYEE_SEX, "
        "EMPLOYEE_NUMBER_FIELD3, CREATE_NAME, CREATE_DATE) VALUES "
        "('E01', 'T03', '张三', '001001', '在职教师', '1980-03-15', '00003', '江苏', '男', 3200, '教务员', "
        "'2026-01-05'), "
        "('E02', 'T01', '李四', '001002', '在职教师', '1985-07-01', '00002', '浙江', '女', 3100, '教务员', "
        "'2026-01-05'), "
        "('E03', 'T05', '王五', '001', '离职教师', '1990-03-15', '00005', '江苏', '男', 2900, '教务员', "
        "'2026-01-05'), "
        "('E04', 'T02', '赵六', '003', '在职教师', '1975-12-24', '00001', '山东', '男', 3500, '教务员', "
        "'2026-01-05'), "
        "('E05', 'T04', '孙七', '001001001001', '在职教师', '1992-03-15', '00004', '江苏', '女', 2800, "
        "'教务员', '2026-01-05'), "
        "('E06', 'T06', '周八', '001001', '离职教师', '1988-03-16', '00006', '浙江', '男', 3000, '教务员', "
        "'2026-01-05'), "
        "('E07', 'T07', '吴九', '002', '在职教师', '2000-03-15', '00007', NULL, '女', 3300, '教务员', "
        "'2026-01-05')");
}

// The clerk's rights in "教师资料录入编辑" (group 2, program 2): edit (ADD_RIGHT), attachments
// (EDIT_RIGHT), browse and print as given.
inline void grantStaff(const TestDatabase& db, const QString& edit = QStringLiteral("是"),
                       const QString& attachments = QStringLiteral("是")) {
    db.grant("U01", "教师资料录入编辑", {.Add = edit, .Edit = attachments, .Browse = "是", .Print = "是"});
}

// The names the register lists, in order.
inline QStringList listedNames(const TEmployeeForm& form) {
    QStringList names;
    const TQVQuery* query = form.Query;
    if (!query->Active())
        return names;
    const TField* name = query->FieldByName(QStringLiteral("EMPLOYEE_NAME"));
    for (int row = 0; row < query->RecordCount(); ++row)
        names << query->RowText(row, name);
    return names;
}

// The next sort chooser is answered with the choice counted from 1, or closed with 0.
inline void whenSortChosen(int choice) {
    WhenModal<TSelectItemForm>([choice](TSelectItemForm* sort) {
        if (choice == 0) {
            sort->reject();
            return;
        }
        sort->RadioGroup->SetItemIndex(choice - 1);
        QTest::mouseClick(sort->Button_ok, Qt::LeftButton);
    });
}

using Drive = std::function<void(TEditEmployeeForm*)>;

// The staff record editor driven (see WhenRecordEditor).
inline void whenEditor(const Drive& drive, bool* shown = nullptr) {
    WhenRecordEditor(drive, shown);
}

// Makes the current member of the list the one with this record identifier.
inline void goTo(TEmployeeForm& form, const QString& recordId) {
    TQVQuery* query = form.Query;
    query->First();
    while (!query->Eof() && query->FieldByName(QStringLiteral("EMPLOYEE_RECORD_ID"))->AsString() != recordId)
        query->Next();
    QVERIFY2(!query->Eof(), qPrintable(recordId));
}

class RegisterTest : public SchoolFixture::ClerkTest {
protected:
    // The clerk logged on (an administrator unless told otherwise), the school with its
    // departments and staff.
    void openSchool(bool administrator = true) {
        logOn(administrator);
        GCompanyName = QStringLiteral("第一中学");
        QVClock::setSource([] { return QDateTime(QDate(2026, 3, 2), QTime(9, 30)); });
        GToday = QStringLiteral("2026-03-02");
        SchoolFixture::addDepartments(*m_db);
        addStaff(*m_db);
    }
    void closeSchool() {
        m_form.reset();
        QVClock::setSource({});
        logOff();
    }

    // The register as the clerk opens it: the first list asks for the order, answered with
    // the choice counted from 1 (0 closes the chooser).
    TEmployeeForm& open(int sortChoice = 1) {
        whenSortChosen(sortChoice);
        m_form = std::make_unique<TEmployeeForm>(m_main.get());
        m_form->show();
        return *m_form;
    }

    void select(const QString& key) { DeptFixture::select(m_form->Tree(), key); }

    std::unique_ptr<TEmployeeForm> m_form;
};

} // namespace EmployeeFixture
