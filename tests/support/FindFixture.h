#pragma once

#include "framework/QVFun.h"
#include "framework/QVTypes.h"
#include "platform/db/TSession.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestDatabase.h"

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QTest>
#include <memory>

// A small table of pupils for the find conditions: text, number, date, fixed-list and
// term columns, a class table for the sub-queries and a value table for the pickers. The
// conditions are read as the list windows use them: after WHERE, on the table as "A".
namespace FindFixture {

inline void create(const TestDatabase& db) {
    db.exec("CREATE TABLE T_FIND (ID INTEGER PRIMARY KEY, NAME VARCHAR(20), SEX VARCHAR(2), SCORE FLOAT,"
            " BIRTH DATE, TERM VARCHAR(20), CLASS_ID INTEGER);"
            "INSERT INTO T_FIND VALUES (1, '张三', '男', 90, '2000-08-08', '2000年08月', 1);"
            "INSERT INTO T_FIND VALUES (2, '张四', '女', 75.5, '1999-12-31', '1999年12月', 2);"
            "INSERT INTO T_FIND VALUES (3, 'O''Brien', '男', 60, '2000-08-09', '2000年08月', 1);"
            "INSERT INTO T_FIND VALUES (4, '李五', '女', 5, NULL, NULL, 2);"
            "CREATE TABLE T_FIND_CLASS (CLASS_ID INTEGER, CLASS_NAME VARCHAR(20));"
            "INSERT INTO T_FIND_CLASS VALUES (1, '一班'); INSERT INTO T_FIND_CLASS VALUES (2, '二班')");
}

// The identifiers of the rows the condition selects, in order.
inline QList<int> rows(const QString& condition) {
    QSqlQuery query =
        OpenSqlQuery(TSession::MainDatabaseName, QStringLiteral("SELECT A.ID FROM T_FIND A WHERE ") +
                                                     condition + QStringLiteral(" ORDER BY A.ID"));
    QList<int> ids;
    while (query.next())
        ids << query.value(0).toInt();
    return ids;
}

// The searchable fields of the table as a list window describes them.
inline TFieldsDataArray fields() {
    auto describe = [](const char* column, const char* caption, const char* kind, const char* code,
                       const char* findCaption = "") {
        TFieldsData f;
        f.FieldName = QString::fromUtf8(column);
        f.Caption = QString::fromUtf8(caption);
        f.Kind = QString::fromUtf8(kind);
        f.FindType = QString::fromUtf8(code);
        f.FindCaption = QString::fromUtf8(findCaption);
        f.TableAlias = QStringLiteral("A");
        f.Visible = true;
        return f;
    };
    return TFieldsDataArray{describe("ID", "编号", "N", ""),
                            describe("NAME", "姓名", "C", "T"),
                            describe("SEX", "性别", "C", "B", "男;女"),
                            describe("SCORE", "成绩", "N", "T"),
                            describe("BIRTH", "出生日期", "D", "D"),
                            describe("BIRTH", "年月", "D", "Y", "出生年月"),
                            describe("CLASS_NAME", "班级", "N", "ES", "CLASS_ID"),
                            describe("CLASS_ID", "班级编号", "N", "S")};
}

// What a test class of the find conditions holds: the small tables in a fresh database,
// opened once for the class (from initTestCase) and closed at its end.
class Tables {
protected:
    void openTables() {
        m_db = std::make_unique<TestDatabase>();
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        create(*m_db);
    }
    void closeTables() { m_db.reset(); }

    std::unique_ptr<TestDatabase> m_db;
};

// What a test class of a find dialog holds besides the tables: per test (from init) a
// message recorder and a fresh dialog that knows the table's searchable fields.
template <typename Dialog> class DialogTest : public Tables {
protected:
    void startDialog() {
        m_messages = std::make_unique<MessageRecorder>();
        m_find = std::make_unique<Dialog>();
        m_find->SetFieldsData(fields());
    }
    void finishDialog() {
        m_find.reset();
        m_messages.reset();
    }

    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<Dialog> m_find;
};

} // namespace FindFixture
