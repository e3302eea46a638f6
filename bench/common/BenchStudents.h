#pragma once

class QTemporaryDir;
class TDatabase;

// What the benchmarks that open a students list share: a fresh installed database, a table
// of the students table's shape filled with generated rows, and the process's peak memory.
namespace BenchStudents {

// The rows the benchmarks open.
constexpr int Rows = 100000;

// Installs a fresh database in dir and registers it as the program's alias. False, with the
// installer's message on stderr, when the installation fails.
bool Install(const QTemporaryDir& dir);

// Creates BENCH_STUDENTS, 70 columns as the students table has them (16 texts of 50 bytes,
// 16 numbers, 5 dates and the fixed columns), and fills it with rows rows about as full as a
// school's records are (a third of the optional texts empty), in one transaction.
void Fill(TDatabase& db, int rows = Rows);

// The process's peak resident memory in kB; 0 where the system does not tell.
long PeakResidentKb();

} // namespace BenchStudents
