#include "tests/support/ProgramDatabase.h"

#include "apps/qvstudents/ProgramKinds.h"

ProgramDatabase::ProgramDatabase() {
    RegisterProgramKinds();
}
