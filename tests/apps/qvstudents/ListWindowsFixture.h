#pragma once

#include "framework/QVGlobal.h"
#include "platform/db/TQuery.h"
#include "scores/SelectStudentsSubjectFormUnit.h"
#include "tests/staff/EmployeeFixture.h"
#include "tests/students/StudentsFixture.h"

#include <QWidget>
#include <memory>

// What the tests of the program's list windows share beside the students window of
// StudentsFixture: the staff of the school, the lists the students list hands over, and the
// staff register and the score list opened as their users open them. The window opened last is
// kept until the next one opens or the test ends.
namespace ListWindowsFixture {

class ListWindowsTest : public StudentsFixture::StudentsWindowTest {
protected:
    // The departments of the school with their staff, and the clerk's rights in the register.
    void addStaff() {
        GCompanyName = QStringLiteral("第一中学");
        GDataBasePath = m_db->databaseFolder();
        SchoolFixture::addDepartments(*m_db);
        EmployeeFixture::addStaff(*m_db);
        EmployeeFixture::grantStaff(*m_db);
    }

    // The students as the students list hands them over, with their class names.
    TQuery* studentsList() {
        m_students = std::make_unique<TQuery>();
        m_students->SetSQLText("SELECT S.*, C.YEAR_CLASS_NAME AS CLASS_NAME FROM QV_STUDENTS_TABLE S, "
                               "QV_YEAR_CLASS_TABLE C WHERE S.YEAR_CLASS_ID = C.YEAR_CLASS_ID "
                               "ORDER BY S.STUDENTS_ID");
        m_students->Open();
        return m_students.get();
    }

    template <typename T> T* keep(std::unique_ptr<T> window) {
        T* shown = window.get();
        m_window = std::move(window);
        return shown;
    }

    // The register over the staff of addStaff, in the first order offered.
    TEmployeeForm* openStaff() {
        EmployeeFixture::whenSortChosen(1);
        auto* form = keep(std::make_unique<TEmployeeForm>(m_main.get()));
        form->show();
        return form;
    }

    // The score list of the students list's first student, with every right.
    TSelectStudentsSubjectForm* openScores() {
        m_classes = std::make_unique<TQuery>();
        m_classes->SetSQLText("SELECT * FROM QV_YEAR_CLASS_TABLE");
        m_classes->Open();
        auto* form = keep(std::make_unique<TSelectStudentsSubjectForm>(m_main.get()));
        form->MasterDataSet = studentsList();
        form->YearClassDataSet = m_classes.get();
        form->Rights = TRights{.Add = true, .Edit = true, .Browse = true, .Print = true, .Found = true};
        form->show();
        return form;
    }

    // The windows gone before the lists they were handed.
    void closeWindows() {
        m_form.reset();
        m_window.reset();
        m_students.reset();
        m_classes.reset();
    }

    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<TQuery> m_students;
    std::unique_ptr<TQuery> m_classes;
};

} // namespace ListWindowsFixture
