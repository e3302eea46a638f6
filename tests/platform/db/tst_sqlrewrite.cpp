#include "platform/db/SqlRewrite.h"
#include "platform/db/TDatabase.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestMain.h"

#include <QSqlQuery>
#include <QTest>

// The statements keep the original engine's text; the rewrite must turn its EXTRACT and
// SUBSTRING forms into SQLite's and leave everything else, literals above all, alone.
class TestSqlRewrite : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rewrite_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::newRow("extract month")
            << "SELECT * FROM T WHERE EXTRACT(MONTH FROM BIRTHDAY) = 12"
            << "SELECT * FROM T WHERE CAST(strftime('%m', BIRTHDAY) AS INTEGER) = 12";
        QTest::newRow("extract day, alias, blanks, lower case")
            << "select * from T A where extract ( day  from A.BIRTHDAY ) >= 5"
            << "select * from T A where CAST(strftime('%d', A.BIRTHDAY) AS INTEGER) >= 5";
        QTest::newRow("extract year") << "EXTRACT(YEAR FROM D)"
                                      << "CAST(strftime('%Y', D) AS INTEGER)";
        QTest::newRow("substring") << "SELECT MAX(SubString(COMPANY_ID FROM 4 FOR 3)) FROM SYS_COMPANY_TABLE"
                                   << "SELECT MAX(substr(COMPANY_ID, 4, 3)) FROM SYS_COMPANY_TABLE";
        QTest::newRow("substring, parameter") << "WHERE SUBSTRING( ID FROM 1 FOR :n ) = :p"
                                              << "WHERE substr(ID, 1, :n) = :p";
        QTest::newRow("inside a literal untouched")
            << "SELECT 'EXTRACT(DAY FROM X)' FROM T WHERE N = 'it''s SUBSTRING(A FROM 1 FOR 2)'"
            << "SELECT 'EXTRACT(DAY FROM X)' FROM T WHERE N = 'it''s SUBSTRING(A FROM 1 FOR 2)'";
        QTest::newRow("plain statement untouched") << "SELECT  *  FROM  QV_STUDENTS_TABLE WHERE A='x'"
                                                   << "SELECT  *  FROM  QV_STUDENTS_TABLE WHERE A='x'";
    }
    void rewrite() {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QCOMPARE(RewriteSql(sql), expected);
    }

    // The rewritten texts run on SQLite and select the rows the original engine would.
    void selects_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("month") << "SELECT ID FROM T_DAYS WHERE EXTRACT(MONTH FROM D) = 12 ORDER BY ID"
                               << QStringList{"a", "b"};
        QTest::newRow("month and day across the year end")
            << "SELECT ID FROM T_DAYS WHERE (EXTRACT(MONTH FROM D) = 12 AND EXTRACT(DAY FROM D) >= 30) OR "
               "(EXTRACT(MONTH FROM D) = 1 AND EXTRACT(DAY FROM D) <= 2) ORDER BY ID"
            << QStringList{"b", "c"};
        QTest::newRow("year") << "SELECT ID FROM T_DAYS WHERE EXTRACT(YEAR FROM D) = 2007 ORDER BY ID"
                              << QStringList{"c", "d"};
        QTest::newRow("tree code sub-tree")
            << "SELECT ID FROM T_DAYS WHERE SUBSTRING(CODE FROM 1 FOR 3) = '001' ORDER BY ID"
            << QStringList{"a", "c"};
        QTest::newRow("next counter")
            << "SELECT MAX(SUBSTRING(CODE FROM 4 FOR 3)) FROM T_DAYS" << QStringList{"002"};
    }
    void selects() {
        QFETCH(QString, sql);
        QFETCH(QStringList, ids);
        TestDatabase db;
        QVERIFY2(db.isValid(), qPrintable(db.error()));
        db.exec("CREATE TABLE T_DAYS (ID VARCHAR(4), D DATE, CODE VARCHAR(9));"
                "INSERT INTO T_DAYS VALUES ('a','2006-12-01','001001');"
                "INSERT INTO T_DAYS VALUES ('b','2006-12-31','002002');"
                "INSERT INTO T_DAYS VALUES ('c','2007-01-02','001');"
                "INSERT INTO T_DAYS VALUES ('d','2007-01-03','003001')");
        QSqlQuery q = db.database().exec(sql);
        QStringList got;
        while (q.next())
            got << q.value(0).toString();
        QCOMPARE(got, ids);
    }

    void paramNames() {
        QCOMPARE(SqlParamNames("update T set A=:A, B = :B where A = :OLD_A and C=':X' and D=:A"),
                 (QStringList{"A", "B", "OLD_A"}));
    }

    // Upgrade steps and the installation's files are scripts: a semicolon or "--" inside a
    // literal belongs to the value, one in a comment to nothing.
    void splitScript_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("statements");
        QTest::newRow("two statements") << "CREATE TABLE T (A);\nINSERT INTO T VALUES (1);\n"
                                        << QStringList{"CREATE TABLE T (A)", "INSERT INTO T VALUES (1)"};
        QTest::newRow("literal with ; and --")
            << "INSERT INTO T VALUES ('a;b -- c');" << QStringList{"INSERT INTO T VALUES ('a;b -- c')"};
        QTest::newRow("doubled quote") << "INSERT INTO T VALUES ('it''s; fine');SELECT 1"
                                       << QStringList{"INSERT INTO T VALUES ('it''s; fine')", "SELECT 1"};
        QTest::newRow("comments dropped")
            << "-- heading; not a statement\nSELECT 1; -- tail;\n-- only a comment\n"
            << QStringList{"SELECT 1"};
        QTest::newRow("inline comment") << "CREATE TABLE T (\n  A INTEGER, -- why; because\n  B TEXT\n);"
                                        << QStringList{"CREATE TABLE T (\n  A INTEGER, \n  B TEXT\n)"};
        QTest::newRow("empty") << "  ;\n; -- nothing\n" << QStringList{};
    }

    void splitScript() {
        QFETCH(QString, script);
        QFETCH(QStringList, statements);
        QCOMPARE(SplitSqlScript(script), statements);
    }
};

QV_TEST_GUILESS_MAIN(TestSqlRewrite)
#include "tst_sqlrewrite.moc"
