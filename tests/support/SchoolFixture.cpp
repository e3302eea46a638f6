#include "tests/support/SchoolFixture.h"

#include "framework/QVTreeView.h"
#include "tests/support/TestDatabase.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

namespace SchoolFixture {

void addYear(const TestDatabase& db) {
    db.exec("INSERT INTO QV_YEAR_CLASS_TABLE (YEAR_CLASS_ID, PRIOR_ID, YEAR_CLASS_NAME, ORDER_ID) VALUES "
            "('001', 'G001', '2026学年', 1), ('001001', '001', '一年级', 1)");
}

void addClasses(const TestDatabase& db) {
    addYear(db);
    db.exec("INSERT INTO QV_YEAR_CLASS_TABLE (YEAR_CLASS_ID, PRIOR_ID, YEAR_CLASS_NAME, ORDER_ID) VALUES "
            "('001001001', '001001', '一班', 1), ('001001002', '001001', '二班', 2)");
}

void addStudents(const TestDatabase& db) {
    db.exec("INSERT INTO QV_STUDENTS_TABLE (STATUS, STUDENTS_ID, STUDENTS_NAME, YEAR_CLASS_ID, "
            "STUDENTS_RECORD_ID) VALUES ('未审核', '00001', '张三', '001001001', 'E1'), "
            "('未审核', '00002', '李四', '001001001', 'E2'), ('未审核', '00003', '王五', '001001002', 'E3')");
}

void addDepartments(const TestDatabase& db) {
    db.exec("UPDATE SYS_COMPANY_TABLE SET COMPANY_NAME = '第一中学', COMPANY_PHONE = '010-1000' "
            "WHERE COMPANY_ID = 'G001'");
    db.exec("INSERT INTO SYS_COMPANY_TABLE (COMPANY_ID, PRIOR_ID, COMPANY_NAME, COMPANY_PHONE, ORDER_ID, "
            "NOTE) VALUES "
            "('001', 'G001', '教务处', '010-1001', 1, '主楼'), ('002', 'G001', '总务处', '010-1002', 2, ''), "
            "('003', 'G001', '政教处', '010-1003', 3, ''), ('001001', '001', '语文组', '010-1011', 1, ''), "
            "('001002', '001', '数学组', '010-1012', 2, ''), ('001001001', '001001', '初一语文', '', 1, ''), "
            "('001001001001', '001001001', '备课一组', '', 1, '')");
}

void addStaff(const TestDatabase& db) {
    db.exec("INSERT INTO QV_EMPLOYEE_TABLE (EMPLOYEE_RECORD_ID, EMPLOYEE_ID, EMPLOYEE_NAME, COMPANY_ID, "
            "EMPLOYEE_TYPE) VALUES "
            "('E1', 'T01', '张三', '001001', '在职教师'), ('E2', 'T02', '李四', '001002', '在职教师'), "
            "('E3', 'T03', '王五', '001', '离职教师'), ('E4', 'T04', '赵六', '003', '在职教师'), "
            "('E5', 'T05', '孙七', '001001001001', '在职教师')");
}

void addScoreRecord(const TestDatabase& db) {
    for (const char* row : {"'SUBJECT_YEAR_FIELD', 'T', '学期', 1, 'String'",
                            "'SUBJECT_NUMBER_FIELD1', 'T', '语文', 2, 'Float'",
                            "'SUBJECT_TEXT_NOTE', 'T', '评语', 37, 'String'"})
        db.exec(QStringLiteral("INSERT INTO SYS_STUDENTS_SUBJECT_FIELD_TABLE (YEAR_CLASS_ID, FIELD_NAME, "
                               "FIELD_FIND_TYPE, FIELD_DISPLAY_NAME, FIELD_ORDER, FIELD_TYPE, "
                               "FIELD_DISPLAY_WIDTH) VALUES ('001', %1, 10)")
                    .arg(QLatin1String(row)));
    db.exec("INSERT INTO QV_STUDENTS_SUBJECT_TABLE (SUBJECT_RECORD_ID, STUDENTS_RECORD_ID, "
            "SUBJECT_YEAR_FIELD, SUBJECT_NUMBER_FIELD1) VALUES ('S1', 'E1', '2026上学期', 90)");
}

QTreeWidgetItem* node(TQVTreeView* tree, const QString& key) {
    for (int length = 3; length < key.size(); length += 3) {
        if (QTreeWidgetItem* parent = tree->FindNodeByKey(key.left(length)))
            parent->setExpanded(true);
    }
    return tree->FindNodeByKey(key);
}

void select(TQVTreeView* tree, const QString& key) {
    QTreeWidgetItem* item = node(tree, key);
    QVERIFY2(item, qPrintable(key));
    tree->setCurrentItem(item);
}

QByteArray pictureBytes(const char* format, const QColor& colour) {
    QImage image(40, 50, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

} // namespace SchoolFixture
