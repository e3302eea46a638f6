#pragma once

// A test row whose meaning needs an account other than root (a file the account may not remove,
// a folder its umask closed to it), while the suite runs as root, as CI runs it: the row runs
// again in a child process of the same test program that has dropped to the unprivileged account
// nobody, with a home, a temporary folder and a current folder of its own, and the row here
// passes, fails or is skipped as the child's did; the child's output is shown when it fails. Run
// by any other account, the row runs here as it is. The build's files and the source tree must be
// readable by nobody. At the top of the row, before anything it makes:
//
//     void failureDeletesNothing() {
//         QFETCH(QString, failure);
//         if (failure == "locked")
//             QV_AS_ANOTHER_ACCOUNT();
//         ...
//
// The child runs the whole of the test's set-up (initTestCase, init) afresh, as that account.
#define QV_AS_ANOTHER_ACCOUNT()                                                                              \
    do {                                                                                                     \
        if (AnotherAccount::RanInChild())                                                                    \
            return;                                                                                          \
    } while (false)

namespace AnotherAccount {

// Run as root: runs the current test function and row in the child and gives its outcome to the
// row here, then true; the caller returns. Run as any other account: false, and nothing is done.
bool RanInChild();

} // namespace AnotherAccount
