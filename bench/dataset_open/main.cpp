// Opens 100,000 rows of a 70-column table of the students table's shape through the dataset
// and through a bare QSqlQuery loop that reads every value, and prints
//   ratio: N     dataset time over bare-loop time
//   peak_mb: N   the process's peak resident memory after the dataset holds the rows
#include "bench/common/BenchStudents.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/db/TSession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>

namespace {

// The values that are not null come back in nonNull, so the loop reads every one of them.
double bareLoop(TDatabase& db, qint64& nonNull)
{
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
    if (!BenchStudents::Install(dir))
        return 1;
    TDatabase& db = TDatabase::byName(TSession::MainDatabaseName);
    BenchStudents::Fill(db);
    db.reloadCatalog();

    // Best of three each, alternating, so that the page cache treats both alike.
    double bare = 1e18, dataset = 1e18;
    qint64 nonNull = 0;
    for (int round = 0; round < 3; ++round) {
        bare = std::min(bare, bareLoop(db, nonNull));
        TQuery query;
        query.SetSQLText(QStringLiteral("SELECT * FROM BENCH_STUDENTS"));
        dataset = std::min(dataset, datasetOpen(query));
        if (query.RecordCount() != BenchStudents::Rows || query.FieldCount() != 70) {
            QTextStream(stderr) << "unexpected shape " << query.RecordCount() << " x " << query.FieldCount() << Qt::endl;
            return 1;
        }
    }
    TQuery held;
    held.SetSQLText(QStringLiteral("SELECT * FROM BENCH_STUDENTS"));
    held.Open();
    QTextStream out(stdout);
    out << "values_not_null: " << nonNull << Qt::endl;
    out << "bare_ms: " << bare << Qt::endl;
    out << "dataset_ms: " << dataset << Qt::endl;
    out << "ratio: " << QString::number(dataset / bare, 'f', 2) << Qt::endl;
    out << "peak_mb: " << BenchStudents::PeakResidentKb() / 1024 << Qt::endl;
    held.Close();
    TDatabase::closeAll();
    return 0;
}
