#pragma once

#include "records/photographs/PhotographProfile.h"

// The staff's photographs: in the database folder, named by EMPLOYEE_RECORD_ID, their kind in
// EMPLOYEE_PICTURE.
const TPhotographProfile& StaffPhotographProfile();
