// Opens the students list as the students window does (its statement, joined with the class
// table, with the class name looked up) on 50,000 students in 10 school years of 1,000 classes:
// one class, then one whole year. Against a bare loop of SQLite's C interface that steps the
// same statement and reads every value, it prints
//   class_ratio: N, year_ratio: N   the list's time over the bare loop's
//   ratio: N                        the worse of the two
//   peak_mb: N                      the process's peak resident memory with the year's list held
#include "bench/common/BareLoop.h"
#include "bench/common/BenchStudents.h"
#include "framework/QVQueryUnit.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSession.h"
#include "platform/db/TTransaction.h"
#include "students/StudentsListStatement.h"
#include "windowkit/forms/QVAppFun.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

constexpr int Years = 10;
constexpr int GradesPerYear = 10;
constexpr int ClassesPerGrade = 10;
constexpr int StudentsPerClass = 50;

QString code(int n) {
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

void fill(TDatabase& db) {
    TTransaction transaction(db);
    QSqlQuery node = db.prepare(QStringLiteral("INSERT INTO QV_YEAR_CLASS_TABLE (YEAR_CLASS_ID, PRIOR_ID, "
                                               "YEAR_CLASS_NAME, ORDER_ID) VALUES (?, ?, ?, ?)"));
    QStringList columns = db.tableColumns(QStringLiteral("QV_STUDENTS_TABLE"));
    QString marks = QStringLiteral("?");
    for (int i = 1; i < columns.size(); ++i)
        marks += QStringLiteral(", ?");
    QSqlQuery student =
        db.prepare(QStringLiteral("INSERT INTO QV_STUDENTS_TABLE (") + columns.join(QStringLiteral(", ")) +
                   QStringLiteral(") VALUES (") + marks + QLatin1Char(')'));
    auto addNode = [&](const QString& id, const QString& prior, const QString& name, int order) {
        node.addBindValue(id);
        node.addBindValue(prior);
        node.addBindValue(name);
        node.addBindValue(order);
        TDatabase::execPrepared(node);
    };
    int serial = 0;
    for (int y = 1; y <= Years; ++y) {
        const QString year = code(y);
        addNode(year, QStringLiteral("G001"), QStringLiteral("%1学年").arg(2016 + y), y);
        for (int g = 1; g <= GradesPerYear; ++g) {
            const QString grade = year + code(g);
            addNode(grade, year, QStringLiteral("%1年级").arg(g), g);
            for (int c = 1; c <= ClassesPerGrade; ++c) {
                const QString klass = grade + code(c);
                addNode(klass, grade, QStringLiteral("%1班").arg(c), c);
                for (int s = 1; s <= StudentsPerClass; ++s) {
                    ++serial;
                    for (const QString& column : columns) {
                        QVariant value;
                        if (column == QLatin1String("STATUS"))
                            value = QStringLiteral("未审核");
                        else if (column == QLatin1String("STUDENTS_ID"))
                            value = QStringLiteral("%1").arg(serial, 8, 10, QLatin1Char('0'));
                        else if (column == QLatin1String("STUDENTS_NAME"))
                            value = QStringLiteral("学生%1").arg(serial);
                        else if (column == QLatin1String("YEAR_CLASS_ID"))
                            value = klass;
                        else if (column == QLatin1String("STUDENTS_RECORD_ID"))
                            value = QStringLiteral("E%1").arg(serial, 12, 10, QLatin1Char('0'));
                        else if (column.startsWith(QLatin1String("STUDENTS_TEXT_FIELD")) && serial % 3 != 0)
                            value = QStringLiteral("江苏省南京市鼓楼区中山路%1号").arg(serial % 500);
                        else if (column.startsWith(QLatin1String("STUDENTS_NUMBER_FIELD")))
                            value = double(serial % 100) + 0.5;
                        else if (column.contains(QLatin1String("DATE")) ||
                                 column == QLatin1String("STUDENTS_BIRTHDAY"))
                            value = QStringLiteral("2012-09-01");
                        student.addBindValue(value);
                    }
                    TDatabase::execPrepared(student);
                }
            }
        }
    }
    transaction.commit();
}

struct Lists {
    TQVQuery classes;
    TQVQuery students;
    Lists() {
        classes.SetSQLText(QStringLiteral("SELECT  *  FROM  QV_YEAR_CLASS_TABLE"));
        classes.Open();
        students.SetTableName(QStringLiteral("QV_STUDENTS_TABLE"));
        students.AddLookupField(QStringLiteral("CLASS_NAME"), QStringLiteral("YEAR_CLASS_ID"), &classes,
                                QStringLiteral("YEAR_CLASS_ID"), QStringLiteral("YEAR_CLASS_NAME"));
    }
};

double listOpen(Lists& lists, const QString& sql) {
    lists.students.Close();
    lists.students.SetSQLText(sql);
    QElapsedTimer timer;
    timer.start();
    lists.students.Open();
    // Every class name, as the grid's column shows them.
    const TField* className = lists.students.FieldByName(QStringLiteral("CLASS_NAME"));
    qint64 named = 0;
    for (int row = 0; row < lists.students.RecordCount(); ++row)
        named += lists.students.RowText(row, className).isEmpty() ? 0 : 1;
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    return named < 0 ? 0 : ms;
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

    const QString order = QStringLiteral(" ORDER BY B.YEAR_CLASS_NAME,A.STUDENTS_ID,A.STUDENTS_NAME");
    const QString classSql =
        StudentsListSQL(false, QString(),
                        YearClassCodeCondition(QStringLiteral("005005005"), 3, QStringLiteral("A"))) +
        order;
    const QString yearSql =
        StudentsListSQL(false, QString(),
                        YearClassCodeCondition(QStringLiteral("005"), 1, QStringLiteral("A"))) +
        order;

    Lists lists;
    double bareClass = 1e18, listClass = 1e18, bareYear = 1e18, listYear = 1e18;
    qint64 classRows = 0, yearRows = 0;
    for (int round = 0; round < 3; ++round) {
        bareClass = std::min(bareClass, BareSqliteLoop(db, classSql, {}, classRows));
        listClass = std::min(listClass, listOpen(lists, classSql));
        bareYear = std::min(bareYear, BareSqliteLoop(db, yearSql, {}, yearRows));
        listYear = std::min(listYear, listOpen(lists, yearSql));
    }
    QTextStream out(stdout);
    if (classRows != StudentsPerClass || yearRows != StudentsPerClass * ClassesPerGrade * GradesPerYear ||
        lists.students.RecordCount() != yearRows) {
        out << "unexpected rows " << classRows << " " << yearRows << " " << lists.students.RecordCount()
            << Qt::endl;
        return 1;
    }
    const double classRatio = listClass / bareClass;
    const double yearRatio = listYear / bareYear;
    out << "class_ms: " << listClass << " (bare " << bareClass << ")" << Qt::endl;
    out << "year_ms: " << listYear << " (bare " << bareYear << ")" << Qt::endl;
    out << "class_ratio: " << QString::number(classRatio, 'f', 2) << Qt::endl;
    out << "year_ratio: " << QString::number(yearRatio, 'f', 2) << Qt::endl;
    out << "ratio: " << QString::number(std::max(classRatio, yearRatio), 'f', 2) << Qt::endl;
    out << "peak_mb: " << BenchStudents::PeakResidentKb() / 1024 << Qt::endl;
    lists.students.Close();
    lists.classes.Close();
    TDatabase::closeAll();
    return 0;
}
