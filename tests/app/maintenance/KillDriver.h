#pragma once

#include "platform/db/TDatabase.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

// The kill driver (kill_driver.cpp) run on the installation that QV_ALIAS_FILE names, with the
// kill set at the step: true when it was killed there, false when it ran to its end (with
// success). A driver that fails or never ends ends the test.
inline bool KillDriverKilledAt(const QStringList& args, int step) {
    TDatabase::closeAll();
    QProcess driver;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QV_KILL_AT_STEP", QString::number(step));
    driver.setProcessEnvironment(env);
    driver.start(QV_KILL_DRIVER, args);
    if (!driver.waitForFinished(60000))
        qFatal("the driver does not end");
    if (driver.exitStatus() == QProcess::CrashExit)
        return true;
    if (driver.exitCode() != 0)
        qFatal("the driver failed with %d at step %d", driver.exitCode(), step);
    return false;
}
