#pragma once

#include "records/photographs/PhotographProfile.h"

// The students' photographs: in the attachment folder, named by STUDENTS_RECORD_ID, their kind
// in STUDENTS_PICTURE.
const TPhotographProfile& StudentsPhotographProfile();
