// Opens 100,000 rows of a 70-column table of the students table's shape through the dataset,
// through a bare QSqlQuery loop and through a loop of SQLite's C interface that read every
// value, and prints
//   ratio: N         dataset time over the QSqlQuery loop's time
//   c_ratio: N       dataset time over the C loop's time
//   lookup_ratio: N  the dataset's open with a lookup column over a 2,000-row class table,
//                    reading that column's value of every row, over the open without it
//   peak_mb: N       the process's peak resident memory after the dataset holds the rows
#include "bench/common/BenchStudents.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/db/TSession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <sqlite3.h>

namespace {

// The values that are not null come back in nonNull, so the loop reads every one of them.
double bareLoop(TDatabase& db, qint64& nonNull) {
    QElapsedTimer t;
    t.start();
    QSqlQuery q = db.prepare(QStringLiteral("SELECT * FROM BENCH_STUDENTS"));
    q.setForwardOnly(true);
    TDatabase::execPrepared(q);
    const int n = q.record().count();
    nonNull = 0;
    while (q.next())
        for (int i = 0; i < n; ++i)
            nonNull += q.value(i).isNull() ? 0 : 1;
    return double(t.nsecsElapsed()) / 1e6;
}

// The same rows read with SQLite's own calls, every value taken as its kind.
double cLoop(TDatabase& db, qint64& nonNull) {
    QElapsedTimer t;
    t.start();
    const QVariant handle = db.connection().driver()->handle();
    sqlite3* connection = *static_cast<sqlite3* const*>(handle.constData());
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(connection, "SELECT * FROM BENCH_STUDENTS", -1, &statement, nullptr);
    const int n = sqlite3_column_count(statement);
    nonNull = 0;
    qint64 sink = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(statement, i)) {
            case SQLITE_INTEGER:
                sink += sqlite3_column_int64(statement, i);
                break;
            case SQLITE_FLOAT:
                sink += qint64(sqlite3_column_double(statement, i));
                break;
            case SQLITE_TEXT:
                sink += *sqlite3_column_text(statement, i) + sqlite3_column_bytes(statement, i);
                break;
            case SQLITE_BLOB:
                sink += sqlite3_column_bytes(statement, i);
                break;
            default:
                continue;
            }
            ++nonNull;
        }
    }
    sqlite3_finalize(statement);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    return sink == -1 ? 0 : ms;
}

// 2,000 classes, the students' twenty among them near the end, as a school's years pile up.
void fillClasses(TDatabase& db) {
    db.exec(QStringLiteral(
        "CREATE TABLE BENCH_CLASSES (YEAR_CLASS_ID VARCHAR(9) PRIMARY KEY, CLASS_NAME VARCHAR(20))"));
    db.beginTransaction();
    for (int grade = 1; grade <= 2; ++grade)
        for (int k = 0; k < 1000; ++k)
            db.exec(QStringLiteral("INSERT INTO BENCH_CLASSES VALUES (?, ?)"),
                    {QStringLiteral("00100%1%2").arg(grade).arg(k, 3, 10, QLatin1Char('0')),
                     QStringLiteral("%1年级%2班").arg(grade).arg(k)});
    db.commitTransaction();
}

// Opens the students with the class name as a lookup column and reads it for every row, as
// a grid scrolled from top to bottom or an export does.
double lookupOpen(TQuery& classes) {
    QElapsedTimer t;
    t.start();
    TQuery query;
    query.SetSQLText(QStringLiteral("SELECT * FROM BENCH_STUDENTS"));
    query.AddLookupField(QStringLiteral("CLASS_NAME"), QStringLiteral("YEAR_CLASS_ID"), &classes,
                         QStringLiteral("YEAR_CLASS_ID"), QStringLiteral("CLASS_NAME"));
    query.Open();
    const TField* name = query.FieldByName(QStringLiteral("CLASS_NAME"));
    qint64 found = 0;
    for (int row = 0; row < query.RecordCount(); ++row)
        found += query.RowValue(row, name).isNull() ? 0 : 1;
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (found != query.RecordCount()) {
        QTextStream(stderr) << "lookup found " << found << " of " << query.RecordCount() << Qt::endl;
        return 0;
    }
    return ms;
}

double datasetOpen(TQuery& query) {
    QElapsedTimer t;
    t.start();
    query.Open();
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!BenchStudents::Install(dir))
        return 1;
    TDatabase& db = TDatabase::byName(TSession::MainDatabaseName);
    BenchStudents::Fill(db);
    fillClasses(db);
    db.reloadCatalog();
    TQuery classes;
    classes.SetSQLText(QStringLiteral("SELECT * FROM BENCH_CLASSES ORDER BY YEAR_CLASS_ID"));
    classes.Open();

    // Best of five each, alternating, so that the page cache treats all alike.
    double bare = 1e18, c = 1e18, dataset = 1e18, lookup = 1e18;
    qint64 nonNull = 0, cNonNull = 0;
    for (int round = 0; round < 5; ++round) {
        bare = std::min(bare, bareLoop(db, nonNull));
        c = std::min(c, cLoop(db, cNonNull));
        lookup = std::min(lookup, lookupOpen(classes));
        TQuery query;
        query.SetSQLText(QStringLiteral("SELECT * FROM BENCH_STUDENTS"));
        dataset = std::min(dataset, datasetOpen(query));
        if (query.RecordCount() != BenchStudents::Rows || query.FieldCount() != 70) {
            QTextStream(stderr) << "unexpected shape " << query.RecordCount() << " x " << query.FieldCount()
                                << Qt::endl;
            return 1;
        }
    }
    if (cNonNull != nonNull || lookup == 0) {
        QTextStream(stderr) << "the loops read different values: " << nonNull << " and " << cNonNull
                            << Qt::endl;
        return 1;
    }
    TQuery held;
    held.SetSQLText(QStringLiteral("SELECT * FROM BENCH_STUDENTS"));
    held.Open();
    QTextStream out(stdout);
    out << "values_not_null: " << nonNull << Qt::endl;
    out << "bare_ms: " << bare << Qt::endl;
    out << "dataset_ms: " << dataset << Qt::endl;
    out << "c_ms: " << c << Qt::endl;
    out << "lookup_ms: " << lookup << Qt::endl;
    out << "ratio: " << QString::number(dataset / bare, 'f', 2) << Qt::endl;
    out << "c_ratio: " << QString::number(dataset / c, 'f', 2) << Qt::endl;
    out << "lookup_ratio: " << QString::number(lookup / dataset, 'f', 2) << Qt::endl;
    out << "peak_mb: " << BenchStudents::PeakResidentKb() / 1024 << Qt::endl;
    held.Close();
    classes.Close();
    TDatabase::closeAll();
    return 0;
}
