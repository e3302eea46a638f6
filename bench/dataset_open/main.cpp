// Opens 100,000 rows of a 70-column table of the students table's shape through the dataset
// and through a bare QSqlQuery loop that reads every value, and prints
//   ratio: N     dataset time over bare-loop time
//   peak_mb: N   the process's peak resident memory after the dataset holds the rows
#include "apps/qvinstall/QVInstaller.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/db/TSession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>

namespace {

constexpr int Rows = 100000;

long peakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// 16 texts of 50 bytes, 16 numbers, 5 dates and the fixed columns: 70 in all, about as full
// as a school's records are (a third of the optional texts empty).
QStringList columns()
{
    QStringList c{"STUDENTS_RECORD_ID VARCHAR(13) PRIMARY KEY", "YEAR_CLASS_ID VARCHAR(9)", "STATUS VARCHAR(6)",
                  "STUDENTS_ID VARCHAR(16)", "STUDENTS_NAME VARCHAR(20)", "STUDENTS_SEX VARCHAR(2)",
                  "STUDENTS_BIRTHDAY DATE", "STUDENTS_CARD_ID VARCHAR(20)", "STUDENTS_ORDER_ID INTEGER",
                  "STUDENTS_TEXT_NOTE VARCHAR(160)", "VERIFY_NAME VARCHAR(20)", "VERIFY_DATE VARCHAR(20)",
                  "CREATE_NAME VARCHAR(20)", "CREATE_DATE DATE", "EDIT_NAME VARCHAR(20)", "EDIT_DATE DATE"};
    for (int i = 1; i <= 16; ++i)
        c << QStringLiteral("STUDENTS_TEXT_FIELD%1 VARCHAR(50)").arg(i);
    for (int i = 1; i <= 16; ++i)
        c << QStringLiteral("STUDENTS_NUMBER_FIELD%1 FLOAT").arg(i);
    for (int i = 1; i <= 5; ++i)
        c << QStringLiteral("STUDENTS_DATE_FIELD%1 DATE").arg(i);
    for (int i = 1; c.size() < 70; ++i)
        c << QStringLiteral("STUDENTS_EXTRA_FIELD%1 VARCHAR(30)").arg(i);
    return c;
}

void fill(TDatabase& db)
{
    const QStringList cols = columns();
    db.exec(QStringLiteral("CREATE TABLE BENCH_STUDENTS (") + cols.join(QLatin1Char(',')) + QLatin1Char(')'));
    QStringList marks;
    for (int i = 0; i < cols.size(); ++i)
        marks << QStringLiteral("?");
    db.beginTransaction();
    QSqlQuery insert = db.prepare(QStringLiteral("INSERT INTO BENCH_STUDENTS VALUES (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'));
    for (int r = 0; r < Rows; ++r) {
        QVariantList v;
        v << QStringLiteral("E%1").arg(r, 12, 10, QLatin1Char('0')) << QStringLiteral("001002%1").arg(r % 20, 3, 10, QLatin1Char('0'))
          << QStringLiteral("未审核") << QString::number(20070000 + r) << QStringLiteral("学生%1").arg(r)
          << (r % 2 ? QStringLiteral("男") : QStringLiteral("女")) << QStringLiteral("2000-05-%1").arg(r % 28 + 1, 2, 10, QLatin1Char('0'))
          << QStringLiteral("3201%1").arg(r, 14, 10, QLatin1Char('0')) << r << QStringLiteral("备注：学习认真，团结同学。")
          << QVariant() << QVariant() << QStringLiteral("管理员") << QStringLiteral("2007-01-05") << QStringLiteral("管理员")
          << QStringLiteral("2007-01-06");
        for (int i = 1; i <= 16; ++i)
            v << (i % 3 == 0 ? QVariant() : QVariant(QStringLiteral("江苏省南京市第%1中学").arg(i)));
        for (int i = 1; i <= 16; ++i)
            v << (i % 4 == 0 ? QVariant() : QVariant(60.5 + (r + i) % 40));
        for (int i = 1; i <= 5; ++i)
            v << QStringLiteral("2006-09-%1").arg(i, 2, 10, QLatin1Char('0'));
        while (v.size() < cols.size())
            v << QVariant();
        for (const QVariant& x : v)
            insert.addBindValue(x);
        TDatabase::execPrepared(insert);
    }
    db.commitTransaction();
}

double bareLoop(TDatabase& db)
{
    QElapsedTimer t;
    t.start();
    QSqlQuery q = db.prepare(QStringLiteral("SELECT * FROM BENCH_STUDENTS"));
    q.setForwardOnly(true);
    TDatabase::execPrepared(q);
    const int n = q.record().count();
    qint64 touched = 0;
    while (q.next())
        for (int i = 0; i < n; ++i)
            touched += q.value(i).isNull() ? 0 : 1;
    static volatile qint64 sink;
    sink = touched;
    return double(t.nsecsElapsed()) / 1e6;
}

double datasetOpen(TQuery& query)
{
    QElapsedTimer t;
    t.start();
    query.Open();
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("QV_ALIAS_FILE", dir.filePath(QStringLiteral("aliases.ini")).toLocal8Bit());
    const auto installed = QVInstaller::Install(dir.filePath(QStringLiteral("data/db")), false, TSession::MainAlias);
    if (!installed.ok) {
        QTextStream(stderr) << installed.message << Qt::endl;
        return 1;
    }
    TDatabase& db = TDatabase::byName(TSession::MainDatabaseName);
    fill(db);
    db.reloadCatalog();

    // Best of three each, alternating, so that the page cache treats both alike.
    double bare = 1e18, dataset = 1e18;
    for (int round = 0; round < 3; ++round) {
        bare = std::min(bare, bareLoop(db));
        TQuery query;
        query.SetSQLText(QStringLiteral("SELECT * FROM BENCH_STUDENTS"));
        dataset = std::min(dataset, datasetOpen(query));
        if (query.RecordCount() != Rows || query.FieldCount() != 70) {
            QTextStream(stderr) << "unexpected shape " << query.RecordCount() << " x " << query.FieldCount() << Qt::endl;
            return 1;
        }
    }
    TQuery held;
    held.SetSQLText(QStringLiteral("SELECT * FROM BENCH_STUDENTS"));
    held.Open();
    QTextStream out(stdout);
    out << "bare_ms: " << bare << Qt::endl;
    out << "dataset_ms: " << dataset << Qt::endl;
    out << "ratio: " << QString::number(dataset / bare, 'f', 2) << Qt::endl;
    out << "peak_mb: " << peakResidentKb() / 1024 << Qt::endl;
    held.Close();
    TDatabase::closeAll();
    return 0;
}
