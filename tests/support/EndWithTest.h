#pragma once

#include <csignal>
#include <sys/prctl.h>
#include <sys/types.h>
#include <unistd.h>

// For a server a test starts as its child (the X server and window manager of a desktop test, a
// print service), called in the child between the fork and the exec: the child ends with the test
// however the test ends (a failed assertion's abort, a sanitizer's report, a kill), not only when
// the test stops it. Left running, a server keeps the output pipe it inherited from CTest open,
// and CTest waits for it until the test's time is up. The request survives the exec; a test gone
// before the child made it is not waited for. `test` is the test's process id, taken before the
// fork.
inline void EndWithTest(pid_t test) {
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != test)
        ::_exit(127);
}
