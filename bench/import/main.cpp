// Imports 20,000 students into one class from an .xlsx workbook (written here with
// libxlsxwriter: shared strings, dates with a date style, numbers) as the import window does:
// the first sheet streamed, the column map applied, every value converted and checked, new
// identifiers and order numbers, one transaction. Against the floor of getting the same rows
// into the table (read from a CSV file and inserted through SQLite's C interface with one
// prepared statement in one transaction) it prints
//   ratio: N            the import's time over the floor's
//   numbered_ratio: N   the same with the option 学生学号 on, where the sheet is read once more
//                       for the numbers its rows give before the counter hands any out
//   peak_mb: N          the process's peak resident memory (the sheet is streamed, never held whole)
#include "bench/common/BenchStudents.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSession.h"
#include "platform/sheet/TSheetReader.h"
#include "students/StudentsImport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <sqlite3.h>
#include <xlsxwriter.h>

namespace {

// Sets the size of both input files and is also the count that each run must leave in the table.
constexpr int Rows = 20000;
const QString ClassId = QStringLiteral("001001001");

// Matched with Columns by index: the heading at 8, 身高, goes to STUDENTS_NUMBER_FIELD1. Both
// writers put their cells in this order too, so a change here has to be made in Columns,
// student(), the writers and floorRun's test for cell 8.
const QStringList Headings{QStringLiteral("学号"),     QStringLiteral("姓名"),     QStringLiteral("性别"),
                           QStringLiteral("出生日期"), QStringLiteral("民族"),     QStringLiteral("父母姓名"),
                           QStringLiteral("联系电话"), QStringLiteral("联系地址"), QStringLiteral("身高"),
                           QStringLiteral("备注")};
const QStringList Columns{QStringLiteral("STUDENTS_ID"),
                          QStringLiteral("STUDENTS_NAME"),
                          QStringLiteral("STUDENTS_SEX"),
                          QStringLiteral("STUDENTS_BIRTHDAY"),
                          QStringLiteral("STUDENTS_TEXT_FIELD2"),
                          QStringLiteral("STUDENTS_TEXT_FIELD3"),
                          QStringLiteral("STUDENTS_TEXT_FIELD4"),
                          QStringLiteral("STUDENTS_TEXT_FIELD16"),
                          QStringLiteral("STUDENTS_NUMBER_FIELD1"),
                          QStringLiteral("STUDENTS_TEXT_NOTE")};

struct Student {
    QString id, name, sex;
    int year, month, day;
    QString nation, parents, phone, address;
    double height;
    QString note;
};

// Builds student n from the number alone, so the workbook and the CSV file hold the same people.
// For n = 21: number 00000021, 男, born 2011-10-22, 回族 (21 % 7 is 0), phone 13900000021, height
// 1.41 and the note 住校 (21 % 3 is 0). Days stop at 28, so each date exists in every month.
Student student(int n) {
    return {QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')),
            QStringLiteral("学生%1").arg(n),
            n % 2 ? QStringLiteral("男") : QStringLiteral("女"),
            2010 + n % 5,
            1 + n % 12,
            1 + n % 28,
            n % 7 ? QStringLiteral("汉族") : QStringLiteral("回族"),
            QStringLiteral("家长%1").arg(n),
            QStringLiteral("1390000%1").arg(n % 10000, 4, 10, QLatin1Char('0')),
            QStringLiteral("江苏省南京市鼓楼区中山路%1号").arg(n % 500),
            1.2 + (n % 50) / 100.0,
            n % 3 ? QString() : QStringLiteral("住校")};
}

// Headings go to row 0 and student n to row n, which is why n starts at 1.
bool writeWorkbook(const QString& path) {
    lxw_workbook* book = workbook_new(path.toUtf8().constData());
    lxw_worksheet* sheet = workbook_add_worksheet(book, "学生");
    lxw_format* date = workbook_add_format(book);
    // A workbook stores a date as a plain number; this format is what marks the cell as a date for
    // a reader.
    format_set_num_format(date, "yyyy-mm-dd");
    for (int c = 0; c < Headings.size(); ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), Headings.at(c).toUtf8().constData(), nullptr);
    for (int n = 1; n <= Rows; ++n) {
        const Student s = student(n);
        const lxw_row_t r = lxw_row_t(n);
        worksheet_write_string(sheet, r, 0, s.id.toUtf8().constData(), nullptr);
        worksheet_write_string(sheet, r, 1, s.name.toUtf8().constData(), nullptr);
        worksheet_write_string(sheet, r, 2, s.sex.toUtf8().constData(), nullptr);
        lxw_datetime when = {s.year, s.month, s.day, 0, 0, 0};
        worksheet_write_datetime(sheet, r, 3, &when, date);
        worksheet_write_string(sheet, r, 4, s.nation.toUtf8().constData(), nullptr);
        worksheet_write_string(sheet, r, 5, s.parents.toUtf8().constData(), nullptr);
        worksheet_write_string(sheet, r, 6, s.phone.toUtf8().constData(), nullptr);
        worksheet_write_string(sheet, r, 7, s.address.toUtf8().constData(), nullptr);
        worksheet_write_number(sheet, r, 8, s.height, nullptr);
        // Two students in three have no note, and their rows simply lack the tenth cell.
        if (!s.note.isEmpty())
            worksheet_write_string(sheet, r, 9, s.note.toUtf8().constData(), nullptr);
    }
    // Closing is what writes the file, and it also frees the workbook with its sheet and format,
    // so none of them may be used afterwards.
    return workbook_close(book) == LXW_NO_ERROR;
}

// Writes the cells without quoting, which works because no generated value contains a comma;
// floorRun splits the lines at each one. The stream is declared after the file, so it is destroyed
// first and flushes its text while the file is still open.
bool writeCsv(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QTextStream out(&file);
    out << Headings.join(QLatin1Char(',')) << '\n';
    for (int n = 1; n <= Rows; ++n) {
        const Student s = student(n);
        out << s.id << ',' << s.name << ',' << s.sex << ','
            << QStringLiteral("%1-%2-%3")
                   .arg(s.year)
                   .arg(s.month, 2, 10, QLatin1Char('0'))
                   .arg(s.day, 2, 10, QLatin1Char('0'))
            << ',' << s.nation << ',' << s.parents << ',' << s.phone << ',' << s.address << ',' << s.height
            << ',' << s.note << '\n';
    }
    return true;
}

// The floor: the CSV's rows read and inserted with one prepared statement in one transaction.
double floorRun(TDatabase& db, const QString& csv) {
    sqlite3* handle = *static_cast<sqlite3* const*>(db.connection().driver()->handle().data());
    QElapsedTimer timer;
    timer.start();
    QFile file(csv);
    file.open(QIODevice::ReadOnly);
    // Six columns that the sheet does not give, then the ten of Columns: sixteen names for the
    // sixteen marks below. The order must agree with the parameter numbers bound in the loop.
    const QByteArray names =
        (QStringLiteral("STATUS,YEAR_CLASS_ID,STUDENTS_RECORD_ID,STUDENTS_ORDER_ID,CREATE_NAME,"
                        "CREATE_DATE,") +
         Columns.join(QLatin1Char(',')))
            .toUtf8();
    const QByteArray sql =
        "INSERT INTO QV_STUDENTS_TABLE (" + names + ") VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
    sqlite3_stmt* insert = nullptr;
    // One transaction around all rows; without it SQLite would commit after every insert, and the
    // floor would measure those commits.
    sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &insert, nullptr);
    // Skips the line of headings.
    file.readLine();
    int n = 0;
    while (!file.atEnd()) {
        // Trimming takes off the line end but leaves a trailing comma, so a student without a note
        // still splits into ten cells, the last one empty.
        const QByteArray line = file.readLine().trimmed();
        const QList<QByteArray> cells = line.split(',');
        ++n;
        const QByteArray id = "C" + QByteArray::number(n);
        const QByteArray order = QByteArray::number(100000 + n);
        sqlite3_bind_text(insert, 1, "未审核", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 2, "001001001", -1, SQLITE_STATIC);
        // The identifier, the order number and the cells live only for this pass of the loop, so
        // SQLite is told to copy them. The literals around them last for the whole program and
        // need no copy.
        sqlite3_bind_text(insert, 3, id.constData(), int(id.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, order.constData(), int(order.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 5, "教务员", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 6, "2026-12-12", -1, SQLITE_STATIC);
        // Cells 0 to 9 go to parameters 7 to 16, after the six fixed ones.
        for (int c = 0; c < cells.size() && c < 10; ++c) {
            // Cell 8 is the height, bound as a number to parameter 15; the others stay texts.
            if (c == 8)
                sqlite3_bind_double(insert, 7 + c, cells.at(c).toDouble());
            else
                sqlite3_bind_text(insert, 7 + c, cells.at(c).constData(), int(cells.at(c).size()),
                                  SQLITE_TRANSIENT);
        }
        sqlite3_step(insert);
        // A stepped statement must be reset before it can take new values. The reset keeps the old
        // bindings, hence the separate call to clear them.
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
    return double(timer.nsecsElapsed()) / 1e6;
}

// Times a whole import: opening the workbook and loading the column map count as well as the run
// itself. If the workbook does not open, it returns -1 and leaves imported as it was; main starts
// that at 0, so its row check then ends the program before the -1 could be printed as a time.
double importRun(TDatabase& db, const QString& xlsx, bool numberStudents, int& imported) {
    QElapsedTimer timer;
    timer.start();
    QString error;
    std::unique_ptr<TSheetReader> reader = TSheetReader::Open(xlsx, error, TSheetReader::TOpenCheck::Start);
    if (!reader)
        return -1;
    TStudentsImport import;
    import.ClassId = ClassId;
    import.OrderPrefix = QStringLiteral("001001001");
    import.UserName = QStringLiteral("教务员");
    import.Today = QStringLiteral("2026-12-12");
    import.NumberStudents = numberStudents;
    import.Map = LoadImportMap(db, QStringLiteral("001"));
    imported = import.Run(db, *reader).Imported;
    return double(timer.nsecsElapsed()) / 1e6;
}

// Removes the rows but keeps the table, so that the next run starts with no students.
void empty(TDatabase& db) {
    db.exec(QStringLiteral("DELETE FROM QV_STUDENTS_TABLE"));
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!BenchStudents::Install(dir))
        return 1;
    TDatabase& db = TDatabase::byName(TSession::MainDatabaseName);
    // A chain of year, grade and class, each naming the one above it in PRIOR_ID. The last,
    // 001001001, is the class that both kinds of run put their students in.
    db.exec(QStringLiteral(
        "INSERT INTO QV_YEAR_CLASS_TABLE (YEAR_CLASS_ID, PRIOR_ID, YEAR_CLASS_NAME, ORDER_ID) VALUES "
        "('001', 'G001', '2026学年', 1), ('001001', '001', '一年级', 1), "
        "('001001001', '001001', '一班', 1)"));
    QList<TImportPair> map;
    for (int c = 0; c < Headings.size(); ++c)
        map << TImportPair{Columns.at(c), Headings.at(c)};
    // Saved under 001, the key that importRun loads the map with, so this has to happen before the
    // first import.
    SaveImportMap(db, QStringLiteral("001"), map);

    const QString xlsx = dir.filePath(QStringLiteral("students.xlsx"));
    const QString csv = dir.filePath(QStringLiteral("students.csv"));
    QTextStream out(stdout);
    // Both files are written once, ahead of the rounds, so writing them is in none of the times.
    if (!writeWorkbook(xlsx) || !writeCsv(csv)) {
        out << "cannot write the workbook or the CSV file" << Qt::endl;
        return 1;
    }

    // Larger than any time measured, so the first round replaces them.
    double floorMs = 1e18, importMs = 1e18, numberedMs = 1e18;
    // Checks the row count and then empties the table whatever the result, so it can be asked once
    // per run and must be asked before the next run starts.
    const auto rowsAre = [&db](int expected) {
        QSqlQuery count = db.exec(QStringLiteral("SELECT COUNT(*) FROM QV_STUDENTS_TABLE"));
        const bool right = count.next() && count.value(0).toInt() == expected;
        empty(db);
        return right;
    };
    // Each round runs the floor, the plain import and the numbered one in turn, and the shortest
    // time of each over seven rounds is kept.
    for (int round = 0; round < 7; ++round) {
        floorMs = std::min(floorMs, floorRun(db, csv));
        int imported = 0, numbered = 0;
        const bool floorRows = rowsAre(Rows);
        importMs = std::min(importMs, importRun(db, xlsx, false, imported));
        const bool importRows = rowsAre(Rows);
        numberedMs = std::min(numberedMs, importRun(db, xlsx, true, numbered));
        // The third rowsAre checks and clears the numbered run. It is skipped when an earlier test
        // has failed, which does no harm as the program ends there.
        if (!floorRows || !importRows || !rowsAre(Rows) || imported != Rows || numbered != Rows) {
            out << "unexpected rows: imported " << imported << ", numbered " << numbered << Qt::endl;
            return 1;
        }
    }
    out << "import_ms: " << importMs << " (floor " << floorMs << ", numbered " << numberedMs << ")"
        << Qt::endl;
    // Shortest time over shortest time: 300 ms against a floor of 200 ms prints 1.50.
    out << "ratio: " << QString::number(importMs / floorMs, 'f', 2) << Qt::endl;
    out << "numbered_ratio: " << QString::number(numberedMs / floorMs, 'f', 2) << Qt::endl;
    // Whole megabytes, rounded down. The peak covers the entire process, the floor runs and the
    // writing of the files included.
    out << "peak_mb: " << BenchStudents::PeakResidentKb() / 1024 << Qt::endl;
    // Closes the databases before dir goes out of scope and deletes their files.
    TDatabase::closeAll();
    return 0;
}
