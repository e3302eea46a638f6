#pragma once

#include "platform/db/TQuery.h"
#include "tests/support/SchoolFixture.h"

#include <memory>

// What the tests of the record families share: the school of SchoolFixture with two terms of
// the first student's scores and one of the second's, a member of staff, and its clerk logged
// on with every right in every program; the students as the students list hands them over (CLASS_NAME from
// the class) and the first student's score records, the owners of a score member.
class RecordOwnersTest : public SchoolFixture::ClerkTest {
protected:
    std::unique_ptr<TQuery> m_master;
    std::unique_ptr<TQuery> m_scores;

    void openSchool() {
        logOn();
        m_db->grantEveryRight(QStringLiteral("U01"));
        SchoolFixture::addClasses(*m_db);
        SchoolFixture::addStudents(*m_db);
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
        logOff();
    }
};
