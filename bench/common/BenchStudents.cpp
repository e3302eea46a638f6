/*
 * Sets up the data that benchmarks measure against and reads the process's memory peak. Install
 * has to succeed before a database can be looked up and handed to Fill. Fill takes both the table
 * definition and the number of placeholders from one column list, and builds each row's values in
 * that list's order. The values depend on the row number alone, so every run gets the same rows.
 */
#include "bench/common/BenchStudents.h"

#include "install/QVInstaller.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSession.h"

#include <QFile>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVariantList>

namespace BenchStudents {

namespace {

QStringList columns() {
    QStringList c{"STUDENTS_RECORD_ID VARCHAR(13) PRIMARY KEY",
                  "YEAR_CLASS_ID VARCHAR(9)",
                  "STATUS VARCHAR(6)",
                  "STUDENTS_ID VARCHAR(16)",
                  "STUDENTS_NAME VARCHAR(20)",
                  "STUDENTS_SEX VARCHAR(2)",
                  "STUDENTS_BIRTHDAY DATE",
                  "STUDENTS_CARD_ID VARCHAR(20)",
                  "STUDENTS_ORDER_ID INTEGER",
                  "STUDENTS_TEXT_NOTE VARCHAR(160)",
                  "VERIFY_NAME VARCHAR(20)",
                  "VERIFY_DATE VARCHAR(20)",
                  "CREATE_NAME VARCHAR(20)",
                  "CREATE_DATE DATE",
                  "EDIT_NAME VARCHAR(20)",
                  "EDIT_DATE DATE"};
    for (int i = 1; i <= 16; ++i)
        c << QStringLiteral("STUDENTS_TEXT_FIELD%1 VARCHAR(50)").arg(i);
    for (int i = 1; i <= 16; ++i)
        c << QStringLiteral("STUDENTS_NUMBER_FIELD%1 FLOAT").arg(i);
    for (int i = 1; i <= 5; ++i)
        c << QStringLiteral("STUDENTS_DATE_FIELD%1 DATE").arg(i);
    // Runs until the list has 70 entries: 16 fixed, 16 texts, 16 numbers and 5 dates make 53, so
    // 17 extra columns follow.
    for (int i = 1; c.size() < 70; ++i)
        c << QStringLiteral("STUDENTS_EXTRA_FIELD%1 VARCHAR(30)").arg(i);
    return c;
}

} // namespace

bool Install(const QTemporaryDir& dir) {
    // Set before the installer runs. The alias file and the database both lie in dir, which
    // deletes its content when destroyed, so dir must outlive the use of the database.
    qputenv("QV_ALIAS_FILE", dir.filePath(QStringLiteral("aliases.ini")).toLocal8Bit());
    const auto installed =
        QVInstaller::Install(dir.filePath(QStringLiteral("data/db")), false, TSession::MainAlias);
    if (!installed.ok)
        QTextStream(stderr) << installed.message << Qt::endl;
    return installed.ok;
}

void Fill(TDatabase& db, int rows) {
    const QStringList cols = columns();
    db.exec(QStringLiteral("CREATE TABLE BENCH_STUDENTS (") + cols.join(QLatin1Char(',')) + QLatin1Char(')'));
    QStringList marks;
    for (int i = 0; i < cols.size(); ++i)
        marks << QStringLiteral("?");
    db.beginTransaction();
    // Prepared once and run for each row, with one mark per column. The INSERT names no columns,
    // so values go in by position alone.
    QSqlQuery insert = db.prepare(QStringLiteral("INSERT INTO BENCH_STUDENTS VALUES (") +
                                  marks.join(QLatin1Char(',')) + QLatin1Char(')'));
    for (int r = 0; r < rows; ++r) {
        QVariantList v;
        // The 16 fixed columns, in the order of columns(). Row 21 gets the key E000000000021,
        // class 001002001 (21 % 20 = 1), number 20070021 and birthday 2000-05-22. The day stays
        // within 01 to 28.
        v << QStringLiteral("E%1").arg(r, 12, 10, QLatin1Char('0'))
          << QStringLiteral("001002%1").arg(r % 20, 3, 10, QLatin1Char('0')) << QStringLiteral("未审核")
          << QString::number(20070000 + r) << QStringLiteral("学生%1").arg(r)
          << (r % 2 ? QStringLiteral("男") : QStringLiteral("女"))
          << QStringLiteral("2000-05-%1").arg(r % 28 + 1, 2, 10, QLatin1Char('0'))
          << QStringLiteral("3201%1").arg(r, 14, 10, QLatin1Char('0')) << r
          << QStringLiteral("备注：学习认真，团结同学。") << QVariant() << QVariant()
          << QStringLiteral("管理员") << QStringLiteral("2007-01-05") << QStringLiteral("管理员")
          << QStringLiteral("2007-01-06");
        // Null at 3, 6, 9, 12 and 15: five of the sixteen texts.
        for (int i = 1; i <= 16; ++i)
            v << (i % 3 == 0 ? QVariant() : QVariant(QStringLiteral("江苏省南京市第%1中学").arg(i)));
        // Null at every fourth field; the others run from 60.5 to 99.5. Row 0 has 61.5 in the
        // first.
        for (int i = 1; i <= 16; ++i)
            v << (i % 4 == 0 ? QVariant() : QVariant(60.5 + (r + i) % 40));
        for (int i = 1; i <= 5; ++i)
            v << QStringLiteral("2006-09-%1").arg(i, 2, 10, QLatin1Char('0'));
        // Pads the extra columns with nulls, so that there is a value for each mark.
        while (v.size() < cols.size())
            v << QVariant();
        for (const QVariant& x : v)
            insert.addBindValue(x);
        TDatabase::execPrepared(insert);
    }
    db.commitTransaction();
}

// Takes the number out of the VmHWM line of Linux's process status: "VmHWM:  1234 kB" gives 1234.
// A file that does not open or has no such line gives 0.
long PeakResidentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

} // namespace BenchStudents
