// Holds the program's single-copy lock and reads a .xls workbook, as the program does while the
// import window opens one: tst_xlsreaderprocess ends it with kill -9 while its reader reads.
//   sheet_lock_driver <workbook> <the database folder>
// Prints "locked" once it holds the lock.

#include "platform/sheet/TSheetReader.h"
#include "platform/shell/TSingleInstance.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 3;
    TSingleInstance instance(QFile::decodeName(argv[2]));
    if (!instance.TryAcquire())
        return 2;
    std::fputs("locked\n", stdout);
    std::fflush(stdout);
    QString error;
    return TSheetReader::Open(QString::fromLocal8Bit(argv[1]), error) ? 0 : 1;
}
