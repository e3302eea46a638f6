#include "framework/StepPoint.h"

#include <QtGlobal>

#include <csignal>

namespace StepPoint {

void Reached() {
    static const int killAt = qEnvironmentVariableIntValue("QV_KILL_AT_STEP");
    static int reached = 0;
    if (killAt > 0 && ++reached == killAt)
        std::raise(SIGKILL);
}

} // namespace StepPoint
