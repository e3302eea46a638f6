#include "apps/qvstudents/ProgramKinds.h"

#include "classteachers/profiles/ClassTeachersKinds.h"
#include "scores/profiles/ScoresKinds.h"
#include "staff/profiles/StaffKinds.h"
#include "students/profiles/StudentsKinds.h"

void RegisterProgramKinds() {
    RegisterStudentsKinds();
    RegisterScoresKinds();
    RegisterStaffKinds();
    RegisterClassTeachersKinds();
}
