// The .xls reader: reads the workbook its first argument names and writes its first sheet's
// cells to its standard output for the program that started it (XlsSheetReader), whose process
// number is its second argument. freexl reads some damaged workbooks outside its buffers, or
// crashes or hangs on them: in a program of its own it harms nothing of the program's, and it
// holds nothing of it but the pipe it writes to. It ends with the program that started it.

#include "platform/sheet/XlsSheetSender.h"

#include <csignal>
#include <cstdlib>
#include <sys/prctl.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 3)
        return 3;
    // Killed when the program ends; a program that ended before this was asked for is gone
    // already, and its reader need not begin.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != std::atol(argv[2]))
        return 3;
    return XlsSheetSender(STDOUT_FILENO).Send(argv[1]) ? 0 : 2;
}
