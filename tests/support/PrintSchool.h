#pragma once

#include "tests/support/SchoolFixture.h"
#include "tests/support/TestDatabase.h"

#include <QString>
#include <QStringList>

// A small school whose records hold ordinary values at their longest, for the printouts: the
// longest class name of its kind of school, a 12-digit student number, a four-character name, a
// telephone number with its area code, an 18-digit identity number, a 30-character address, a
// score for every subject of the default sheet. Header-only.
//
//   the school year and grade of SchoolFixture with one class, named by ClassName (001001001)
//   students P1 (first in the list) and P2, each with a score record of 2026上学期 and P1's
//   comment; the departments of SchoolFixture with two serving teachers in 教务处
namespace PrintSchool {

// The longest name of a class of the grades a school gives itself: 一年级 to 六年级 in a primary
// school, 初一年级 to 初三年级 and 高一年级 to 高三年级 in another, each class numbered after its
// grade in full-width brackets, 初一年级（1）班, up to two digits.
inline QString ClassName(bool primarySchool) {
    return primarySchool ? QStringLiteral("六年级（12）班") : QStringLiteral("高三年级（12）班");
}
inline const QString StudentNumber = QStringLiteral("200700000001");
inline const QString StudentName = QStringLiteral("欧阳晓明");
inline const QString Phone = QStringLiteral("0571-88886666");
inline const QString IdentityNumber = QStringLiteral("33010619800101123X");
inline const QString Address = QStringLiteral("浙江省杭州市西湖区文三路一百二十八号阳光花园小区三幢二单元五");
inline const QString TeacherName = QStringLiteral("司马文华");
inline const QString Title = QStringLiteral("中学高级教师");
inline const QString Term = QStringLiteral("2026上学期");
inline const QString Comment = QStringLiteral("学习认真，继续努力");

// The subjects of the default sheet of a primary or another school.
inline QStringList Subjects(bool primarySchool) {
    if (primarySchool)
        return {"语文", "数学", "英语", "思品", "科学", "音乐", "体育", "美术", "微机"};
    return {"语文", "数学", "英语", "物理", "化学", "政治", "地理",
            "历史", "生物", "音乐", "体育", "美术", "微机"};
}

// P1's score of the n-th subject (from 1), a half in every other one; P2 has ten less.
inline QString Score(int n, int less = 0) {
    return QString::number(80 + n - less + (n % 2 ? 0.5 : 0.0));
}

// P1's total and average as a save writes them, and the class's average of the totals.
inline QString Total(bool primarySchool) {
    return primarySchool ? QStringLiteral("767.5") : QStringLiteral("1134.5");
}
inline QString Average(bool primarySchool) {
    return primarySchool ? QStringLiteral("85.3") : QStringLiteral("87.3");
}
inline QString ClassTotal(bool primarySchool) {
    return primarySchool ? QStringLiteral("722.5") : QStringLiteral("1069.5");
}

inline void Fill(const TestDatabase& db, bool primarySchool) {
    db.exec(QStringLiteral("UPDATE SYS_ID_TABLE SET AUTO_ID = '%1' WHERE NAME_ID = '小学'")
                .arg(primarySchool ? QStringLiteral("是") : QStringLiteral("否")));
    SchoolFixture::addYear(db);
    db.exec("INSERT INTO QV_YEAR_CLASS_TABLE (YEAR_CLASS_ID, PRIOR_ID, YEAR_CLASS_NAME, ORDER_ID) VALUES "
            "('001001001', '001001', '" +
            ClassName(primarySchool) + "', 1)");
    db.exec("INSERT INTO QV_STUDENTS_TABLE (STATUS, STUDENTS_RECORD_ID, YEAR_CLASS_ID, STUDENTS_ID, "
            "STUDENTS_NAME, STUDENTS_SEX, STUDENTS_BIRTHDAY, STUDENTS_TEXT_FIELD2, STUDENTS_TEXT_FIELD3, "
            "STUDENTS_TEXT_FIELD4, STUDENTS_TEXT_FIELD16, STUDENTS_TEXT_NOTE) VALUES "
            "('未审核', 'P1', '001001001', '" +
            StudentNumber + "', '" + StudentName + "', '男', '2013-09-01', '汉族', '欧阳振华', '" + Phone +
            "', '" + Address +
            "', '班长'), "
            "('未审核', 'P2', '001001001', '200700000002', '李四', '女', '2013-10-12', '回族', '李明', "
            "'13912345678', '杭州市上城区', '')");
    db.exec(
        "INSERT INTO QV_STUDENTS_NOTE_TABLE (STUDENTS_RECORD_ID, STUDENTS_NOTE) VALUES ('P1', '爱好绘画')");
    const QStringList subjects = Subjects(primarySchool);
    QStringList columns;
    QStringList first;
    QStringList second;
    for (int n = 1; n <= subjects.size(); ++n) {
        columns << QStringLiteral("SUBJECT_NUMBER_FIELD%1").arg(n);
        first << Score(n);
        second << Score(n, 10);
    }
    const double secondTotal = Total(primarySchool).toDouble() - 10 * subjects.size();
    db.exec(
        "INSERT INTO QV_STUDENTS_SUBJECT_TABLE (SUBJECT_RECORD_ID, STUDENTS_RECORD_ID, SUBJECT_YEAR_FIELD, "
        "SUBJECT_TEXT_NOTE, SUBJECT_NUMBER_SUM_FIELD, SUBJECT_NUMBER_AVG_FIELD, " +
        columns.join(", ") + ") VALUES ('S1', 'P1', '" + Term + "', '进步明显', " + Total(primarySchool) +
        ", " + Average(primarySchool) + ", " + first.join(", ") + "), ('S2', 'P2', '" + Term + "', '', " +
        QString::number(secondTotal) + ", " + QString::number(secondTotal / subjects.size(), 'f', 1) + ", " +
        second.join(", ") + ")");
    db.exec("INSERT INTO QV_STUDENTS_SUBJECT_NOTE_TABLE (SUBJECT_RECORD_ID, SUBJECT_NOTE) VALUES ('S1', '" +
            Comment + "')");

    SchoolFixture::addDepartments(db);
    db.exec("INSERT INTO QV_EMPLOYEE_TABLE (EMPLOYEE_RECORD_ID, EMPLOYEE_ID, EMPLOYEE_NAME, COMPANY_ID, "
            "EMPLOYEE_TYPE, EMPLOYEE_ORDER_ID, EMPLOYEE_SEX, EMPLOYEE_BIRTHDAY, EMPLOYEE_CARD_ID, "
            "EMPLOYEE_TEXT_FIELD1, EMPLOYEE_TEXT_FIELD2, EMPLOYEE_TEXT_FIELD3, EMPLOYEE_TEXT_FIELD4, "
            "EMPLOYEE_TEXT_FIELD5, EMPLOYEE_DATE_FIELD1, EMPLOYEE_TEXT_FIELD6, EMPLOYEE_DATE_FIELD2, "
            "EMPLOYEE_DATE_FIELD3, EMPLOYEE_TEXT_FIELD8, EMPLOYEE_NUMBER_FIELD1, EMPLOYEE_NUMBER_FIELD2, "
            "EMPLOYEE_NUMBER_FIELD3, EMPLOYEE_NUMBER_FIELD4, EMPLOYEE_TEXT_NOTE) VALUES "
            "('T1', 'T0042', '" +
            TeacherName + "', '001', '在职教师', '00001', '男', '1980-01-01', '" + IdentityNumber +
            "', '浙江杭州', '汉族', '研究生', '" + Title +
            "', '教务主任', '2001-08-28', '是', '2024-09-01', "
            "'2027-08-31', '" +
            Phone +
            "', 1234.5, 456.7, 3000, 800, '优秀教师'), "
            "('T2', 'T0043', '李文', '001', '在职教师', '00002', '女', '1985-05-05', '330106198505051234', "
            "'江苏', '汉族', '本科', '小学一级教师', '教师', '2008-09-01', '否', NULL, NULL, '13812345678', "
            "1000, 300, 2800, 0, '')");
    db.exec("INSERT INTO QV_EMPLOYEE_NOTE_TABLE (EMPLOYEE_RECORD_ID, EMPLOYEE_NOTE, EMPLOYEE_RESUME) VALUES "
            "('T1', '备课组长', '2001年起任教')");
}

} // namespace PrintSchool
