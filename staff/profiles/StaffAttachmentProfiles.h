#pragma once

#include "records/attachments/AttachmentProfile.h"

// The documents and pictures of a member of staff, which the staff register opens for its
// current member: the register names the member by EMPLOYEE_RECORD_ID and heads the list with the
// member's department path and name. The lists do not walk the members; without the add right
// their editing buttons stay in place, disabled.
const TAttachmentProfile& StaffFileProfile();
const TAttachmentProfile& StaffPictureProfile();
