#pragma once

#include "platform/db/TQuery.h"
#include "tests/support/ChildWindowFixture.h"

#include <memory>

// What the tests of the record families share: a school of two classes, two students in the
// first and one in the second, two terms of the first student's scores, a member of staff; the
// students as the students list hands them over (CLASS_NAME from the class) and the first
// student's score records, the owners of a score member.
class RecordOwnersTest : public ChildWindowFixture::ChildWindowTest {
protected:
    std::unique_ptr<TQuery> m_master;
    std::unique_ptr<TQuery> m_scores;

    void openSchool() {
        m_db->exec(
            "INSERT INTO QV_YEAR_CLASS_TABLE (YEAR_CLASS_ID, PRIOR_ID, YEAR_CLASS_NAME, ORDER_ID) VALUES "
            "('001', 'G001', '2026学年', 1), ('001001', '001', '一年级', 1), "
            "('001001001', '001001', '一班', 1), ('001001002', '001001', '二班', 2)");
        m_db->exec(
            "INSERT INTO QV_STUDENTS_TABLE (STATUS, STUDENTS_ID, STUDENTS_NAME, YEAR_CLASS_ID, "
            "STUDENTS_RECORD_ID) VALUES ('未审核', '00001', '张三', '001001001', 'E1'), "
            "('未审核', '00002', '李四', '001001001', 'E2'), ('未审核', '00003', '王五', '001001002', 'E3')");
        m_db->exec(
            "INSERT INTO QV_STUDENTS_SUBJECT_TABLE (SUBJECT_RECORD_ID, STUDENTS_RECORD_ID, "
            "SUBJECT_YEAR_FIELD) "
            "VALUES ('S1', 'E1', '2026上学期'), ('S2', 'E1', '2026下学期'), ('S3', 'E2', '2026上学期')");
        m_db->exec("INSERT INTO QV_EMPLOYEE_TABLE (EMPLOYEE_RECORD_ID, EMPLOYEE_ID, EMPLOYEE_NAME) VALUES "
                   "('T1', '001', '赵老师')");
        m_master = std::make_unique<TQuery>();
        m_master->SetSQLText(
            "SELECT S.STUDENTS_RECORD_ID, S.STUDENTS_NAME, S.YEAR_CLASS_ID, C.YEAR_CLASS_NAME AS "
            "CLASS_NAME FROM QV_STUDENTS_TABLE S, QV_YEAR_CLASS_TABLE C WHERE S.YEAR_CLASS_ID = "
            "C.YEAR_CLASS_ID ORDER BY S.STUDENTS_RECORD_ID");
        m_master->Open();
        m_scores = std::make_unique<TQuery>();
        m_scores->SetSQLText(
            "SELECT SUBJECT_RECORD_ID, SUBJECT_YEAR_FIELD FROM QV_STUDENTS_SUBJECT_TABLE WHERE "
            "STUDENTS_RECORD_ID = 'E1' ORDER BY SUBJECT_RECORD_ID");
        m_scores->Open();
    }
    void closeSchool() {
        m_master.reset();
        m_scores.reset();
    }
};
