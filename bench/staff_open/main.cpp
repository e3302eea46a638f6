// Opens the staff register's list as the register does (its statement with the department and
// the state bound, the department's name looked up for every row) on 20,000 members of staff in
// 200 departments: the whole school, then one department with the departments below it.
// Against a bare loop of SQLite's C interface that steps the same statement and reads every
// value, it prints
//   root_ratio: N, dept_ratio: N   the list's time over the bare loop's
//   ratio: N                       the worse of the two
//   peak_mb: N                     the process's peak resident memory with the school's list held
#include "bench/common/BareLoop.h"
#include "bench/common/BenchStudents.h"
#include "framework/QVQueryUnit.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TSession.h"
#include "platform/db/TTransaction.h"
#include "staff/EmployeeTable.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

// 20 departments under the school, each with 9 below it: 200 departments of 100 members.
constexpr int TopDepartments = 20;
constexpr int SubDepartments = 9;
constexpr int MembersPerDepartment = 100;
const QString Serving = QStringLiteral("在职教师");
const QString Order = QStringLiteral(" ORDER BY EMPLOYEE_ORDER_ID,EMPLOYEE_ID");

QString code(int n) {
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

void fill(TDatabase& db) {
    TTransaction transaction(db);
    QSqlQuery department = db.prepare(QStringLiteral(
        "INSERT INTO SYS_COMPANY_TABLE (COMPANY_ID, PRIOR_ID, COMPANY_NAME, ORDER_ID) VALUES (?, ?, ?, ?)"));
    const QStringList columns = db.tableColumns(QStringLiteral("QV_EMPLOYEE_TABLE"));
    QString marks = QStringLiteral("?");
    for (int i = 1; i < columns.size(); ++i)
        marks += QStringLiteral(", ?");
    QSqlQuery member =
        db.prepare(QStringLiteral("INSERT INTO QV_EMPLOYEE_TABLE (") + columns.join(QStringLiteral(", ")) +
                   QStringLiteral(") VALUES (") + marks + QLatin1Char(')'));
    int serial = 0;
    auto addMembers = [&](const QString& deptId) {
        for (int m = 0; m < MembersPerDepartment; ++m) {
            ++serial;
            for (const QString& column : columns) {
                QVariant value;
                if (column == QLatin1String("COMPANY_ID"))
                    value = deptId;
                else if (column == QLatin1String("EMPLOYEE_RECORD_ID"))
                    value = QStringLiteral("E%1").arg(serial, 12, 10, QLatin1Char('0'));
                else if (column == QLatin1String("EMPLOYEE_ID") ||
                         column == QLatin1String("EMPLOYEE_ORDER_ID"))
                    value = QStringLiteral("%1").arg(serial, 5, 10, QLatin1Char('0'));
                else if (column == QLatin1String("EMPLOYEE_NAME"))
                    value = QStringLiteral("教师%1").arg(serial);
                else if (column == QLatin1String("EMPLOYEE_SEX"))
                    value = serial % 2 ? QStringLiteral("男") : QStringLiteral("女");
                else if (column == QLatin1String("EMPLOYEE_TYPE"))
                    value = serial % 10 == 0 ? QStringLiteral("离职教师") : Serving;
                else if (column.startsWith(QLatin1String("EMPLOYEE_TEXT_FIELD")) && serial % 3 != 0)
                    value = QStringLiteral("江苏省南京市鼓楼区中山路%1号").arg(serial % 500);
                else if (column.startsWith(QLatin1String("EMPLOYEE_NUMBER_FIELD")))
                    value = double(serial % 1000) + 0.5;
                else if (column.contains(QLatin1String("DATE")) ||
                         column == QLatin1String("EMPLOYEE_BIRTHDAY"))
                    value = QStringLiteral("1985-09-01");
                member.addBindValue(value);
            }
            TDatabase::execPrepared(member);
        }
    };
    auto addDepartment = [&](const QString& id, const QString& prior, const QString& name, int order) {
        department.addBindValue(id);
        department.addBindValue(prior);
        department.addBindValue(name);
        department.addBindValue(order);
        TDatabase::execPrepared(department);
        addMembers(id);
    };
    for (int t = 1; t <= TopDepartments; ++t) {
        const QString top = code(t);
        addDepartment(top, QStringLiteral("G001"), QStringLiteral("处室%1").arg(t), t);
        for (int s = 1; s <= SubDepartments; ++s)
            addDepartment(top + code(s), top, QStringLiteral("教研组%1-%2").arg(t).arg(s), s);
    }
    transaction.commit();
}

// The register's list and the department names it looks up.
struct Register {
    TQVQuery departments;
    TQVQuery staff;
    Register() {
        departments.SetSQLText(QStringLiteral("SELECT COMPANY_ID,COMPANY_NAME FROM SYS_COMPANY_TABLE"));
        staff.SetTableName(QStringLiteral("QV_EMPLOYEE_TABLE"));
        staff.AddLookupField(QStringLiteral("COMPANY_DEPT_NAME"), QStringLiteral("COMPANY_ID"), &departments,
                             QStringLiteral("COMPANY_ID"), QStringLiteral("COMPANY_NAME"));
    }
};

// As the register opens its list: the department names read again, the statement with its
// values, and every department name, as the grid's column shows them.
double listOpen(Register& list, const QString& sql, const QString& deptId) {
    list.staff.Close();
    list.staff.SetSQLText(sql);
    list.staff.ClearParams();
    if (!deptId.isEmpty())
        list.staff.ParamByName(QStringLiteral("DEPT")) = deptId;
    list.staff.ParamByName(QStringLiteral("STATUS")) = Serving;
    QElapsedTimer timer;
    timer.start();
    list.departments.Close();
    list.departments.Open();
    list.staff.Open();
    const TField* name = list.staff.FieldByName(QStringLiteral("COMPANY_DEPT_NAME"));
    qint64 named = 0;
    for (int row = 0; row < list.staff.RecordCount(); ++row)
        named += list.staff.RowText(row, name).isEmpty() ? 0 : 1;
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    return named < list.staff.RecordCount() ? -1 : ms;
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

    const QString dept = code(7);
    const QString rootSql = EmployeeListSQL(QString(), QString()) + Order;
    const QString deptSql = EmployeeListSQL(dept, QString()) + Order;

    Register list;
    double bareRoot = 1e18, listRoot = 1e18, bareDept = 1e18, listDept = 1e18;
    qint64 rootRows = 0, deptRows = 0;
    // The best of ten rounds each, so that a busy machine measures the work rather than its load.
    for (int round = 0; round < 10; ++round) {
        bareDept = std::min(bareDept,
                            BareSqliteLoop(db, deptSql, {{":DEPT", dept}, {":STATUS", Serving}}, deptRows));
        listDept = std::min(listDept, listOpen(list, deptSql, dept));
        bareRoot = std::min(bareRoot, BareSqliteLoop(db, rootSql, {{":STATUS", Serving}}, rootRows));
        listRoot = std::min(listRoot, listOpen(list, rootSql, QString()));
    }
    QTextStream out(stdout);
    const qint64 departments = TopDepartments * (1 + SubDepartments);
    const qint64 serving = departments * MembersPerDepartment * 9 / 10;
    if (rootRows != serving || deptRows != (1 + SubDepartments) * MembersPerDepartment * 9 / 10 ||
        list.staff.RecordCount() != rootRows || listRoot < 0 || listDept < 0) {
        out << "unexpected rows " << rootRows << " " << deptRows << " " << list.staff.RecordCount()
            << Qt::endl;
        return 1;
    }
    const double rootRatio = listRoot / bareRoot;
    const double deptRatio = listDept / bareDept;
    out << "root_ms: " << listRoot << " (bare " << bareRoot << ", " << rootRows << " rows)" << Qt::endl;
    out << "dept_ms: " << listDept << " (bare " << bareDept << ", " << deptRows << " rows)" << Qt::endl;
    out << "root_ratio: " << QString::number(rootRatio, 'f', 2) << Qt::endl;
    out << "dept_ratio: " << QString::number(deptRatio, 'f', 2) << Qt::endl;
    out << "ratio: " << QString::number(std::max(rootRatio, deptRatio), 'f', 2) << Qt::endl;
    out << "peak_mb: " << BenchStudents::PeakResidentKb() / 1024 << Qt::endl;
    list.staff.Close();
    list.departments.Close();
    TDatabase::closeAll();
    return 0;
}
