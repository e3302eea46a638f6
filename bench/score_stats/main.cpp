// Opens the averages of a whole school year as the score statistics window does (its grouped
// statement through the rewrite, into the window's dataset, every value read) on 5,000 students
// of one year with 8 terms of scores each. Against a bare loop of SQLite's C interface that
// steps the same statement and reads every value, it prints
//   averages_ms: N (bare N)
//   ratio: N      the window's time over the bare loop's
#include "bench/common/BenchStudents.h"
#include "framework/QVQueryUnit.h"
#include "platform/db/SqlRewrite.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TSession.h"
#include "platform/db/TTransaction.h"
#include "scores/StudentsSubjectSumQueries.h"
#include "windowkit/forms/QVAppFun.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <sqlite3.h>

namespace {

constexpr int Grades = 10;
constexpr int ClassesPerGrade = 10;
constexpr int StudentsPerClass = 50;
constexpr int Terms = 8;
constexpr int Subjects = 13;

QString code(int n) {
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

// The year "001" with its grades and classes; beside it a year of the same size, whose scores
// the year's statement must pass over.
void fill(TDatabase& db) {
    TTransaction transaction(db);
    QSqlQuery node = db.prepare(QStringLiteral("INSERT INTO QV_YEAR_CLASS_TABLE (YEAR_CLASS_ID, PRIOR_ID, "
                                               "YEAR_CLASS_NAME, ORDER_ID) VALUES (?, ?, ?, ?)"));
    QSqlQuery student = db.prepare(QStringLiteral("INSERT INTO QV_STUDENTS_TABLE (STATUS, STUDENTS_ID, "
                                                  "STUDENTS_NAME, YEAR_CLASS_ID, STUDENTS_RECORD_ID) "
                                                  "VALUES ('未审核', ?, ?, ?, ?)"));
    QString columns =
        QStringLiteral("SUBJECT_RECORD_ID, STUDENTS_RECORD_ID, SUBJECT_YEAR_FIELD, SUBJECT_NUMBER_SUM_FIELD, "
                       "SUBJECT_NUMBER_AVG_FIELD");
    QString marks = QStringLiteral("?, ?, ?, ?, ?");
    for (int n = 1; n <= Subjects; ++n) {
        columns += QStringLiteral(", SUBJECT_NUMBER_FIELD%1").arg(n);
        marks += QStringLiteral(", ?");
    }
    QSqlQuery score = db.prepare(QStringLiteral("INSERT INTO QV_STUDENTS_SUBJECT_TABLE (") + columns +
                                 QStringLiteral(") VALUES (") + marks + QLatin1Char(')'));
    auto addNode = [&](const QString& id, const QString& prior, const QString& name, int order) {
        node.addBindValue(id);
        node.addBindValue(prior);
        node.addBindValue(name);
        node.addBindValue(order);
        TDatabase::execPrepared(node);
    };
    int serial = 0;
    int records = 0;
    for (int y = 1; y <= 2; ++y) {
        const QString year = code(y);
        addNode(year, QStringLiteral("G001"), QStringLiteral("%1学年").arg(2025 + y), y);
        for (int g = 1; g <= Grades; ++g) {
            const QString grade = year + code(g);
            addNode(grade, year, QStringLiteral("%1年级").arg(g), g);
            for (int c = 1; c <= ClassesPerGrade; ++c) {
                const QString klass = grade + code(c);
                addNode(klass, grade, QStringLiteral("(%1)班").arg(c), c);
                for (int s = 1; s <= StudentsPerClass; ++s) {
                    ++serial;
                    const QString recordId = QStringLiteral("E%1").arg(serial, 12, 10, QLatin1Char('0'));
                    student.addBindValue(QStringLiteral("%1").arg(serial, 8, 10, QLatin1Char('0')));
                    student.addBindValue(QStringLiteral("学生%1").arg(serial));
                    student.addBindValue(klass);
                    student.addBindValue(recordId);
                    TDatabase::execPrepared(student);
                    for (int t = 1; t <= Terms; ++t) {
                        ++records;
                        score.addBindValue(QStringLiteral("S%1").arg(records, 12, 10, QLatin1Char('0')));
                        score.addBindValue(recordId);
                        score.addBindValue(QStringLiteral("第%1学期").arg(t));
                        double sum = 0;
                        QVariantList marksOf;
                        for (int n = 1; n <= Subjects; ++n) {
                            // Now and then a subject without a score, as a sick day leaves it.
                            if ((serial + t + n) % 17 == 0) {
                                marksOf << QVariant();
                                continue;
                            }
                            const double mark = 40 + (serial * 7 + t * 13 + n * 29) % 61 + 0.5 * (n % 2);
                            sum += mark;
                            marksOf << mark;
                        }
                        score.addBindValue(sum);
                        score.addBindValue(sum / Subjects);
                        for (const QVariant& mark : marksOf)
                            score.addBindValue(mark);
                        TDatabase::execPrepared(score);
                    }
                }
            }
        }
    }
    transaction.commit();
}

// Steps the statement and reads every column of every row as SQLite hands it out.
double bareLoop(TDatabase& db, const QString& sql, qint64& rows) {
    sqlite3* handle = *static_cast<sqlite3* const*>(db.connection().driver()->handle().data());
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt* statement = nullptr;
    const QByteArray text = RewriteSql(sql).toUtf8();
    sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &statement, nullptr);
    const int columns = sqlite3_column_count(statement);
    rows = 0;
    qint64 bytes = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        ++rows;
        for (int i = 0; i < columns; ++i) {
            switch (sqlite3_column_type(statement, i)) {
            case SQLITE_INTEGER:
                bytes += sqlite3_column_int64(statement, i) & 1;
                break;
            case SQLITE_FLOAT:
                bytes += sqlite3_column_double(statement, i) > 0;
                break;
            case SQLITE_NULL:
                break;
            default:
                sqlite3_column_text(statement, i);
                bytes += sqlite3_column_bytes(statement, i);
            }
        }
    }
    sqlite3_finalize(statement);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    return bytes < 0 ? 0 : ms;
}

// The window's averages: the dataset opened on the statement, every value read as the grid
// shows it.
double averagesOpen(TQVQuery& averages, const QString& sql) {
    averages.Close();
    averages.SetSQLText(sql);
    QElapsedTimer timer;
    timer.start();
    averages.Open();
    qint64 shown = 0;
    for (int row = 0; row < averages.RecordCount(); ++row)
        for (int column = 0; column < averages.FieldCount(); ++column)
            shown += averages.RowText(row, averages.Fields(column)).size();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    return shown < 0 ? 0 : ms;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!BenchStudents::Install(dir))
        return 1;
    TDatabase& db = TDatabase::byName(TSession::MainDatabaseName);
    fill(db);
    db.reloadCatalog();

    // The sheet lays out the scores the records were filled with.
    QStringList sheetScores;
    for (int n = 1; n <= Subjects; ++n)
        sheetScores << QStringLiteral("SUBJECT_NUMBER_FIELD%1").arg(n);
    const QString sql =
        SubjectSumAverageSQL(false, QString(),
                             YearClassCodeCondition(QStringLiteral("001"), 1, QStringLiteral("B")),
                             sheetScores) +
        SubjectSumDefaultOrder(TSubjectSumMode::Averages);
    TQVQuery averages;
    double bare = 1e18, window = 1e18;
    qint64 rows = 0;
    for (int round = 0; round < 5; ++round) {
        bare = std::min(bare, bareLoop(db, sql, rows));
        window = std::min(window, averagesOpen(averages, sql));
    }
    QTextStream out(stdout);
    const qint64 expected = qint64(Grades) * ClassesPerGrade * Terms;
    if (rows != expected || averages.RecordCount() != expected) {
        out << "unexpected rows " << rows << " " << averages.RecordCount() << Qt::endl;
        return 1;
    }
    out << "students: " << Grades * ClassesPerGrade * StudentsPerClass
        << ", score records of the year: " << Grades * ClassesPerGrade * StudentsPerClass * Terms
        << ", averages rows: " << rows << Qt::endl;
    out << "averages_ms: " << window << " (bare " << bare << ")" << Qt::endl;
    out << "ratio: " << QString::number(window / bare, 'f', 2) << Qt::endl;
    averages.Close();
    TDatabase::closeAll();
    return 0;
}
