#pragma once

#include "framework/QVGlobal.h"
#include "students/StudentsFormUnit.h"
#include "tests/students/StudentsFixture.h"
#include "tests/support/DesktopFixture.h"

#include <QPointer>
#include <QStringList>

// What the desktop tests of the students window and the windows it opens share: the school year
// 2026 with 一年级 一班 and its student 张三, and the students window opened from the main menu
// as the clerk opens it.
namespace StudentsDesktop {

class StudentsDesktopTest : public DesktopFixture::DesktopTest {
protected:
    // In init: the clerk with every right in the students window and the rights given besides,
    // the school year, the students windows in the table of windows.
    void openSchool(QStringList rights = {}) {
        rights.prepend(QStringLiteral("1:1:是,是,是,是,是"));
        logOn(rights);
        m_db->exec(
            "INSERT INTO QV_YEAR_CLASS_TABLE (YEAR_CLASS_ID, PRIOR_ID, YEAR_CLASS_NAME, ORDER_ID) VALUES "
            "('001', 'G001', '2026学年', 1), ('001001', '001', '一年级', 1), ('001001001', '001001', "
            "'一班', 1)");
        m_db->exec("INSERT INTO QV_STUDENTS_TABLE (STATUS, STUDENTS_ID, STUDENTS_NAME, YEAR_CLASS_ID, "
                   "STUDENTS_RECORD_ID) VALUES ('未审核', '00001', '张三', '001001001', 'E1')");
        RegisterStudentsWindows();
    }

    void closeSchool() {
        if (GStudentsForm)
            GStudentsForm->close();
        logOff();
    }

    // The main window maximised and the students window opened from its menu, the start-up
    // questions answered with the school year and all data; true once the manager has framed both.
    bool openStudents() {
        if (!showMainForm())
            return false;
        StudentsFixture::answerStartUp({});
        m_main->N100->trigger();
        m_students = GStudentsForm.data();
        return m_students && XDesktop::WaitUntilManaged(m_students);
    }

    QPointer<TStudentsForm> m_students;
};

} // namespace StudentsDesktop
